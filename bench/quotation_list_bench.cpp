// The quotation list benchmark (not a test): the quotation list holding 5,000 quotations, painted
// as rows with their status, job tag, amount and action buttons, against a bare QListView over a
// QStringListModel of the same 5,000 quotation numbers, in the same run, headless. It times the
// first show, one search keystroke, one holder notification and a scroll to the end, each until
// the window has painted, and prints every figure with its ratio and the resident memory. Each
// step must stay within 50 ms and twice its bare figure: it exits with 2 when a median misses.
//
// Usage: bench_quotation_list [--quotations N] [--runs N]

#include "bench_records.h"
#include "list_bench_support.h"
#include "providers/quotation_provider.h"
#include "screens/quotation/quotation_list_screen.h"

#include <QCoroTask>

using namespace ListBench;

int main(int argc, char *argv[]) {
    Bench bench(argc, argv, {.countOption = "--quotations", .held = "quotations", .runs = 5});
    bench.serve(QStringLiteral("/quotations"), BenchRecords::quotations(bench.count()));

    QuotationProvider &holder = bench.root().read<QuotationProvider>();
    QCoro::waitFor(holder.fetchQuotations());
    if (!bench.holdsAll(holder.quotations().size()))
        return 1;
    QStringList numbers;
    for (const QuotationModel &quotation : holder.quotations())
        numbers << quotation.quotationNo;

    return bench.measureList({
        .key = QStringLiteral("1"),
        .rows = numbers,
        .page = listPage<QuotationListScreen>(bench.root()),
        .notify = [&] { holder.notifyListeners(); },
    });
}
