#include "core/api_base.h"
#include "platform/plugin_registry.h"
#include "plugins/lazy_credential_store.h"
#include "plugins/lazy_printing.h"
#include "records/api/api_client.h"
#include "records/api/storage_service.h"
#include "support/private_session_bus.h"
#include "support/started_session.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "ui/http_transport.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sets environment variables for one test and puts the earlier values back afterwards.
class EnvironmentScope {
public:
    void set(const char *name, const QByteArray &value) {
        remember(name);
        qputenv(name, value);
    }
    void unset(const char *name) {
        remember(name);
        qunsetenv(name);
    }
    ~EnvironmentScope() {
        for (const auto &[name, value] : m_saved) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
    }

private:
    void remember(const char *name) {
        for (const auto &entry : m_saved)
            if (entry.first == name)
                return;
        m_saved.append({QByteArray(name), qEnvironmentVariableIsSet(name)
                                              ? std::optional<QByteArray>(qgetenv(name))
                                              : std::nullopt});
    }
    QList<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};

// The shared libraries a running process has loaded.
QString loadedLibraries(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(maps.readAll()) : QString();
}

} // namespace

class LazyPluginsTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_home;

private slots:
    void initTestCase() { QVERIFY(m_home.isValid()); }

    void aSessionBusMayExist_data() {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<bool>("busSocket");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<bool>("mayExist");
        QTest::newRow("nothing") << QByteArray() << false << QByteArray() << false;
        QTest::newRow("bus turned off")
            << QByteArray("disabled:") << false << QByteArray() << false;
        QTest::newRow("address") << QByteArray("unix:path=/run/user/1000/bus") << false
                                 << QByteArray() << true;
        QTest::newRow("socket in the runtime folder")
            << QByteArray() << true << QByteArray() << true;
        QTest::newRow("display that may launch one")
            << QByteArray() << false << QByteArray(":0") << true;
    }
    void aSessionBusMayExist() {
        QFETCH(QByteArray, address);
        QFETCH(bool, busSocket);
        QFETCH(QByteArray, display);
        QFETCH(bool, mayExist);
        QTemporaryDir runtime;
        if (busSocket) {
            QFile socket(runtime.filePath(QStringLiteral("bus")));
            QVERIFY(socket.open(QIODevice::WriteOnly));
        }
        EnvironmentScope environment;
        environment.set("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        if (address.isEmpty())
            environment.unset("DBUS_SESSION_BUS_ADDRESS");
        else
            environment.set("DBUS_SESSION_BUS_ADDRESS", address);
        if (display.isEmpty())
            environment.unset("DISPLAY");
        else
            environment.set("DISPLAY", display);
        QCOMPARE(LazyCredentialStore::sessionBusMayExist(), mayExist);
    }

    // Without a bus, every call fails at once as "no keyring", so the session store keeps the
    // token in memory for the run, as with a keyring that cannot be reached.
    void withoutABusTheStoreReportsNoKeyringAtOnce() {
        EnvironmentScope environment;
        environment.unset("DBUS_SESSION_BUS_ADDRESS");
        environment.unset("DISPLAY");
        environment.set("XDG_RUNTIME_DIR", m_home.path().toLocal8Bit());
        LazyCredentialStore store;
        QVERIFY_THROWS_EXCEPTION(CredentialStoreError,
                                 runTask(store.read(QStringLiteral("auth_api_token"))));
        QVERIFY_THROWS_EXCEPTION(
            CredentialStoreError,
            runTask(store.write(QStringLiteral("auth_api_token"), QStringLiteral("tok"))));
        QVERIFY_THROWS_EXCEPTION(CredentialStoreError,
                                 runTask(store.remove(QStringLiteral("auth_api_token"))));
    }

    // A module that cannot be loaded is a keyring that cannot be reached, a print that fails, and
    // a request that fails locally with the reason.
    void aMissingModuleFailsEachCall() {
        EnvironmentScope environment;
        environment.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        LazyCredentialStore store(QStringLiteral("kestrove_no_such_module"));
        QVERIFY_THROWS_EXCEPTION(CredentialStoreError,
                                 runTask(store.read(QStringLiteral("auth_api_token"))));
        LazyPrinting printing(QStringLiteral("kestrove_no_such_module"));
        // A print that cannot happen is a failure with its reason, never a silent cancel.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 runTask(printing.printPdf("%PDF-1.4", QStringLiteral("Invoice"))));
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error, runTask(printing.shareFile("a,b\n", QStringLiteral("report.csv"))));
        const std::unique_ptr<HttpTransport> transport =
            HttpTransport::make(QStringLiteral("kestrove_no_such_module"));
        HttpCall call;
        call.url = QUrl(QStringLiteral("http://127.0.0.1:9/auth/me"));
        const HttpAnswer answer = runTask(transport->send(call));
        QCOMPARE(answer.failure, HttpFailure::Local);
        QVERIFY(!answer.status);
        QVERIFY2(answer.errorString.startsWith(
                     QStringLiteral("The network module could not be loaded: ")),
                 qPrintable(answer.errorString));
    }

    // Sharing loads the printing module on first use and saves the bytes where the user chose.
    void sharingLoadsThePrintingModule() {
        LazyPrinting printing;
        const QString target = m_home.filePath(QStringLiteral("report.csv"));
        QCoro::Task<bool> sharing = printing.shareFile("a,b\n1,2\n", QStringLiteral("report.csv"));
        QFileDialog *dialog = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<QFileDialog *>(widget); found && found->isVisible())
                dialog = found;
        QVERIFY(dialog);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        dialog->selectFile(target);
        static_cast<QDialog *>(dialog)->accept();
        QVERIFY(runTask(std::move(sharing)));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("a,b\n1,2\n"));
    }

    // At its first frame the program has loaded neither Qt PrintSupport nor the keychain library
    // nor Qt Network (nor their modules): without a bus it does not even look for a keyring, and
    // the login page sends nothing before the user signs in. Nor does its ticked box load Qt's SVG
    // plug-ins.
    void theFirstFrameLoadsNeitherPrintingNorKeychainNorNetwork() {
        const FirstFrame frame = runToFirstFrame({});
        QVERIFY2(frame.reached, qPrintable(frame.errors));
        QVERIFY(frame.libraries.contains(QStringLiteral("libQt6Widgets")));
        for (const char *library : {"libQt6PrintSupport", "libqt6keychain", "libkestrove_printing",
                                    "libkestrove_keychain", "libQt6Network", "libkestrove_network",
                                    "libgssapi_krb5", "libqsvgicon", "imageformats/libqsvg"})
            QVERIFY2(!frame.libraries.contains(QLatin1String(library)), library);
    }

    // On a session bus where no keyring runs or can be started, the program does not load the
    // keychain library to learn that none answers; where one is there or can be started, it asks
    // it. The bus is the test's own: a keyring the machine has installed is not on it.
    void onABusTheKeychainLoadsOnlyWhenAKeyringIsThere_data() {
        QTest::addColumn<QString>("keyring");
        QTest::addColumn<bool>("startable");
        QTest::addColumn<bool>("keychainLoaded");
        QTest::newRow("no keyring") << QString() << false << false;
        QTest::newRow("KWallet running") << QStringLiteral("org.kde.kwalletd5") << false << true;
        QTest::newRow("Secret Service running")
            << QStringLiteral("org.freedesktop.secrets") << false << true;
        QTest::newRow("keyring that can be started")
            << QStringLiteral("org.kde.kwalletd5") << true << true;
    }
    void onABusTheKeychainLoadsOnlyWhenAKeyringIsThere() {
        QFETCH(QString, keyring);
        QFETCH(bool, startable);
        QFETCH(bool, keychainLoaded);
        PrivateSessionBus bus;
        if (startable)
            bus.addActivatable(
                keyring, QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(KESTROVE_FAKE_KEYRING), QStringLiteral("--activated")});
        QString why;
        if (!bus.start(&why))
            QSKIP(qPrintable(why));
        const QString connectionName = QStringLiteral("keyring-") + QTest::currentDataTag();
        {
            QDBusConnection holder = QDBusConnection::connectToBus(bus.address(), connectionName);
            QVERIFY(holder.isConnected());
            if (!keyring.isEmpty() && !startable)
                QVERIFY(holder.registerService(keyring));

            const FirstFrame frame = runToFirstFrame(
                bus.address(), keychainLoaded ? QStringLiteral("libqt6keychain") : QString());
            QVERIFY2(frame.reached, qPrintable(frame.errors));
            QCOMPARE(frame.libraries.contains(QLatin1String("libqt6keychain")) ||
                         frame.awaitedLoaded,
                     keychainLoaded);
            if (!keychainLoaded)
                QVERIFY2(frame.errors.contains(QLatin1String("No keyring answered")),
                         qPrintable(frame.errors));
        }
        QDBusConnection::disconnectFromBus(connectionName);
    }

    // A keyring that holds the session's token but answers only seconds later (a locked one,
    // waiting for its unlock prompt) does not hold the window: the login page is the first page.
    void aKeyringAnsweringLateDoesNotHoldTheFirstPage() {
        PrivateSessionBus bus;
        QString why;
        if (!bus.start(&why))
            QSKIP(qPrintable(why));
        ApiClient::instance().setApiBase(builtInApiBase());
        QProcess keyring;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        keyring.setProcessEnvironment(environment);
        keyring.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(KESTROVE_FAKE_KEYRING), QStringLiteral("--answer-after"),
                       QStringLiteral("4"), QStringLiteral("--entry"), QStringLiteral("Kestrove"),
                       StorageService::credentialKey(), QStringLiteral("tok-late")});
        if (!keyring.waitForStarted(5000) || !keyring.waitForReadyRead(10000) ||
            keyring.readLine().trimmed() != "ready")
            QSKIP("the fake keyring needs python3-dbus and python3-gi");

        const FirstFrame frame = runToFirstFrame(bus.address(), QStringLiteral("libqt6keychain"));
        QVERIFY2(frame.reached, qPrintable(frame.errors));
        QVERIFY(frame.awaitedLoaded);
        keyring.closeWriteChannel();
        keyring.waitForFinished(3000);
    }

    // A program that ends right after its first frame, while the keyring is still being asked
    // (its libraries loading, its round trips on their way), ends cleanly: the keyring's thread
    // stops with the application, before the process unloads what it is using.
    void quittingWhileTheKeyringIsAskedEndsCleanly() {
        PrivateSessionBus bus;
        QString why;
        if (!bus.start(&why))
            QSKIP(qPrintable(why));
        QProcess keyring;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        keyring.setProcessEnvironment(environment);
        keyring.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KESTROVE_FAKE_KEYRING)});
        if (!keyring.waitForStarted(5000) || !keyring.waitForReadyRead(10000) ||
            keyring.readLine().trimmed() != "ready")
            QSKIP("the fake keyring needs python3-dbus and python3-gi");

        for (int run = 0; run < 12; ++run) {
            QProcess program;
            program.setProcessEnvironment(programEnvironment(bus.address(), true));
            program.setProcessChannelMode(QProcess::MergedChannels);
            program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kestrove"));
            QVERIFY(program.waitForFinished(30000));
            const QByteArray output = program.readAll();
            QVERIFY2(output.contains("first-frame"), output.constData());
            QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                     qPrintable(QStringLiteral("run %1 ended with status %2 (%3)\n%4")
                                    .arg(run)
                                    .arg(program.exitCode())
                                    .arg(program.exitStatus() == QProcess::CrashExit
                                             ? QStringLiteral("crashed")
                                             : QStringLiteral("exited"),
                                         QString::fromLocal8Bit(output))));
        }
        keyring.closeWriteChannel();
        keyring.waitForFinished(3000);
    }

    // Through the real keychain module, on a keyring that refuses removals: the token that a
    // logout could not remove is not used again (the user is told), and the next start does not
    // sign in with it. It runs in a process of its own, whose session bus is the test's: the D-Bus
    // libraries keep the first bus address a process uses.
    void aTokenTheKeyringKeepsAtLogoutIsNeverUsedAgain() {
        const QString base = QStringLiteral("https://garage.example.com/api/v1");
        if (!qEnvironmentVariableIsEmpty("KESTROVE_TEST_OWN_BUS")) {
            TestApp app;
            ApiClient::instance().setApiBase(base);
            PluginRegistry::instance().registerCredentialStore(
                std::make_unique<LazyCredentialStore>());
            StorageService &storage = StorageService::instance();
            QCOMPARE(startedSession(storage).value_or(QString()), QStringLiteral("tok-kept"));
            runTask(storage.clearAuthSession());
            QVERIFY(!storage.getTokenSync());
            QVERIFY(storage.takeTokenKeptNotice());
            storage.resetForTesting();
            QVERIFY(!startedSession(storage));
            return;
        }
        PrivateSessionBus bus;
        QString why;
        if (!bus.start(&why))
            QSKIP(qPrintable(why));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        QProcess keyring;
        keyring.setProcessEnvironment(environment);
        keyring.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(KESTROVE_FAKE_KEYRING), QStringLiteral("--refuse-deletes"),
                       QStringLiteral("--entry"), QStringLiteral("Kestrove"),
                       QStringLiteral("auth_api_token@https://garage.example.com:443"),
                       QStringLiteral("tok-kept")});
        if (!keyring.waitForStarted(5000) || !keyring.waitForReadyRead(10000) ||
            keyring.readLine().trimmed() != "ready")
            QSKIP("the fake keyring needs python3-dbus and python3-gi");

        QProcess child;
        environment.insert(QStringLiteral("KESTROVE_TEST_OWN_BUS"), QStringLiteral("1"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        environment.remove(QStringLiteral("DISPLAY"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("aTokenTheKeyringKeepsAtLogoutIsNeverUsedAgain")});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitCode() == 0 && output.contains("Totals: 3 passed, 0 failed"),
                 output.constData());
        keyring.closeWriteChannel();
        keyring.waitForFinished(3000);
    }

private:
    struct FirstFrame {
        bool reached = false;
        QString libraries; // what the program had loaded at its first frame
        // Whether the program loaded `awaited` while it ran on after that frame.
        bool awaitedLoaded = false;
        QString errors;
    };

    // The program's environment: headless, in the test's home, with the given session bus or none,
    // reporting its first frame (and ending after it when `endAfterIt`).
    QProcessEnvironment programEnvironment(const QString &busAddress, bool endAfterIt = false) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           m_home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        if (!busAddress.isEmpty())
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kestrove.*=true"));
        environment.insert(QStringLiteral("KESTROVE_REPORT_FIRST_FRAME"),
                           QStringLiteral("loginScreen"));
        environment.insert(QStringLiteral("KESTROVE_REPORT_FIRST_FRAME_FILES"),
                           QStringLiteral("1"));
        if (endAfterIt)
            environment.insert(QStringLiteral("KESTROVE_EXIT_AFTER_FIRST_FRAME"),
                               QStringLiteral("1"));
        return environment;
    }

    // Runs the program until its first frame, with the given session bus or none; with `awaited`,
    // on until it loads that library (the keyring is asked once the first frame is drawn).
    FirstFrame runToFirstFrame(const QString &busAddress, const QString &awaited = {}) {
        QProcess process;
        process.setProcessEnvironment(programEnvironment(busAddress));
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kestrove"));
        FirstFrame frame;
        if (!process.waitForStarted(5000)) {
            frame.errors = process.errorString();
            return frame;
        }
        QByteArray output;
        while (!output.contains("first-frame rss-kb") && process.waitForReadyRead(30000))
            output += process.readAllStandardOutput();
        // Read by the program itself at its first frame: what it loads just after is not in it.
        frame.libraries = QString::fromLocal8Bit(output);
        frame.reached = output.contains("first-frame rss-kb");
        if (frame.reached && !awaited.isEmpty())
            frame.awaitedLoaded = TestWait::until(
                [&] { return loadedLibraries(process.processId()).contains(awaited); });
        process.kill();
        process.waitForFinished(5000);
        frame.errors = QString::fromLocal8Bit(process.readAllStandardError());
        return frame;
    }
};
KESTROVE_TEST(LazyPluginsTest)

#include "lazy_plugins_test.moc"
