#include "records/api/storage_service.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "platform/plugin_registry.h"
#include "records/api/api_client.h"
#include "ui/change_notifier.h"

#include <QCoroSignal>
#include <QDebug>
#include <QUrl>

#include <algorithm>

const QString StorageService::tokenKey = QStringLiteral("auth_api_token");
const QString StorageService::userDataKey = QStringLiteral("auth_user_data");
const QString StorageService::roleDataKey = QStringLiteral("auth_role_data");
const QString StorageService::permissionsKey = QStringLiteral("auth_permissions_data");
const QString StorageService::rememberMeKey = QStringLiteral("auth_remember_me");
const QString StorageService::savedLoginKey = QStringLiteral("auth_saved_login");
const QString StorageService::signedOutKey = QStringLiteral("auth_token_left_in_keyring");
const QString StorageService::endedTokenKey = QStringLiteral("auth_api_token_ended");

// A read of the keyring on its way: its answer, and a signal when it comes.
struct StorageService::PendingRead {
    ChangeNotifier finished;
    bool done = false;
    bool failed = false;
    std::optional<QString> token;
    quint64 generation = 0;
};

namespace {
bool saidNoKeyring = false;

// How long a sign-out waits for the keyring to show that the token is gone.
constexpr std::chrono::milliseconds kConfirmWait{1000};

// A desktop without a keyring fails every call: say so once, in words a user can act on.
void noteNoCredentialStore(const CredentialStoreError &error) {
    qCDebug(lcStorage) << "Credential store unavailable:" << error.what();
    if (saidNoKeyring)
        return;
    saidNoKeyring = true;
    qCInfo(lcStorage).noquote() << QStringLiteral(
        "No keyring answered: the session will last for this run only.");
}
} // namespace

StorageService &StorageService::instance() {
    static StorageService service;
    return service;
}

Preferences &StorageService::_prefInstance() {
    // The preferences plug-in keeps its store loaded; asking it is all the loading there is.
    return PluginRegistry::instance().preferences();
}

void StorageService::resetForTesting() {
    saidNoKeyring = false;
    m_initialised = false;
    m_token.reset();
    ++m_sessionGeneration;
    m_pendingRead.reset();
    m_signOutNotice.reset();
    m_signOutsToSend.clear();
    m_endedUnread = false;
    ++m_runs;
    m_keyringWait = kKeyringWait;
}

QString StorageService::apiOrigin() {
    const QUrl base(ApiClient::instance().apiBase());
    const QString scheme = base.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https")  ? 443
                            : scheme == QLatin1String("http") ? 80
                                                              : -1;
    return scheme + QStringLiteral("://") + base.host() + QLatin1Char(':') +
           QString::number(base.port(defaultPort));
}

namespace {
QString keyForOrigin(const QString &name) {
    return name + QLatin1Char('@') + StorageService::apiOrigin();
}
} // namespace

QString StorageService::credentialKey() {
    return keyForOrigin(tokenKey);
}

QString StorageService::endedCredentialKey() {
    return keyForOrigin(endedTokenKey);
}

namespace {
// An ended token whose end the server has confirmed is filed behind this: a mark, not to be sent.
const QString confirmedEnd = QStringLiteral("confirmed:");

QString endedEntry(const QString &token, bool serverConfirmed) {
    return serverConfirmed ? confirmedEnd + token : token;
}

// Whether the ended entry `filed` is that of `token`.
bool endedEntryHolds(const std::optional<QString> &filed, const QString &token) {
    return filed && (*filed == token || *filed == confirmedEnd + token);
}

// The ended entry as the keyring answers it; `read` false when it did not.
struct EndedEntry {
    bool read = false;
    std::optional<QString> filed;
    // The token it holds, whether or not its end was confirmed.
    std::optional<QString> token() const {
        if (!filed || filed->isEmpty())
            return std::nullopt;
        return filed->startsWith(confirmedEnd) ? filed->mid(confirmedEnd.size()) : *filed;
    }
    bool pending() const { return filed && !filed->isEmpty() && !filed->startsWith(confirmedEnd); }
};

QCoro::Task<EndedEntry> readEndedEntry() {
    EndedEntry entry;
    try {
        QString key = StorageService::endedCredentialKey();
        entry.filed = co_await PluginRegistry::instance().credentialStore().read(std::move(key));
        entry.read = true;
    } catch (...) {
        qCDebug(lcStorage) << "The keyring did not read the ended entry";
    }
    co_return entry;
}
} // namespace

bool StorageService::StoredMarks::hold(const QString &token) const {
    return std::any_of(marks.cbegin(), marks.cend(),
                       [&token](const SignOutMark &mark) { return mark.holds(token); });
}

bool StorageService::StoredMarks::pendingFor(const QString &token) const {
    return std::any_of(marks.cbegin(), marks.cend(), [&token](const SignOutMark &mark) {
        return !mark.serverConfirmed && mark.holds(token);
    });
}

StorageService::StoredMarks StorageService::storedMarks() {
    StoredMarks stored;
    const QString origin = apiOrigin();
    if (const auto value = _prefInstance().value(signedOutKey)) {
        const std::optional<SignOutMark> mark = value->typeId() == QMetaType::QString
                                                    ? SignOutMark::fromText(value->toString())
                                                    : std::nullopt;
        if (mark && mark->origin == origin)
            stored.marks.append(*mark);
        else if (!mark)
            stored.whateverHeld = value->toBool();
    }
    if (const std::optional<SignOutMark> mark = SignOutMark::readFile(origin))
        stored.marks.append(*mark);
    return stored;
}

void StorageService::settleMarks(const QString &tokenDigest, bool removeThem) {
    const QString origin = apiOrigin();
    const auto ours = [&](const SignOutMark &mark) {
        return mark.origin == origin && mark.tokenDigest == tokenDigest;
    };
    if (const auto value = _prefInstance().value(signedOutKey)) {
        const std::optional<SignOutMark> mark = SignOutMark::fromText(value->toString());
        if (mark && ours(*mark)) {
            if (removeThem)
                setSignedOutMark(false);
            else if (!mark->serverConfirmed)
                setSignedOutMark(SignOutMark{mark->origin, mark->tokenDigest, true});
        }
    }
    if (const std::optional<SignOutMark> mark = SignOutMark::readFile(origin);
        mark && ours(*mark)) {
        if (removeThem)
            SignOutMark::removeFile(origin);
        else if (!mark->serverConfirmed)
            SignOutMark{mark->origin, mark->tokenDigest, true}.writeFile();
    }
}

QCoro::Task<std::optional<QString>> StorageService::usableToken(std::optional<QString> held,
                                                                bool answered, bool endedLater) {
    const bool holding = held && !held->isEmpty();
    // Without a token no session opens, whatever the ended entry holds: it is read after the
    // first page (readEndedEntryLater), which then waits for one keyring round trip less.
    if (answered && !holding && endedLater) {
        m_endedUnread = true;
        co_return std::nullopt;
    }
    const quint64 generation = m_sessionGeneration;
    EndedEntry ended;
    if (answered)
        ended = co_await readEndedEntry();
    const StoredMarks stored = storedMarks();
    const auto toSend = [this](const QString &token) {
        if (!m_signOutsToSend.contains(token))
            m_signOutsToSend.append(token);
    };
    if (ended.pending())
        toSend(*ended.filed);
    // Marks whose token the keyring no longer holds anywhere have nothing left to mark; a login
    // or sign-out while the keyring answered owns the marks itself.
    if (answered && ended.read && generation == m_sessionGeneration) {
        const std::optional<QString> filed = ended.token();
        for (const SignOutMark &mark : stored.marks) {
            if (!(holding && mark.holds(*held)) && !(filed && mark.holds(*filed)))
                settleMarks(mark.tokenDigest, true);
        }
    }
    if (!holding)
        co_return std::nullopt;
    const std::optional<QString> filed = ended.token();
    const bool endedHere = stored.whateverHeld || stored.hold(*held) || (filed && *filed == *held);
    if (!endedHere)
        co_return held;
    // The token of a session that ended here is never used. While its sign-out is pending it is
    // sent, and leaves the keyring once the server confirms; otherwise it leaves at once.
    if (stored.pendingFor(*held) || (ended.pending() && *ended.filed == *held))
        toSend(*held);
    else
        removeKeptToken(credentialKey(), *held);
    co_return std::nullopt;
}

QCoro::Task<> StorageService::readToken(std::shared_ptr<PendingRead> read, QString key) {
    try {
        read->token = co_await PluginRegistry::instance().credentialStore().read(key);
    } catch (const CredentialStoreError &error) {
        read->failed = true;
        noteNoCredentialStore(error);
    } catch (...) {
        read->failed = true;
    }
    read->done = true;
    read->finished.notifyListeners();
}

QCoro::Task<> StorageService::init() {
    Preferences &prefs = _prefInstance();
    const QString key = credentialKey();
    m_pendingRead.reset();
    m_signOutsToSend.clear();
    m_endedUnread = false;

    // The first page does not wait long for the keyring (a locked one waits for its unlock
    // prompt), and not at all where the settings show no session to open: without its answer the
    // login page shows, and a token that comes later still opens the session (adoptPendingToken).
    // The token of a session that ended here opens none.
    std::optional<QString> token;
    auto read = std::make_shared<PendingRead>();
    read->generation = m_sessionGeneration;
    readToken(read, key);
    if (!read->done && sessionMayBeKept())
        co_await qCoro(&read->finished, &ChangeNotifier::changed, m_keyringWait);
    if (read->done) {
        // Named first: a temporary inside a co_await expression is destroyed twice (GCC 12).
        std::optional<QString> held = read->failed ? std::nullopt : read->token;
        if (!read->failed)
            forgetOldEntry();
        token = co_await usableToken(std::move(held), !read->failed, true);
    } else {
        m_pendingRead = read;
    }

    // Earlier installations kept the token in the preferences: move it to the credential store.
    // It leaves the preferences even when the store cannot take it; it then lives in memory only.
    if (const auto legacy = prefs.value(tokenKey)) {
        const QString legacyToken = legacy->toString();
        prefs.remove(tokenKey);
        prefs.flush();
        if (!legacyToken.isEmpty()) {
            token = legacyToken;
            m_pendingRead.reset();
            try {
                co_await PluginRegistry::instance().credentialStore().write(key, legacyToken);
                setSignedOutMark(false);
            } catch (const CredentialStoreError &error) {
                noteNoCredentialStore(error);
            }
        }
    }
    m_token = token;
    m_initialised = true;
}

bool StorageService::sessionMayBeKept() {
    Preferences &prefs = _prefInstance();
    return prefs.value(userDataKey) || prefs.value(tokenKey) || prefs.value(signedOutKey) ||
           SignOutMark::readFile(apiOrigin());
}

bool StorageService::tokenPending() const {
    return m_pendingRead != nullptr;
}

QCoro::Task<bool> StorageService::adoptPendingToken() {
    const std::shared_ptr<PendingRead> read = m_pendingRead;
    if (!read)
        co_return false;
    if (!read->done)
        co_await qCoro(&read->finished, &ChangeNotifier::changed);
    if (m_pendingRead == read)
        m_pendingRead.reset();
    // A login or logout meanwhile owns the session (and the keyring's entry).
    if (read->generation != m_sessionGeneration)
        co_return false;
    std::optional<QString> held = read->failed ? std::nullopt : read->token;
    if (!read->failed)
        forgetOldEntry();
    const std::optional<QString> usable = co_await usableToken(std::move(held), !read->failed);
    // So does a start that found a token itself.
    const bool sessionBegan = m_token && !m_token->isEmpty();
    if (read->generation != m_sessionGeneration || sessionBegan || !usable)
        co_return false;
    m_token = usable;
    co_return true;
}

QCoro::Task<> StorageService::readEndedEntryLater() {
    if (!std::exchange(m_endedUnread, false))
        co_return;
    co_await usableToken(std::nullopt, true);
}

bool StorageService::takeTokenKeptNotice() {
    const std::optional<SignOutNotice> notice = takeSignOutNotice();
    return notice && notice->tokenKept;
}

std::optional<StorageService::SignOutNotice> StorageService::takeSignOutNotice() {
    return std::exchange(m_signOutNotice, std::nullopt);
}

bool StorageService::setSignedOutMark(bool set) {
    Preferences &prefs = _prefInstance();
    const bool changed = set ? prefs.setValue(signedOutKey, true) : prefs.remove(signedOutKey);
    // Only a flush that succeeded puts the mark where the next start reads it.
    return prefs.flush() && changed;
}

bool StorageService::setSignedOutMark(const SignOutMark &mark) {
    Preferences &prefs = _prefInstance();
    const bool changed = prefs.setValue(signedOutKey, mark.toText());
    return prefs.flush() && changed;
}

QCoro::Task<bool> StorageService::fileEndedToken(QString token, bool serverConfirmed) {
    try {
        QString key = endedCredentialKey();
        QString entry = endedEntry(token, serverConfirmed);
        co_await PluginRegistry::instance().credentialStore().write(std::move(key),
                                                                    std::move(entry));
        co_return true;
    } catch (const CredentialStoreError &error) {
        qCDebug(lcStorage) << "The keyring did not file the ended token:" << error.what();
    } catch (...) {
        qCDebug(lcStorage) << "The keyring did not file the ended token";
    }
    co_return false;
}

QCoro::Task<bool> StorageService::removeAndConfirm(QString key, quint64 generation) {
    CredentialStore &store = PluginRegistry::instance().credentialStore();
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            co_await store.remove(key);
        } catch (const KeyringAbsentError &) {
            co_return true; // nothing can be filed where no keyring is
        } catch (const CredentialStoreError &error) {
            qCDebug(lcStorage) << "The keyring did not remove the token:" << error.what();
            co_return false;
        }
        // A locked keyring may answer a removal it did not do as done: look again, briefly.
        auto read = std::make_shared<PendingRead>();
        readToken(read, key);
        if (!read->done)
            co_await qCoro(&read->finished, &ChangeNotifier::changed, kConfirmWait);
        if (read->done && !read->failed && !read->token)
            co_return true;
        // Still there, now readable (unlocked): once more, unless a new session began meanwhile.
        if (!read->done || read->failed || generation != m_sessionGeneration)
            co_return false;
    }
    co_return false;
}

QCoro::Task<> StorageService::removeKeptToken(QString key, QString held) {
    try {
        const quint64 generation = m_sessionGeneration;
        const bool removed = co_await removeAndConfirm(key, generation);
        // A login meanwhile has written its own token and cleared the mark itself.
        if (!removed || generation != m_sessionGeneration)
            co_return;
        const auto value = _prefInstance().value(signedOutKey);
        if (value && !SignOutMark::fromText(value->toString()))
            setSignedOutMark(false);
        settleMarks(SignOutMark::of(apiOrigin(), held, true).tokenDigest, true);
        // A mark of an end the server confirmed has nothing left to mark.
        const EndedEntry ended = co_await readEndedEntry();
        if (ended.filed && ended.filed->startsWith(confirmedEnd)) {
            const QString endedKey = endedCredentialKey();
            co_await PluginRegistry::instance().credentialStore().remove(endedKey);
        }
    } catch (...) {
        qCDebug(lcStorage) << "Removing the kept token failed";
    }
}

QCoro::Task<> StorageService::forgetOldEntry() {
    // The old entry was filed for any server: it is removed, never read. Asked whenever the
    // keyring has just answered (so it is unlocked and asks nothing), as an older build may file
    // it again.
    try {
        co_await PluginRegistry::instance().credentialStore().remove(tokenKey);
    } catch (...) {
        qCDebug(lcStorage) << "The entry of the old form could not be removed";
    }
}

QCoro::Task<std::optional<QString>> StorageService::getToken() {
    // Copies: QCoro's co_return of a member lvalue would move the held token out.
    if (m_initialised)
        co_return std::optional<QString>(m_token);
    try {
        const QString key = credentialKey();
        co_return co_await PluginRegistry::instance().credentialStore().read(key);
    } catch (const CredentialStoreError &) {
        co_return std::optional<QString>(m_token);
    }
}

std::optional<QString> StorageService::getTokenSync() const {
    if (!m_initialised)
        return std::nullopt;
    return m_token;
}

QCoro::Task<bool> StorageService::saveToken(QString token) {
    m_token = token;
    ++m_sessionGeneration;
    m_pendingRead.reset();
    try {
        const QString key = credentialKey();
        co_await PluginRegistry::instance().credentialStore().write(key, token);
        // The entry holds this session's token now, not one of a session that ended (a mark of
        // one stays: it names that token alone).
        const auto value = _prefInstance().value(signedOutKey);
        if (value && !SignOutMark::fromText(value->toString()))
            setSignedOutMark(false);
    } catch (const KeyringAbsentError &error) {
        // Without a credential store the session lasts for this run only; never in the clear.
        noteNoCredentialStore(error);
    } catch (const CredentialStoreError &error) {
        // A keyring that did not confirm the write may still take it: the next start removes
        // whatever it holds rather than use it, as this session lasts for this run only.
        noteNoCredentialStore(error);
        setSignedOutMark(true);
    }
    co_return true;
}

bool StorageService::writeJson(const QString &key, const Json &value) {
    const QString text =
        JsonReader::fromUtf8(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    Preferences &prefs = _prefInstance();
    return prefs.setValue(key, text) && prefs.flush();
}

std::optional<Json> StorageService::readJson(const QString &key) {
    const auto stored = _prefInstance().value(key);
    if (!stored)
        return std::nullopt;
    const QString text = stored->toString();
    if (text.isEmpty())
        return std::nullopt;
    Json value = Json::parse(JsonReader::toUtf8(text), nullptr, false);
    if (value.is_discarded() || !value.is_object())
        return std::nullopt;
    return value;
}

QCoro::Task<bool> StorageService::saveUserData(Json user) {
    co_return writeJson(userDataKey, user);
}

QCoro::Task<bool> StorageService::saveRoleData(Json role) {
    co_return writeJson(roleDataKey, role);
}

QCoro::Task<bool> StorageService::savePermissions(Json permissions) {
    co_return writeJson(permissionsKey, permissions);
}

QCoro::Task<std::optional<Json>> StorageService::getUserData() {
    co_return readJson(userDataKey);
}

QCoro::Task<std::optional<Json>> StorageService::getRoleData() {
    co_return readJson(roleDataKey);
}

QCoro::Task<std::optional<Json>> StorageService::getPermissions() {
    co_return readJson(permissionsKey);
}

QCoro::Task<bool> StorageService::saveRememberMe(bool rememberMe, QString login) {
    Preferences &prefs = _prefInstance();
    prefs.setValue(rememberMeKey, rememberMe);
    prefs.setValue(savedLoginKey, login.trimmed());
    prefs.flush();
    co_return true;
}

QCoro::Task<bool> StorageService::getRememberMe() {
    const auto stored = _prefInstance().value(rememberMeKey);
    co_return stored && stored->toBool();
}

QCoro::Task<std::optional<QString>> StorageService::getSavedLogin() {
    const auto stored = _prefInstance().value(savedLoginKey);
    if (!stored)
        co_return std::nullopt;
    co_return stored->toString();
}

QCoro::Task<> StorageService::clearAuthSession(bool serverConfirmed) {
    const bool rememberMe = co_await getRememberMe();
    const std::optional<QString> ended = std::exchange(m_token, std::nullopt);
    const bool endedToken = ended && !ended->isEmpty();
    const quint64 generation = ++m_sessionGeneration;
    m_pendingRead.reset();
    // Marked before the keyring is asked: whatever it does (or if the program ends meanwhile), the
    // token is not used again. The mark names the token by its digest only.
    const std::optional<SignOutMark> mark =
        endedToken ? std::optional(SignOutMark::of(apiOrigin(), *ended, serverConfirmed))
                   : std::nullopt;
    const bool marked = mark ? setSignedOutMark(*mark) : setSignedOutMark(true);
    // A token the server still accepts is filed as ended before its entry goes: the next start
    // sends it to the sign-out and never opens a session with it.
    bool filed = false;
    if (endedToken && !serverConfirmed)
        filed = co_await fileEndedToken(*ended, false);
    const QString key = credentialKey();
    const bool removed = co_await removeAndConfirm(key, generation);
    // One the keyring kept is filed too: a mark the next start finds even without the settings.
    if (endedToken && !removed && !filed)
        filed = co_await fileEndedToken(*ended, serverConfirmed);
    // Where neither took it, the mark goes to the user's cache or runtime folder.
    const bool inFile = mark && !removed && !marked && !filed && mark->writeFile();
    if (removed && serverConfirmed)
        setSignedOutMark(false);
    if (!removed)
        m_signOutNotice = SignOutNotice{true, marked || filed || inFile, serverConfirmed};
    Preferences &prefs = _prefInstance();
    prefs.remove(userDataKey);
    prefs.remove(roleDataKey);
    prefs.remove(permissionsKey);
    if (!rememberMe) {
        prefs.remove(rememberMeKey);
        prefs.remove(savedLoginKey);
    }
    prefs.flush();
}

QCoro::Task<> StorageService::forgetEndedToken(QString token) {
    m_signOutsToSend.removeAll(token);
    try {
        CredentialStore &store = PluginRegistry::instance().credentialStore();
        // The session entry that still holds the token is of no use now: it goes.
        const QString key = credentialKey();
        const QString endedKey = endedCredentialKey();
        const std::optional<QString> held = co_await store.read(key);
        bool gone = !held || *held != token;
        if (!gone)
            gone = co_await removeAndConfirm(key, m_sessionGeneration);
        const EndedEntry ended = co_await readEndedEntry();
        const QString digest = SignOutMark::of(apiOrigin(), token, true).tokenDigest;
        if (gone) {
            if (endedEntryHolds(ended.filed, token))
                co_await store.remove(endedKey);
            settleMarks(digest, true);
            co_return;
        }
        // While the keyring keeps the token, its marks are what keep it unused: they stay, saying
        // that it is not to be sent again.
        if (endedEntryHolds(ended.filed, token)) {
            const QString entry = endedEntry(token, true);
            co_await store.write(endedKey, entry);
        }
        settleMarks(digest, false);
    } catch (...) {
        qCDebug(lcStorage) << "The ended token's entries could not be settled";
    }
}
