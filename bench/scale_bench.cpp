// The scale benchmark (not a test): what a held record costs. For each list type it loads N
// records (50,000 unless told) into the type's holder through the real client, served by a thread
// of the benchmark, and prints the resident memory the held records take once the answer and its
// generator are freed and the allocator has given back what it can (after minus before, both
// trimmed), per record; then the same once the list page has shown them, taken one search
// keystroke and scrolled to the end (row caches, search index). A short warm-up load and show
// first makes what is made once per process (the network module, fonts, styles) part of the
// "before". Each type runs in a process of its own, so that one type's freed memory never counts
// for the next.
//
// Goals: at most 3,000 bytes per vehicle, service or job card, 2,000 per customer, product or
// note, and 1.5 times that once the page has shown; a type that misses makes the benchmark exit
// with 2.
//
// Usage: bench_scale [--records N] [--type NAME] (NAME as printed, e.g. "job-cards")

#include "bench_records.h"
#include "list_bench_support.h"
#include "memory_preferences.h"
#include "platform/plugin_registry.h"
#include "providers/compliance_provider.h"
#include "providers/inventory_provider.h"
#include "providers/invoice_provider.h"
#include "providers/jobcard_provider.h"
#include "providers/note_provider.h"
#include "providers/quotation_provider.h"
#include "providers/sales_provider.h"
#include "providers/service_provider.h"
#include "providers/user_provider.h"
#include "providers/vehicle_provider.h"
#include "screens/admin/notes_screen.h"
#include "screens/billing/invoice_list_screen.h"
#include "screens/compliance/compliance_screen.h"
#include "screens/gatepasses/gatepass_list_screen.h"
#include "screens/inventory/product_list_screen.h"
#include "screens/inventory/purchase_list_screen.h"
#include "screens/jobcards/jobcard_list_screen.h"
#include "screens/quotation/quotation_list_screen.h"
#include "screens/sales/sales_part_screen.h"
#include "screens/sales/vehicle_sales_list_screen.h"
#include "screens/services/service_list_screen.h"
#include "screens/users/customer_screens.h"
#include "screens/vehicles/vehicle_list_screen.h"
#include "service_bench_answers.h"
#include "ui/app_text_field.h"

#include <QCoroTask>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>

#include <cstdio>

using namespace ListBench;

namespace {

constexpr int kWarmRecords = 50;
constexpr double kShownFactor = 1.5;

// One list type: where its list is served, the records served, its holder's load and the page
// that shows it.
struct ListType {
    const char *name;
    QString path;
    Json (*records)(int count);
    double bytesGoal; // per held record; 0: none set
    std::function<qsizetype(ProviderRoot &)> load;
    std::function<bool(ProviderRoot &)> loading;
    std::function<QWidget *(Steps &, ProviderRoot &)> page;
};

template <typename Page> QWidget *pageOf(Steps &steps, ProviderRoot &root) {
    return showPage<Page>(steps, root);
}

Json notes(int count) {
    return BenchRecords::adminRecords(1, count);
}

const QList<ListType> &listTypes() {
    static const QList<ListType> types = {
        {"customers", QStringLiteral("/customers"), &BenchRecords::customers, 2000,
         [](ProviderRoot &root) {
             QCoro::waitFor(root.read<UserProvider>().fetchCustomers());
             return root.read<UserProvider>().customers().size();
         },
         [](ProviderRoot &root) { return root.read<UserProvider>().isLoadingCustomers(); },
         &pageOf<CustomerListScreen>},
        {"vehicles", QStringLiteral("/vehicles"), &BenchRecords::vehicles, 3000,
         [](ProviderRoot &root) {
             QCoro::waitFor(root.read<VehicleProvider>().fetchVehicles());
             return root.read<VehicleProvider>().vehicles().size();
         },
         [](ProviderRoot &root) { return root.read<VehicleProvider>().isLoading(); },
         &pageOf<VehicleListScreen>},
        {"services", QStringLiteral("/services"), &benchServices, 3000,
         [](ProviderRoot &root) {
             QCoro::waitFor(root.read<ServiceProvider>().fetchServices());
             return root.read<ServiceProvider>().services().size();
         },
         [](ProviderRoot &root) { return root.read<ServiceProvider>().isLoading(); },
         &pageOf<ServiceListScreen>},
        {"job-cards", QStringLiteral("/jobcards"), &BenchRecords::jobCards, 3000,
         [](ProviderRoot &root) {
             QCoro::waitFor(root.read<JobCardProvider>().fetchJobCards());
             return root.read<JobCardProvider>().jobCards().size();
         },
         [](ProviderRoot &root) { return root.read<JobCardProvider>().isLoading(); },
         &pageOf<JobCardListScreen>},
        {"gate-passes", QStringLiteral("/gatepass/list"), &BenchRecords::gatePasses, 0,
         [](ProviderRoot &root) {
             QCoro::waitFor(root.read<JobCardProvider>().fetchGatePasses());
             return root.read<JobCardProvider>().gatePasses().size();
         },
         [](ProviderRoot &root) { return root.read<JobCardProvider>().isLoadingGatePasses(); },
         &pageOf<GatePassListScreen>},
        {"products", QStringLiteral("/inventory/products"), &BenchRecords::products, 2000,
         [](ProviderRoot &root) {
             QCoro::waitFor(root.read<InventoryProvider>().fetchProducts());
             return root.read<InventoryProvider>().products().size();
         },
         [](ProviderRoot &root) { return root.read<InventoryProvider>().isLoadingProducts(); },
         &pageOf<ProductListScreen>},
        {"purchases", QStringLiteral("/inventory/purchases"), &BenchRecords::purchases, 0,
         [](ProviderRoot &root) {
             QCoro::waitFor(root.read<InventoryProvider>().fetchPurchases());
             return root.read<InventoryProvider>().purchases().size();
         },
         [](ProviderRoot &root) { return root.read<InventoryProvider>().isLoadingPurchases(); },
         &pageOf<PurchaseListScreen>},
        {"part-sales", QStringLiteral("/sales-part"), &BenchRecords::partSales, 0,
         [](ProviderRoot &root) {
             QCoro::waitFor(root.read<SalesProvider>().fetchPartSales());
             return qsizetype(root.read<SalesProvider>().totalPartSalesCount());
         },
         [](ProviderRoot &root) { return root.read<SalesProvider>().partSaleStore().loading(); },
         &pageOf<SalesPartScreen>},
        {"vehicle-sales", QStringLiteral("/vehicle-sales"), &BenchRecords::vehicleSales, 0,
         [](ProviderRoot &root) {
             QCoro::waitFor(root.read<SalesProvider>().fetchVehicleSales());
             return root.read<SalesProvider>().vehicleSales().size();
         },
         [](ProviderRoot &root) { return root.read<SalesProvider>().vehicleSaleStore().loading(); },
         &pageOf<VehicleSalesListScreen>},
        {"tax-records", QStringLiteral("/rto"), &BenchRecords::taxRecords, 0,
         [](ProviderRoot &root) {
             QCoro::waitFor(root.read<ComplianceProvider>().loadCompliances());
             return qsizetype(root.read<ComplianceProvider>().totalRecords());
         },
         [](ProviderRoot &root) { return root.read<ComplianceProvider>().isLoading(); },
         &pageOf<ComplianceScreen>},
        {"notes", QStringLiteral("/notes"), &notes, 2000,
         [](ProviderRoot &root) {
             QCoro::waitFor(root.read<NoteProvider>().fetchNotes());
             return root.read<NoteProvider>().notes().size();
         },
         [](ProviderRoot &root) { return root.read<NoteProvider>().isLoading(); },
         &pageOf<NotesScreen>},
        {"invoices", QStringLiteral("/invoices"), &BenchRecords::invoices, 0,
         [](ProviderRoot &root) {
             QCoro::waitFor(root.read<InvoiceProvider>().fetchInvoices());
             return root.read<InvoiceProvider>().invoices().size();
         },
         [](ProviderRoot &root) { return root.read<InvoiceProvider>().isLoading(); },
         &pageOf<InvoiceListScreen>},
        {"quotations", QStringLiteral("/quotations"), &BenchRecords::quotations, 0,
         [](ProviderRoot &root) {
             QCoro::waitFor(root.read<QuotationProvider>().fetchQuotations());
             return root.read<QuotationProvider>().quotations().size();
         },
         [](ProviderRoot &root) { return root.read<QuotationProvider>().isLoading(); },
         &pageOf<QuotationListScreen>},
    };
    return types;
}

// Lets the page's own loads (it reloads after its first frame) start and come back.
void settlePage(Steps &steps, const std::function<bool()> &loading) {
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    settleWhile(loading);
    steps.settle();
}

// What a user does on a page that makes its caches: one search keystroke (the search index), and
// every list scrolled to its end (the rows painted on the way).
void searchAndScroll(Steps &steps, QWidget *page) {
    if (auto *field = page->findChild<AppTextField *>(QStringLiteral("searchField"))) {
        QLineEdit *search = field->lineEdit();
        search->setFocus();
        typeKey(search, QStringLiteral("7"));
        steps.settle();
        search->clear();
        steps.settle();
    }
    for (QScrollBar *bar : page->findChildren<QScrollBar *>()) {
        if (bar->orientation() != Qt::Vertical || bar->maximum() <= 0)
            continue;
        // Step by step, as a user's wheel goes: each screenful is painted.
        for (int value = 0; value < bar->maximum(); value += std::max(1, bar->pageStep() * 20)) {
            bar->setValue(value);
            steps.settle();
        }
        bar->setValue(bar->maximum());
        steps.settle();
    }
}

double bytesPerRecord(double megabytes, int records) {
    return megabytes * 1024 * 1024 / std::max(1, records);
}

// What one load and one visit of the page leave resident (trimmed), in megabytes.
struct Visit {
    qsizetype held = 0;
    double loaded = 0; // the records held, before the page shows
    double shown = 0;  // the page showing them, searched and scrolled to the end
};

// Serves `records` records of the type, loads them into the holder, then opens its page (which
// reloads them on opening, served the same records again), searches and scrolls it.
Visit loadAndVisit(Bench &bench, const ListType &type, int records) {
    ProviderRoot &root = bench.root();
    const auto loading = [&] { return type.loading(root); };
    Visit visit;
    bench.serve(type.path, type.records(records));
    visit.held = type.load(root);
    settleWhile(loading);
    bench.stopServing();
    visit.loaded = trimmedResidentMegabytes();

    bench.serve(type.path, type.records(records));
    Figures figures;
    Steps steps(figures, false);
    QWidget *page = type.page(steps, root);
    settlePage(steps, loading);
    searchAndScroll(steps, page);
    settleWhile(loading);
    bench.stopServing();
    visit.shown = trimmedResidentMegabytes();
    return visit;
}

int measure(int argc, char **argv, const ListType &type) {
    Bench bench(argc, argv, {.countOption = "--records", .held = type.name, .count = 50000});
    // Some pages keep a choice of the user's (the quotations' layout).
    PluginRegistry::instance().registerPreferences(std::make_unique<MemoryPreferences>());
    const int count = bench.count();

    // The warm-up: what the first load and the first show make once.
    loadAndVisit(bench, type, kWarmRecords);
    const double before = trimmedResidentMegabytes();

    const Visit visit = loadAndVisit(bench, type, count);
    if (!bench.holdsAll(visit.held))
        return 1;
    const int added = count - kWarmRecords;
    const double heldBytes = bytesPerRecord(visit.loaded - before, added);
    const double shownBytes = bytesPerRecord(visit.shown - before, added);
    std::printf("%-14s %6d held: %7.1f MB, %6.0f B a record; page shown, searched and scrolled "
                "to the end: %7.1f MB, %6.0f B a record",
                type.name, count, visit.loaded - before, heldBytes, visit.shown - before,
                shownBytes);
    if (type.bytesGoal <= 0) {
        std::printf(" (no goal)\n");
        return 0;
    }
    const bool met = heldBytes <= type.bytesGoal && shownBytes <= type.bytesGoal * kShownFactor;
    std::printf(" (goal %.0f / %.0f B: %s)\n", type.bytesGoal, type.bytesGoal * kShownFactor,
                met ? "met" : "MISSED");
    return met ? 0 : 2;
}

} // namespace

int main(int argc, char *argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const qsizetype typeAt = arguments.indexOf(QStringLiteral("--type"));
    if (typeAt > 0 && typeAt + 1 < arguments.size()) {
        const QString wanted = arguments.at(typeAt + 1);
        for (const ListType &type : listTypes()) {
            if (wanted == QLatin1String(type.name))
                return measure(argc, argv, type);
        }
        std::fprintf(stderr, "bench_scale: no list type \"%s\"\n", qPrintable(wanted));
        return 1;
    }
    // Every type in a process of its own, with the same options.
    QCoreApplication application(argc, argv);
    int status = 0;
    for (const ListType &type : listTypes()) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QString::fromLocal8Bit(argv[0]),
                    arguments.mid(1) +
                        QStringList{QStringLiteral("--type"), QString::fromLatin1(type.name)});
        child.waitForFinished(-1);
        const int code = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
        status = std::max(status, code);
    }
    return status;
}
