#include "x_session.h"

#include <QSignalSpy>
#include <QTest>

// The real program in a real X server, driven as a person would: with the mouse and the keyboard.
class EndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void opensTinAndExits();

private:
    QString screenshotPath(const QString &name) const {
        return QStringLiteral(VANTRIC_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
    }
};

void EndToEndTest::initTestCase() {
    QVERIFY2(QFileInfo::exists(QStringLiteral(VANTRIC_PROGRAM)), VANTRIC_PROGRAM);
}

void EndToEndTest::opensTinAndExits() {
    XSession x;
    QVERIFY2(x.isRunning(), "Xvfb did not start");
    QProcess *program = x.launch(QStringLiteral(VANTRIC_PROGRAM));
    QSignalSpy finished(program, &QProcess::finished);

    QStringList windows;
    QTRY_VERIFY_WITH_TIMEOUT((windows = x.visibleWindowsOf(program->processId())).size() == 1, 10000);
    const QString chart = windows.first();
    QCOMPARE(x.clientGeometry(chart), QRect(4, 30, 1144, 453));
    QCOMPARE(x.title(chart), QString());
    QVERIFY(x.saveScreenshot(screenshotPath(QStringLiteral("chart"))));

    // Tin's button: 832, 216, 65 by 33 inside the client area.
    x.click(QPoint(4 + 832 + 32, 30 + 216 + 16));
    std::optional<QString> tin;
    QTRY_VERIFY_WITH_TIMEOUT((tin = x.visibleWindowTitled(QStringLiteral("Tin - Sn"))).has_value(), 10000);
    const QRect sheet = x.clientGeometry(*tin);
    QCOMPARE(sheet.size(), QSize(257, 217));
    QCOMPARE(sheet.topLeft(), QPoint((1280 - 257) / 2, (1024 - 217) / 2));
    QVERIFY(x.saveScreenshot(screenshotPath(QStringLiteral("tin"))));

    x.key(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(!x.visibleWindowTitled(QStringLiteral("Tin - Sn")).has_value(), 10000);
    QCOMPARE(program->state(), QProcess::Running);

    x.key(QStringLiteral("alt+x"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program->exitCode(), 0);
}

QTEST_GUILESS_MAIN(EndToEndTest)
#include "end_to_end_test.moc"
