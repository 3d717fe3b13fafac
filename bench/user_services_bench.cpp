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
#include "service_bench_answers.h"

#include <QCoroTask>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

using namespace ListBench;

namespace {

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
    bench.serve(QStringLiteral("/services"), benchServices(bench.count()));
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
