// The amounts of every money record are read as figures or not at all: a number sent as text, a
// value of another kind, or one beyond the money rule's range (±10^15 rupees) fails the record's
// read and names the key, so that its list keeps what it showed rather than a 0 or a made-up
// figure. Null and an absent key are no value: the record takes its default.

#include "core/utils/json_reader.h"
#include "models/invoice_model.h"
#include "models/part_sale_model.h"
#include "models/payment_transaction_model.h"
#include "models/purchase_model.h"
#include "models/quotation_model.h"
#include "models/vehicle_sale_model.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QTest>

namespace {

// Reads `object` as the record named: empty when it read, else the reader's message.
QString readFailure(const QString &record, const Json &object) {
    try {
        if (record == QLatin1String("invoice"))
            InvoiceModel::fromJson(object);
        else if (record == QLatin1String("purchase"))
            PurchaseModel::fromJson(object);
        else if (record == QLatin1String("part sale"))
            PartSaleModel::fromJson(object);
        else if (record == QLatin1String("quotation"))
            QuotationModel::fromJson(object);
        else if (record == QLatin1String("vehicle sale"))
            VehicleSaleModel::fromJson(object);
        else
            PaymentTransactionModel::fromJson(object);
        return QString();
    } catch (const JsonReader::Unreadable &error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace

class MoneyAmountReadsTest : public QObject {
    Q_OBJECT
private slots:
    void anAmountIsAFigureOrTheReadFails_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<Json>("object");
        QTest::addColumn<QString>("failure"); // empty: the record reads
        const auto row = [](const char *record, const char *object, const char *failure) {
            QTest::addRow("%s %s", record, object)
                << QString::fromLatin1(record) << json(object) << QString::fromUtf8(failure);
        };
        const char *text = "is not a number";
        const char *beyond = "is beyond the range of an amount";
        row("invoice", R"j({"total_amount": "1000"})j", text);
        row("invoice", R"j({"subTotal": "abc"})j", text);
        row("invoice", R"j({"grand_total": "1500"})j", text);
        row("invoice", R"j({"grandtotal": "abc", "total_amount": 1800})j", text);
        row("invoice", R"j({"paid_amount": " 50.5 "})j", text);
        row("invoice", R"j({"paidamount": [1]})j", text);
        row("invoice", R"j({"discount": "0"})j", text);
        row("invoice", R"j({"total_amount": {"x": 1}})j", text);
        row("invoice", R"j({"grand_total": true})j", text);
        row("invoice", R"j({"grand_total": 1e308})j", beyond);
        row("invoice", R"j({"total_amount": -1e16})j", beyond);
        row("purchase", R"j({"total_amount": "n/a", "items": [{"qty": 3, "price": 2}]})j", text);
        row("purchase", R"j({"total_amount": "1200"})j", text);
        row("purchase", R"j({"paid_amount": "500.00"})j", text);
        row("purchase", R"j({"total_amount": 1e308})j", beyond);
        row("part sale", R"j({"total_amount": "1249.60"})j", text);
        row("part sale", R"j({"total_amount": true})j", text);
        row("part sale", R"j({"amount": "abc"})j", text);
        row("part sale", R"j({"total_price": 1e308})j", beyond);
        row("quotation", R"j({"grand_total": "abc"})j", text);
        row("quotation", R"j({"price": "1500"})j", text);
        row("quotation", R"j({"charge": "250"})j", text);
        row("quotation", R"j({"washbay_charge": "50"})j", text);
        row("quotation", R"j({"subtotal": [1]})j", text);
        row("quotation", R"j({"total_tax_amount": "9"})j", text);
        row("quotation", R"j({"grand_total": 1e308})j", beyond);
        row("vehicle sale", R"j({"price": "1500"})j", text);
        row("vehicle sale", R"j({"discount": " 100 "})j", text);
        row("vehicle sale", R"j({"down_payment": true})j", text);
        row("vehicle sale", R"j({"remaining_amount": "x"})j", text);
        row("vehicle sale", R"j({"price": {"v": 1}})j", text);
        row("vehicle sale", R"j({"price": "abc", "total_price": 900})j", text);
        row("vehicle sale", R"j({"price": 1e308})j", beyond);
        row("payment", R"j({"paid_amount": 1e308})j", beyond);
        row("payment", R"j({"amount": "abc"})j", text);
        // What still reads: a figure, whole or real, negative, at the bound; null and absent.
        row("invoice", R"j({"total_amount": 1800, "grand_total": null, "paid_amount": 0})j", "");
        row("invoice", R"j({})j", "");
        row("purchase", R"j({"items": [{"qty": 3, "price": 0.1}]})j", "");
        row("part sale", R"j({"total_amount": -1249.6})j", "");
        row("quotation", R"j({"grand_total": 1e15})j", "");
        row("vehicle sale", R"j({"price": 1500, "discount": null})j", "");
        row("payment", R"j({"paid_amount": 2450.5})j", "");
    }
    void anAmountIsAFigureOrTheReadFails() {
        QFETCH(QString, record);
        QFETCH(Json, object);
        QFETCH(QString, failure);
        const QString read = readFailure(record, object);
        if (failure.isEmpty())
            QCOMPARE(read, QString());
        else
            QVERIFY2(read.endsWith(failure) && read.startsWith(QLatin1String("The value under \"")),
                     qPrintable(read));
        // The program's own values (a form's body read back as the record it shows) read as
        // figures however the form wrote them: a save never fails over them.
        const JsonReader::OwnValues own;
        QCOMPARE(readFailure(record, object), QString());
    }

    // A figure read falls back nowhere: the unpaid INV-SP000005 whose grand total came as text
    // is no "Paid" invoice of 0; with its figures it reads unpaid, 1800 due.
    void anUnpaidInvoiceStaysUnpaid() {
        const InvoiceModel invoice = InvoiceModel::fromJson(json(R"j({"id": 22,
            "invoice_number": "INV-SP000005", "total_amount": 1800, "grand_total": 1800,
            "paid_amount": 0})j"));
        QCOMPARE(invoice.paymentStatus, QStringLiteral("Unpaid"));
        QCOMPARE(invoice.dueAmount(), 1800.0);
        QVERIFY(!readFailure(QStringLiteral("invoice"),
                             json(R"j({"id": 22, "invoice_number": "INV-SP000005",
                                 "total_amount": "abc", "grand_total": "abc",
                                 "paid_amount": "abc"})j"))
                     .isEmpty());
    }
};

KESTROVE_TEST(MoneyAmountReadsTest)
#include "money_amount_reads_test.moc"
