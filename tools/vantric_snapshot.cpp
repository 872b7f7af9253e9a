#include "window_snapshot.h"

#include "program/program_windows.h"
#include "shell/program_application.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {

void say(const QString &text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

// vantric-snapshot DIR [WINDOW...]: draws each named window, or every window of the program, to DIR/WINDOW.png.
int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The images are made at one pixel per logical pixel, whatever the desktop asks for.
    for (const char *scaling : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI"})
        qunsetenv(scaling);
    QApplication application(argc, argv);
    vantric::installProgramLook();

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        say(QStringLiteral("usage: vantric-snapshot DIR [WINDOW...]"));
        return 2;
    }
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
        const QString path = directory.filePath(QString::fromStdString(name) + QStringLiteral(".png"));
        const vantric::WindowSnapshot snapshot = vantric::snapshotWindow(name);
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
