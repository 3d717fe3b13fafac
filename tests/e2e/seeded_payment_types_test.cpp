// The development backend's seeded payments each have a type their own form offers: an invoice's
// payments one of the Pay Payment dialog's types, a purchase's one of the purchase payment form's.
// A seed of another list's type would show a payment no user could have recorded.

#include "e2e_backend_api.h"
#include "e2e_session.h"
#include "screens/billing/pay_payment_dialog.h"
#include "screens/inventory/purchase_payment_form.h"
#include "support/test_registry.h"

#include <QTest>

namespace {

QString textOf(const Json &object, const char *key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return QString();
    return it->is_string() ? QString::fromStdString(it->get<std::string>())
                           : QString::fromStdString(it->dump());
}

// The rows of a list answer: the list itself, or under `data` or the list's own key.
Json rowsOf(const E2eApi::Reply &reply, const char *key) {
    const Json &data = reply.data();
    if (data.is_array())
        return data;
    for (const char *under : {"data", key})
        if (data.is_object() && data.contains(under) && data.at(under).is_array())
            return data.at(under);
    return Json::array();
}

} // namespace

class SeededPaymentTypesTest : public QObject {
    Q_OBJECT
private slots:
    void everySeededPaymentHasATypeItsFormOffers() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));

        const QStringList invoiceTypes = PayPaymentDialog::paymentTypes();
        const Json invoices =
            rowsOf(E2eApi::get(QStringLiteral("/invoices"), Json{{"per_page", 1000}}), "invoices");
        QVERIFY(!invoices.empty());
        int invoicePayments = 0;
        for (const Json &invoice : invoices)
            for (const Json &payment : invoice.value("payment_records", Json::array())) {
                ++invoicePayments;
                const QString type = textOf(payment, "payment_type");
                QVERIFY2(invoiceTypes.contains(type), qPrintable(textOf(invoice, "invoice_number") +
                                                                 QStringLiteral(": ") + type));
            }
        QVERIFY(invoicePayments > 0);

        const QStringList purchaseTypes = PurchasePaymentForm::paymentTypes();
        const Json purchases =
            rowsOf(E2eApi::get(QStringLiteral("/inventory/purchases")), "purchases");
        QVERIFY(!purchases.empty());
        int purchasePayments = 0;
        for (const Json &purchase : purchases) {
            const QString id = textOf(purchase, "id");
            const E2eApi::Reply history =
                E2eApi::get(QStringLiteral("/purchases/") + id + QStringLiteral("/payments"));
            QCOMPARE(history.status, 200);
            for (const Json &payment : history.data().value("payments", Json::array())) {
                ++purchasePayments;
                const QString type = textOf(payment, "payment_mode");
                QVERIFY2(purchaseTypes.contains(type),
                         qPrintable(textOf(purchase, "purchase_no") + QStringLiteral(": ") + type));
            }
        }
        QVERIFY(purchasePayments > 0);
    }
};

KESTROVE_TEST(SeededPaymentTypesTest)
#include "seeded_payment_types_test.moc"
