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
#include <QLabel>
#include <QTest>

namespace {

// Compared whole with a field's error text, so a change of this wording in the forms has to be
// made here too.
const QString paiseOnly = QStringLiteral("Enter at most 2 decimals (whole paise)");

// What a test needs to drive one form: how to make it, and which button to press once an amount is
// typed. The tests check `build` before they hand it to TestWindow, since an unknown form name
// leaves it empty.
struct MoneyForm {
    TestWindow::Builder build;
    QString submit; // the button that sends it (or checks the step that holds the field)
};

// The amounts typed with too many decimals, the largest 5000.005, stay well under these 10000
// rupees, so a refusal is about the decimals and not about paying more than the bill. No payment
// is set on it.
InvoiceModel unpaidInvoice() {
    InvoiceModel invoice;
    invoice.id = QStringLiteral("7");
    invoice.invoiceNumber = QStringLiteral("INV-0007");
    invoice.totalAmount = 10000;
    invoice.grandTotal = 10000;
    return invoice;
}

// The same 10000 rupees as the invoice above and for the same reason: 5000.005 is within what is
// due, so only its third decimal is at fault.
PurchaseModel unpaidPurchase() {
    PurchaseModel purchase;
    purchase.id = QStringLiteral("5");
    purchase.totalAmount = 10000;
    return purchase;
}

// Each form with a money field, as it opens to add a record (a payment: against a record due).
MoneyForm moneyForm(const QString &name) {
    const QString save = QStringLiteral("saveButton");
    // No screen is made here: the lambda runs when the builder is called, which the tests leave to
    // TestWindow, after TestApp is up.
    if (name == QLatin1String("invoice"))
        return {[](QWidget *p) { return new InvoiceFormScreen(std::nullopt, p); }, save};
    // The record is made inside the lambda, so nothing is captured that could be gone by the time
    // the dialog is built.
    if (name == QLatin1String("invoice payment"))
        return {[](QWidget *p) { return new PayPaymentDialog(unpaidInvoice(), p); }, save};
    if (name == QLatin1String("purchase payment"))
        return {[](QWidget *p) { return new PurchasePaymentForm(unpaidPurchase(), p); }, save};
    if (name == QLatin1String("income"))
        return {[](QWidget *p) { return new IncomeFormScreen(std::nullopt, p); }, save};
    if (name == QLatin1String("expense"))
        return {[](QWidget *p) { return new ExpenseFormScreen(std::nullopt, p); }, save};
    // Income and expense share one dialog class, told apart by its kind, and its button has a name
    // of its own.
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
    // A name that matches no form gives an empty builder, which fails the row at its QVERIFY
    // instead of being called.
    return {};
}

// Forms may load lists as they open, so GET is let through; a request by another method counts as
// something sent.
bool writes(const RecordedRequest &request) {
    return request.method != "GET";
}

// The text a figure shows: a label's, or a field's a form fills itself; the part before " • "
// (a part sale's summary goes on with how it is paid).
QString figureText(const TestWindow &window, const QString &name) {
    // Stays when neither a field nor a label has the name. As it differs from the empty text some
    // rows expect, a missing widget cannot pass for a figure left blank.
    QString text = QStringLiteral("<none>");
    if (auto *field = window.find<AppTextField>(name))
        text = field->text();
    else if (auto *label = window.find<QLabel>(name))
        text = label->text();
    // "Total: ₹200.10 • Cash" gives "Total: ₹200.10"; a text without the separator comes back
    // whole.
    return text.section(QStringLiteral(" \u2022 "), 0, 0);
}

} // namespace

// Both tests run once per data row, each with a fresh TestApp and window, so nothing typed or sent
// in one row reaches the next. The first presses the form's button and checks the refusal; the
// second never submits and watches only the figures that follow the typing.
class MoneyFieldsTest : public QObject {
    Q_OBJECT
private slots:
    // Sixteen fields by four texts, less the exponent for the two item prices, make 62 rows; the
    // negative amounts add five.
    void aMoneyFieldTakesWholePaise_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Each pair is a name moneyForm() knows and the object name of a field on that form. A new
        // money field needs a pair here to be covered.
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
            // Each has a value finer than a paisa: 5000.005 ends on a half paisa, 100.0049 would
            // round down unnoticed to 100.00, and 5000005e-3 is 5000.005 with no point in it,
            // which a count of the characters after the point would miss.
            for (const QString &typed :
                 {QStringLiteral("12.345"), QStringLiteral("5000.005"), QStringLiteral("100.0049"),
                  QStringLiteral("5000005e-3")}) {
                // An item line's price takes no exponent at all.
                if (typed.contains(QLatin1Char('e')) && QLatin1String(field) == "itemPrice0")
                    continue;
                // Form, field and text together keep the row names apart, as a form or a field
                // name alone occurs more than once.
                QTest::addRow("%s, %s, %s", form, field, qPrintable(typed))
                    << form << field << typed << paiseOnly;
            }
        }
        // 0 is refused there too: a negative amount is told so.
        const QString aboveZero = QStringLiteral("Enter an amount above 0");
        // -100 is whole paise, so the decimals rule has nothing against it and the message must
        // come from the bound.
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
        // Declared before the window so that it is destroyed after it: the form never outlives the
        // application and server it talks to.
        TestApp app;
        const MoneyForm opened = moneyForm(form);
        QVERIFY(opened.build);
        TestWindow window(opened.build);
        // The field may appear only after the form has opened, so it is waited for; the lookup
        // below can then rely on it.
        QTRY_VERIFY(window.find<AppTextField>(field));
        auto *input = window.find<AppTextField>(field);
        QVERIFY(TestInput::retype(input, typed));
        auto *submit = window.find<QAbstractButton>(opened.submit);
        QVERIFY(submit);
        submit->click();
        // Waited for, as the message may come after the click has returned.
        QTRY_COMPARE(input->errorText(), message);
        // The refusal leaves the text alone: 12.345 must not turn into 12.35 or 12.34 under the
        // user's hands.
        QCOMPARE(input->text(), typed);
        // The requests are looked at only after the message has shown and the fence has passed; a
        // look straight after the click could come too early to see one.
        QVERIFY(app.fence());
        for (const RecordedRequest &request : app.server().requests())
            QVERIFY2(!writes(request), qPrintable(request.method + ' ' + request.path));
        // Corrected, the field's message goes at once, before any new Submit.
        QVERIFY(TestInput::retype(input, QStringLiteral("12.34")));
        // Compared without waiting, so the message must be gone by the time the retyping returns.
        QCOMPARE(input->errorText(), QString());
    }

    // A figure the form works out from typed amounts shows nothing (or a dash) while an amount
    // it is made from is refused, and the figure again once the amount is taken.
    void aFigureIsNeverMadeFromARefusedAmount_data() {
        QTest::addColumn<QString>("form");
        // The order counts, since a later entry is typed into a form that already holds the
        // earlier ones.
        QTest::addColumn<QStringList>("typed"); // "field=text", in order
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("shown");
        const QString dash = QStringLiteral("\u2014");
        QTest::newRow("invoice, a third decimal in the total")
            << "invoice" << QStringList{"invoiceTotal=5000.005"} << "invoiceGrandTotal"
            << "";
        // A decimal comma must not be taken for a point (5000.50) or dropped (50005).
        QTest::newRow("invoice, a decimal comma in the total")
            << "invoice" << QStringList{"invoiceTotal=5000,5"} << "invoiceGrandTotal"
            << "";
        QTest::newRow("invoice, a third decimal in the discount")
            << "invoice" << QStringList{"invoiceTotal=5000", "invoiceDiscount=10.555"}
            << "invoiceGrandTotal"
            << "";
        QTest::newRow("invoice, a discount beyond 100")
            << "invoice" << QStringList{"invoiceTotal=5000", "invoiceDiscount=150"}
            << "invoiceGrandTotal"
            << "";
        // 10 % of 5000.05 is 500.005, kept as 500.01: 5000.05 less it is 4500.04.
        QTest::newRow("invoice, taken")
            << "invoice" << QStringList{"invoiceTotal=5000.05", "invoiceDiscount=10"}
            << "invoiceGrandTotal"
            << "4500.04";
        QTest::newRow("purchase line, a third decimal in the price")
            << "purchase" << QStringList{"itemPrice0=100.005"} << "itemAmount0" << dash;
        // 3 x 100.05 is 300.15; this row shows that the dash above comes from the refused price
        // and not from a line that never shows an amount.
        QTest::newRow("purchase line, taken")
            << "purchase" << QStringList{"itemQuantity0=3", "itemPrice0=100.05"} << "itemAmount0"
            << "300.15";
        QTest::newRow("part sale line, a third decimal in the price")
            << "part sale" << QStringList{"itemPrice0=100.005"} << "itemAmount0" << dash;
        // 1.5 x 100 would be a plain 150.00, but a part is sold in whole numbers, so the quantity
        // is what is refused here.
        QTest::newRow("part sale line, a fraction of a quantity")
            << "part sale" << QStringList{"itemQuantity0=1.5", "itemPrice0=100"} << "itemAmount0"
            << dash;
        QTest::newRow("part sale total, a third decimal in the price")
            << "part sale" << QStringList{"itemPrice0=100.005"} << "partSaleSummary"
            << QStringLiteral("Total: ") + dash;
        // 2 x 100.05 is 200.10, shown with its last zero; the line's refused price in the row
        // above must reach this total too.
        QTest::newRow("part sale total, taken")
            << "part sale" << QStringList{"itemQuantity0=2", "itemPrice0=100.05"}
            << "partSaleSummary" << QStringLiteral("Total: \u20b9200.10");
    }
    void aFigureIsNeverMadeFromARefusedAmount() {
        QFETCH(QString, form);
        QFETCH(QStringList, typed);
        QFETCH(QString, figure);
        QFETCH(QString, shown);
        TestApp app;
        const MoneyForm opened = moneyForm(form);
        QVERIFY(opened.build);
        TestWindow window(opened.build);
        for (const QString &entry : typed) {
            // Split at the first "=" only: "invoiceTotal=5000.005" gives the field's name and the
            // text to type, and a further "=" would stay in the text.
            const QString field = entry.section(QLatin1Char('='), 0, 0);
            QTRY_VERIFY(window.find<AppTextField>(field));
            QVERIFY(TestInput::retype(window.find<AppTextField>(field),
                                      entry.section(QLatin1Char('='), 1)));
        }
        // Waited for, since a form may work its figure out a moment after the last key. The text
        // must match in full, rupee sign and decimals included.
        QTRY_COMPARE(figureText(window, figure), shown);
    }
};
KESTROVE_TEST(MoneyFieldsTest)

#include "money_fields_test.moc"
