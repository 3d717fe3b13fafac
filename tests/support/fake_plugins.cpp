/*
 * Answers the application's platform calls from fields the test sets, and records the arguments of
 * many of them for the test to check. install() empties the plug-in registry, hands it ownership
 * of one new fake per plug-in and gives the test plain pointers to them, so those pointers last
 * only as long as the registry keeps the fakes. A coroutine here runs as soon as it is called, so
 * its call is recorded before the caller awaits it, while an exception thrown inside reaches the
 * caller only through the task. Only a delayed credential read suspends.
 */
#include "support/fake_plugins.h"

#include <QCoroTimer>

#include <stdexcept>

QCoro::Task<QStringList> FakeFilePicker::pickFiles(Options options) {
    calls.append(options);
    co_return answers.isEmpty() ? QStringList() : answers.takeFirst();
}

QCoro::Task<bool> FakeFilePicker::revealFolder(QString folder) {
    revealed.append(folder);
    co_return revealAnswer;
}

QCoro::Task<bool> FakePrinting::printPdf(QByteArray pdf, QString documentName) {
    printed.append({pdf, documentName});
    // The job is recorded before onCall runs, and failure and answer are read after it, so the
    // callback finds the job in the list and can still change how this very call ends.
    if (onCall)
        onCall();
    if (failure)
        throw std::runtime_error(failure->toStdString());
    co_return answer;
}

QCoro::Task<bool> FakePrinting::shareFile(QByteArray bytes, QString fileName) {
    shared.append({bytes, fileName});
    if (onCall)
        onCall();
    if (failure)
        throw std::runtime_error(failure->toStdString());
    co_return answer;
}

void FakePrinting::script(const QString &outcome, const QString &reason) {
    answer = outcome == QLatin1String("done");
    // The failure is looked at before the answer, so a reason left over from an earlier "failed"
    // would make a later "done" throw.
    if (outcome == QLatin1String("failed"))
        failure = reason;
    else
        failure.reset();
}

// An absent key gives nullopt, which differs from a key stored with an invalid QVariant.
std::optional<QVariant> FakePreferences::value(const QString &key) const {
    const auto it = values.constFind(key);
    if (it == values.cend())
        return std::nullopt;
    return *it;
}

bool FakePreferences::setValue(const QString &key, const QVariant &value) {
    if (readOnly)
        return false;
    values.insert(key, value);
    return true;
}

bool FakePreferences::remove(const QString &key) {
    if (readOnly)
        return false;
    values.remove(key);
    return true;
}

bool FakePreferences::flush() {
    // Failed attempts are counted too.
    ++flushCount;
    return !readOnly;
}

QCoro::Task<bool> FakeUrlLauncher::canLaunch(QUrl url) {
    Q_UNUSED(url);
    co_return answer;
}

QCoro::Task<bool> FakeUrlLauncher::launch(QUrl url) {
    launched.append(url);
    co_return answer;
}

QCoro::Task<std::optional<QString>> FakeCredentialStore::read(QString key) {
    if (!available)
        throw KeyringAbsentError("No keyring");
    if (locked)
        throw CredentialStoreError("The keyring is locked");
    // Reads refused above are not counted. While a delay runs, reads is ahead of readsAnswered.
    ++reads;
    if (onRead)
        onRead(key);
    if (readDelay.count() > 0) {
        // The coroutine keeps its own share of the flag, since the fake may be destroyed during
        // the sleep. After the sleep no member may be touched until the flag has been checked.
        const std::shared_ptr<bool> alive = m_alive;
        co_await QCoro::sleepFor(readDelay);
        if (!*alive)
            throw CredentialStoreError("The keyring went away");
    }
    ++readsAnswered;
    // Looked up after the delay, so a write or removal made meanwhile shows in the answer.
    const auto it = secrets.constFind(key);
    if (it == secrets.cend())
        co_return std::nullopt;
    co_return QString(*it); // a copy: co_return moves from lvalues
}

QCoro::Task<> FakeCredentialStore::write(QString key, QString secret) {
    if (!available)
        throw KeyringAbsentError("No keyring");
    if (locked)
        throw CredentialStoreError("The keyring is locked");
    secrets.insert(key, secret);
    co_return;
}

QCoro::Task<> FakeCredentialStore::remove(QString key) {
    if (!available)
        throw KeyringAbsentError("No keyring");
    if (refusesRemoval || locked)
        throw CredentialStoreError("The keyring refused the removal");
    // The task still completes normally when the entry is kept.
    if (!ignoresRemoval)
        secrets.remove(key);
    co_return;
}

FakePlugins FakePlugins::install() {
    PluginRegistry &registry = PluginRegistry::instance();
    registry.clear();
    FakePlugins fakes;
    auto filePicker = std::make_unique<FakeFilePicker>();
    // The plain pointer has to be taken before the move, which leaves the unique_ptr null.
    fakes.filePicker = filePicker.get();
    registry.registerFilePicker(std::move(filePicker));
    auto printing = std::make_unique<FakePrinting>();
    fakes.printing = printing.get();
    registry.registerPrinting(std::move(printing));
    auto screenInfo = std::make_unique<FakeScreenInfo>();
    fakes.screenInfo = screenInfo.get();
    registry.registerScreenInfo(std::move(screenInfo));
    auto preferences = std::make_unique<FakePreferences>();
    fakes.preferences = preferences.get();
    registry.registerPreferences(std::move(preferences));
    auto urlLauncher = std::make_unique<FakeUrlLauncher>();
    fakes.urlLauncher = urlLauncher.get();
    registry.registerUrlLauncher(std::move(urlLauncher));
    auto windowManager = std::make_unique<FakeWindowManager>();
    fakes.windowManager = windowManager.get();
    registry.registerWindowManager(std::move(windowManager));
    auto credentialStore = std::make_unique<FakeCredentialStore>();
    fakes.credentialStore = credentialStore.get();
    registry.registerCredentialStore(std::move(credentialStore));
    return fakes;
}
