#include "plugins/lazy_credential_store.h"

#include "plugins/plugin_module.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>

LazyCredentialStore::LazyCredentialStore(QString module)
    : m_module(std::move(module)) {}

LazyCredentialStore::~LazyCredentialStore() = default;

bool LazyCredentialStore::sessionBusMayExist() {
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return !address.startsWith("disabled:");
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus"))))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

bool LazyCredentialStore::keyringMayAnswer() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // The names of the keyrings that the keychain library speaks to: KWallet, and the Secret
    // Service of GNOME and others. One that is running, or that the bus starts when asked, may
    // answer; when none is, nothing can.
    static const QStringList keyrings = {
        QStringLiteral("org.kde.kwalletd6"), QStringLiteral("org.kde.kwalletd5"),
        QStringLiteral("org.kde.kwalletd"), QStringLiteral("org.freedesktop.secrets"),
        QStringLiteral("org.gnome.keyring")};
    constexpr int kBusAnswerMs = 1000;
    for (const char *method : {"ListNames", "ListActivatableNames"}) {
        const QDBusMessage reply =
            bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                    QStringLiteral("/org/freedesktop/DBus"),
                                                    QStringLiteral("org.freedesktop.DBus"),
                                                    QString::fromLatin1(method)),
                     QDBus::Block, kBusAnswerMs);
        // A bus that cannot tell leaves the answer to the keychain library.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return true;
        const QStringList names = reply.arguments().constFirst().toStringList();
        for (const QString &keyring : keyrings) {
            if (names.contains(keyring))
                return true;
        }
    }
    return false;
}

CredentialStore &LazyCredentialStore::backend() {
    if (m_backend)
        return *m_backend;
    if (!sessionBusMayExist())
        throw CredentialStoreError("No session bus, so no keyring");
    if (!keyringMayAnswer())
        throw CredentialStoreError("No keyring on the session bus");
    QString error;
    m_backend =
        PluginModule::create<CredentialStore>(m_module, "kestroveCreateCredentialStore", &error);
    if (!m_backend)
        throw CredentialStoreError("The keyring module could not be loaded: " +
                                   error.toStdString());
    return *m_backend;
}

QCoro::Task<std::optional<QString>> LazyCredentialStore::read(QString key) {
    CredentialStore &store = backend();
    co_return co_await store.read(std::move(key));
}

QCoro::Task<> LazyCredentialStore::write(QString key, QString secret) {
    CredentialStore &store = backend();
    co_await store.write(std::move(key), std::move(secret));
}

QCoro::Task<> LazyCredentialStore::remove(QString key) {
    CredentialStore &store = backend();
    co_await store.remove(std::move(key));
}
