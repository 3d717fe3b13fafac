// The service list benchmark (not a test): the service list ("/service-list") with 5,000 services
// held against a bare QListView over a QStringListModel of the same 5,000 job numbers, in the same
// run, headless. It times the UI thread from each step to the window painted: the answer read into
// the holder (against Qt's own JSON reading it on the UI thread), the first show of the list, one
// search keystroke, one holder notification that leaves the list as it is, and a scroll to the
// end. Each must stay within 50 ms (the answer read 16 ms) and twice its bare figure; it prints the
// medians, their spread, the ratios and the resident memory, and exits with 2 when a median
// misses.
//
// Usage: bench_service_list [--services N] [--runs N]

#include "list_bench_support.h"
#include "providers/service_provider.h"
#include "screens/services/service_list_screen.h"
#include "service_bench_answers.h"
#include "ui/refreshable_scroll_area.h"

#include <QCoroTask>
#include <QScrollBar>

using namespace ListBench;

namespace {

void settleServiceLoads(ServiceProvider &held) {
    for (int spin = 0; spin < 1000 && held.isLoading(); ++spin)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

const QString kShow = QStringLiteral("first show of the list");

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(argc, argv,
                {.countOption = "--services", .held = "services", .runs = 7, .budgetMs = 50});
    bench.serve(QStringLiteral("/services"), benchServices(bench.count()));
    ServiceProvider &held = bench.root().read<ServiceProvider>();
    QCoro::waitFor(held.fetchServices());
    settleServiceLoads(held);
    if (!bench.holdsAll(held.services().size()))
        return 1;
    QStringList jobNumbers;
    for (const ServiceModel &service : held.services())
        jobNumbers << service.jobNo;

    const auto bare = [&](Steps &steps) {
        bench.readAnswerBare(
            steps, [](const QJsonObject &service) { return service["job_no"].toString(); });
        BareView view = BareView::list(steps, kShow, jobNumbers);
        steps.keystroke(kKeystrokeStep, view.search(), QStringLiteral("7"));
        view.notifyAll(kNotificationStep);
        view.scrollToEnd(kScrollStep);
    };
    bool whole = true;
    const auto page = [&](Steps &steps) {
        settleServiceLoads(held);
        steps.time(kAnswerReadStep, [&] { QCoro::waitFor(held.fetchServices()); });
        whole = whole && bench.holdsAll(held.services().size());
        ServiceListScreen *screen = nullptr;
        steps.time(kShow, [&] { screen = showPage<ServiceListScreen>(steps, bench.root()); });
        steps.keystroke(kKeystrokeStep, searchFieldOf(screen), QStringLiteral("7"));
        steps.time(kNotificationStep, [&] { held.notifyListeners(); });
        steps.scrollToEnd(kScrollStep, screen->scrollArea()->verticalScrollBar());
    };
    bench.measure(bare, page);
    if (!whole)
        return 1;
    return bench.report();
}
