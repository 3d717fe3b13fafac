#pragma once

#include <chrono>
#include <memory>

#include "platform/plugin_registry.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// Fakes of the platform plug-ins: each records its calls and answers from what the test set.

class FakeFilePicker : public FilePicker {
public:
    QCoro::Task<QStringList> pickFiles(Options options) override;
    QCoro::Task<bool> revealFolder(QString folder) override;
    QList<Options> calls;
    QStringList revealed;
    bool revealAnswer = true;   // false: the desktop would not show the folder
    QList<QStringList> answers; // given out in order; an empty list once they run out
};

class FakePrinting : public Printing {
public:
    struct Job {
        QByteArray bytes;
        QString name;
    };
    QCoro::Task<bool> printPdf(QByteArray pdf, QString documentName) override;
    QCoro::Task<bool> shareFile(QByteArray bytes, QString fileName) override;
    QList<Job> printed;
    QList<Job> shared;
    bool answer = true;
    // When set, both calls fail with this message instead of answering.
    std::optional<QString> failure;
    // Run as each call arrives, to look at the screen as the dialog would open.
    std::function<void()> onCall;
    // Answers every call as "done", "cancelled" or "failed" (with `reason`).
    void script(const QString &outcome, const QString &reason);
};

class FakeScreenInfo : public ScreenInfo {
public:
    QList<Screen> screens() const override { return {screen}; }
    Screen primaryScreen() const override { return screen; }
    Screen screen{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1050), 1.0};
};

class FakePreferences : public Preferences {
public:
    std::optional<QVariant> value(const QString &key) const override;
    bool setValue(const QString &key, const QVariant &value) override;
    bool remove(const QString &key) override;
    bool flush() override;
    QHash<QString, QVariant> values; // what is "on disk" once flushed
    int flushCount = 0;
    // A settings folder that cannot be written: changes are refused and flushes fail.
    bool readOnly = false;
};

class FakeUrlLauncher : public UrlLauncher {
public:
    QCoro::Task<bool> canLaunch(QUrl url) override;
    QCoro::Task<bool> launch(QUrl url) override;
    QList<QUrl> launched;
    bool answer = true;
};

class FakeWindowManager : public WindowManager {
public:
    void ensureInitialized() override { ++initialisedCount; }
    void setTitle(const QString &newTitle) override { title = newTitle; }
    void minimize() override { ++minimizeCount; }
    void close() override { ++closeCount; }
    int initialisedCount = 0;
    int minimizeCount = 0;
    int closeCount = 0;
    QString title;
};

// A keyring in memory. With available false every call fails, as on a desktop without one.
class FakeCredentialStore : public CredentialStore {
public:
    ~FakeCredentialStore() override { *m_alive = false; }
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString secret) override;
    QCoro::Task<> remove(QString key) override;
    QHash<QString, QString> secrets;
    bool available = true; // false: no keyring at all (KeyringAbsentError)
    // A keyring that refuses removals with an error, or that answers them as done and keeps the
    // entry (as a locked Secret Service does).
    bool refusesRemoval = false;
    bool ignoresRemoval = false;
    // A locked keyring with nobody to answer its unlock prompt: every read, write and removal
    // fails (the entries stay as they are).
    bool locked = false;
    // How late each read answers (a locked keyring waiting for its unlock prompt).
    std::chrono::milliseconds readDelay{0};
    int reads = 0;
    // Told of each read as it begins (the entry's key).
    std::function<void(const QString &key)> onRead;
    // Reads whose delay is over; the reader has taken the answer before the next event.
    int readsAnswered = 0;

private:
    // A late answer may come after the test ended and its fakes are gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The fakes registered in the plug-in registry, reachable by the test.
struct FakePlugins {
    FakeFilePicker *filePicker = nullptr;
    FakePrinting *printing = nullptr;
    FakeScreenInfo *screenInfo = nullptr;
    FakePreferences *preferences = nullptr;
    FakeUrlLauncher *urlLauncher = nullptr;
    FakeWindowManager *windowManager = nullptr;
    FakeCredentialStore *credentialStore = nullptr;

    // Replaces whatever the registry holds with a fresh set of fakes.
    static FakePlugins install();
};
