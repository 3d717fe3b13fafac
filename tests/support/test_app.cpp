/*
 * Gives a test its surroundings by setting up process-wide singletons: the REST client is pointed
 * at a new fake server, and the session store is reset both before and after the test. Waiting
 * rests on `fence`, a request of the test's own, and `allAnswered` repeats it until the server's
 * request count stands still.
 */
#include "support/test_app.h"

#include "records/api/api_client.h"
#include "records/api/storage_service.h"
#include "support/test_window.h"
#include "ui/network_image_loader.h"

#include <QDeadlineTimer>

TestApp::TestApp()
    : m_server(std::make_unique<FakeRestServer>())
    , m_plugins(FakePlugins::install()) {
    ApiClient::instance().setApiBase(m_server->apiBase());
    ApiClient::instance().setTimeout(std::chrono::seconds(25));
    ApiClient::instance().setMaxAnswerSize(ApiClient::defaultMaxAnswerSize);
    StorageService::instance().resetForTesting();
    SignOutMark::setFoldersForTesting({cacheFolder(), runtimeFolder()});
    NetworkImageLoader::instance().setLocalOnlyForTesting(true);
}

TestApp::~TestApp() {
    // The window goes before the store is reset; left to the member destructors, it would go
    // after.
    m_window.reset();
    StorageService::instance().resetForTesting();
}

TestWindow &TestApp::show(PageBuilder page, QSize size) {
    // Without this the new window would be built while the old one still lives, as the assignment
    // drops the old one last.
    m_window.reset();
    m_window = std::make_unique<TestWindow>(std::move(page), size);
    return *m_window;
}

void TestApp::signIn(const QString &token) {
    runTask(StorageService::instance().saveToken(token));
    runTask(StorageService::instance().init());
}

bool TestApp::allAnswered() {
    // An answer may start another request: quiet means two round trips with nothing new. A page
    // that keeps asking is never quiet: that fails once a loaded machine's time is over.
    const QDeadlineTimer deadline(TestWait::loadedMs);
    int quietFences = 0;
    while (quietFences < 2) {
        const int seen = m_server->receivedCount();
        // The deadline is looked at between rounds, so a wait already running may end after it.
        if (deadline.hasExpired() ||
            !TestWait::until([this] { return m_server->pendingAnswers() == 0; }) || !fence())
            return false;
        // Any new request starts the count again: 3 then 4 received gives 0, and two rounds
        // staying at 4 end the loop.
        quietFences = m_server->receivedCount() == seen ? quietFences + 1 : 0;
    }
    return true;
}

bool TestApp::fence() {
    // Shared, since the coroutine may still write to it after a timed-out `fence` has returned.
    auto answered = std::make_shared<bool>(false);
    // The flag is a parameter, which the coroutine keeps in its own frame; a capture would die
    // with this temporary lambda. A request that throws counts as answered too.
    [](std::shared_ptr<bool> done) -> QCoro::Task<> {
        try {
            co_await ApiClient::instance().get(FakeRestServer::fencePath());
        } catch (...) {
        }
        *done = true;
    }(answered);
    return TestWait::until([&answered] { return *answered; });
}
