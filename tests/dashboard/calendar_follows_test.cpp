// The services the dashboard's calendar shows follow a job card's step: processed, the job card's
// service is read again and shows done; the dashboard's refresh reads them again too.

#include "composition/global_refresh_helper.h"
#include "composition/state_holders.h"
#include "providers/service_provider.h"
#include "services/api/jobcard_service.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_registry.h"
#include "ui/provider_root.h"
#include "ui/provider_scope.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// A one-page answer with a single service. The outer "status": true belongs to the answer itself;
// the status given here goes into the service, at data.data[0].
Json servicesWith(const char *status) {
    Json answer = json(R"j({"status": true, "data": {"data": [
        {"id": 7, "job_no": "JC-0007", "customer_name": "Asha", "service_date": "2026-12-01"}],
        "current_page": 1, "last_page": 1}})j");
    answer["data"]["data"][0]["status"] = status;
    return answer;
}

// Empty until the first list arrives, so the waits below can poll it without calling first() on an
// empty list.
QString statusOf(ServiceProvider &services) {
    return services.services().isEmpty() ? QString() : services.services().first().status;
}

} // namespace

class CalendarFollowsTest : public QObject {
    Q_OBJECT
private slots:
    void aProcessedJobCardsServiceShowsDone() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/services", servicesWith("Open"));
        ProviderRoot root;
        registerStateHolders(root);
        ServiceProvider &services = root.read<ServiceProvider>();
        // The first list must have arrived before the answer is swapped; otherwise the first read
        // could already bring Completed and the test would pass with no second read.
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(services), QStringLiteral("Open"), 10000);
        // Replaced ahead of the POST, so that a read set off by it finds the new status.
        app.server().replaceJson("GET", "/services", servicesWith("Completed"));
        app.server().onJson("POST", "/jobcards/7/process", json(R"j({"success": true})j"));
        QVERIFY(runTask(
            JobCardService::instance().processJobCard(QStringLiteral("7"), Json::object())));
        // The test asks for no second read itself; the list has to change in the wake of the
        // processed job card.
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(services), QStringLiteral("Completed"), 10000);
    }

    void theDashboardsRefreshReadsTheServicesAgain() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/services", servicesWith("Open"));
        ProviderRoot root;
        registerStateHolders(root);
        ProviderScope scope(&root);
        auto *page = new QLabel(QStringLiteral("Page"));
        scope.setChild(page);
        ServiceProvider &services = root.read<ServiceProvider>();
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(services), QStringLiteral("Open"), 10000);
        app.server().replaceJson("GET", "/services", servicesWith("Completed"));
        // The refresh is handed the page and a route, not the provider; the page sits in a scope
        // over the root, where the services are held.
        runTask(GlobalRefreshHelper::refreshData(page, QStringLiteral("/dashboard")));
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(services), QStringLiteral("Completed"), 10000);
    }
};

KESTROVE_TEST(CalendarFollowsTest)

#include "calendar_follows_test.moc"
