#include "plugins/lazy_credential_store.h"

#include "platform/plugin_module.h"
#include "plugins/keyring_probe.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCoroFuture>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <type_traits>

// The thread the module's store is made, used and destroyed on. What runs there is queued to an
// object of that thread.
class LazyCredentialStore::KeyringThread {
public:
    explicit KeyringThread(QString module)
        : m_module(std::move(module))
        , m_context(new QObject) {
        m_context->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
        m_thread.setObjectName(QStringLiteral("keyring"));
        m_thread.start();
    }

    ~KeyringThread() {
        QMetaObject::invokeMethod(
            m_context, [this] { m_store.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    template <typename Work> void post(Work work) {
        QMetaObject::invokeMethod(m_context, std::move(work), Qt::QueuedConnection);
    }

    // The module's store, loaded on first use. On the keyring thread only.
    CredentialStore &store() {
        if (!m_store) {
            QString error;
            m_store = PluginModule::create<CredentialStore>(
                m_module, "kestroveCreateCredentialStore", &error);
            if (!m_store)
                throw KeyringAbsentError("The keyring module could not be loaded: " +
                                         error.toStdString());
        }
        return *m_store;
    }

private:
    QString m_module;
    QThread m_thread;
    QObject *m_context;
    std::unique_ptr<CredentialStore> m_store;
};

namespace {

constexpr const char *kEnding = "The program is ending: the keyring is not asked";

// Work for the keyring thread, handed over from the calling thread's event queue.
class Handoff : public QEvent {
public:
    explicit Handoff(std::function<void()> work)
        : QEvent(type())
        , m_work(std::move(work)) {}
    static QEvent::Type type() {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }
    void run() { m_work(); }
    std::function<void()> take() { return std::move(m_work); }

private:
    std::function<void()> m_work;
};

// Runs the call on the keyring thread and hands its outcome, a failure included, to the promise.
template <typename T>
QCoro::Task<> settle(std::shared_ptr<QPromise<T>> promise, std::function<QCoro::Task<T>()> start) {
    try {
        QCoro::Task<T> call = start();
        if constexpr (std::is_void_v<T>) {
            co_await std::move(call);
        } else {
            T outcome = co_await std::move(call);
            promise->addResult(std::move(outcome));
        }
    } catch (...) {
        promise->setException(std::current_exception());
    }
    promise->finish();
}

} // namespace

// Receives the handoffs on the thread that made the store. While a shown window is still drawing
// its first complete frame (a widget of it paints a stand-in while its content loads, and says so
// with "contentPending"), they wait for that frame, a second at most: the keyring's libraries and
// the keyring's own start (the bus may launch it) would slow it down.
class LazyCredentialStore::HandoffQueue : public QObject {
public:
    void hand(std::function<void()> work) {
        QCoreApplication::postEvent(this, new Handoff(std::move(work)), Qt::LowEventPriority);
    }

protected:
    void customEvent(QEvent *event) override {
        if (event->type() != Handoff::type())
            return;
        auto *handoff = static_cast<Handoff *>(event);
        if (m_released || !framePending()) {
            handoff->run();
            return;
        }
        if (m_waiting.empty()) {
            qApp->installEventFilter(this);
            QTimer::singleShot(kLongestWaitMs, this, &HandoffQueue::release);
        }
        m_waiting.push_back(handoff->take());
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        // Handed over after the paint pass that drew the whole frame.
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !framePending())
            QTimer::singleShot(0, this, &HandoffQueue::release);
        return false;
    }

private:
    static constexpr int kLongestWaitMs = 1000;

    static bool framePending() {
        const auto pending = [](const QWidget *widget) {
            return widget->property("contentPending").toBool();
        };
        for (const QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            if (pending(window))
                return true;
            for (const QWidget *widget : window->findChildren<QWidget *>())
                if (pending(widget))
                    return true;
        }
        return false;
    }

    void release() {
        if (m_released)
            return;
        m_released = true;
        qApp->removeEventFilter(this);
        for (std::function<void()> &work : std::exchange(m_waiting, {}))
            hand(std::move(work));
    }

    bool m_released = false;
    std::vector<std::function<void()>> m_waiting;
};

LazyCredentialStore::LazyCredentialStore(QString module)
    : m_module(std::move(module))
    , m_handoffs(std::make_unique<HandoffQueue>()) {
    // The keyring thread ends with the application: at the process's end the libraries it is
    // using go, and a thread still at work in them would crash it.
    if (QCoreApplication *application = QCoreApplication::instance()) {
        const auto end = [this] {
            m_ended = true;
            m_thread.reset();
        };
        QObject::connect(application, &QCoreApplication::aboutToQuit, m_handoffs.get(), end);
        QObject::connect(application, &QObject::destroyed, m_handoffs.get(), end);
    }
}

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

LazyCredentialStore::KeyringThread &LazyCredentialStore::keyringThread() {
    if (m_thread)
        return *m_thread;
    if (m_ended)
        throw CredentialStoreError(kEnding);
    if (!sessionBusMayExist())
        throw KeyringAbsentError("No session bus, so no keyring");
    if (!keyringMayAnswer())
        throw KeyringAbsentError("No keyring on the session bus");
    m_thread = std::make_unique<KeyringThread>(m_module);
    return *m_thread;
}

template <typename T>
QCoro::Task<T>
LazyCredentialStore::onKeyringThread(std::function<QCoro::Task<T>(CredentialStore &)> call) {
    keyringThread();
    auto promise = std::make_shared<QPromise<T>>();
    const QFuture<T> outcome = promise->future();
    promise->start();
    // Handed over once what the calling thread has queued is done, so that the keyring's
    // libraries and round trips do not slow down the frame the window is drawing (they share the
    // process's loader and memory with it).
    m_handoffs->hand([this, promise, call = std::move(call)] {
        KeyringThread *keyring = m_thread.get();
        if (!keyring) {
            promise->setException(std::make_exception_ptr(CredentialStoreError(kEnding)));
            promise->finish();
            return;
        }
        // The thread outlives what is queued to it (its end waits for that).
        keyring->post([keyring, promise, call] {
            settle<T>(promise, [keyring, call] { return call(keyring->store()); });
        });
    });
    co_return co_await outcome;
}

QCoro::Task<std::optional<QString>> LazyCredentialStore::read(QString key) {
    return onKeyringThread<std::optional<QString>>(
        [key](CredentialStore &store) { return store.read(key); });
}

QCoro::Task<> LazyCredentialStore::write(QString key, QString secret) {
    return onKeyringThread<void>(
        [key, secret](CredentialStore &store) { return store.write(key, secret); });
}

QCoro::Task<> LazyCredentialStore::remove(QString key) {
    return onKeyringThread<void>([key](CredentialStore &store) { return store.remove(key); });
}
