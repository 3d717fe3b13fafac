#include "support/test_app.h"

#include "records/api/api_client.h"
#include "records/api/storage_service.h"
#include "support/test_window.h"
#include "ui/network_image_loader.h"

TestApp::TestApp()
    : m_server(std::make_unique<FakeRestServer>())
    , m_plugins(FakePlugins::install()) {
    ApiClient::instance().setApiBase(m_server->apiBase());
    ApiClient::instance().setTimeout(std::chrono::seconds(25));
    ApiClient::instance().setMaxAnswerSize(ApiClient::defaultMaxAnswerSize);
    StorageService::instance().resetForTesting();
    NetworkImageLoader::instance().setLocalOnlyForTesting(true);
}

TestApp::~TestApp() {
    m_window.reset();
    StorageService::instance().resetForTesting();
}

TestWindow &TestApp::show(PageBuilder page, QSize size) {
    m_window.reset();
    m_window = std::make_unique<TestWindow>(std::move(page), size);
    return *m_window;
}

void TestApp::signIn(const QString &token) {
    runTask(StorageService::instance().saveToken(token));
    runTask(StorageService::instance().init());
}
