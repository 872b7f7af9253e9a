#include "window_snapshot.h"

#include "looks/look.h"
#include "program/program_windows.h"
#include "shell/program_look.h"
#include "shell/program_setup.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <optional>

namespace {

void say(const QString &text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

std::optional<vantric::Look> lookNamed(const char *name) {
    for (const vantric::Look look : vantric::kLooks)
        if (vantric::lookName(look) == name)
            return look;
    return std::nullopt;
}

} // namespace

// vantric-snapshot [--look NAME] [--scale F] [--keyboard-focus] DIR [WINDOW...]: draws each named window, or every
// window of the program, to DIR/WINDOW.png, or with F device pixels per logical pixel to DIR/WINDOW@Fx.png; in a
// look other than the classic one, to DIR/WINDOW-NAME.png or DIR/WINDOW-NAME@Fx.png. With --keyboard-focus the
// focus is moved by the keyboard first, so that its mark shows, and the name ends in -keyboard-focus before the
// scale: DIR/WINDOW-NAME-keyboard-focus@Fx.png.
int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The images are made at the scale asked for, one pixel per logical pixel by default, whatever the desktop's.
    for (const char *scaling : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI"})
        qunsetenv(scaling);
    vantric::Look look = vantric::Look::Classic;
    if (argc >= 3 && qstrcmp(argv[1], "--look") == 0) {
        const std::optional<vantric::Look> named = lookNamed(argv[2]);
        if (!named) {
            say(QStringLiteral("vantric-snapshot: the look is classic, dark, high-contrast or high-contrast-inverse, "
                               "not %1")
                    .arg(QString::fromLocal8Bit(argv[2])));
            return 2;
        }
        look = *named;
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    QByteArray scaleText = "1";
    double scale = 1.0;
    if (argc >= 3 && qstrcmp(argv[1], "--scale") == 0) {
        scaleText = argv[2];
        bool isNumber = false;
        scale = scaleText.toDouble(&isNumber);
        if (!isNumber || scale < 1.0 || scale > 4.0) {
            say(QStringLiteral("vantric-snapshot: the scale is a number from 1 to 4, not %1")
                    .arg(QString::fromLocal8Bit(scaleText)));
            return 2;
        }
        // Qt reads the factor once, when the application starts.
        qputenv("QT_SCALE_FACTOR", scaleText);
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    vantric::FocusMoved focus = vantric::FocusMoved::ByProgram;
    if (argc >= 2 && qstrcmp(argv[1], "--keyboard-focus") == 0) {
        focus = vantric::FocusMoved::ByKeyboard;
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    QApplication application(argc, argv);
    vantric::setUpProgram();
    vantric::showLook(vantric::ownColours(look));

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        say(QStringLiteral("usage: vantric-snapshot [--look NAME] [--scale F] [--keyboard-focus] DIR [WINDOW...]"));
        return 2;
    }
    const QString lookSuffix =
        look == vantric::Look::Classic ? QString() : QLatin1Char('-') + QString::fromLatin1(vantric::lookName(look));
    const QString focusSuffix =
        focus == vantric::FocusMoved::ByKeyboard ? QStringLiteral("-keyboard-focus") : QString();
    const QString suffix =
        lookSuffix + focusSuffix +
        (scale == 1.0 ? QStringLiteral(".png") : QStringLiteral("@%1x.png").arg(QString::fromLocal8Bit(scaleText)));
    const QDir directory(arguments.at(1));
    if (!directory.mkpath(QStringLiteral("."))) {
        say(QStringLiteral("cannot make %1").arg(directory.path()));
        return 1;
    }
    std::vector<std::string> names;
    for (const QString &name : arguments.mid(2))
        names.push_back(name.toStdString());
    if (names.empty())
        names = vantric::programWindowNames();

    int status = 0;
    for (const std::string &name : names) {
        const QString path = directory.filePath(QString::fromStdString(name) + suffix);
        const vantric::WindowSnapshot snapshot = vantric::snapshotWindow(name, scale, {}, focus);
        if (snapshot.image.isNull()) {
            say(QStringLiteral("%1: %2").arg(QString::fromStdString(name), snapshot.failure));
            status = 1;
        } else if (!snapshot.image.save(path)) {
            say(QStringLiteral("cannot write %1").arg(path));
            status = 1;
        }
    }
    return status;
}
