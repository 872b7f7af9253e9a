#include "chart_geometry.h"
#include "event_wait.h"
#include "wayland_session.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {

constexpr int kTimeoutMs = vantric::waitLimit(15000);

// One property of a window as xprop prints it, without the type: `NAME(TYPE) = value`, or the lines under
// `NAME(TYPE):`. Empty if the window does not have it.
QString windowProperty(const WaylandSession &session, const QString &window, const QString &name) {
    const QString printed = session.run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, name});
    const QRegularExpression pattern(QRegularExpression::escape(name) + QStringLiteral("\\([^)]*\\)(?: = |:)(.*)"),
                                     QRegularExpression::DotMatchesEverythingOption);
    return pattern.match(printed).captured(1);
}

// Whether a platform plugin in `folder` offers the platform `key`, as Qt finds it: by the keys in each plugin's
// metadata, read without loading the plugin. The file's name is no guide: Qt 6.4 and 6.8 call the Wayland plugin
// libqwayland-generic.so, Qt 6.11 libqwayland.so.
bool hasPlatformPlugin(const QString &folder, const QString &key) {
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.so")}, QDir::Files);
    return std::ranges::any_of(files, [&](const QFileInfo &file) {
        const QJsonObject metaData = QPluginLoader(file.absoluteFilePath()).metaData();
        return metaData.value(QLatin1String("MetaData"))
            .toObject()
            .value(QLatin1String("Keys"))
            .toArray()
            .contains(key);
    });
}

} // namespace

// The real program started in a Wayland session, where Qt would choose Wayland: it goes to the session's X
// server, XWayland, where its windows keep their places and titles.
class WaylandSessionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theChartComesUpOnXWaylandUntitledAskingForItsPlace();
};

void WaylandSessionTest::initTestCase() {
    QVERIFY2(QFileInfo::exists(QStringLiteral(VANTRIC_PROGRAM)), VANTRIC_PROGRAM);
    // Without Qt's Wayland plugin Qt would take X11 anyway, and this test would prove nothing.
    const QString platforms = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    QVERIFY2(hasPlatformPlugin(platforms, QStringLiteral("wayland")),
             qPrintable(QStringLiteral("no platform plugin for wayland in ") + platforms +
                        QStringLiteral(": install qt6-wayland")));
}

void WaylandSessionTest::theChartComesUpOnXWaylandUntitledAskingForItsPlace() {
    WaylandSession session;
    QVERIFY2(session.isRunning(), qPrintable(QStringLiteral("weston did not start: ") + session.diagnostics()));
    QProcess *program = session.launch(QStringLiteral(VANTRIC_PROGRAM));
    QCOMPARE(program->state(), QProcess::Running);

    // An X11 window of the program on weston's X server is the chart, shown through XWayland.
    QStringList windows;
    const auto visibleWindows = [&] {
        windows = session
                      .run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                       QStringLiteral("--pid"), QString::number(program->processId())})
                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return windows.size();
    };
    VANTRIC_TRY_COMPARE_WITH_TIMEOUT(visibleWindows(), 1, kTimeoutMs);
    const QString chart = windows.first();

    // Set, and empty: Qt alone would name the window after the program.
    QCOMPARE(windowProperty(session, chart, QStringLiteral("_NET_WM_NAME")).trimmed(), QString());
    QVERIFY(session.run(QStringLiteral("xprop"), {QStringLiteral("-id"), chart, QStringLiteral("_NET_WM_NAME")})
                .contains(QStringLiteral("_NET_WM_NAME(UTF8_STRING) = ")));
    QCOMPARE(windowProperty(session, chart, QStringLiteral("WM_NAME")).trimmed(), QString());

    // weston's window manager puts X11 windows where it likes; what the program asks for is in the hints.
    const QString hints = windowProperty(session, chart, QStringLiteral("WM_NORMAL_HINTS"));
    const QString location =
        QStringLiteral("user specified location: %1, %2\n").arg(kChartClientArea.x()).arg(kChartClientArea.y());
    QVERIFY2(hints.contains(location), qPrintable(hints));
    QVERIFY2(hints.contains(QRegularExpression(QStringLiteral("window gravity: Static\\n"))), qPrintable(hints));
    const QString size =
        QStringLiteral("user specified size: %1 by %2\n").arg(kChartClientArea.width()).arg(kChartClientArea.height());
    QVERIFY2(hints.contains(size), qPrintable(hints));
    QCOMPARE(program->state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(WaylandSessionTest)
#include "wayland_session_test.moc"
