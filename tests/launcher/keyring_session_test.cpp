#include "platform/plugin_registry.h"
#include "plugins/lazy_credential_store.h"
#include "records/api/api_client.h"
#include "records/api/storage_service.h"
#include "support/private_session_bus.h"
#include "support/started_session.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kSecrets = QStringLiteral("org.freedesktop.secrets");
const QString kSecretsPath = QStringLiteral("/org/freedesktop/secrets");
const QString kSecretService = QStringLiteral("org.freedesktop.Secret.Service");
// The throw-away keyring's own password: it guards nothing but the test's temporary folder.
const QByteArray kKeyringPassword = "kestrove-test-keyring";

QDBusMessage serviceCall(const QString &method) {
    return QDBusMessage::createMethodCall(kSecrets, kSecretsPath, kSecretService, method);
}

// What the Secret Service on the session bus lists under the token's entry name, unlocked and
// locked, as a user's keyring manager would show it.
struct Listed {
    int unlocked = -1;
    int locked = -1;
};
Listed listed(const QString &entry) {
    using Attributes = QMap<QString, QString>;
    qDBusRegisterMetaType<Attributes>();
    QDBusMessage search = serviceCall(QStringLiteral("SearchItems"));
    search << QVariant::fromValue(Attributes{
        {QStringLiteral("user"), entry}, {QStringLiteral("server"), QStringLiteral("Kestrove")}});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(search);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return {};
    return {int(qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(0)).size()),
            int(qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)).size())};
}

QDBusObjectPath defaultCollection() {
    QDBusMessage alias = serviceCall(QStringLiteral("ReadAlias"));
    alias << QStringLiteral("default");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(alias);
    return reply.arguments().value(0).value<QDBusObjectPath>();
}

// As the desktop's lock does it.
bool lockKeyring() {
    QDBusMessage lock = serviceCall(QStringLiteral("Lock"));
    lock << QVariant::fromValue(QList<QDBusObjectPath>{defaultCollection()});
    return QDBusConnection::sessionBus().call(lock).type() == QDBusMessage::ReplyMessage;
}

// As the user's password typed into the unlock prompt does (gnome-keyring's interface for it,
// which the fake keyring answers too).
bool unlockKeyring() {
    QDBusMessage open = serviceCall(QStringLiteral("OpenSession"));
    open << QStringLiteral("plain") << QVariant::fromValue(QDBusVariant(QString()));
    const QDBusMessage session = QDBusConnection::sessionBus().call(open);
    if (session.type() != QDBusMessage::ReplyMessage || session.arguments().size() != 2)
        return false;
    QDBusArgument secret;
    secret.beginStructure();
    secret << session.arguments().at(1).value<QDBusObjectPath>() << QByteArray() << kKeyringPassword
           << QStringLiteral("text/plain");
    secret.endStructure();
    QDBusMessage unlock = QDBusMessage::createMethodCall(
        kSecrets, kSecretsPath,
        QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
        QStringLiteral("UnlockWithMasterPassword"));
    unlock << QVariant::fromValue(defaultCollection()) << QVariant::fromValue(secret);
    return QDBusConnection::sessionBus().call(unlock).type() == QDBusMessage::ReplyMessage;
}

bool secretServiceOnBus(const QString &address, const QString &connectionName) {
    bool owned = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address, connectionName);
        owned = TestWait::until(
            [&bus] { return bus.isConnected() && bus.interface()->isServiceRegistered(kSecrets); });
    }
    QDBusConnection::disconnectFromBus(connectionName);
    return owned;
}

} // namespace

// The session token in a keyring on a session bus of the test's own, through the real keychain
// module: the fake keyring, and Debian's gnome-keyring-daemon with a throw-away home (never the
// user's keyring). Each row runs in a process of its own, whose session bus is the test's: the
// D-Bus libraries keep the first bus address a process uses.
class KeyringSessionTest : public QObject {
    Q_OBJECT
private slots:
    void aSignedOutSessionNeverComesBack_data() {
        QTest::addColumn<QString>("keyring");
        QTest::newRow("fake keyring") << QStringLiteral("fake");
        QTest::newRow("gnome-keyring") << QStringLiteral("gnome-keyring");
    }
    // Sign in, start again, sign out, sign in again, and sign out once the desktop has locked the
    // keyring: the token is filed under the API's origin, read back at the next start, removed at
    // the unlocked logout; at the locked one the user is told it was kept, and the next start
    // removes it rather than opening the session with it.
    void aSignedOutSessionNeverComesBack() {
        QFETCH(QString, keyring);
        if (!qEnvironmentVariableIsEmpty("KESTROVE_TEST_OWN_BUS")) {
            signInAndOutOnTheBus();
            return;
        }
        PrivateSessionBus bus;
        QString why;
        if (!bus.start(&why))
            QSKIP(qPrintable(why));
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("run")));
        QFile::setPermissions(home.filePath(QStringLiteral("run")), QFileDevice::ReadOwner |
                                                                        QFileDevice::WriteOwner |
                                                                        QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name :
             {"DISPLAY", "WAYLAND_DISPLAY", "SESSION_MANAGER", "GNOME_KEYRING_CONTROL",
              "SSH_AUTH_SOCK", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_SESSION_VERSION"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        environment.insert(QStringLiteral("HOME"), home.path());
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            environment.insert(QString::fromLatin1(name),
                               home.filePath(QString::fromLatin1(name).toLower()));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));

        QProcess daemon;
        daemon.setProcessEnvironment(environment);
        if (keyring == QLatin1String("fake")) {
            daemon.start(QStringLiteral("/usr/bin/python3"),
                         {QStringLiteral(KESTROVE_FAKE_KEYRING)});
            if (!daemon.waitForStarted(5000) || !daemon.waitForReadyRead(15000) ||
                daemon.readLine().trimmed() != "ready")
                QSKIP("the fake keyring needs python3-dbus and python3-gi");
        } else {
            const QString program =
                QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
            if (program.isEmpty())
                QSKIP("gnome-keyring is not installed (scripts/install-deps installs it)");
            // Creates the login keyring in the throw-away home, unlocked with the password read
            // from its standard input; only the Secret Service, nothing of SSH or PKCS#11.
            daemon.start(program, {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                                   QStringLiteral("--components=secrets")});
            QVERIFY2(daemon.waitForStarted(5000), qPrintable(daemon.errorString()));
            daemon.write(kKeyringPassword);
            daemon.closeWriteChannel();
            QVERIFY2(secretServiceOnBus(bus.address(), QStringLiteral("keyring-session")),
                     daemon.readAllStandardError().constData());
        }

        QProcess child;
        environment.insert(QStringLiteral("KESTROVE_TEST_OWN_BUS"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("aSignedOutSessionNeverComesBack:") + QTest::currentDataTag()});
        const bool ended = child.waitForFinished(90000);
        if (!ended)
            child.kill();
        const QByteArray output = child.readAll();
        daemon.terminate();
        if (!daemon.waitForFinished(5000))
            daemon.kill();
        daemon.waitForFinished(3000);
        QVERIFY2(ended && child.exitCode() == 0 && output.contains(", 0 failed"),
                 output.constData());
    }

private:
    void signInAndOutOnTheBus() {
        TestApp app;
        ApiClient::instance().setApiBase(QStringLiteral("https://garage.example.com/api/v1"));
        PluginRegistry::instance().registerCredentialStore(std::make_unique<LazyCredentialStore>());
        StorageService &storage = StorageService::instance();
        const QString entry = QStringLiteral("auth_api_token@https://garage.example.com:443");
        QCOMPARE(StorageService::credentialKey(), entry);
        const auto &prefs = app.plugins().preferences->values;

        QVERIFY(!startedSession(storage));
        runTask(storage.saveToken(QStringLiteral("tok-first")));
        QCOMPARE(listed(entry).unlocked, 1);
        QCOMPARE(listed(StorageService::tokenKey).unlocked, 0);

        // Read back at the next start.
        storage.resetForTesting();
        QCOMPARE(startedSession(storage).value_or(QString()), QStringLiteral("tok-first"));

        // A logout with the keyring unlocked removes the entry.
        runTask(storage.clearAuthSession());
        QVERIFY(!storage.takeTokenKeptNotice());
        QCOMPARE(listed(entry).unlocked, 0);
        QVERIFY(!prefs.contains(StorageService::signedOutKey));

        runTask(storage.saveToken(QStringLiteral("tok-second")));
        QCOMPARE(listed(entry).unlocked, 1);

        // A logout after the desktop locked the keyring: it cannot remove the entry, and says so.
        QVERIFY(lockKeyring());
        QCOMPARE(listed(entry).locked, 1);
        runTask(storage.clearAuthSession());
        QVERIFY(!storage.getTokenSync());
        QVERIFY(storage.takeTokenKeptNotice());
        QVERIFY(prefs.contains(StorageService::signedOutKey));

        // Unlocked again, the next start removes the token and does not sign in with it.
        QVERIFY(unlockKeyring());
        QCOMPARE(listed(entry).unlocked, 1);
        storage.resetForTesting();
        QVERIFY(!startedSession(storage));
        QTRY_COMPARE_WITH_TIMEOUT(listed(entry).unlocked, 0, 10000);
        QTRY_VERIFY(!prefs.contains(StorageService::signedOutKey));
        storage.resetForTesting();
        QVERIFY(!startedSession(storage));
    }
};
KESTROVE_TEST(KeyringSessionTest)

#include "keyring_session_test.moc"
