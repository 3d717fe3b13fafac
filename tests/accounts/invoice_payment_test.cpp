// The invoice payments: the record's reading (numeric text amounts, the customer's fallbacks),
// the list answers, and the page through its real widgets: the cards and their formats, the
// search, the receipt dialog and its printing through the printing plug-in.

#include "account_lists_fixtures.h"
#include "screens/accounts/invoice_payment_list_screen.h"
#include "screens/accounts/invoice_payment_receipt.h"
#include "support/pdf_text.h"
#include "support/test_registry.h"

#include <QLabel>

using namespace AccountListFixtures;

namespace {

// The two defaults belong together: payments() holds three records, so a caller that passes other
// receipts has to pass the matching number of cards too. The answers are scripted before the page
// opens, so that they are in place when the page asks for its lists. Callers check the returned
// pointer with QVERIFY before they use it.
std::unique_ptr<TestWindow> openPayments(TestApp &app, const Json &receipts = payments(),
                                         int cards = 3) {
    scriptLists(app, taxRates(), paymentMethods(), receipts);
    return openPage(QStringLiteral("/payment-list"), cardCount, cards);
}

// The member pointer picks the text to read, so one helper serves titles, subtitles and badges.
// The result is compared as an ordered list, which makes the order of the cards part of each
// check.
QStringList column(TestWindow &screen, QString LabelledCardRow::*field) {
    return ListRows::texts<InvoicePaymentRowView, QString>(screen.listView(), field);
}

} // namespace

class InvoicePaymentTest : public QObject {
    Q_OBJECT
private slots:
    // The texts in "read" stand in a fixed order that the test below repeats: id, invoice number,
    // customer name, amount, method, status. A new field has to be added at the same place in
    // both.
    void recordsReadLeniently_data() {
        QTest::addColumn<Json>("given");
        QTest::addColumn<QStringList>("read");
        // The numeric id 3 becomes the text "3", and the name comes from the nested customer
        // object. What is absent falls back to an amount of 0, the method "Cash" and the status
        // "Success".
        QTest::newRow("customer's first name, no status")
            << json(R"({"id": 3, "invoice_no": "I-3", "customer": {"first_name": "Priya"}})")
            << QStringList{"3", "I-3", "Priya", "0", "Cash", "Success"};
        // A numeric status is kept as its text, "1", and is not turned into "Success"; that word
        // only stands in for a missing status. With no customer at all the name reads "Customer".
        QTest::newRow("a real amount")
            << json(R"({"paid_amount": 2450.5, "payment_type": "UPI", "status": 1})")
            << QStringList{"", "", "Customer", "2450.5", "UPI", "1"};
        // With no "paid_amount" the value is taken from "amount", and a flat "customer_name"
        // serves when there is no customer object.
        QTest::newRow("an amount under its second key")
            << json(R"({"amount": 12, "customer_name": "Anil"})")
            << QStringList{"", "", "Anil", "12", "Cash", "Success"};
    }
    void recordsReadLeniently() {
        QFETCH(Json, given);
        QFETCH(QStringList, read);
        const PaymentTransactionModel payment = PaymentTransactionModel::fromJson(given);
        // QString::number writes a double with six significant digits by default, so 2450.5 comes
        // out whole, while 123456.78 would become "123457". Amounts in new rows should stay within
        // six digits.
        QCOMPARE((QStringList{payment.id, payment.invoiceNumber, payment.customerName,
                              QString::number(payment.paidAmount), payment.paymentMethod,
                              payment.status}),
                 read);
        // This runs for each row, so a sparse record must still write all nine keys. The number
        // goes out as "invoice_number" even when it was read from "invoice_no".
        QCOMPARE(
            keysOf(payment.toJson()),
            (QStringList{"id", "invoice_number", "customer_name", "payment_date", "paid_amount",
                         "payment_method", "reference_number", "note", "status"}));
    }

    void theListIsReadFromEachShape_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<int>("count");
        QTest::newRow("data.payments") << payments() << 3;
        QTest::newRow("data list") << json(R"({"data": [{"id": 1}, {"id": 2}]})") << 2;
        QTest::newRow("data.data") << json(R"({"data": {"data": [{"id": 1}]}})") << 1;
        // The element "x" is not an object and is left out of the count, without costing the
        // record beside it.
        QTest::newRow("bare list with a stray") << json(R"([{"id": 1}, "x"])") << 1;
        QTest::newRow("no data") << json(R"({"status": true})") << 0;
    }
    void theListIsReadFromEachShape() {
        QFETCH(Json, answer);
        QFETCH(int, count);
        TestApp app;
        // Only the third list matters here; the other two are the usual fixtures, passed because
        // the receipts come after them in the argument list.
        scriptLists(app, taxRates(), paymentMethods(), answer);
        AccountProvider holder;
        runTask(holder.fetchPayments());
        QCOMPARE(int(holder.payments().size()), count);
        // The empty query shows that the list is asked for without page or filter parameters.
        QCOMPARE(app.server().requestsTo("GET", "/invoices/payment").first().rawQuery, "");
    }

    void cardsShowEachPaymentWithItsFormats() {
        TestApp app;
        auto screen = openPayments(app);
        QVERIFY(screen);
        QCOMPARE(headerTitle(*screen), "Payment Transactions");
        QVERIFY(!screen->find("headerAdd"));
        QCOMPARE(column(*screen, &LabelledCardRow::title),
                 (QStringList{"INV-2026-0007", "INV-2026-0008", "INV-2026-0009"}));
        QCOMPARE(column(*screen, &LabelledCardRow::subtitle),
                 (QStringList{"Rahul Deshmukh • 2026-12-01", "Priya • 2026-12-03",
                              "Anil Kulkarni • 2026-12-05"}));
        QCOMPARE(column(*screen, &LabelledCardRow::badge),
                 (QStringList{"Success", "Success", "Pending"}));
        QStringList values;
        // Rows are looked up by the payment's own id, such as "7-1", and not by the invoice number
        // shown as the title.
        for (const char *id : {"7-1", "8-1", "9-1"}) {
            const auto row = ListRows::row<InvoicePaymentRowView>(screen->listView(), id);
            // A missing row adds a marker text, so the pointer is not followed when null and the
            // comparison below shows which payment was absent.
            values << (row ? row->values.join(QStringLiteral(", ")) : QStringLiteral("<no row>"));
        }
        // Each entry joins the amount, method, reference and note of one card. Amounts carry two
        // decimals, so zero reads "₹0.00", and an absent note is shown as "N/A".
        QCOMPARE(values, (QStringList{"₹1500.00, Cash, PAY-7, Advance", "₹0.00, UPI, UPI-88, N/A",
                                      "₹2450.50, Card, CARD-9, N/A"}));
        // No delete: the server keeps the payments.
        QVERIFY(!ListRows::offers(screen->listView(), "7-1", ListRows::Part::Delete));
        QVERIFY(ListRows::offers(screen->listView(), "7-1", ListRows::Part::View));
    }

    void searchLooksInFourTexts_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("method in any case") << "cash" << QStringList{"INV-2026-0007"};
        QTest::newRow("customer") << "PRIYA" << QStringList{"INV-2026-0008"};
        QTest::newRow("reference") << "card-9" << QStringList{"INV-2026-0009"};
        // "Advance" is the note of payment 7-1 and is visible on its card, yet searching for it
        // must leave no card.
        QTest::newRow("the note is not searched") << "advance" << QStringList{};
    }
    void searchLooksInFourTexts() {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        TestApp app;
        auto screen = openPayments(app);
        QVERIFY(screen);
        QVERIFY(TestInput::type(screen->find<AppTextField>("searchField"), query));
        // The cards are compared repeatedly until they match or the time runs out, because the
        // filtered list need not be there as soon as the typing ends.
        QTRY_COMPARE(column(*screen, &LabelledCardRow::title), titles);
        if (titles.isEmpty())
            QCOMPARE(screen->textOf("centredText"), "No payment transactions recorded");
    }

    void theReceiptShowsItsLinesAndPrintsTheReceipt_data() {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("open");
        // A finished print closes the dialog and reports it; a cancelled one leaves the dialog
        // open and shows no message, so the user can try again.
        QTest::newRow("printed") << "done"
                                 << "Payment Receipt sent to printer" << false;
        QTest::newRow("cancelled") << "cancelled"
                                   << "" << true;
    }
    void theReceiptShowsItsLinesAndPrintsTheReceipt() {
        QFETCH(QString, outcome);
        QFETCH(QString, message);
        QFETCH(bool, open);
        TestApp app;
        auto screen = openPayments(app);
        QVERIFY(screen);
        // The outcome is set before the print button is pressed, so that the plug-in has its
        // answer ready when the job arrives.
        app.plugins().printing->script(outcome, QString());
        QVERIFY(ListRows::click(screen->listView(), "7-1", ListRows::Part::View));
        QTRY_VERIFY(screen->find("paymentReceipt"));
        QCOMPARE(screen->textOf("receiptAmount"), "Amount: ₹1500.00");
        QCOMPARE(screen->textOf("receiptNote"), "Note: Advance");
        QVERIFY(TestInput::click(screen->window(), "receiptPrint"));
        // The job is expected for the cancelled row as well, so its name and content are checked
        // under both outcomes. Waiting for the size also makes first() valid on the next line.
        QTRY_COMPARE(app.plugins().printing->printed.size(), 1);
        const FakePrinting::Job job = app.plugins().printing->printed.first();
        QCOMPARE(job.name, "INV-2026-0007");
        // A PDF may hold its text in several runs. Joining them with a blank lets "Rahul Deshmukh"
        // be found even if the two words were drawn separately.
        const QString text = PdfText::allRuns(job.bytes).join(QLatin1Char(' '));
        QVERIFY2(text.contains("INV-2026-0007") && text.contains("₹1500.00") &&
                     text.contains("Rahul Deshmukh"),
                 qPrintable(text));
        QTRY_COMPARE(screen->find("paymentReceipt") != nullptr, open);
        QVERIFY(app.allAnswered());
        QTRY_COMPARE(screen->snackBarText(), message);
    }

    // Payment 8-1 has no note. Its card shows "N/A" in that place, but the dialog leaves the line
    // out, while a zero amount is still shown.
    void aReceiptWithoutANoteHasNoNoteLine() {
        TestApp app;
        auto screen = openPayments(app);
        QVERIFY(screen);
        QVERIFY(ListRows::click(screen->listView(), "8-1", ListRows::Part::View));
        QTRY_VERIFY(screen->find("paymentReceipt"));
        QCOMPARE(screen->textOf("receiptAmount"), "Amount: ₹0.00");
        QVERIFY(!screen->find("receiptNote"));
        QVERIFY(TestInput::click(screen->window(), "receiptClose"));
        QTRY_VERIFY(!screen->find("paymentReceipt"));
        QCOMPARE(app.plugins().printing->printed.size(), 0);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after it, as on
// the last line; its slots would not link otherwise.
KESTROVE_TEST(InvoicePaymentTest)
#include "invoice_payment_test.moc"
