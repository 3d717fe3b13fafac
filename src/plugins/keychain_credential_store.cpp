#include "plugins/keychain_credential_store.h"

#include "plugins/secret_service_view.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

#include <functional>
#include <memory>

namespace {
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

template <typename JobType> std::unique_ptr<JobType, DeleteLater> makeJob(const QString &service) {
    std::unique_ptr<JobType, DeleteLater> job(new JobType(service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    return job;
}

// A write or removal that does not end within a few seconds counts as failed, so that a login or
// a logout never hangs on the keyring.
constexpr std::chrono::seconds kKeyringLimit{5};
// A read waits as long as a user may take over the keyring's unlock prompt: start-up does not wait
// for it (the session store shows the first page meanwhile) and uses the answer when it comes.
constexpr std::chrono::seconds kReadLimit{120};

using LateEnd = std::function<void(QKeychain::Job *)>;

// `late`, when given, runs when a job given up on ends after all.
template <typename JobType>
QCoro::Task<> run(std::unique_ptr<JobType, DeleteLater> &job, std::chrono::seconds limit,
                  const LateEnd *late = nullptr) {
    job->start();
    const auto finished = co_await qCoro(job.get(), &QKeychain::Job::finished, limit);
    if (!finished) {
        JobType *given = job.release();
        LateEnd then = late ? *late : LateEnd();
        QObject::connect(given, &QKeychain::Job::finished, given, [given, then] {
            if (then)
                then(given);
            given->deleteLater();
        });
        throw CredentialStoreError("The keyring did not answer");
    }
}

void throwFailure(const QKeychain::Job &job) {
    // Only the text of the failure: it never holds the secret.
    if (job.error() == QKeychain::NoBackendAvailable)
        throw KeyringAbsentError(job.errorString().toStdString());
    throw CredentialStoreError(job.errorString().toStdString());
}
} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service)
    : m_service(std::move(service))
    , m_changes(std::make_shared<QHash<QString, quint64>>()) {}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key) {
    const QString service = m_service;
    auto job = makeJob<QKeychain::ReadPasswordJob>(service);
    job->setKey(key);
    co_await run(job, kReadLimit);
    if (job->error() == QKeychain::EntryNotFound) {
        // "Not found" counts only from a keyring that could have shown the entry.
        if (co_await SecretServiceView::mayHide(service, key))
            throw CredentialStoreError("The keyring is locked: the entry may be there unseen");
        co_return std::nullopt;
    }
    if (job->error() != QKeychain::NoError)
        throwFailure(*job);
    co_return job->textData();
}

QCoro::Task<> KeychainCredentialStore::write(QString key, QString secret) {
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service);
    job->setKey(key);
    job->setTextData(secret);
    const quint64 change = ++(*m_changes)[key];
    // The caller was told this write failed: when the keyring takes it later after all (its
    // unlock prompt answered), the entry is removed again, unless a later write or removal of the
    // same key has been asked for since. The keyring offers no way to withdraw a request.
    const std::shared_ptr<QHash<QString, quint64>> changes = m_changes;
    const QString service = m_service;
    const LateEnd withdraw = [changes, service, key, change](QKeychain::Job *late) {
        if (late->error() != QKeychain::NoError || changes->value(key) != change)
            return;
        auto *removal = new QKeychain::DeletePasswordJob(service);
        removal->setInsecureFallback(false);
        removal->setKey(key);
        removal->start(); // deletes itself once finished
    };
    co_await run(job, kKeyringLimit, &withdraw);
    if (job->error() != QKeychain::NoError)
        throwFailure(*job);
}

QCoro::Task<> KeychainCredentialStore::remove(QString key) {
    const QString service = m_service;
    auto job = makeJob<QKeychain::DeletePasswordJob>(service);
    job->setKey(key);
    ++(*m_changes)[key];
    co_await run(job, kKeyringLimit);
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throwFailure(*job);
    // A locked Secret Service answers a removal it did not do as done (and a missing entry as
    // none): the entry is gone only where a read could see it.
    if (co_await SecretServiceView::mayHide(service, key))
        throw CredentialStoreError("The keyring is locked: the entry may still be there");
}

// Loaded on first use (LazyCredentialStore), so that qtkeychain is not loaded at start.
extern "C" Q_DECL_EXPORT CredentialStore *kestroveCreateCredentialStore() {
    return new KeychainCredentialStore;
}
