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

#include "list_bench_support.h"
#include "providers/invoice_provider.h"
#include "screens/billing/invoice_list_screen.h"

#include <QCoroTask>

using namespace ListBench;

namespace {

// `prefix` then `number`, appended (see purchase_list_bench.cpp on GCC 12's -Wrestrict).
std::string numbered(const char *prefix, int number) {
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

Json invoiceBenchRecords(int count) {
    static const char *const customers[] = {"Asha Kulkarni", "Ravi Deshpande", "Meera Patil",
                                            "Vikram Joshi"};
    static const char *const vehicles[] = {"Maruti Swift MH12AB1234", "Honda Activa KA05EF2211",
                                           "Tata Nexon MH14GH7788", "Royal Enfield KA01JK4455"};
    static const char *const methods[] = {"Cash", "UPI", "Card"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const double grand = 1180.5 + i;
        list.push_back(Json{{"id", i + 1},
                            {"invoice_number", numbered("INV-2026-", 10000 + i)},
                            {"jobNo", numbered("JOB-", 5000 + i)},
                            {"customer_name", customers[i % 4]},
                            {"vehicle_name", vehicles[i % 4]},
                            {"date", "2026-11-02"},
                            {"payment_type", methods[i % 3]},
                            {"total_amount", 1000 + i},
                            {"grand_total", grand},
                            {"paid_amount", i % 3 == 0   ? grand
                                            : i % 3 == 1 ? 500.0
                                                         : 0.0},
                            {"payment_status_code", i % 3 == 0   ? 2
                                                    : i % 3 == 1 ? 1
                                                                 : 0},
                            {"type_code", i % 3}});
    }
    return list;
}

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(argc, argv,
                {.countOption = "--invoices", .held = "invoices", .runs = 7, .budgetMs = 50});
    bench.serve(QStringLiteral("/invoices"), invoiceBenchRecords(bench.count()));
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
