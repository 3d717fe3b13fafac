/*
 * Exercises the launcher from inside the test process and as a separate program, then checks the
 * URL filter and the preferences store. Qt Test runs initTestCase first, which points the settings
 * folder into a temporary directory that the later tests share. One test registers the plugins,
 * loads the application library, hands it the window's content area and runs the event loop until
 * the window closes. Another starts the built program in a similar environment and watches that it
 * keeps running. The remaining ones feed table rows or stored values to the plugin classes
 * directly.
 */
#include "launcher/app_loader.h"
#include "launcher/main_window.h"
#include "launcher/register_plugins.h"
#include "platform/plugin_registry.h"
#include "plugins/qt_preferences.h"
#include "plugins/qt_url_launcher.h"
#include "support/test_registry.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {
// The file's access bits as the operating system holds them; -1 when it does not exist.
int modeOf(const QString &fileName) {
    struct stat status {};
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0)
        return -1;
    // The mask drops the file type bits, so a regular file with st_mode 0100600 gives 0600.
    return int(status.st_mode & 0777);
}
} // namespace

class LauncherTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_home;

    // Starts from the inherited environment, so library and search paths still reach the child,
    // and replaces just the entries that would tie it to a display, the user's settings or a
    // session bus.
    QProcessEnvironment isolatedEnvironment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           m_home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        return environment;
    }

private slots:
    // A failure here makes Qt Test skip the other tests, so none of them runs without the
    // temporary folder.
    void initTestCase() {
        QVERIFY(m_home.isValid());
        // Preferences and keyring of this run stay inside the test's own folder.
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }

    void opensTheWindowRegistersPluginsAndRunsApp() {
        MainWindow window;
        registerGeneratedPlugins(&window);
        // The lists are compared element by element, so adding, dropping or reordering a plugin
        // fails here until this list follows.
        QCOMPARE(PluginRegistry::instance().registrationOrder(),
                 QStringList({"FilePicker", "Printing", "ScreenInfo", "Preferences", "UrlLauncher",
                              "WindowManager", "CredentialStore"}));
        QCOMPARE(window.windowTitle(), QStringLiteral("Kestrove - Car & Bike Workshop ERP"));
        QCOMPARE(window.size(), QSize(1366, 768));

        QString error;
        const AppEntry entry = loadApp(&error);
        QVERIFY2(entry, qPrintable(error));
        window.show();
        entry(window.contentHost());
        // The root of the application (its navigator) is installed in the window's content area.
        // The loaded library keeps its classes to itself: the navigator is found by its name.
        QTRY_VERIFY_WITH_TIMEOUT(
            window.contentHost()->findChild<QWidget *>(QStringLiteral("navigator")), 10000);
        // The lookup is typed as QWidget, so the meta-object is what reveals the class the library
        // really created.
        QCOMPARE(window.contentHost()
                     ->findChild<QWidget *>(QStringLiteral("navigator"))
                     ->metaObject()
                     ->className(),
                 "Navigator");
        QCOMPARE(window.size(), QSize(1366, 768)); // content does not resize the window

        // Closing the last window ends the event loop with status 0.
        QTimer::singleShot(50, &window, &QWidget::close);
        QCOMPARE(QApplication::exec(), 0);
    }

    // Passing means still running: waitForFinished returns false when its three seconds run out,
    // so a successful run takes at least that long.
    void programStartsWithoutFailing() {
        QProcess process;
        process.setProcessEnvironment(isolatedEnvironment());
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kestrove"));
        QVERIFY2(process.waitForStarted(5000), qPrintable(process.errorString()));
        // A missing or broken App library ends the program at once with status 1.
        QVERIFY2(!process.waitForFinished(3000),
                 qPrintable(QString::fromLocal8Bit(process.readAllStandardError())));
        process.terminate();
        process.waitForFinished(5000);
    }

    void urlLauncherOpensOnlyWebAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://shop.example.com/addons/1" << true;
        QTest::newRow("http") << "http://example.com" << true;
        // QUrl lower-cases the scheme while parsing, so this row is accepted like the plain https
        // one.
        QTest::newRow("upper-case scheme") << "HTTPS://example.com" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom scheme") << "smb://server/share" << false;
        // Parses with the scheme https but an empty host, showing that the scheme alone is not
        // enough.
        QTest::newRow("no host") << "https:///path" << false;
    }
    void urlLauncherOpensOnlyWebAddresses() {
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        QCOMPARE(QtUrlLauncher::isWebAddress(QUrl(address)), accepted);
    }

    void preferencesSurviveAReload() {
        {
            // The inner scope destroys this instance before the next is created, so the values
            // must outlive the object that set them.
            QtPreferences preferences;
            QVERIFY(preferences.setValue(QStringLiteral("auth_remember_me"), true));
            QVERIFY(
                preferences.setValue(QStringLiteral("auth_saved_login"), QStringLiteral("asha")));
            QVERIFY(preferences.flush());
        }
        QtPreferences reloaded;
        QCOMPARE(reloaded.value(QStringLiteral("auth_saved_login"))->toString(),
                 QStringLiteral("asha"));
        QVERIFY(reloaded.value(QStringLiteral("auth_remember_me"))->toBool());
        QVERIFY(reloaded.remove(QStringLiteral("auth_saved_login")));
        // A removed key yields an empty optional, not an empty string.
        QVERIFY(!reloaded.value(QStringLiteral("auth_saved_login")));
    }

    // The file holds the user record, role and permissions: only its owner may read it, whether
    // it is new or was left readable by an earlier version.
    void preferencesFileIsPrivate_data() {
        QTest::addColumn<bool>("existedReadable");
        QTest::newRow("new file") << false;
        QTest::newRow("file readable by all") << true;
    }
    void preferencesFileIsPrivate() {
        QFETCH(bool, existedReadable);
        const QString fileName =
            QSettings(QStringLiteral("Kestrove"), QStringLiteral("Kestrove")).fileName();
        // Guards the removal below: if the path were outside the temporary folder, the test would
        // stop before deleting real settings.
        QVERIFY(fileName.startsWith(m_home.path()));
        QFile::remove(fileName);
        const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (existedReadable) {
            QFile file(fileName);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Keys without a group live under [General] in the INI format, so the plain key
            // auth_saved_login finds this entry later.
            file.write("[General]\nauth_saved_login=asha\n");
            file.close();
            QVERIFY(
                file.setPermissions(ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        // Construction alone must create the file or tighten its mode, from 0644 in the second
        // row, because the mode is checked before any value is set.
        QtPreferences preferences;
        // Private before anything is written.
        QCOMPARE(modeOf(fileName), 0600);
        QVERIFY(preferences.setValue(QStringLiteral("auth_user_data"), QStringLiteral("{}")));
        // Saving may replace the file, so the mode is checked again once the data is on disk.
        QVERIFY(preferences.flush());
        const QFileInfo written(fileName);
        QVERIFY(written.size() > 0);
        QCOMPARE(modeOf(fileName), 0600);
        // Only the row with an existing file holds this login, which shows that restricting access
        // keeps the earlier contents.
        QCOMPARE(preferences.value(QStringLiteral("auth_saved_login")).has_value(),
                 existedReadable);
    }
};
KESTROVE_TEST(LauncherTest)

#include "launcher_test.moc"
