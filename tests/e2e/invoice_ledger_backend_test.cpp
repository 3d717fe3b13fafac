// The development backend keeps its invoices as a bookkeeper would, read back through its API as a
// peer reads it: each tax is rounded on its own and the grand total is the sum of the rows; the
// paid amount is made of payments that the receipts list shows; a payment's method becomes the
// invoice's; the services report shows what was received; a job card is billed once, by its own
// customer, and freed again when its invoice is deleted; an invoice without a payment has no
// payment number; the create-invoice prefill names the branch; the detail carries the vehicle
// and the service. Figures are worked out here, in paise.

#include "e2e_backend_api.h"
#include "e2e_session.h"
#include "support/test_registry.h"

#include <QTest>

using E2eApi::paiseAt;

namespace {

// A missing key, a null value and a null record all come back as an empty string, so a caller that
// compares two looked-up texts must also check that one of them isn't empty. Numbers and booleans
// come back as their JSON text: an id stored as 7 or as "7" reads the same, and a stored true
// compares equal to "true".
QString ledgerText(const Json &record, const char *key) {
    const auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return {};
    // Strings are taken out with get() because dump() would leave the JSON quotes around them.
    return it->is_string() ? QString::fromStdString(it->get<std::string>())
                           : QString::fromStdString(it->dump());
}

// The invoice form's create body.
Json ledgerFormBody(const QString &number, const QString &customer, const QString &total,
                    const QString &discount, const QString &grand, int status, const QString &paid,
                    const Json &taxes = Json::array(), const Json &jobCard = Json(),
                    const QString &paymentNumber = QString(),
                    const QString &method = QStringLiteral("Cash")) {
    // Amounts, discount and status travel as text here, while the dialog's body sends numbers.
    // Job_card stays empty whatever the caller passes, so jobcard_no is the one field that ties
    // the invoice to a job card; its default is null. With the default payment number, paymentno
    // is sent as an empty string.
    return Json{{"Invoice_Number", number.toStdString()},
                {"paymentno", paymentNumber.toStdString()},
                {"Customer", customer.toStdString()},
                {"Job_card", ""},
                {"jobcard_no", jobCard},
                {"Date", "2026-12-02"},
                {"branch", "1"},
                {"Total_Amount", total.toStdString()},
                {"Discount", discount.toStdString()},
                {"grandtotal", grand.toStdString()},
                {"paidamount", paid.toStdString()},
                {"Status", std::to_string(status)},
                {"Payment_type", method.toStdString()},
                {"Invoice_type", "0"},
                {"Details", "Kept by the ledger walk"},
                {"Tax", taxes}};
}

// The create-invoice dialog's body for a job card.
Json ledgerDialogBody(const QString &number, const Json &customer, double total, double grand,
                      double discount, const Json &taxes, int status = 0) {
    // Amounts are plain numbers in rupees, so a caller holding paise divides by 100 first. The
    // paid amount follows from the status: 2 sends the whole grand total, any other status sends
    // 0.
    return Json{{"invoice_number", number.toStdString()},
                {"customer_id", customer},
                {"date", "2026-12-01"},
                {"total_amount", total},
                {"grand_total", grand},
                {"status", status},
                {"paid_amount", status == 2 ? grand : 0.0},
                {"branch_id", 1},
                {"discount", discount},
                {"details", ""},
                {"tax", taxes}};
}

// The id comes back as text whatever its JSON type, ready to be put into a path or compared with
// another record's reference. It is empty when the record is null or has no id.
QString ledgerId(const Json &record) {
    return ledgerText(record, "id");
}

// The stored detail of the invoice of that number, or null.
Json ledgerInvoice(const QString &number) {
    // The detail path takes an id, not an invoice number, so the list is searched for the number
    // first. An unknown number gives null, on which at() would throw; tests that read nested
    // values should make sure the invoice was created.
    const std::optional<Json> listed = E2eApi::invoiceNumbered(number);
    if (!listed)
        return Json();
    return E2eApi::get(QStringLiteral("/invoices/") + ledgerId(*listed)).data();
}

Json ledgerHistory(const QString &id) {
    // The whole body is returned, not its data part: the callers read payment_records, paid_amount
    // and grand_total at the top level of this answer.
    return E2eApi::get(QStringLiteral("/invoices/%1/payment-history").arg(id)).body;
}

Json ledgerJobCard(const QString &id) {
    // Fetched anew on each call, so a test that changes a job card's billing has to call again to
    // see it; a copy taken earlier keeps the old has_invoice and sales_id.
    return E2eApi::get(QStringLiteral("/jobcards/") + id).data();
}

// The receipts list, by payment number.
QHash<QString, Json> ledgerReceipts() {
    const E2eApi::Reply reply = E2eApi::get(QStringLiteral("/invoices/payment"));
    const Json &data = reply.data();
    // The rows may be the data part itself or sit under a "data" key inside it; both shapes end up
    // as one array. The conditional yields a temporary copy, which the const reference keeps alive
    // for the loop.
    const Json &rows = data.is_object() ? data.value("data", Json::array()) : data;
    // Inserting a payment number a second time replaces the earlier row, so two receipts with one
    // number leave just the later one here.
    QHash<QString, Json> receipts;
    for (const Json &row : rows)
        receipts.insert(ledgerText(row, "reference_number"), row);
    return receipts;
}

// A tax rate added through the API; its id.
QString ledgerRate(const QString &name, double rate) {
    // An answer without an id leads to an empty string, which the caller has to check before it
    // sends the id as a tax.
    const E2eApi::Reply made = E2eApi::post(
        QStringLiteral("/tax-rates"),
        Json{{"taxrate", name.toStdString()}, {"tax", rate}, {"tax_number", "GSTIN-E2E"}});
    return ledgerId(made.data());
}

// The services report's row of a job number.
Json ledgerReportRow(const QString &jobNo) {
    // The reply is held in a local so that its rows stay alive through the loop, whether data()
    // hands out a reference or a copy.
    const E2eApi::Reply reply = E2eApi::get(QStringLiteral("/report/servicereport"));
    const Json &data = reply.data();
    for (const Json &row : data)
        if (ledgerText(row, "job_no") == jobNo)
            return row;
    // Null tells a job number without a row apart from a row whose paid amount is 0.
    return Json();
}

} // namespace

// Each test opens its own E2eSession and signs in before it calls E2eApi, whose functions take no
// session argument. Several tests bill the same seeded job card, JC-0005 for one, and a job card
// can be billed just once, so they rely on every session starting from the untouched seeds. Money
// is compared in whole paise, which avoids comparing floating-point amounts.
class InvoiceLedgerBackendTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, so the skip takes effect
    // before a session is constructed.
    void init() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
    }

    // The jobCard column picks the route: empty posts the invoice form's body to /invoices, an id
    // posts the dialog's body to that job card's create-invoice.
    void theGrandTotalIsTheSumOfItsRows_data() {
        QTest::addColumn<QString>("jobCard"); // empty: the invoice form's own create
        // Column types must match those named in QFETCH, hence the explicit qint64() around the
        // figures in the rows.
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("discount");
        QTest::addColumn<qint64>("expectedGrand");
        // 111.17 with 9 % + 9 %: 10.01 + 10.01, where 18 % of the whole gives 20.01.
        QTest::newRow("form, 111.17") << QString() << qint64(11117) << 0.0 << qint64(13119);
        // 18,500 less 3.33 % is 17,883.95; 9 % of it 1,609.56 twice.
        QTest::newRow("form, 18,500 less 3.33 %")
            << QString() << qint64(1850000) << 3.33 << qint64(2110307);
        // JC-0008's 14,800 less 3.33 % is 14,307.16; 9 % of it 1,287.64 twice.
        QTest::newRow("job card, 14,800 less 3.33 %")
            << QStringLiteral("8") << qint64(1480000) << 3.33 << qint64(1688244);
    }

    void theGrandTotalIsTheSumOfItsRows() {
        QFETCH(QString, jobCard);
        QFETCH(qint64, total);
        QFETCH(double, discount);
        QFETCH(qint64, expectedGrand);
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        const QString cgst = ledgerRate(QStringLiteral("CGST 9%"), 9);
        const QString sgst = ledgerRate(QStringLiteral("SGST 9%"), 9);
        // Without this check a failed rate creation would send empty tax ids and show up later as
        // a puzzling wrong total.
        QVERIFY(!cgst.isEmpty() && !sgst.isEmpty());
        const Json taxes = Json::array({cgst.toStdString(), sgst.toStdString()});

        // Each tax rounded on its own, the grand total their sum with the net.
        const qint64 net = total - std::llround(double(total) * discount / 100.0);
        // Computed in paise and rounded to the nearest whole one: for a net of 11117, 9 % is
        // 1000.53, which becomes 1001.
        const qint64 tax = std::llround(double(net) * 9 / 100.0);
        // Both rates are 9 %, so one rounded tax counts twice: 11117 + 2 * 1001 = 13119.
        const qint64 grand = net + 2 * tax;
        // Checks the formula above against the figure worked out by hand in the data row, before
        // the backend is asked anything.
        QCOMPARE(grand, expectedGrand);
        // What rounding the whole 18 % once gives: the client's figure, a paisa off.
        const qint64 roundedOnce = net + std::llround(double(net) * 18 / 100.0);
        // A row is of use only if the two ways of rounding differ. For 11117 they give 13118 and
        // 13119; a new row where they agree would fail here, since it could not tell which way the
        // backend rounds.
        QVERIFY(roundedOnce != grand);

        // The total in the number keeps the rows' invoices apart, for example INV-E2E-ROWS-11117.
        const QString number = QStringLiteral("INV-E2E-ROWS-") + QString::number(total);
        // Both routes are sent the figure rounded once, which is deliberately not the expected
        // one. A backend that merely stored the grand total it was given would fail the
        // comparisons below.
        const E2eApi::Reply made =
            jobCard.isEmpty()
                ? E2eApi::post(QStringLiteral("/invoices"),
                               ledgerFormBody(number, QStringLiteral("1"), E2eApi::figures(total),
                                              QString::number(discount),
                                              E2eApi::figures(roundedOnce), 0, QStringLiteral("0"),
                                              taxes))
                : E2eApi::post(QStringLiteral("/jobcards/%1/create-invoice").arg(jobCard),
                               ledgerDialogBody(number, ledgerJobCard(jobCard).at("customer_id"),
                                                total / 100.0, roundedOnce / 100.0, discount,
                                                taxes));
        QVERIFY2(made.status == 200, qPrintable(made.message));

        const Json invoice = ledgerInvoice(number);
        // A null invoice stops the test here, before at("taxes") would throw on it.
        QVERIFY(invoice.is_object());
        // The stored total is the amount before the discount; the discount shows only in the grand
        // total.
        QCOMPARE(paiseAt(invoice, "total_amount"), total);
        QCOMPARE(paiseAt(invoice, "grand_total"), grand);
        const Json &rows = invoice.at("taxes");
        // The loop below would pass on an empty list, so the number of tax rows is pinned first.
        QCOMPARE(rows.size(), std::size_t(2));
        // Starting from the discounted net, the sum adds the taxes as stored, which proves that
        // the rows shown to a reader add up to the grand total.
        qint64 sum = net;
        for (const Json &row : rows) {
            QCOMPARE(paiseAt(row, "tax_amount"), tax);
            sum += paiseAt(row, "tax_amount");
        }
        QCOMPARE(sum, paiseAt(invoice, "grand_total"));
        // The detail, the list and the payment history are three separate answers; each has to
        // carry the same grand total.
        QCOMPARE(paiseAt(*E2eApi::invoiceNumbered(number), "grand_total"), grand);
        QCOMPARE(paiseAt(ledgerHistory(ledgerId(invoice)), "grand_total"), grand);
    }

    // Walks the seeds first, then follows one invoice from partially paid to paid and through a
    // refused change back to unpaid, and ends with an invoice created as paid. The later steps
    // build on the payments recorded by the earlier ones.
    void aPaidAmountIsItsPayments() {
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));

        // Every seeded invoice: what it says is paid is what its payments add up to, and each
        // payment is a receipt.
        QHash<QString, Json> receipts = ledgerReceipts();
        // The large page size is there to bring the seeds in one answer; the rows are read from
        // this page alone.
        const E2eApi::Reply list =
            E2eApi::get(QStringLiteral("/invoices"), Json{{"per_page", 1000}});
        const Json &data = list.data();
        QStringList paidSeeds;
        for (const Json &listed : data.at("data")) {
            const QString number = ledgerText(listed, "invoice_number");
            const Json history = ledgerHistory(ledgerId(listed));
            // Counted afresh for each invoice. One without payments has to list a paid amount of
            // 0, because the comparison after the loop runs for it too.
            qint64 recorded = 0;
            for (const Json &payment : history.at("payment_records")) {
                recorded += paiseAt(payment, "amount");
                const QString reference = ledgerText(payment, "payment_number");
                QVERIFY2(receipts.contains(reference), qPrintable(number + " " + reference));
                // Receipts are keyed by payment number, so if two invoices shared a number, one of
                // them would find the other's receipt and fail here.
                QCOMPARE(ledgerText(receipts.value(reference), "invoice_number"), number);
                QCOMPARE(paiseAt(receipts.value(reference), "paid_amount"),
                         paiseAt(payment, "amount"));
            }
            QCOMPARE(recorded, paiseAt(listed, "paid_amount"));
            // Six characters are enough to tell the kinds of seeded invoice apart: INV-SP000005
            // becomes INV-SP.
            if (recorded > 0)
                paidSeeds << number.left(6);
        }
        // Makes sure the walk met at least one paid invoice of each kind; with unpaid seeds alone
        // the loop would have compared only zeros.
        for (const char *seed : {"INV-00", "INV-SP"})
            QVERIFY2(paidSeeds.contains(QLatin1String(seed)), seed);

        // Created partially paid: the advance is a payment with the number sent.
        const QString number = QStringLiteral("INV-E2E-LEDGER");
        const E2eApi::Reply made = E2eApi::post(
            QStringLiteral("/invoices"),
            ledgerFormBody(number, QStringLiteral("2"), QStringLiteral("1000"), QStringLiteral("0"),
                           QStringLiteral("1000"), 1, QStringLiteral("500"), Json::array(), Json(),
                           QStringLiteral("PAY-E2E-LEDGER-1")));
        QVERIFY2(made.status == 200, qPrintable(made.message));
        // The id stays the same through the edits below, so it is looked up once and reused for
        // the history and the updates.
        const QString id = ledgerId(ledgerInvoice(number));
        Json history = ledgerHistory(id);
        QCOMPARE(history.at("payment_records").size(), std::size_t(1));
        QCOMPARE(ledgerText(history.at("payment_records").at(0), "payment_number"),
                 QStringLiteral("PAY-E2E-LEDGER-1"));
        QCOMPARE(paiseAt(history.at("payment_records").at(0), "amount"), 50000);
        QCOMPARE(paiseAt(history, "paid_amount"), 50000);
        QCOMPARE(ledgerText(ledgerInvoice(number), "payment_status"),
                 QStringLiteral("Partially Paid"));

        // Edited to Paid: the rest is paid and recorded.
        const Json paidInFull{{"Date", "2026-12-02"},
                              {"Payment_type", "Cash"},
                              {"Status", 2},
                              {"paidamount", 500},
                              {"Details", "Settled"}};
        // The body still says 500 paid, which is what was already received. Status 2 is what asks
        // for the rest: 1000 less 500 leaves a second payment of 500.
        const E2eApi::Reply settled = E2eApi::put(QStringLiteral("/invoices/") + id, paidInFull);
        QVERIFY2(settled.status == 200, qPrintable(settled.message));
        history = ledgerHistory(id);
        // The earlier payment must stay as it was and a new one be added: 50000 + 50000 paise
        // makes the 100000 checked below.
        QCOMPARE(history.at("payment_records").size(), std::size_t(2));
        QCOMPARE(paiseAt(history.at("payment_records").at(1), "amount"), 50000);
        QCOMPARE(paiseAt(history, "paid_amount"), 100000);
        QCOMPARE(ledgerText(ledgerInvoice(number), "payment_status"), QStringLiteral("Paid"));
        // The map read at the start of the test predates this invoice, so the receipts have to be
        // fetched again.
        receipts = ledgerReceipts();
        QCOMPARE(paiseAt(receipts.value(QStringLiteral("PAY-E2E-LEDGER-1")), "paid_amount"), 50000);
        // The update sent no payment number, so the backend has to supply one. It is checked for
        // being non-empty before it serves as the key into the receipts.
        const QString second = ledgerText(history.at("payment_records").at(1), "payment_number");
        QVERIFY(!second.isEmpty());
        QCOMPARE(paiseAt(receipts.value(second), "paid_amount"), 50000);

        // Back to Unpaid with payments recorded: refused, nothing changes.
        Json unpaid = paidInFull;
        // Only the status differs from the update that was accepted, so the refusal can be put
        // down to it.
        unpaid["Status"] = 0;
        const E2eApi::Reply refused = E2eApi::put(QStringLiteral("/invoices/") + id, unpaid);
        QCOMPARE(refused.status, 422);
        QCOMPARE(
            refused.message,
            QStringLiteral(
                "Payments of 1000.00 are recorded against this invoice; it cannot be Unpaid."));
        // The history is read again because a 422 alone would not show that the payments were left
        // untouched.
        QCOMPARE(paiseAt(ledgerHistory(id), "paid_amount"), 100000);

        // Created Paid: the whole grand total is one payment.
        const QString paidNumber = QStringLiteral("INV-E2E-LEDGER-PAID");
        // No payment number is passed, so the body carries an empty one. The payment is therefore
        // found through the invoice's history, and its receipt through the number recorded there.
        QCOMPARE(E2eApi::post(QStringLiteral("/invoices"),
                              ledgerFormBody(paidNumber, QStringLiteral("2"),
                                             QStringLiteral("750.50"), QStringLiteral("0"),
                                             QStringLiteral("750.50"), 2, QStringLiteral("750.50")))
                     .status,
                 200);
        history = ledgerHistory(ledgerId(ledgerInvoice(paidNumber)));
        QCOMPARE(history.at("payment_records").size(), std::size_t(1));
        QCOMPARE(paiseAt(history.at("payment_records").at(0), "amount"), 75050);
        QVERIFY(ledgerReceipts().contains(
            ledgerText(history.at("payment_records").at(0), "payment_number")));
    }

    void aPaymentMakesTheInvoicesMethod() {
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        const QString number = QStringLiteral("INV-E2E-METHOD");
        QCOMPARE(E2eApi::post(QStringLiteral("/invoices"),
                              ledgerFormBody(number, QStringLiteral("1"), QStringLiteral("2000"),
                                             QStringLiteral("0"), QStringLiteral("2000"), 0,
                                             QStringLiteral("0"), Json::array(), Json(), QString(),
                                             QStringLiteral("Card")))
                     .status,
                 200);
        // Establishes the method before the payment; without it, the UPI found afterwards could
        // have been there from the start.
        QCOMPARE(ledgerText(ledgerInvoice(number), "payment_type"), QStringLiteral("Card"));
        const QString id = ledgerId(ledgerInvoice(number));
        // A part payment, 500 of 2000, is enough to change the method; the invoice need not be
        // settled.
        const E2eApi::Reply paid = E2eApi::post(QStringLiteral("/invoices/%1/pay").arg(id),
                                                Json{{"amount", "500.0"},
                                                     {"Payment_type", "UPI"},
                                                     {"Date", "2026-12-03"},
                                                     {"note", ""},
                                                     {"paymentno", "PAY-E2E-METHOD"}});
        QVERIFY2(paid.status == 200, qPrintable(paid.message));
        // The detail and the list are checked separately, since either could still show the old
        // method.
        QCOMPARE(ledgerText(ledgerInvoice(number), "payment_type"), QStringLiteral("UPI"));
        QCOMPARE(ledgerText(*E2eApi::invoiceNumbered(number), "payment_type"),
                 QStringLiteral("UPI"));
    }

    void theServicesReportShowsWhatWasReceived() {
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        // JC-0001's seeded invoice is paid in full; JC-0005 has no invoice yet.
        QCOMPARE(paiseAt(ledgerReportRow(QStringLiteral("JC-0001")), "paid_amount"), 472000);
        // The starting point for JC-0005, against which the two later readings are compared.
        QCOMPARE(paiseAt(ledgerReportRow(QStringLiteral("JC-0005")), "paid_amount"), 0);

        // The customer is taken from the job card itself, because an invoice for anyone else is
        // refused.
        const Json card = ledgerJobCard(QStringLiteral("5"));
        const E2eApi::Reply made =
            E2eApi::post(QStringLiteral("/jobcards/5/create-invoice"),
                         ledgerDialogBody(QStringLiteral("INV-E2E-REPORT"), card.at("customer_id"),
                                          5600, 5600, 0, Json::array()));
        QVERIFY2(made.status == 200, qPrintable(made.message));
        // Billing is not receiving: 5600 has been invoiced by now, yet the report must still show
        // 0.
        QCOMPARE(paiseAt(ledgerReportRow(QStringLiteral("JC-0005")), "paid_amount"), 0);
        const QString id = ledgerId(ledgerInvoice(QStringLiteral("INV-E2E-REPORT")));
        QCOMPARE(E2eApi::post(QStringLiteral("/invoices/%1/pay").arg(id),
                              Json{{"amount", "2000.50"},
                                   {"Payment_type", "Cash"},
                                   {"Date", "2026-12-03"},
                                   {"note", ""},
                                   {"paymentno", "PAY-E2E-REPORT"}})
                     .status,
                 200);
        // The report shows the 2000.50 received, as 200050 paise, and not the 5600 billed.
        QCOMPARE(paiseAt(ledgerReportRow(QStringLiteral("JC-0005")), "paid_amount"), 200050);
    }

    // Billing and deleting alternate between the two routes, so each is seen both refusing a
    // billed job card and accepting a freed one. The order matters: every step depends on the
    // billing state the step before it left behind.
    void aJobCardIsBilledOnce() {
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        // JC-0007, Aarav Sharma's, not invoiced.
        const Json card = ledgerJobCard(QStringLiteral("7"));
        const Json customer = card.at("customer_id");
        // Captures by reference, so the lambda must not outlive the customer read above. The job
        // card is named by the path here, while the form names it in its body.
        const auto dialogInvoice = [&](const QString &number) {
            return E2eApi::post(QStringLiteral("/jobcards/7/create-invoice"),
                                ledgerDialogBody(number, customer, 2450, 2450, 0, Json::array()));
        };
        // The id "7" in the last argument is what links this invoice to the job card; with the
        // default null it would be an ordinary invoice and nothing would be refused.
        const auto formInvoice = [&](const QString &number) {
            return E2eApi::post(QStringLiteral("/invoices"),
                                ledgerFormBody(number, ledgerText(card, "customer_id"),
                                               QStringLiteral("2450"), QStringLiteral("0"),
                                               QStringLiteral("2450"), 0, QStringLiteral("0"),
                                               Json::array(), Json("7")));
        };
        const QString billed = QStringLiteral("This job card has an invoice already.");

        QCOMPARE(dialogInvoice(QStringLiteral("INV-E2E-ONCE-1")).status, 200);
        // Kept for two uses: the job card's sales_id must equal it, and the deletion below needs
        // it.
        const QString first = ledgerId(ledgerInvoice(QStringLiteral("INV-E2E-ONCE-1")));
        QCOMPARE(ledgerText(ledgerJobCard(QStringLiteral("7")), "sales_id"), first);
        // The form cannot bill it again.
        E2eApi::Reply again = formInvoice(QStringLiteral("INV-E2E-ONCE-2"));
        QCOMPARE(again.status, 422);
        QCOMPARE(again.message, billed);
        // A refusal must store nothing. The same number is used again once the job card is free,
        // so a leftover invoice would also confuse that later lookup.
        QVERIFY(!E2eApi::invoiceNumbered(QStringLiteral("INV-E2E-ONCE-2")));

        // Its invoice deleted, the job card is free again.
        QCOMPARE(E2eApi::remove(QStringLiteral("/invoices/") + first).status, 200);
        Json freed = ledgerJobCard(QStringLiteral("7"));
        QCOMPARE(ledgerText(freed, "has_invoice"), QStringLiteral("false"));
        // Passes whether sales_id is null, empty or absent, since ledgerText turns all three into
        // an empty string.
        QCOMPARE(ledgerText(freed, "sales_id"), QString());

        // The form bills it now, and marks it.
        again = formInvoice(QStringLiteral("INV-E2E-ONCE-2"));
        QVERIFY2(again.status == 200, qPrintable(again.message));
        const Json second = ledgerInvoice(QStringLiteral("INV-E2E-ONCE-2"));
        // The form sent just the id 7 and an empty Job_card, so the backend must have looked up
        // the number JC-0007 itself.
        QCOMPARE(ledgerText(second, "invoice_for"), QStringLiteral("JC-0007"));
        Json marked = ledgerJobCard(QStringLiteral("7"));
        QCOMPARE(ledgerText(marked, "has_invoice"), QStringLiteral("true"));
        QCOMPARE(ledgerText(marked, "sales_id"), ledgerId(second));
        // The reverse of the earlier refusal: an invoice made through the form must block the
        // dialog as well.
        E2eApi::Reply dialogAgain = dialogInvoice(QStringLiteral("INV-E2E-ONCE-3"));
        QCOMPARE(dialogAgain.status, 422);
        QCOMPARE(dialogAgain.message, billed);

        // Deleted again, the dialog bills it.
        QCOMPARE(E2eApi::remove(QStringLiteral("/invoices/") + ledgerId(second)).status, 200);
        // The number refused a moment ago is accepted now, which shows that the job card's state
        // was the obstacle and not the number.
        dialogAgain = dialogInvoice(QStringLiteral("INV-E2E-ONCE-3"));
        QVERIFY2(dialogAgain.status == 200, qPrintable(dialogAgain.message));
    }

    // The seeded records a new user meets first: a job card marked billed opens its invoice, and
    // an invoice that names one of the job cards is that job card's invoice.
    void theSeededJobCardsAndTheirInvoicesNameEachOther() {
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        // Returns the rows by value, so they outlive the temporary reply passed in. Accepts a bare
        // array as well as rows under a "data" key.
        const auto rowsOf = [](const E2eApi::Reply &reply) {
            const Json &data = reply.data();
            return data.is_object() ? data.value("data", Json::array()) : data;
        };
        const Json cards = rowsOf(E2eApi::get(QStringLiteral("/jobcards")));
        // A lower bound, so seeds may be added; an empty or cut-off list cannot pass by giving the
        // loop nothing to check.
        QVERIFY(cards.size() >= 12);
        QHash<QString, Json> cardByNumber;
        int billed = 0;
        for (const Json &card : cards) {
            const QString jobNo = ledgerText(card, "job_no");
            // Cards are stored before the unbilled ones are skipped, so the second loop can also
            // catch an invoice that names a job card not marked as billed.
            cardByNumber.insert(jobNo, card);
            if (ledgerText(card, "has_invoice") != QLatin1String("true"))
                continue;
            ++billed;
            const QString salesId = ledgerText(card, "sales_id");
            QVERIFY2(!salesId.isEmpty(), qPrintable(jobNo + " is billed without an invoice"));
            const E2eApi::Reply invoice = E2eApi::get(QStringLiteral("/invoices/") + salesId);
            QVERIFY2(invoice.status == 200, qPrintable(jobNo + " names a missing invoice"));
            QCOMPARE(ledgerText(invoice.data(), "invoice_for"), jobNo);
        }
        // Shows that the checks above ran for several billed cards and were not all skipped.
        QVERIFY(billed >= 3);
        const Json invoices =
            rowsOf(E2eApi::get(QStringLiteral("/invoices"), Json{{"per_page", 1000}}));
        // The other direction, from invoice to job card. It also finds two invoices naming one job
        // card: sales_id can match only one of them.
        for (const Json &invoice : invoices) {
            const QString jobNo = ledgerText(invoice, "invoice_for");
            // Invoices without a job card, and those naming one outside the list, have nothing
            // here to be compared with.
            if (jobNo.isEmpty() || !cardByNumber.contains(jobNo))
                continue;
            const Json &card = cardByNumber.value(jobNo);
            QVERIFY2(ledgerText(card, "sales_id") == ledgerId(invoice),
                     qPrintable(ledgerText(invoice, "invoice_number") + " names " + jobNo +
                                " which is not billed by it"));
        }
    }

    void anotherCustomersJobCardIsRefused_data() {
        QTest::addColumn<QString>("path");
        // Bodies are kept as JSON text because the two routes use different keys and value types,
        // which one set of columns could not hold.
        QTest::addColumn<QString>("body");
        // JC-0006 is Priya Nair's (customer 2); Aarav Sharma is customer 1.
        QTest::newRow("invoice form")
            << "/invoices"
            << R"({"Invoice_Number": "INV-E2E-OTHER", "Customer": "1", "Job_card": "JC-0006",
                "jobcard_no": "6", "branch": "1", "Total_Amount": "100", "Discount": "0",
                "grandtotal": "100", "paidamount": "0", "Status": "0", "Invoice_type": "0"})";
        // The job card is named by the 6 in the path alone; the invoice form's row names it in its
        // body.
        QTest::newRow("create-invoice dialog")
            << "/jobcards/6/create-invoice"
            << R"({"invoice_number": "INV-E2E-OTHER", "customer_id": "1", "total_amount": 100,
                "grand_total": 100, "status": 0, "paid_amount": 0, "discount": 0, "tax": []})";
    }

    void anotherCustomersJobCardIsRefused() {
        QFETCH(QString, path);
        QFETCH(QString, body);
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        const E2eApi::Reply refused = E2eApi::post(path, Json::parse(body.toStdString()));
        QCOMPARE(refused.status, 422);
        QCOMPARE(refused.message,
                 QStringLiteral("The job card JC-0006 belongs to another customer."));
        // Both rows use the same invoice number, so one lookup serves either route.
        QVERIFY(!E2eApi::invoiceNumbered(QStringLiteral("INV-E2E-OTHER")));
        // The refused request must not mark the job card as billed either, or its own customer
        // could no longer be invoiced for it.
        QCOMPARE(ledgerText(ledgerJobCard(QStringLiteral("6")), "has_invoice"),
                 QStringLiteral("false"));
    }

    void anUnpaidInvoiceHasNoPaymentNumber() {
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        const QString number = QStringLiteral("INV-E2E-NOPAY");
        // A payment number is sent although the status is 0 and nothing is paid, as a form that
        // fills the field in advance would do.
        QCOMPARE(E2eApi::post(QStringLiteral("/invoices"),
                              ledgerFormBody(number, QStringLiteral("1"), QStringLiteral("900"),
                                             QStringLiteral("0"), QStringLiteral("900"), 0,
                                             QStringLiteral("0"), Json::array(), Json(),
                                             QStringLiteral("P388495")))
                     .status,
                 200);
        const Json invoice = ledgerInvoice(number);
        // The number sent must not be kept: an empty text here means that the field is null, empty
        // or absent.
        QCOMPARE(ledgerText(invoice, "payment_number"), QString());
        QCOMPARE(ledgerHistory(ledgerId(invoice)).at("payment_records").size(), std::size_t(0));
        // Looked up by the number that was sent, in case a receipt was made without the invoice
        // mentioning it.
        QVERIFY(!ledgerReceipts().contains(QStringLiteral("P388495")));
    }

    void thePrefillNamesTheBranch() {
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        // JC-0005 is of branch 2.
        const Json prefill = E2eApi::get(QStringLiteral("/jobcards/5/create-invoice")).data();
        QCOMPARE(ledgerText(prefill, "branch_id"), QStringLiteral("2"));
        // Comparing with the branch's own record alone would pass if both names were missing, so
        // the literal name is checked as well.
        QCOMPARE(ledgerText(prefill, "branch_name"),
                 ledgerText(E2eApi::get(QStringLiteral("/branch/2")).data(), "branch_name"));
        QCOMPARE(ledgerText(prefill, "branch_name"), QStringLiteral("Bengaluru East"));
    }

    // The job card is processed before it is billed, which gives it the out date that the
    // invoice's service details are later expected to show.
    void theDetailShowsTheVehicleAndTheService() {
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        // JC-0005: Rohan Mehta's Tata Nexon, an SUV in Ocean Blue.
        QCOMPARE(E2eApi::post(QStringLiteral("/jobcards/5/process"),
                              Json{{"kms", "41950"}, {"out_date", "2026-12-05 18:00"}})
                     .status,
                 200);
        // Read after the processing step, so the in date and the vehicle id come from the job card
        // as it stands when it is billed.
        const Json card = ledgerJobCard(QStringLiteral("5"));
        QCOMPARE(
            E2eApi::post(QStringLiteral("/jobcards/5/create-invoice"),
                         ledgerDialogBody(QStringLiteral("INV-E2E-DETAIL"), card.at("customer_id"),
                                          5600, 5600, 0, Json::array()))
                .status,
            200);
        // The vehicle's own record serves as the reference for the chassis number, which it calls
        // chassisno while the invoice calls it chassis_no.
        const Json vehicle =
            E2eApi::get(QStringLiteral("/vehicles/") + ledgerText(card, "vehicle_id"))
                .data()
                .at("vehicle");
        const Json invoice = ledgerInvoice(QStringLiteral("INV-E2E-DETAIL"));
        const Json &shownVehicle = invoice.at("vehicle");
        QCOMPARE(ledgerText(shownVehicle, "model_name"), QStringLiteral("Tata Nexon"));
        QCOMPARE(ledgerText(shownVehicle, "vehicle_type"), QStringLiteral("SUV"));
        QCOMPARE(ledgerText(shownVehicle, "color"), QStringLiteral("Ocean Blue"));
        QCOMPARE(ledgerText(shownVehicle, "chassis_no"), ledgerText(vehicle, "chassisno"));
        // If both records lacked the number, the comparison above would match two empty strings;
        // this rules that out. The in date below gets the same treatment.
        QVERIFY(!ledgerText(shownVehicle, "chassis_no").isEmpty());

        const Json &service = invoice.at("service_details");
        QCOMPARE(ledgerText(service, "jobcard_number"), QStringLiteral("JC-0005"));
        QCOMPARE(ledgerText(service, "number_plate"), QStringLiteral("KA03IJ3456"));
        QCOMPARE(ledgerText(service, "in_date"), ledgerText(card.at("jobcard_details"), "in_date"));
        QVERIFY(!ledgerText(service, "in_date").isEmpty());
        // Equals the out_date sent to the processing step, so the detail reflects what happened to
        // the job card in this test.
        QCOMPARE(ledgerText(service, "out_date"), QStringLiteral("2026-12-05 18:00"));
        QCOMPARE(ledgerText(service, "repair_category"), QStringLiteral("Electrical & AC Repair"));
        QCOMPARE(ledgerText(service, "assigned_to"), QStringLiteral("Vikram Patil"));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file; it
// has to come after the class, whose full definition the generated code uses.
KESTROVE_TEST(InvoiceLedgerBackendTest)
#include "invoice_ledger_backend_test.moc"
