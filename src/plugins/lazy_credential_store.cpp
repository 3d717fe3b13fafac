#include "plugins/lazy_credential_store.h"

#include "platform/plugin_module.h"
#include "plugins/keyring_probe.h"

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
    // Asked at start on a thread of its own (KeyringProbe::begin), else here.
    if (const std::optional<bool> early = KeyringProbe::take())
        return *early;
    return KeyringProbe::ask();
}

CredentialStore &LazyCredentialStore::backend() {
    if (m_backend)
        return *m_backend;
    if (!sessionBusMayExist())
        throw KeyringAbsentError("No session bus, so no keyring");
    if (!keyringMayAnswer())
        throw KeyringAbsentError("No keyring on the session bus");
    QString error;
    m_backend =
        PluginModule::create<CredentialStore>(m_module, "kestroveCreateCredentialStore", &error);
    if (!m_backend)
        throw KeyringAbsentError("The keyring module could not be loaded: " + error.toStdString());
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
