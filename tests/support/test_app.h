#pragma once

#include "support/fake_plugins.h"
#include "support/fake_rest_server.h"

#include <QCoroTask>
#include <chrono>
#include <memory>

// Sets up one test: a fresh fake server that the REST client points at, fresh fake plug-ins, an
// empty session store and the normal time limits. Construct one at the start of each test.
class TestApp {
public:
    TestApp();
    ~TestApp();

    FakeRestServer &server() { return *m_server; }
    FakePlugins &plugins() { return m_plugins; }

    // Stores a session token as a login would have (credential store and memory).
    void signIn(const QString &token = QStringLiteral("test-token"));

private:
    std::unique_ptr<FakeRestServer> m_server;
    FakePlugins m_plugins;
};

// Runs a task to its end inside the test, with the event loop turning meanwhile.
template <typename T> T runTask(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}
inline void runTask(QCoro::Task<> task) { QCoro::waitFor(std::move(task)); }
