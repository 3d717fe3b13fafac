// A write made anywhere reaches every list, count and suggested number that shows its records,
// without a refresh: what the follower shows before the write and once it is made, with the
// server's second answer holding the write (a count one up, the job card a booking opened, the
// next free number). A create whose outcome is unknown has the list the user is sent to look in
// read again; a record a job card's step made shows as the server holds it, not as sent.

#include "composition/state_holders.h"
#include "core/utils/json.h"
#include "models/purchase_model.h"
#include "models/service_model.h"
#include "models/vehicle_model.h"
#include "providers/dashboard_provider.h"
#include "providers/inventory_provider.h"
#include "providers/invoice_provider.h"
#include "providers/jobcard_provider.h"
#include "providers/sales_provider.h"
#include "providers/service_provider.h"
#include "providers/user_provider.h"
#include "providers/vehicle_provider.h"
#include "support/fake_rest_server.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "ui/provider_root.h"

#include <QTest>
#include <functional>

namespace {

Json followJson(const char *text) {
    return Json::parse(text);
}

// The arguments go in the order customers, vehicles, services, the same order dashboardCounts
// prints them, so dashboardOf(3, 13, 12) reads as "3 customers, 13 vehicles, 12 services".
Json dashboardOf(int customers, int vehicles, int services) {
    return Json{
        {"status", true},
        {"data",
         {{"summary_cards",
           {{"customers", customers}, {"total_vehicles", vehicles}, {"services", services}}}}}};
}

// The job number is the one the metadata answers suggest first and the one the refusal below calls
// taken, so the booking, the refusal and the job card all speak of the same number.
ServiceModel kiransBooking() {
    ServiceModel s;
    s.jobNo = QStringLiteral("JOB-2026-0013");
    s.customerId = QStringLiteral("4");
    s.customerName = QStringLiteral("Kiran Das");
    s.vehicleId = QStringLiteral("13");
    s.vehicleName = QStringLiteral("Activa");
    s.serviceDate = QStringLiteral("2026-03-01");
    return s;
}

// A booking takes two posts, one for the service and one for its job card, and both need an answer
// for it to go through.
void scriptBooking(FakeRestServer &server) {
    server.onJson("POST", "/services", followJson(R"({"status": true, "data": {"id": 13,
        "job_no": "JOB-2026-0013", "customer_id": 4, "vehicle_id": 13}})"));
    server.onJson("POST", "/services/add-jobcard", followJson(R"({"success": true})"));
}

// One write and one follower: the server's answers (the follower's first read, then the one
// holding the write, and the write's own), the follower made and read as a page would (a holder
// that reads at its start only made), the write, and what the follower shows.
struct Follower {
    const char *name;
    // Answers given for the same path are used in the order they are added: the first serves the
    // read before the write, the second the read after it. Swapping them would swap what the
    // follower shows.
    std::function<void(FakeRestServer &)> script;
    // Brings the follower to its state before the write. It should use up only the first answer
    // for a path, since the second already holds the write.
    std::function<void(ProviderRoot &)> prime;
    // The outcome is not looked at by the test, which lets a refused write and one with an unknown
    // outcome run through the same steps as a successful one.
    std::function<QCoro::Task<WriteOutcome>(ProviderRoot &)> write;
    // Turns the provider's present state into one string. It is called over and over while the
    // test waits, so it must only read and never start a load itself.
    std::function<QString(ProviderRoot &)> shown;
    QString before;
    // Differs from the text before in every entry, so the wait after the write cannot be met by
    // the old state.
    QString after;
};

QString dashboardCounts(ProviderRoot &root) {
    const DashboardSummaryCards cards = root.read<DashboardProvider>().summaryCards();
    return QStringLiteral("%1 customers, %2 vehicles, %3 services")
        .arg(cards.customers)
        .arg(cards.totalVehicles)
        .arg(cards.services);
}

// Gives the first dashboard answer, shared by the three dashboard entries. Each of them then adds
// a second one with a single count raised, so a count that moves by mistake shows up as well.
void primeDashboard(FakeRestServer &server) {
    server.onJson("GET", "/dashboard/admin", dashboardOf(3, 12, 12));
}

// The dashboard is fetched explicitly and run to its end here, while holders that read at their
// start are only looked up in their own entries.
void readDashboard(ProviderRoot &root) {
    runTask(root.read<DashboardProvider>().fetchDashboard());
}

const QList<Follower> &followers() {
    static const QList<Follower> all{
        {"a customer added: the dashboard's customers",
         [](FakeRestServer &server) {
             primeDashboard(server);
             server.onJson("GET", "/dashboard/admin", dashboardOf(4, 12, 12));
             server.onJson("POST", "/users/customers", followJson(R"({"status": true,
                 "data": {"id": 4, "firstname": "Kiran", "lastname": "Das"}})"));
         },
         readDashboard,
         [](ProviderRoot &root) {
             // The write goes to the user provider alone. Nothing here asks the dashboard to load,
             // so its new count can come only from its following the write.
             return root.read<UserProvider>().addCustomer(
                 Json{{"firstname", "Kiran"}, {"lastname", "Das"}});
         },
         dashboardCounts, QStringLiteral("3 customers, 12 vehicles, 12 services"),
         QStringLiteral("4 customers, 12 vehicles, 12 services")},
        {"a vehicle added: the dashboard's vehicles",
         [](FakeRestServer &server) {
             primeDashboard(server);
             server.onJson("GET", "/dashboard/admin", dashboardOf(3, 13, 12));
             server.onJson("POST", "/vehicles", followJson(R"({"status": true,
                 "data": {"id": 13, "number_plate": "KA01AB1313"}})"));
         },
         readDashboard,
         [](ProviderRoot &root) {
             // The model passed along is built from the same number plate as the body that is
             // sent, so the two describe one vehicle.
             VehicleModel shown = VehicleModel::fromJson(Json{{"number_plate", "KA01AB1313"}});
             return root.read<VehicleProvider>().addVehicle(Json{{"number_plate", "KA01AB1313"}},
                                                            {}, std::move(shown));
         },
         dashboardCounts, QStringLiteral("3 customers, 12 vehicles, 12 services"),
         QStringLiteral("3 customers, 13 vehicles, 12 services")},
        {"a service booked: the dashboard's services",
         [](FakeRestServer &server) {
             primeDashboard(server);
             server.onJson("GET", "/dashboard/admin", dashboardOf(3, 12, 13));
             scriptBooking(server);
         },
         readDashboard,
         [](ProviderRoot &root) {
             return root.read<ServiceProvider>().addService(kiransBooking());
         },
         dashboardCounts, QStringLiteral("3 customers, 12 vehicles, 12 services"),
         QStringLiteral("3 customers, 12 vehicles, 13 services")},
        {"a service booked: its job card in the job cards",
         [](FakeRestServer &server) {
             // The first answer has no job cards, so the one shown later has to come from the
             // second read of the list.
             server.onJson("GET", "/jobcards", followJson(R"({"status": true, "data": []})"));
             server.onJson("GET", "/jobcards", followJson(R"({"status": true, "data": [
                 {"id": 21, "job_no": "JOB-2026-0013", "customer_name": "Kiran Das"}]})"));
             // The post for the job card answers only with success and no record, so the customer
             // name shown cannot be taken from that answer.
             scriptBooking(server);
         },
         [](ProviderRoot &root) { root.read<JobCardProvider>(); },
         [](ProviderRoot &root) {
             return root.read<ServiceProvider>().addService(kiransBooking());
         },
         [](ProviderRoot &root) {
             // With no job cards the join gives an empty string, which compares equal to the
             // QString() given as the text before.
             QStringList shown;
             for (const JobCardModel &jobCard : root.read<JobCardProvider>().jobCards())
                 shown << jobCard.jobNo + QLatin1Char(' ') + jobCard.customerName;
             return shown.join(QStringLiteral(", "));
         },
         QString(), QStringLiteral("JOB-2026-0013 Kiran Das")},
        {"a service booked: the next job number",
         [](FakeRestServer &server) {
             server.onJson("GET", "/services/metadata",
                           followJson(R"({"data": {"next_job_no": "JOB-2026-0013"}})"));
             // The second number skips ahead on purpose: adding one to JOB-2026-0013 would give
             // JOB-2026-0014, so only a fresh read of the metadata can show JOB-2026-0018.
             server.onJson("GET", "/services/metadata",
                           followJson(R"({"data": {"next_job_no": "JOB-2026-0018"}})"));
             scriptBooking(server);
         },
         [](ProviderRoot &root) { root.read<ServiceProvider>(); },
         [](ProviderRoot &root) {
             return root.read<ServiceProvider>().addService(kiransBooking());
         },
         [](ProviderRoot &root) { return root.read<ServiceProvider>().metadata().nextJobNo; },
         QStringLiteral("JOB-2026-0013"), QStringLiteral("JOB-2026-0018")},
        {"a booking refused, its job number taken: the next free one",
         [](FakeRestServer &server) {
             server.onJson("GET", "/services/metadata",
                           followJson(R"({"data": {"next_job_no": "JOB-2026-0013"}})"));
             server.onJson("GET", "/services/metadata",
                           followJson(R"({"data": {"next_job_no": "JOB-2026-0018"}})"));
             // The refusal comes with status 422 and no record. Even so, the suggested number has
             // to be read again, or the form would go on offering the number just refused. Only
             // the first post is scripted, as a refused booking has no job card to open.
             server.onJson("POST", "/services", followJson(R"({"status": false,
                 "message": "The job number JOB-2026-0013 has already been taken."})"),
                           422);
         },
         [](ProviderRoot &root) { root.read<ServiceProvider>(); },
         [](ProviderRoot &root) {
             return root.read<ServiceProvider>().addService(kiransBooking());
         },
         [](ProviderRoot &root) { return root.read<ServiceProvider>().metadata().nextJobNo; },
         QStringLiteral("JOB-2026-0013"), QStringLiteral("JOB-2026-0018")},
        {"a part sale made: the next bill number",
         [](FakeRestServer &server) {
             server.onJson("GET", "/sales-part/metadata",
                           followJson(R"({"status": true, "data": {"bill_no": "BILL-0007"}})"));
             server.onJson("GET", "/sales-part/metadata",
                           followJson(R"({"status": true, "data": {"bill_no": "BILL-0008"}})"));
             server.onJson("POST", "/sales-part", followJson(R"({"status": true,
                 "data": {"id": 7, "bill_no": "BILL-0007", "customer_name": "Kiran Das"}})"));
         },
         [](ProviderRoot &root) { runTask(root.read<SalesProvider>().fetchPartSalesMetadata()); },
         [](ProviderRoot &root) {
             return root.read<SalesProvider>().addPartSale(
                 Json{{"bill_no", "BILL-0007"}, {"customer_id", 4}});
         },
         [](ProviderRoot &root) {
             // The metadata may be empty before its first read, so it is checked before use and
             // gives an empty text in that case.
             const auto &metadata = root.read<SalesProvider>().partSaleMetadata();
             return metadata ? metadata->nextBillNo : QString();
         },
         QStringLiteral("BILL-0007"), QStringLiteral("BILL-0008")},
        {"an invoice made from a job card: its row as the server holds it",
         [](FakeRestServer &server) {
             server.onJson("GET", "/invoices", followJson(R"({"status": true, "data": []})"));
             // The answer to the create holds ids but neither the customer's name nor the
             // vehicle's.
             server.onJson("POST", "/jobcards/21/create-invoice", followJson(R"({"status": true,
                 "data": {"id": 31, "invoice_number": "INV-JOB-2026-0013", "customer_id": 4,
                          "vehicle_id": 13}})"));
             // The names Aarav Sharma and Honda City occur only in this answer, so the row can
             // show them only if the new invoice is read by its id, 31, after the create.
             server.onJson("GET", "/invoices/31", followJson(R"({"status": true,
                 "data": {"id": 31, "invoice_number": "INV-JOB-2026-0013",
                          "customer_name": "Aarav Sharma", "vehicle_name": "Honda City"}})"));
         },
         [](ProviderRoot &root) { root.read<InvoiceProvider>(); },
         [](ProviderRoot &root) {
             // The job card's id, 21, ends up in the path of the post, which is why the scripted
             // path is /jobcards/21/create-invoice.
             return root.read<InvoiceProvider>().addJobCardInvoice(
                 QStringLiteral("21"), Json{{"invoice_number", "INV-JOB-2026-0013"}});
         },
         [](ProviderRoot &root) {
             QStringList shown;
             for (const InvoiceModel &invoice : root.read<InvoiceProvider>().invoices())
                 shown << invoice.invoiceNumber + QLatin1Char(' ') + invoice.customerName +
                              QStringLiteral(", ") + invoice.vehicleName;
             // Rows are joined with a semicolon because each row already has a comma between
             // customer and vehicle.
             return shown.join(QStringLiteral("; "));
         },
         QString(), QStringLiteral("INV-JOB-2026-0013 Aarav Sharma, Honda City")},
        {"a purchase payment whose outcome is unknown: the purchases read again",
         [](FakeRestServer &server) {
             server.onJson("GET", "/inventory/purchases", followJson(R"({"status": true,
                 "data": [{"id": 20, "purchase_no": "P-20", "total_amount": 500,
                           "paid_amount": 0, "payment_status": "Unpaid"}]})"));
             // The server did record the payment in this case: the same purchase comes back with
             // 500 paid and the status "Paid".
             server.onJson("GET", "/inventory/purchases", followJson(R"({"status": true,
                 "data": [{"id": 20, "purchase_no": "P-20", "total_amount": 500,
                           "paid_amount": 500, "payment_status": "Paid"}]})"));
             ScriptedResponse dropped;
             // The connection ends without an answer, so the client cannot tell whether the
             // payment was made. Only reading the list again can settle it.
             dropped.dropConnection = true;
             server.on("POST", "/purchases/20/pay", dropped);
         },
         [](ProviderRoot &root) { runTask(root.read<InventoryProvider>().fetchPurchases()); },
         [](ProviderRoot &root) {
             return root.read<InventoryProvider>().payForPurchase(
                 QStringLiteral("20"), Json{{"amount", 500}, {"payment_mode", "Cash"}});
         },
         [](ProviderRoot &root) {
             QStringList shown;
             for (const PurchaseModel &purchase : root.read<InventoryProvider>().purchases())
                 shown << purchase.purchaseNo + QLatin1Char(' ') + purchase.paymentStatus;
             return shown.join(QStringLiteral(", "));
         },
         QStringLiteral("P-20 Unpaid"), QStringLiteral("P-20 Paid")},
    };
    return all;
}

} // namespace

class WrittenRecordsFollowTest : public QObject {
    Q_OBJECT
private slots:
    void everyFollowerShowsTheWrite_data() {
        QTest::addColumn<int>("row");
        // Only the index travels through the data table, as the entries hold functions; the
        // entry's name becomes the name of the data row.
        for (int row = 0; row < followers().size(); ++row)
            QTest::newRow(followers().at(row).name) << row;
    }
    void everyFollowerShowsTheWrite() {
        QFETCH(int, row);
        const Follower &follower = followers().at(row);
        TestApp app;
        app.signIn();
        // The answers must be in place before any state holder is made, because some of them read
        // from the server as soon as they are.
        follower.script(app.server());
        // The providers run here without a window, so no page can start a read that hides a
        // missing one. Declared after the app, the root is also destroyed before it and its
        // server.
        ProviderRoot root;
        registerStateHolders(root);
        follower.prime(root);
        QTRY_COMPARE(follower.shown(root), follower.before);
        // Where the text before is empty, the wait above is met even if the first read is still
        // open. This check stops the test there, since a first answer arriving after the write
        // could be mistaken for the new one or overwrite it.
        QVERIFY(app.allAnswered());
        // Runs the write to its end, but the follower's own read may still be under way
        // afterwards, which is why the next comparison waits instead of checking once.
        runTask(follower.write(root));
        // No refresh: the follower reads the server's list, count or number again by itself.
        QTRY_COMPARE(follower.shown(root), follower.after);
    }
};

KESTROVE_TEST(WrittenRecordsFollowTest)
#include "written_records_follow_test.moc"
