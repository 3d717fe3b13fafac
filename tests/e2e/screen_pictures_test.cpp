/*
 * Runs the kestrove-screens program as a child process for one size and one route, then checks its
 * exit, the exact set of pictures, their dimensions and the index that lists them. All output goes
 * to a temporary folder that is removed when the test ends.
 */
#include "support/test_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The screen-picture tool, in a small run: it starts its own backend, signs in and writes PNGs.
class ScreenPicturesTest : public QObject {
    Q_OBJECT
private slots:
    void writesAPictureOfEachScreenAsked() {
        const QString program =
            QCoreApplication::applicationDirPath() + QStringLiteral("/kestrove-screens");
        if (!QFile::exists(program))
            QSKIP("this build has no screen-picture tool");
        QTemporaryDir out;
        QVERIFY(out.isValid());

        QProcess tool;
        // Error output is merged into the normal output, so the failure message below shows both.
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(program, {QStringLiteral("--sizes"), QStringLiteral("1000x700"),
                             QStringLiteral("--routes"), QStringLiteral("/customer-list"),
                             QStringLiteral("--pages-only"), QStringLiteral("--settle-ms"),
                             QStringLiteral("300"), out.path()});
        QVERIFY2(tool.waitForFinished(60000), "the tool did not finish within a minute");
        const QString output = QString::fromUtf8(tool.readAll());
        // The exit code means something only after a normal exit, so both are checked.
        QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
                 qPrintable(output));

        const QDir folder(out.filePath(QStringLiteral("1000x700")));
        // The login picture comes first although only the customer list was asked for. The whole
        // list is compared, so an extra picture fails as well.
        QCOMPARE(
            folder.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name),
            QStringList({QStringLiteral("00-login.png"), QStringLiteral("01-customer-list.png")}));
        for (const QString &name : folder.entryList({QStringLiteral("*.png")})) {
            const QImage picture(folder.filePath(name));
            QCOMPARE(picture.size(), QSize(1000, 700));
        }
        QFile index(out.filePath(QStringLiteral("index.txt")));
        QVERIFY(index.open(QIODevice::ReadOnly));
        // The index names each picture relative to the output folder, one per line, in the order
        // of their numbers.
        QCOMPARE(QString::fromUtf8(index.readAll()),
                 QStringLiteral("1000x700/00-login.png\n1000x700/01-customer-list.png\n"));
    }
};

KESTROVE_TEST(ScreenPicturesTest)
#include "screen_pictures_test.moc"
