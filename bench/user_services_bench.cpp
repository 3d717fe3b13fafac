// The user detail page's services benchmark (not a test): the "Jobs & Service Records" tab with
// 5,000 services held against a bare QListView over a QStringListModel of the same 5,000 job
// numbers, in the same run, headless. It times the UI thread from each step to the window
// painted: the answer read into the service holder (against Qt's own JSON reading it on the UI
// thread), the page opened on its first tab (the page alone, within the budget), the first show
// of the jobs tab, one holder notification that leaves the list as it is, and a scroll to the
// end. Each must stay within 50 ms (the answer read 16 ms) and twice its bare figure; it prints
// the medians, their spread, the ratios and the resident memory, and exits with 2 when a median
// misses.
//
// Usage: bench_user_services [--services N] [--runs N]

#include "list_bench_support.h"
#include "providers/service_provider.h"
#include "screens/users/user_detail_screen.h"

#include <QCoroTask>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

using namespace ListBench;

namespace {

// The services in the shapes and sizes the development backend sends.
Json services(int count) {
    static const char *const categories[] = {"General Servicing", "Oil Change & Chain Lube",
                                             "Brake Overhaul & Suspension", "Engine Diagnostics"};
    static const char *const types[] = {"paid", "free", "repeat"};
    static const char *const states[] = {"Open", "In Progress", "Completed", "Pending"};
    Json items = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        items.push_back(
            Json{{"id", i + 1},
                 {"job_no", "JOB-2026-" + n},
                 {"customer_id", std::to_string(1 + i % 300)},
                 {"customer_name", "Customer " + std::to_string(1 + i % 300)},
                 {"vehicle_id", n},
                 {"modelname", "Maruti Suzuki Swift"},
                 {"number_plate", "MH12AB" + n},
                 {"service_date", "2026-03-01"},
                 {"service_category", categories[i % 4]},
                 {"service_type", types[i % 3]},
                 {"assign_to", std::to_string(1 + i % 12)},
                 {"assignee_name", "Vikram Patil"},
                 {"status", states[i % 4]},
                 {"charge", 1500.0 + i},
                 {"branch_id", 1},
                 {"kms_run", "48210"},
                 {"markers", Json::array({Json{{"x", 120.5}, {"y", 88}, {"number", 1}}})}});
    }
    return items;
}

void settleLoads(ServiceProvider &held) {
    for (int spin = 0; spin < 1000 && held.isLoading(); ++spin)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

// The user detail page, opened on its first tab.
class ServicesTab : public UserDetailScreen {
public:
    explicit ServicesTab(QWidget *parent)
        : UserDetailScreen(Json::object(), parent) {}
    // Shows the jobs tab.
    void showServices() { findChild<QTabWidget *>(QStringLiteral("userTabs"))->setCurrentIndex(1); }
    QScrollBar *scrollBar() const {
        QWidget *rows = findChild<QWidget *>(QStringLiteral("serviceRows"));
        for (QWidget *up = rows; up; up = up->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(up))
                return area->verticalScrollBar();
        }
        return nullptr;
    }
};

const QString kOpen = QStringLiteral("page opened");
const QString kShow = QStringLiteral("first show of the tab");

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(argc, argv,
                {.countOption = "--services", .held = "services", .runs = 7, .budgetMs = 50});
    bench.serve(QStringLiteral("/services"), services(bench.count()));
    ServiceProvider &held = bench.root().read<ServiceProvider>();
    QCoro::waitFor(held.fetchServices());
    settleLoads(held);
    if (!bench.holdsAll(held.services().size()))
        return 1;
    QStringList jobNumbers;
    for (const ServiceModel &service : held.services())
        jobNumbers << service.jobNo;

    const auto bare = [&](Steps &steps) {
        bench.readAnswerBare(
            steps, [](const QJsonObject &service) { return service["job_no"].toString(); });
        BareView view = BareView::list(steps, kShow, jobNumbers);
        view.notifyAll(kNotificationStep);
        view.scrollToEnd(kScrollStep);
    };
    bool whole = true;
    const auto page = [&](Steps &steps) {
        settleLoads(held);
        steps.time(kAnswerReadStep, [&] { QCoro::waitFor(held.fetchServices()); });
        whole = whole && bench.holdsAll(held.services().size());
        ServicesTab *tab = nullptr;
        // The page's own parts (header, profile, tabs) have no bare counterpart: they are timed
        // apart, within the budget only, and the tab's first show is what the list costs.
        steps.time(kOpen, [&] { tab = showPage<ServicesTab>(steps, bench.root()); });
        steps.time(kShow, [&] { tab->showServices(); });
        steps.time(kNotificationStep, [&] { held.notifyListeners(); });
        steps.scrollToEnd(kScrollStep, tab->scrollBar());
    };
    bench.measure(bare, page);
    if (!whole)
        return 1;
    return bench.report();
}
