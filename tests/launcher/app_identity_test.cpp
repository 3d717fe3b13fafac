// The program's identity on the desktop: the project's version, the desktop file name the session
// matches the window with, the shipped icon as the window icon, and the desktop file installed
// with the program naming the same icon and program.

#include "launcher/app_identity.h"
#include "support/test_registry.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QTest>

class AppIdentityTest : public QObject {
    Q_OBJECT
private slots:
    void theApplicationCarriesTheProjectsIdentity() {
        AppIdentity::apply();
        QCOMPARE(QApplication::applicationName(), "Kestrove");
        QCOMPARE(QApplication::applicationVersion(), KESTROVE_TEST_PROJECT_VERSION);
        QCOMPARE(QGuiApplication::desktopFileName(), "kestrove");
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(!icon.isNull());
        QVERIFY(!icon.pixmap(64, 64).isNull());
    }

    void theDesktopFileNamesTheProgramAndItsIcon() {
        QFile file(QStringLiteral(KESTROVE_TEST_DESKTOP_FILE));
        QVERIFY2(file.open(QIODevice::ReadOnly), KESTROVE_TEST_DESKTOP_FILE);
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), "[Desktop Entry]");
        QVERIFY(lines.contains("Name=Kestrove"));
        QVERIFY(lines.contains("Icon=kestrove"));
        QVERIFY(lines.contains("Type=Application"));
        bool exec = false;
        for (const QString &line : lines)
            exec = exec || (line.startsWith("Exec=/") && line.endsWith("/kestrove/kestrove"));
        QVERIFY(exec);
    }
};

KESTROVE_TEST(AppIdentityTest)
#include "app_identity_test.moc"
