// Every money field of every form takes whole paise: at most two decimals, said beside the field
// when there are more ("12.345" is refused, never rounded away), and nothing is sent. Where 0 is
// refused too, a negative amount is told the real bound.

#include "models/invoice_model.h"
#include "models/purchase_model.h"
#include "screens/accounts/finance_form_screen.h"
#include "screens/accounts/quick_entry_dialog.h"
#include "screens/billing/invoice_form_screen.h"
#include "screens/billing/pay_payment_dialog.h"
#include "screens/compliance/rto_form_screen.h"
#include "screens/inventory/product_form_screen.h"
#include "screens/inventory/purchase_form_screen.h"
#include "screens/inventory/purchase_payment_form.h"
#include "screens/quotation/quotation_form_screen.h"
#include "screens/sales/sales_part_form_screen.h"
#include "screens/sales/vehicle_sales_form_screen.h"
#include "screens/services/service_form_screen.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/app_text_field.h"

#include <QAbstractButton>
#include <QTest>

namespace {

const QString paiseOnly = QStringLiteral("Enter at most 2 decimals (whole paise)");

struct MoneyForm {
    TestWindow::Builder build;
    QString submit; // the button that sends it (or checks the step that holds the field)
};

InvoiceModel unpaidInvoice() {
    InvoiceModel invoice;
    invoice.id = QStringLiteral("7");
    invoice.invoiceNumber = QStringLiteral("INV-0007");
    invoice.totalAmount = 10000;
    invoice.grandTotal = 10000;
    return invoice;
}

PurchaseModel unpaidPurchase() {
    PurchaseModel purchase;
    purchase.id = QStringLiteral("5");
    purchase.totalAmount = 10000;
    return purchase;
}

// Each form with a money field, as it opens to add a record (a payment: against a record due).
MoneyForm moneyForm(const QString &name) {
    const QString save = QStringLiteral("saveButton");
    if (name == QLatin1String("invoice"))
        return {[](QWidget *p) { return new InvoiceFormScreen(std::nullopt, p); }, save};
    if (name == QLatin1String("invoice payment"))
        return {[](QWidget *p) { return new PayPaymentDialog(unpaidInvoice(), p); }, save};
    if (name == QLatin1String("purchase payment"))
        return {[](QWidget *p) { return new PurchasePaymentForm(unpaidPurchase(), p); }, save};
    if (name == QLatin1String("income"))
        return {[](QWidget *p) { return new IncomeFormScreen(std::nullopt, p); }, save};
    if (name == QLatin1String("expense"))
        return {[](QWidget *p) { return new ExpenseFormScreen(std::nullopt, p); }, save};
    if (name == QLatin1String("quick income"))
        return {[](QWidget *p) { return new QuickEntryDialog(QuickEntryDialog::Kind::Income, p); },
                QStringLiteral("quickSave")};
    if (name == QLatin1String("quick expense"))
        return {[](QWidget *p) { return new QuickEntryDialog(QuickEntryDialog::Kind::Expense, p); },
                QStringLiteral("quickSave")};
    if (name == QLatin1String("purchase"))
        return {[](QWidget *p) { return new PurchaseFormScreen(std::nullopt, p); }, save};
    if (name == QLatin1String("part sale"))
        return {[](QWidget *p) { return new SalesPartFormScreen(std::nullopt, p); }, save};
    if (name == QLatin1String("quotation"))
        return {[](QWidget *p) { return new QuotationFormScreen(std::nullopt, p); }, save};
    // The job card's first step checks its charge before the next.
    if (name == QLatin1String("job card charges"))
        return {[](QWidget *p) { return new ServiceFormScreen(std::nullopt, p); },
                QStringLiteral("serviceContinue")};
    if (name == QLatin1String("vehicle sale"))
        return {[](QWidget *p) { return new VehicleSalesFormScreen(std::nullopt, p); }, save};
    if (name == QLatin1String("registration"))
        return {[](QWidget *p) { return new RtoFormScreen(std::nullopt, p); }, save};
    if (name == QLatin1String("product"))
        return {[](QWidget *p) { return new ProductFormScreen(std::nullopt, p); }, save};
    return {};
}

bool writes(const RecordedRequest &request) {
    return request.method != "GET";
}

} // namespace

class MoneyFieldsTest : public QObject {
    Q_OBJECT
private slots:
    void aMoneyFieldTakesWholePaise_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QList<std::pair<const char *, const char *>> fields = {
            {"invoice", "invoiceTotal"},      {"invoice", "invoiceGrandTotal"},
            {"invoice payment", "payAmount"}, {"purchase payment", "paymentAmount"},
            {"income", "financeAmount"},      {"expense", "financeAmount"},
            {"quick income", "quickAmount"},  {"quick expense", "quickAmount"},
            {"purchase", "itemPrice0"},       {"part sale", "itemPrice0"},
            {"quotation", "quotationCharge"}, {"job card charges", "serviceCharge"},
            {"vehicle sale", "salePrice"},    {"vehicle sale", "saleDownPayment"},
            {"registration", "rtoTaxField"},  {"product", "field_price"},
        };
        for (const auto &[form, field] : fields) {
            for (const QString &typed :
                 {QStringLiteral("12.345"), QStringLiteral("5000.005"), QStringLiteral("100.0049"),
                  QStringLiteral("5000005e-3")}) {
                // An item line's price takes no exponent at all.
                if (typed.contains(QLatin1Char('e')) && QLatin1String(field) == "itemPrice0")
                    continue;
                QTest::addRow("%s, %s, %s", form, field, qPrintable(typed))
                    << form << field << typed << paiseOnly;
            }
        }
        // 0 is refused there too: a negative amount is told so.
        const QString aboveZero = QStringLiteral("Enter an amount above 0");
        for (const auto &[form, field] :
             QList<std::pair<const char *, const char *>>{{"invoice", "invoiceTotal"},
                                                          {"invoice payment", "payAmount"},
                                                          {"purchase payment", "paymentAmount"},
                                                          {"income", "financeAmount"},
                                                          {"quick expense", "quickAmount"}})
            QTest::addRow("%s, %s, -100", form, field) << form << field << "-100" << aboveZero;
    }

    void aMoneyFieldTakesWholePaise() {
        QFETCH(QString, form);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TestApp app;
        const MoneyForm opened = moneyForm(form);
        QVERIFY(opened.build);
        TestWindow window(opened.build);
        QTRY_VERIFY(window.find<AppTextField>(field));
        auto *input = window.find<AppTextField>(field);
        QVERIFY(TestInput::retype(input, typed));
        auto *submit = window.find<QAbstractButton>(opened.submit);
        QVERIFY(submit);
        submit->click();
        QTRY_COMPARE(input->errorText(), message);
        QCOMPARE(input->text(), typed);
        QVERIFY(app.fence());
        for (const RecordedRequest &request : app.server().requests())
            QVERIFY2(!writes(request), qPrintable(request.method + ' ' + request.path));
        // Corrected, the field's message goes at once, before any new Submit.
        QVERIFY(TestInput::retype(input, QStringLiteral("12.34")));
        QCOMPARE(input->errorText(), QString());
    }
};
KESTROVE_TEST(MoneyFieldsTest)

#include "money_fields_test.moc"
