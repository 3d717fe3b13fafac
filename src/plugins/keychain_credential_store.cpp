#include "plugins/keychain_credential_store.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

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

// A keyring that does not answer within a few seconds counts as absent, so that start-up and
// login never hang on it.
constexpr std::chrono::seconds kKeyringLimit{5};

template <typename JobType> QCoro::Task<> run(std::unique_ptr<JobType, DeleteLater> &job) {
    job->start();
    const auto finished = co_await qCoro(job.get(), &QKeychain::Job::finished, kKeyringLimit);
    if (!finished) {
        JobType *late = job.release();
        QObject::connect(late, &QKeychain::Job::finished, late, &QObject::deleteLater);
        throw CredentialStoreError("The keyring did not answer");
    }
}
} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service)
    : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key) {
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service);
    job->setKey(key);
    co_await run(job);
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw CredentialStoreError(job->errorString().toStdString());
    co_return job->textData();
}

QCoro::Task<> KeychainCredentialStore::write(QString key, QString secret) {
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service);
    job->setKey(key);
    job->setTextData(secret);
    co_await run(job);
    if (job->error() != QKeychain::NoError)
        throw CredentialStoreError(job->errorString().toStdString());
}

QCoro::Task<> KeychainCredentialStore::remove(QString key) {
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service);
    job->setKey(key);
    co_await run(job);
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw CredentialStoreError(job->errorString().toStdString());
}

// Loaded on first use (LazyCredentialStore), so that qtkeychain is not loaded at start.
extern "C" Q_DECL_EXPORT CredentialStore *kestroveCreateCredentialStore() {
    return new KeychainCredentialStore;
}
