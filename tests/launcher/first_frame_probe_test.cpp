/*
 * Runs the built program as a child process once per data row and judges it from outside, by its
 * standard output and whether it exits. Environment variables name the widget to watch and ask for
 * an exit after its frame. Both rows share one temporary home, and the row's flag picks which
 * outcome is checked.
 */
#include "support/test_registry.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The start-up benchmark relies on the program reporting the first frame of a named widget.
class FirstFrameProbeTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_home;

private slots:
    // Runs before the data rows, so a missing temporary folder fails here and no child starts.
    void initTestCase() { QVERIFY(m_home.isValid()); }

    void reportsTheFirstFrameOfTheNamedWidget_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("reported");
        QTest::newRow("login page") << "loginScreen" << true;
        QTest::newRow("a widget that never shows") << "noSuchWidget" << false;
    }
    void reportsTheFirstFrameOfTheNamedWidget() {
        QFETCH(QString, target);
        QFETCH(bool, reported);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), m_home.path());
        // Set beside HOME because an inherited XDG_CONFIG_HOME would take precedence over it.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           m_home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        environment.insert(QStringLiteral("KESTROVE_REPORT_FIRST_FRAME"), target);
        environment.insert(QStringLiteral("KESTROVE_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));

        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kestrove"));
        QVERIFY2(process.waitForStarted(5000), qPrintable(process.errorString()));
        if (!reported) {
            // Other widgets' frames do not count: the program neither reports nor quits.
            QVERIFY(!process.waitForFinished(3000));
            QCOMPARE(process.readAllStandardOutput(), QByteArray());
            // The child is still running here, so it is ended and reaped before the QProcess is
            // destroyed.
            process.kill();
            process.waitForFinished(5000);
            return;
        }
        QVERIFY2(process.waitForFinished(30000),
                 qPrintable(QString::fromLocal8Bit(process.readAllStandardError())));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
        // Without the multiline option the anchors span the whole output: "first-frame rss-kb
        // 84512\n" captures 84512, while further text before or after that line fails the match.
        const QRegularExpressionMatch line =
            QRegularExpression(QStringLiteral(R"(^first-frame rss-kb (\d+)\n$)")).match(output);
        QVERIFY2(line.hasMatch(), qPrintable(output));
        QVERIFY(line.captured(1).toLongLong() > 1024);
    }
};
KESTROVE_TEST(FirstFrameProbeTest)

#include "first_frame_probe_test.moc"
