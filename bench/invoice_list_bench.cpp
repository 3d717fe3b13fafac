// The invoice list benchmark (not a test): the invoice list ("/invoice-list") with 5,000 invoices
// held, painted as rows with their type and status chips, Pay Now and five action buttons,
// against a bare QListView over a QStringListModel of the same 5,000 invoice numbers, in the same
// run, headless. It times the UI thread from each step to the window painted: the first show of
// the list, one search keystroke, one holder notification that leaves the list as it is, and a
// scroll to the end. Each must stay within 50 ms and twice its bare figure; it prints the
// medians, their spread, the ratios and the resident memory, and exits with 2 when a median
// misses.
//
// Usage: bench_invoice_list [--invoices N] [--runs N]

#include "bench_records.h"
#include "list_bench_support.h"
#include "providers/invoice_provider.h"
#include "screens/billing/invoice_list_screen.h"

#include <QCoroTask>

using namespace ListBench;

int main(int argc, char *argv[]) {
    Bench bench(argc, argv,
                {.countOption = "--invoices", .held = "invoices", .runs = 7, .budgetMs = 50});
    bench.serve(QStringLiteral("/invoices"), BenchRecords::invoices(bench.count()));
    InvoiceProvider &held = bench.root().read<InvoiceProvider>();
    const auto settleLoads = [&] { settleWhile([&] { return held.isLoading(); }); };
    QCoro::waitFor(held.fetchInvoices());
    settleLoads();
    if (!bench.holdsAll(held.invoices().size()))
        return 1;
    QStringList numbers;
    for (const InvoiceModel &invoice : held.invoices())
        numbers << invoice.invoiceNumber;

    return bench.measureList({
        .show = QStringLiteral("first show of the list"),
        .key = QStringLiteral("7"),
        .rows = numbers,
        .before = settleLoads,
        .page = listPage<InvoiceListScreen>(bench.root()),
        .notify = [&] { held.notifyListeners(); },
    });
}
