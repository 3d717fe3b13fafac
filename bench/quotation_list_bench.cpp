// The quotation list benchmark (not a test): the quotation list holding 5,000 quotations, painted
// as rows with their status, job tag, amount and action buttons, against a bare QListView over a
// QStringListModel of the same 5,000 quotation numbers, in the same run, headless. It times the
// first show, one search keystroke, one holder notification and a scroll to the end, each until
// the window has painted, and prints every figure with its ratio and the resident memory. Each
// step must stay within 50 ms and twice its bare figure: it exits with 2 when a median misses.
//
// Usage: bench_quotation_list [--quotations N] [--runs N]

#include "list_bench_support.h"
#include "providers/quotation_provider.h"
#include "screens/quotation/quotation_list_screen.h"

#include <QCoroTask>

using namespace ListBench;

namespace {

// `prefix` then `number`, appended: GCC 12 warns falsely (-Wrestrict) on the inlined
// `"Q" + std::to_string(n)` in optimised builds.
std::string quotationNumbered(const char *prefix, int number) {
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

Json quotationBenchRecords(int count) {
    static const char *const customers[] = {"Rohan Deshpande", "Priya Kulkarni", "Sandeep Gowda",
                                            "Anita Shetty"};
    static const char *const vehicles[] = {"Maruti Swift", "Honda Activa 6G", "Royal Enfield",
                                           "Tata Nexon"};
    static const char *const statuses[] = {"Pending", "Approved", "Rejected"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(Json{{"id", i + 1},
                            {"quotation_no", quotationNumbered("QUO-2026-", 10000 + i)},
                            {"customer_id", i % 4 + 1},
                            {"customer_name", customers[i % 4]},
                            {"vehicle_name", vehicles[i % 4]},
                            {"job_no", quotationNumbered("QJOB-", 50000 + i)},
                            {"date", "2026-11-02"},
                            {"grand_total", 1500.5 + i},
                            {"status", statuses[i % 3]},
                            {"status_code", i % 3},
                            {"items", Json::array({Json{{"description", "Brake pads"},
                                                        {"qty", 1},
                                                        {"rate", 1500.5 + i},
                                                        {"amount", 1500.5 + i}}})}});
    return list;
}

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(argc, argv, {.countOption = "--quotations", .held = "quotations", .runs = 5});
    bench.serve(QStringLiteral("/quotations"), quotationBenchRecords(bench.count()));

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
