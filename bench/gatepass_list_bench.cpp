// The gate-pass list benchmark (not a test): the list holding 5,000 gate passes as painted rows
// against a bare QListView over a QStringListModel, in the same run, headless. It times the answer
// read into the holder, the opening of the list, one search keystroke, one holder notification and
// a scroll to the end, each until the window has painted, and prints every figure with its ratio
// and the resident memory; it exits with 2 when a median misses its budget.
//
// Usage: bench_gatepass_list [--records N] [--runs N]

#include "bench_records.h"
#include "list_bench_support.h"
#include "providers/jobcard_provider.h"
#include "screens/gatepasses/gatepass_list_screen.h"

#include <QCoroTask>

using namespace ListBench;

namespace {

void settlePasses(JobCardProvider &holder) {
    settleWhile([&] { return holder.isLoadingGatePasses(); });
}

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(argc, argv, {.countOption = "--records", .held = "gate passes", .runs = 5});
    bench.serve(QStringLiteral("/gatepass/list"), BenchRecords::gatePasses(bench.count()));
    JobCardProvider &holder = bench.root().read<JobCardProvider>();
    QCoro::waitFor(holder.fetchGatePasses());
    settlePasses(holder);
    if (!bench.holdsAll(holder.gatePasses().size()))
        return 1;
    QStringList rows;
    for (const GatePassModel &pass : holder.gatePasses())
        rows << pass.gatePassNo + QStringLiteral(" ") + pass.vehicleName;

    return bench.measureList({
        .show = QStringLiteral("opening the list"),
        .key = QStringLiteral("7"),
        .answerRow = [](const QJsonObject &record) { return record["gatepass_no"].toString(); },
        .rows = rows,
        .read =
            [&] {
                QCoro::waitFor(holder.fetchGatePasses());
                return holder.gatePasses().size();
            },
        .page = listPage<GatePassListScreen>(bench.root()),
        .settleInShow = true,
        // The page reloads after its first frame; that answer is waited for outside the steps.
        .loaded =
            [&] {
                QCoreApplication::processEvents();
                settlePasses(holder);
            },
        .notify = [&] { holder.notifyListeners(); },
    });
}
