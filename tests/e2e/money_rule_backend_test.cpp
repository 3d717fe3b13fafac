// The development backend keeps a bill's figures by the program's own money rule: a half paisa
// goes away from zero on the exact value (5 % of 84.50 is 4.225, kept as 4.23; 3.33 % of 2,450
// is 81.585, kept as 81.59), each tax is its rate of the net, the grand total the net plus the
// rounded taxes. Figures are worked out here in integers: paise, and rates in hundredths of a
// per cent.

#include "e2e_backend_api.h"
#include "e2e_session.h"
#include "support/test_registry.h"

#include <QTest>

using E2eApi::paiseAt;

namespace {

// n / d to the nearest whole number, halves away from zero (d > 0).
qint64 ruleHalfAway(qint64 n, qint64 d) {
    // Adding d to the doubled n adds half a unit before the integer division cuts the fraction,
    // and the doubling keeps that half whole when d is odd. For n = 4,225,000 and d = 10,000 it
    // gives 8,460,000 / 20,000 = 423, where the exact value is 422.5. The sign is put back
    // afterwards, so -422.5 becomes -423.
    const qint64 whole = (2 * std::llabs(n) + d) / (2 * d);
    return n < 0 ? -whole : whole;
}

// Ids are read as text whether the JSON holds a number or a string. A string takes its own branch
// because dump() would leave the quotes in it; a missing or null field gives empty text.
QString ruleText(const Json &record, const char *key) {
    const auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return {};
    return it->is_string() ? QString::fromStdString(it->get<std::string>())
                           : QString::fromStdString(it->dump());
}

// A tax rate added through the API, as the tax-rates page adds it; its id.
std::string ruleTaxRate(const QString &name, const QString &rate) {
    const E2eApi::Reply made =
        E2eApi::post(QStringLiteral("/tax-rates"), Json{{"taxrate", name.toStdString()},
                                                        {"tax", rate.toStdString()},
                                                        {"tax_number", "GSTIN-E2E"}});
    return ruleText(made.data(), "id").toStdString();
}

} // namespace

// Each data row creates a bill of its own through one of two routes, then reads it back from the
// invoice list, the invoice itself and its payment history.
class MoneyRuleBackendTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each data row, so a skip here keeps the row's body from starting.
    void init() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
    }

    void aHalfPaisaGoesAwayFromZero_data() {
        QTest::addColumn<QString>("jobCard"); // empty: Add Invoice's own create
        QTest::addColumn<QString>("total");
        // 333 stands for 3.33 %, which keeps the discount an integer; the rates are whole per
        // cents and expectedGrand is in paise.
        QTest::addColumn<qint64>("discountHundredths");
        QTest::addColumn<QStringList>("rates");
        QTest::addColumn<qint64>("expectedGrand");
        // 5 % of 8,450 paise is 422.5, rounded to 423, and 8,450 + 423 = 8,873.
        QTest::newRow("Add Invoice, 84.50 at GST 5 %")
            << QString() << "84.50" << qint64(0) << QStringList{"5"} << qint64(8873);
        // 3.33 % of 245,000 paise is 8,158.5, rounded to 8,159, which leaves a net of 236,841.
        // Each 9 % is 21,315.69, rounded to 21,316, so the grand total is 236,841 + 2 × 21,316 =
        // 279,473.
        QTest::newRow("Add Invoice, 2,450 less 3.33 %, CGST 9 % + SGST 9 %")
            << QString() << "2450" << qint64(333) << QStringList{"9", "9"} << qint64(279473);
        QTest::newRow("job card dialog, 2,450 less 3.33 %, CGST 9 % + SGST 9 %")
            << QStringLiteral("8") << "2450" << qint64(333) << QStringList{"9", "9"}
            << qint64(279473);
        QTest::newRow("job card dialog, 84.50 at GST 5 %")
            << QStringLiteral("8") << "84.50" << qint64(0) << QStringList{"5"} << qint64(8873);
    }

    void aHalfPaisaGoesAwayFromZero() {
        QFETCH(QString, jobCard);
        QFETCH(QString, total);
        QFETCH(qint64, discountHundredths);
        QFETCH(QStringList, rates);
        QFETCH(qint64, expectedGrand);
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        // Equal rates are posted separately, so a bill with 9 % twice sends two tax entries and is
        // expected to hold two tax rows.
        Json taxIds = Json::array();
        for (const QString &rate : rates)
            taxIds.push_back(ruleTaxRate(QStringLiteral("GST %1%").arg(rate), rate));

        // Rounding rather than truncating keeps a decimal whose double falls just under a whole
        // paisa from losing that paisa.
        const qint64 totalPaise = qint64(std::llround(total.toDouble() * 100));
        // The discount is rounded once, here, and every tax is then worked out on this rounded
        // net.
        const qint64 net = totalPaise - ruleHalfAway(totalPaise * discountHundredths, 10000);
        QList<qint64> taxes;
        qint64 grand = net;
        for (const QString &rate : rates) {
            // Multiplying by 100 turns the whole per cent into hundredths, so the divisor matches
            // the discount's. Each tax is rounded before it is added; rounding only their sum
            // could give another grand total. A rate must be a whole number, since toLongLong
            // gives 0 for text such as "2.5".
            taxes << ruleHalfAway(net * rate.toLongLong() * 100, 10000);
            grand += taxes.last();
        }
        // The local arithmetic is held to the figure written in the row before the backend is
        // asked, so a slip in the helper fails here and not as a backend difference.
        QCOMPARE(grand, expectedGrand);
        const QString discount = QString::number(double(discountHundredths) / 100.0);
        const QString grandText = E2eApi::figures(grand);

        // The route and the total keep the rows' numbers apart, as in INV-E2E-HALF-F-8450 and
        // INV-E2E-HALF-8-245000. The bill is looked up by this number below, so it has to be
        // unique.
        const QString number = QStringLiteral("INV-E2E-HALF-%1-%2")
                                   .arg(jobCard.isEmpty() ? QStringLiteral("F") : jobCard)
                                   .arg(totalPaise);
        // The two routes take different bodies: Add Invoice sends its figures as text, the job
        // card route as JSON numbers, with the customer taken from the job card.
        const E2eApi::Reply made =
            jobCard.isEmpty()
                ? E2eApi::post(QStringLiteral("/invoices"),
                               Json{{"Invoice_Number", number.toStdString()},
                                    {"Customer", "1"},
                                    {"Job_card", ""},
                                    {"Date", "2026-12-02"},
                                    {"branch", "1"},
                                    {"Total_Amount", total.toStdString()},
                                    {"Discount", discount.toStdString()},
                                    {"grandtotal", grandText.toStdString()},
                                    {"paidamount", "0"},
                                    {"Status", "0"},
                                    {"Payment_type", "Cash"},
                                    {"Invoice_type", "0"},
                                    {"Details", "Half a paisa"},
                                    {"Tax", taxIds}})
                : E2eApi::post(
                      QStringLiteral("/jobcards/%1/create-invoice").arg(jobCard),
                      Json{{"invoice_number", number.toStdString()},
                           {"customer_id", E2eApi::get(QStringLiteral("/jobcards/") + jobCard)
                                               .data()
                                               .at("customer_id")},
                           {"date", "2026-12-01"},
                           {"total_amount", total.toDouble()},
                           {"grand_total", grandText.toDouble()},
                           {"status", 0},
                           {"paid_amount", 0.0},
                           {"branch_id", 1},
                           {"discount", discount.toDouble()},
                           {"details", ""},
                           {"tax", taxIds}});
        QVERIFY2(made.status == 200, qPrintable(made.message));

        const std::optional<Json> listed = E2eApi::invoiceNumbered(number);
        QVERIFY(listed);
        QCOMPARE(paiseAt(*listed, "grand_total"), grand);
        const QString id = ruleText(*listed, "id");
        const Json invoice = E2eApi::get(QStringLiteral("/invoices/") + id).data();
        // The stored total stays the amount before discount and tax.
        QCOMPARE(paiseAt(invoice, "total_amount"), totalPaise);
        QCOMPARE(paiseAt(invoice, "grand_total"), grand);
        const Json &rows = invoice.at("taxes");
        // The counts must agree before the rows are compared by position.
        QCOMPARE(qsizetype(rows.size()), taxes.size());
        for (qsizetype i = 0; i < taxes.size(); ++i)
            QCOMPARE(paiseAt(rows.at(std::size_t(i)), "tax_amount"), taxes.at(i));
        // The Pay dialog's due is the same grand total.
        const Json history =
            E2eApi::get(QStringLiteral("/invoices/%1/payment-history").arg(id)).body;
        // This reply carries the grand total at the top of its body, so it is read from there and
        // not from data().
        QCOMPARE(paiseAt(history, "grand_total"), grand);
    }
};
KESTROVE_TEST(MoneyRuleBackendTest)

#include "money_rule_backend_test.moc"
