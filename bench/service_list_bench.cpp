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

#include <QCoroTask>

using namespace ListBench;

int main(int argc, char *argv[]) {
    Bench bench(argc, argv,
                {.countOption = "--services", .held = "services", .runs = 7, .budgetMs = 50});
    bench.serve(QStringLiteral("/services"), benchServices(bench.count()));
    ServiceProvider &held = bench.root().read<ServiceProvider>();
    // The holder's silent load at its start included.
    const auto settleLoads = [&] {
        settleWhile([&] { return held.serviceStore().loadRunning(); });
    };
    QCoro::waitFor(held.fetchServices());
    settleLoads();
    if (!bench.holdsAll(held.services().size()))
        return 1;
    QStringList jobNumbers;
    for (const ServiceModel &service : held.services())
        jobNumbers << service.jobNo;

    return bench.measureList({
        .show = QStringLiteral("first show of the list"),
        .key = QStringLiteral("7"),
        .answerRow = [](const QJsonObject &service) { return service["job_no"].toString(); },
        .rows = jobNumbers,
        .before = settleLoads,
        .read =
            [&] {
                QCoro::waitFor(held.fetchServices());
                return held.services().size();
            },
        .page = listPage<ServiceListScreen>(bench.root()),
        .notify = [&] { held.notifyListeners(); },
    });
}
