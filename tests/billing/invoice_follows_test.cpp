// The invoice list follows what happens to invoices outside the invoice holder: an invoice made
// from a job card or by a part sale shows without a manual refresh, and a payment's method is the
// one a reloaded invoice shows.

#include "billing_test_support.h"
#include "providers/invoice_provider.h"
#include "services/api/jobcard_service.h"
#include "services/api/sales_service.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <functional>

namespace {

// Each test starts from a holder that has loaded this one unpaid Credit invoice, changes what the
// server will list next, and checks what the holder shows after a write. `listedInvoices` brings
// the holder to that settled state. The tests alter copies of this constant and put them in place
// with `replaceJson`, so the starting list stays the same for each test.
const Json kListedInvoices = json(R"j({"status": true, "data": {"data": [
    {"id": 7, "invoice_number": "INV-7", "customer_name": "Asha", "total_amount": 1000,
     "grand_total": 1000, "paid_amount": 0, "payment_type": "Credit", "date": "2026-12-01"}],
    "current_page": 1, "last_page": 1}})j");

// Sign-in and both answers come before the holder is made, because its construction already starts
// the loading.
std::unique_ptr<InvoiceProvider> listedInvoices(TestApp &app) {
    app.signIn();
    app.server().onJson("GET", "/invoices", kListedInvoices);
    app.server().onJson("GET", "/invoices/metadata",
                        json(R"j({"data": {"next_invoice_no": "INV-0100"}})j"));
    auto holder = std::make_unique<InvoiceProvider>();
    QSignalSpy ended(holder.get(), &ChangeNotifier::changed);
    // QTRY_COMPARE leaves its function with a bare `return` on failure, which a function returning
    // a pointer cannot contain, hence the lambda. The wait is for two `changed` signals, so that
    // late loading cannot mix with what a test does next.
    [&] { QTRY_COMPARE(ended.size(), 2); }();
    app.server().clearRequests();
    return holder;
}

// The holder's order is kept, so a comparison also checks where an invoice stands.
QStringList numbersOf(const InvoiceProvider &holder) {
    QStringList numbers;
    for (const InvoiceModel &invoice : holder.invoices())
        numbers.append(invoice.invoiceNumber);
    return numbers;
}

using ElsewhereWrite = std::function<void(TestApp &)>;

} // namespace

// The macro must stand at global scope, and lets the function type be a column of the `_data`
// table.
Q_DECLARE_METATYPE(ElsewhereWrite)

class InvoiceFollowsTest : public QObject {
    Q_OBJECT
private slots:
    // Neither answer carries the invoice itself, only an id, and the part sale's id 4 is not the
    // invoice's 30. The full row comes from the list.
    void invoicesMadeElsewhereReachTheList_data() {
        QTest::addColumn<ElsewhereWrite>("write");
        QTest::newRow("a job card's invoice") << ElsewhereWrite([](TestApp &app) {
            app.server().onJson("POST", "/jobcards/5/create-invoice",
                                json(R"j({"status": true, "data": {"id": 30}})j"));
            QVERIFY(runTask(JobCardService::instance().createInvoice(
                QStringLiteral("5"), json(R"j({"invoice_number": "INV-30"})j"))));
        });
        QTest::newRow("a part sale") << ElsewhereWrite([](TestApp &app) {
            app.server().onJson("POST", "/sales-part",
                                json(R"j({"status": true, "data": {"id": 4}})j"));
            QVERIFY(runTask(SalesService::instance().createPartSale(
                json(R"j({"invoice_number": "INV-30"})j"))));
        });
    }
    void invoicesMadeElsewhereReachTheList() {
        QFETCH(ElsewhereWrite, write);
        TestApp app;
        auto holder = listedInvoices(app);
        Json now = kListedInvoices;
        now["data"]["data"].insert(now["data"]["data"].begin(),
                                   json(R"j({"id": 30, "invoice_number": "INV-30",
                                             "total_amount": 800, "grand_total": 800})j"));
        // The new list is in place before the write, so a reload started by the write already
        // finds INV-30.
        app.server().replaceJson("GET", "/invoices", now);
        write(app);
        // Nothing here asks the holder to fetch. The refresh follows the write by itself and some
        // time later, so the check waits up to 10 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(numbersOf(*holder), QStringList({"INV-30", "INV-7"}), 10000);
    }

    // Paid in cash, the invoice's method is Cash, and stays so when the server's record comes
    // again with the payment among its records.
    void aPaymentsMethodOutlivesAReload() {
        TestApp app;
        auto holder = listedInvoices(app);
        // The answer holds no invoice, so the Cash expected below can only come from the payment
        // that was passed in.
        app.server().onJson("POST", "/invoices/7/pay",
                            json(R"j({"success": true, "message": "Payment recorded"})j"));
        QVERIFY(runTask(holder->recordPayment("7", "2026-12-12", "", "P001", "Cash", 400)).ok);
        QCOMPARE(holder->invoices().at(0).paymentMethod, QStringLiteral("Cash"));
        // The copy keeps `payment_type` "Credit" on the invoice, and only its payment record says
        // "Cash". After the reload the record's method must win, with 400 of the 1000 paid.
        Json paid = kListedInvoices;
        paid["data"]["data"][0]["paid_amount"] = 400;
        paid["data"]["data"][0]["payment_records"] = json(R"j([
            {"id": 1, "payment_number": "P001", "amount": 400, "payment_type": "Cash"}])j");
        app.server().replaceJson("GET", "/invoices", paid);
        runTask(holder->fetchInvoices(true));
        QCOMPARE(holder->invoices().at(0).paidAmount, 400.0);
        QCOMPARE(holder->invoices().at(0).paymentMethod, QStringLiteral("Cash"));
    }
};

KESTROVE_TEST(InvoiceFollowsTest)

#include "invoice_follows_test.moc"
