// A tax reads alike wherever it is shown: its name with its rate ("CGST 9%"), or its name alone
// when the name states the rate already ("GST 18%", never "GST 18% 18.0%" or "GST 18% 18 (%)"):
// the tax boxes of the invoice form, the create-invoice dialog, the quotation form and the
// product form, and the charge rows of the invoice and quotation details.

#include "models/invoice_model.h"
#include "models/jobcard_model.h"
#include "models/quotation_model.h"
#include "screens/billing/invoice_detail_screen.h"
#include "screens/billing/invoice_form_screen.h"
#include "screens/inventory/product_form_screen.h"
#include "screens/jobcards/create_invoice_dialog.h"
#include "screens/quotation/quotation_detail_screen.h"
#include "screens/quotation/quotation_form_screen.h"
#include "support/fake_rest_server.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/navigator.h"

#include <QCheckBox>
#include <QTest>
#include <any>
#include <functional>
#include <memory>

namespace TaxLabels {

// Two taxes as each source gives them: one whose name states its rate, one whose name does not.
void scriptTaxes(FakeRestServer &server) {
    server.onJson("GET", "/tax-rates", json(R"({"data": [
        {"id": 1, "taxname": "GST 18%", "tax": 18}, {"id": 2, "taxname": "CGST", "tax": 9}]})"));
    const Json taxes = json(R"([{"id": 1, "taxname": "GST 18%", "tax": "18.00"},
                                {"id": 2, "taxname": "CGST", "tax": 9}])");
    server.onJson("GET", "/invoices/metadata", Json{{"data", {{"taxes", taxes}}}});
    server.onJson("GET", "/quotations/metadata", Json{{"data", {{"taxes", taxes}}}});
    server.onJson("GET", "/jobcards/7/create-invoice",
                  json(R"({"data": {"suggested_invoice_number": "INV-0042",
                           "total_amount": 1000}})"));
}

// The texts of the visible check boxes of these names under `window`, in their order.
QStringList boxTexts(QWidget *window, const QStringList &names) {
    QStringList texts;
    for (QCheckBox *box : window->findChildren<QCheckBox *>())
        if (names.contains(box->objectName()))
            texts.append(box->text());
    return texts;
}

// The tax rows of a detail's charges, without the colon the rows end with.
QStringList taxRows(const QList<QPair<QString, QString>> &charges) {
    QStringList rows;
    for (const auto &charge : charges)
        if (charge.first.contains(QLatin1Char('%')) && !charge.first.startsWith("Discount"))
            rows.append(charge.first.chopped(2));
    return rows;
}

// Opens the place in `window` and answers how to read its tax labels.
using Reader = std::function<QStringList()>;
using Place = std::function<Reader(TestWindow &)>;

Json detailTaxes() {
    return json(R"([{"tax_name": "GST 18%", "tax_percent": 18, "tax_amount": 180},
                    {"tax_name": "CGST", "tax_percent": 9, "tax_amount": 90}])");
}

// A page pushed over the window's first page, its boxes of these names read.
template <class Page> Place pushed(QStringList names) {
    return [names](TestWindow &window) -> Reader {
        // The page's result is kept while it is read.
        auto closed = std::make_shared<QCoro::Task<std::any>>(
            window.navigator()->pushPage(new Page(std::nullopt)));
        QWidget *top = window.window();
        return [top, names, closed] { return boxTexts(top, names); };
    };
}

const QHash<QString, Place> &places() {
    static const QHash<QString, Place> all{
        {QStringLiteral("invoice form"), pushed<InvoiceFormScreen>({QStringLiteral("invoiceTax")})},
        {QStringLiteral("quotation form"),
         pushed<QuotationFormScreen>(
             {QStringLiteral("quotationTax0"), QStringLiteral("quotationTax1")})},
        {QStringLiteral("product form"),
         pushed<ProductFormScreen>({QStringLiteral("taxBox_1"), QStringLiteral("taxBox_2")})},
        {QStringLiteral("create-invoice dialog"),
         [](TestWindow &window) -> Reader {
             auto opened = std::make_shared<QCoro::Task<bool>>(CreateInvoiceDialog::open(
                 window.page(), JobCardModel::fromJson(json(R"({"id": 7})"))));
             QWidget *top = window.window();
             return [top, opened] { return boxTexts(top, {QStringLiteral("taxRate")}); };
         }},
        {QStringLiteral("invoice detail"),
         [](TestWindow &window) -> Reader {
             InvoiceModel invoice;
             invoice.id = QStringLiteral("7");
             invoice.totalAmount = 1000;
             invoice.grandTotal = 1270;
             const Json taxes = detailTaxes();
             invoice.taxes = QList<Json>(taxes.begin(), taxes.end());
             auto *detail = new InvoiceDetailScreen(invoice, window.page());
             return [detail] { return taxRows(detail->charges()); };
         }},
        {QStringLiteral("quotation detail"),
         [](TestWindow &) -> Reader {
             return [] {
                 QStringList rows;
                 for (const Json &tax : detailTaxes())
                     rows.append(QuotationDetailScreen::taxLabel(tax).chopped(2));
                 return rows;
             };
         }},
    };
    return all;
}

} // namespace TaxLabels

using namespace TaxLabels;

class TaxLabelsTest : public QObject {
    Q_OBJECT
private slots:
    void aTaxReadsAlikeEverywhere_data() {
        QTest::addColumn<QString>("place");
        for (const char *place : {"invoice form", "create-invoice dialog", "quotation form",
                                  "product form", "invoice detail", "quotation detail"})
            QTest::newRow(place) << QString::fromLatin1(place);
    }
    void aTaxReadsAlikeEverywhere() {
        QFETCH(QString, place);
        TestApp app;
        app.signIn();
        scriptTaxes(app.server());
        TestWindow &window =
            app.show([](QWidget *parent) -> QWidget * { return new QWidget(parent); });
        const Reader labels = places().value(place)(window);
        QTRY_COMPARE(labels(), QStringList({"GST 18%", "CGST 9%"}));
    }
};

KESTROVE_TEST(TaxLabelsTest)
#include "tax_labels_test.moc"
