// The Debian package as a user gets it: `make deb` builds it, lintian has no error or warning to report, it
// holds the program's files and nothing else, and the program unpacked from it shows the chart in a private
// X server, to the pixel as the snapshot test keeps it, with its icon at 32 and 64 pixels.

#include "description/program_identity.h"

#include "chart_geometry.h"
#include "event_wait.h"
#include "x_session.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kTimeoutMs = vantric::waitLimit(5000);
const QString kAppId = QString::fromUtf8(vantric::kDesktopFileName);

struct Finished {
    int exitCode = -1;
    QString output;
};

// Runs a tool to its end, however long it takes: building the package compiles the whole program.
Finished runToEnd(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(-1))
        return {-1, program + QStringLiteral(": ") + process.errorString()};
    const QString output = QString::fromLocal8Bit(process.readAll());
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, output};
}

QStringList expectedFiles() {
    QStringList files{QStringLiteral("usr/bin/vantric"),
                      QStringLiteral("usr/share/applications/") + kAppId + QStringLiteral(".desktop"),
                      QStringLiteral("usr/share/doc/vantric/changelog.gz"),
                      QStringLiteral("usr/share/doc/vantric/copyright"),
                      QStringLiteral("usr/share/man/man1/vantric.1.gz"),
                      QStringLiteral("usr/share/metainfo/") + kAppId + QStringLiteral(".metainfo.xml")};
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        files << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/").arg(size) + kAppId + QStringLiteral(".png");
    files << QStringLiteral("usr/share/icons/hicolor/scalable/apps/") + kAppId + QStringLiteral(".svg");
    // Why lintian's one remark about the program does not hold for it (debian/vantric.lintian-overrides).
    files << QStringLiteral("usr/share/lintian/overrides/vantric");
    files.sort();
    return files;
}

} // namespace

class PackageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void lintianReportsNoErrorOrWarning();
    void thePackageHoldsTheProgramsFiles();
    void theUnpackedProgramShowsTheChart();

private:
    QString m_package;
    QString m_changes;
    QTemporaryDir m_unpacked;
};

void PackageTest::initTestCase() {
    const Finished made =
        runToEnd(QStringLiteral("make"), {QStringLiteral("-C"), QStringLiteral(VANTRIC_SOURCE_DIR),
                                          QStringLiteral("deb"), QStringLiteral("BUILD=" VANTRIC_BUILD_DIR)});
    QVERIFY2(made.exitCode == 0, qPrintable(made.output.right(6000)));
    const QRegularExpressionMatch said =
        QRegularExpression(QStringLiteral("^The package is (.+\\.deb)$"), QRegularExpression::MultilineOption)
            .match(made.output);
    QVERIFY2(said.hasMatch(),
             qPrintable(QStringLiteral("make deb did not say where the package is:\n") + made.output.right(2000)));
    m_package = said.captured(1);
    QVERIFY2(QFileInfo(m_package).isFile(), qPrintable(m_package));
    m_changes = m_package.left(m_package.size() - 4) + QStringLiteral(".changes");
    QVERIFY2(QFileInfo(m_changes).isFile(), qPrintable(m_changes));
    qInfo("the package: %s", qPrintable(m_package));

    QVERIFY(m_unpacked.isValid());
    const Finished unpacked =
        runToEnd(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_package, m_unpacked.path()});
    QVERIFY2(unpacked.exitCode == 0, qPrintable(unpacked.output));
}

void PackageTest::lintianReportsNoErrorOrWarning() {
    // The .changes file brings the package and the record of its build along.
    const Finished lintian =
        runToEnd(QStringLiteral("lintian"), {QStringLiteral("--fail-on"), QStringLiteral("error,warning"), m_changes});
    qInfo("lintian said: %s", lintian.output.isEmpty() ? "nothing" : qPrintable(QLatin1Char('\n') + lintian.output));
    QVERIFY2(lintian.exitCode == 0, qPrintable(lintian.output));
    const QRegularExpression errorOrWarning(QStringLiteral("^[EW]: "), QRegularExpression::MultilineOption);
    QVERIFY2(!errorOrWarning.match(lintian.output).hasMatch(), qPrintable(lintian.output));
}

void PackageTest::thePackageHoldsTheProgramsFiles() {
    QStringList files;
    QDirIterator walk(m_unpacked.path(), QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext())
        files << QDir(m_unpacked.path()).relativeFilePath(walk.next());
    files.sort();
    qInfo("the package holds:\n%s", qPrintable(files.join(QLatin1Char('\n'))));
    QCOMPARE(files, expectedFiles());
    QVERIFY(QFileInfo(m_unpacked.filePath(QStringLiteral("usr/bin/vantric"))).isExecutable());
}

void PackageTest::theUnpackedProgramShowsTheChart() {
    XSession x;
    QVERIFY2(x.isRunning(), qPrintable(x.diagnostics()));
    QProcess *program = x.launch(m_unpacked.filePath(QStringLiteral("usr/bin/vantric")));
    const QStringList windows = x.waitForWindowsOf(program->processId(), 1, kTimeoutMs);
    QVERIFY2(windows.size() == 1, qPrintable(x.diagnostics()));
    const QString &chart = windows.first();
    QCOMPARE(x.clientGeometry(chart), kChartClientArea);
    // The window offers its icon drawn at 32 and at 64 pixels, so a 2x screen shows a sharp one.
    const QString icons =
        x.run(QStringLiteral("xprop"), {QStringLiteral("-id"), chart, QStringLiteral("_NET_WM_ICON")});
    QVERIFY2(icons.contains(QStringLiteral("Icon (32 x 32)")) && icons.contains(QStringLiteral("Icon (64 x 64)")),
             qPrintable(icons.left(200)));
    // The desktop entry names the same window class, so a task list matches the window to the entry's icon.
    QCOMPARE(x.run(QStringLiteral("xprop"), {QStringLiteral("-id"), chart, QStringLiteral("WM_CLASS")}).trimmed(),
             QStringLiteral("WM_CLASS(STRING) = \"Vantric\", \"Vantric\""));

    const QImage reference =
        QImage(QStringLiteral(VANTRIC_REFERENCE_DIR "/Vantric.png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(reference.size(), kChartClientArea.size());
    const XSession::PictureWait seen = x.waitForPicture(kChartClientArea, reference, kTimeoutMs);
    const QImage &clientArea = seen.area;
    const int differing = seen.differing;
    const QString shown = QStringLiteral(VANTRIC_SCREENSHOT_DIR "/packaged-chart.png");
    QVERIFY(QDir().mkpath(QStringLiteral(VANTRIC_SCREENSHOT_DIR)));
    clientArea.save(shown);
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 of %2 pixels differ from tests/reference/Vantric.png; "
                                                       "the packaged program's chart: %3")
                                            .arg(differing)
                                            .arg(clientArea.width() * clientArea.height())
                                            .arg(shown)));
}

QTEST_GUILESS_MAIN(PackageTest)
#include "package_test.moc"
