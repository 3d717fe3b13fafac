#pragma once

#include "support/fake_plugins.h"
#include "support/fake_rest_server.h"

#include <QCoroTask>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QWidget;
class TestWindow;

// Sets up one test: a fresh fake server that the REST client points at, fresh fake plug-ins, an
// empty session store and the normal time and size limits, the user's cache and runtime folders
// in a folder of the test's own; and, for a screen test, the test window
// (support/test_window.h). Construct one at the start of each test.
class TestApp {
public:
    using PageBuilder = std::function<QWidget *(QWidget *parent)>;

    TestApp();
    ~TestApp();

    FakeRestServer &server() { return *m_server; }
    FakePlugins &plugins() { return m_plugins; }

    // Stores a session token as a login would have (credential store and memory).
    void signIn(const QString &token = QStringLiteral("test-token"));

    // Shows the page in a fresh test window (replacing the one shown before) and gives the window.
    TestWindow &show(PageBuilder page, QSize size = QSize(1280, 800));
    // Sends a request of the test's own through the program's client and waits for its answer.
    // The client sends in order, so once it is back, a request the program started before it has
    // reached the server, and an answer the server sent before it has reached the program: a
    // check that nothing was sent comes after this. False when that did not happen in time.
    [[nodiscard]] bool fence();
    // As `fence`, once every request the server has had is answered (delayed answers included),
    // until no answer starts another request: a check that a late answer changed nothing, or
    // that no further load follows, comes after this.
    [[nodiscard]] bool allAnswered();

    // The window shown, null before `show`.
    TestWindow *window() const { return m_window.get(); }

    // The stand-ins for the user's cache and runtime folders (not made until written to).
    QString cacheFolder() const { return m_home.filePath(QStringLiteral("cache")); }
    QString runtimeFolder() const { return m_home.filePath(QStringLiteral("run")); }

private:
    QTemporaryDir m_home;
    std::unique_ptr<FakeRestServer> m_server;
    FakePlugins m_plugins;
    std::unique_ptr<TestWindow> m_window;
};

// Runs a task to its end inside the test, with the event loop turning meanwhile, and rethrows
// what it threw (QCoro::waitFor alone would wait forever on a task that throws).
template <typename T> T runTask(QCoro::Task<T> task) {
    std::exception_ptr error;
    std::optional<T> result;
    auto run = [](QCoro::Task<T> inner, std::exception_ptr &caught,
                  std::optional<T> &value) -> QCoro::Task<> {
        try {
            value.emplace(co_await std::move(inner));
        } catch (...) {
            caught = std::current_exception();
        }
    };
    QCoro::waitFor(run(std::move(task), error, result));
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void runTask(QCoro::Task<> task) {
    std::exception_ptr error;
    auto run = [](QCoro::Task<> inner, std::exception_ptr &caught) -> QCoro::Task<> {
        try {
            co_await std::move(inner);
        } catch (...) {
            caught = std::current_exception();
        }
    };
    QCoro::waitFor(run(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
}
