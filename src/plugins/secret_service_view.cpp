#include "plugins/secret_service_view.h"

#include <QCoroSignal>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QMap>

#include <optional>

namespace SecretServiceView {

namespace {

const QString kName = QStringLiteral("org.freedesktop.secrets");
const QString kPath = QStringLiteral("/org/freedesktop/secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
// Each question is answered within this, or counts as unanswered.
constexpr int kAnswerMs = 2000;

using Attributes = QMap<QString, QString>;

QCoro::Task<std::optional<QList<QVariant>>> ask(QDBusMessage call) {
    QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(call, kAnswerMs));
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    const QDBusMessage reply = watcher.reply();
    if (reply.type() != QDBusMessage::ReplyMessage)
        co_return std::nullopt;
    co_return reply.arguments();
}

QDBusMessage serviceCall(const QString &method) {
    return QDBusMessage::createMethodCall(kName, kPath, kServiceInterface, method);
}

QList<QDBusObjectPath> paths(const QVariant &argument) {
    return qdbus_cast<QList<QDBusObjectPath>>(argument);
}

} // namespace

QCoro::Task<bool> mayHide(QString service, QString key) {
    if (!QDBusConnection::sessionBus().isConnected())
        co_return false; // nor can the keychain library have reached a Secret Service
    QDBusMessage running = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    running << kName;
    const auto owned = co_await ask(running);
    if (!owned || owned->isEmpty())
        co_return true;
    if (!owned->constFirst().toBool())
        co_return false;

    // The attributes the keychain library files an entry under.
    qDBusRegisterMetaType<Attributes>();
    QDBusMessage search = serviceCall(QStringLiteral("SearchItems"));
    search << QVariant::fromValue(
        Attributes{{QStringLiteral("user"), key}, {QStringLiteral("server"), service}});
    const auto found = co_await ask(search);
    if (!found || found->size() != 2)
        co_return true;
    if (!paths(found->at(1)).isEmpty())
        co_return true; // a locked item of the key

    // Some services list no locked items at all: the collection the entry went to must be open.
    QDBusMessage alias = serviceCall(QStringLiteral("ReadAlias"));
    alias << QStringLiteral("default");
    const auto collection = co_await ask(alias);
    if (!collection || collection->isEmpty())
        co_return true;
    const QString path = collection->constFirst().value<QDBusObjectPath>().path();
    if (path.isEmpty())
        co_return true;
    if (path == QLatin1String("/"))
        co_return false; // no default collection: nothing was filed in one
    QDBusMessage locked = QDBusMessage::createMethodCall(
        kName, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    locked << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
    const auto state = co_await ask(locked);
    if (!state || state->isEmpty())
        co_return true;
    co_return state->constFirst().value<QDBusVariant>().variant().toBool();
}

} // namespace SecretServiceView
