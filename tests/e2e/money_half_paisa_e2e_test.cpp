// A half paisa followed from the form to the printed invoice, against the development backend:
// JC-0007's 2,450 billed from the queue with 3.33 % off and CGST 9 % + SGST 9 % (the discount
// 81.585 is 81.59), and 84.50 at GST 5 % made by hand on Add Invoice (the tax 4.225 is 4.23).
// The form, the stored record, the detail's rows and the printed lines all show the figures
// worked out here in integers: paise, and rates in hundredths of a per cent.

#include "e2e_backend_api.h"
#include "e2e_form_input.h"
#include "e2e_job_queue.h"
#include "screens/billing/invoice_detail_screen.h"
#include "screens/billing/invoice_form_screen.h"
#include "screens/billing/invoice_list_screen.h"
#include "screens/billing/invoice_row_delegate.h"
#include "screens/jobcards/create_invoice_dialog.h"
#include "support/fake_plugins.h"
#include "support/pdf_text.h"
#include "support/test_registry.h"
#include "ui/busy_button.h"

#include <QCheckBox>
#include <QLabel>

using E2eApi::indian;
using E2eApi::paiseAt;
using E2eApi::rupees;
using ShellRootFixtures::AppWindow;

namespace {

// n / d to the nearest whole number, halves away from zero (d > 0).
qint64 halfAwayFromZero(qint64 n, qint64 d) {
    const qint64 whole = (2 * std::llabs(n) + d) / (2 * d);
    return n < 0 ? -whole : whole;
}

// The detail's charge figures by their labels' starts, in order.
QStringList chargeFigures(AppWindow &window) {
    QStringList figures;
    for (QLabel *label : window.window()->findChildren<QLabel *>())
        if (label->isVisible() && label->objectName() == QLatin1String("detailChargeValue"))
            figures << label->text();
    return figures;
}

// The run printed after a label in the invoice's document.
QString printedAfter(const QStringList &runs, const QString &label) {
    const qsizetype at = runs.indexOf(label);
    return at < 0 ? QStringLiteral("<no %1>").arg(label) : runs.value(at + 1);
}

// The invoice list opened; none when it did not show.
InvoiceListScreen *openInvoiceList(AppWindow &window) {
    window.shell()->innerNavigator()->pushNamed(QStringLiteral("/invoice-list"));
    InvoiceListScreen *list = nullptr;
    const bool shown = TestWait::until(
        [&] { return (list = qobject_cast<InvoiceListScreen *>(window.topPage())) != nullptr; });
    return shown ? list : nullptr;
}

// The invoice list with the row of that number shown; its view.
RecordListView *invoiceListShowing(AppWindow &window, const QString &number) {
    InvoiceListScreen *list = openInvoiceList(window);
    if (!list)
        return nullptr;
    RecordListView *view = list->listView();
    const bool shown = TestWait::until([&] {
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const std::optional<InvoiceRowView> one =
                RowListModel<InvoiceRowView>::rowOf(view->model()->index(row, 0));
            if (one && one->number == number)
                return true;
        }
        return false;
    });
    return shown ? view : nullptr;
}

// The stored invoice's detail, the screen's detail rows and the printed document agree with the
// bill worked out here.
void checkEverywhere(E2eSession &session, const QString &number, qint64 total, qint64 discount,
                     const QList<qint64> &taxes) {
    AppWindow &window = session.window();
    const qint64 net = total - discount;
    qint64 grand = net;
    for (const qint64 tax : taxes)
        grand += tax;
    const std::optional<Json> listed = E2eApi::invoiceNumbered(number);
    QVERIFY(listed);
    const QString id = QString::fromStdString(listed->at("id").get<std::string>());
    const Json invoice = E2eApi::get(QStringLiteral("/invoices/") + id).data();
    QCOMPARE(paiseAt(invoice, "total_amount"), total);
    QCOMPARE(paiseAt(invoice, "grand_total"), grand);
    QCOMPARE(qsizetype(invoice.at("taxes").size()), taxes.size());
    for (qsizetype i = 0; i < taxes.size(); ++i)
        QCOMPARE(paiseAt(invoice.at("taxes").at(std::size_t(i)), "tax_amount"), taxes.at(i));
    const Json history = E2eApi::get(QStringLiteral("/invoices/%1/payment-history").arg(id)).body;
    QCOMPARE(paiseAt(history, "grand_total"), grand);

    // The detail: the discount, the net, each tax, nothing paid, all of the grand total due.
    RecordListView *view = invoiceListShowing(window, number);
    QVERIFY(view);
    QVERIFY(ListRows::click(view, id, RecordRowDelegate::Part::View));
    QTRY_COMPARE(window.visible<QLabel>(QStringLiteral("detailGrandTotal"))
                     ? window.visible<QLabel>(QStringLiteral("detailGrandTotal"))->text()
                     : QString(),
                 indian(grand));
    QStringList expected = {indian(discount), indian(net)};
    for (const qint64 tax : taxes)
        expected << indian(tax);
    expected << indian(0) << indian(grand);
    QCOMPARE(chargeFigures(window).mid(2), expected);

    // Printed from the list: the sub total, the taxes, the discount and the grand total.
    TestInput::click(window.visible(QStringLiteral("invoiceDetailClose")));
    QTRY_VERIFY(!window.visible<InvoiceDetailScreen>());
    FakePrinting &printing = *session.app().plugins().printing;
    QVERIFY(ListRows::click(view, id, RecordRowDelegate::ownPart(int(InvoiceListScreen::Print))));
    QTRY_COMPARE(printing.printed.size(), 1);
    const QStringList runs = PdfText::allRuns(printing.printed.constFirst().bytes);
    qint64 taxSum = 0;
    for (const qint64 tax : taxes)
        taxSum += tax;
    QCOMPARE(printedAfter(runs, QStringLiteral("Sub Total:")), rupees(total));
    QCOMPARE(printedAfter(runs, QStringLiteral("Tax:")), rupees(taxSum));
    // A bill without a discount prints no discount line.
    QCOMPARE(printedAfter(runs, QStringLiteral("Discount:")),
             discount ? rupees(discount) : QStringLiteral("<no Discount:>"));
    QCOMPARE(printedAfter(runs, QStringLiteral("Grand Total:")), rupees(grand));
}

std::string addTaxRate(const QString &name, const QString &rate) {
    const E2eApi::Reply made =
        E2eApi::post(QStringLiteral("/tax-rates"), Json{{"taxrate", name.toStdString()},
                                                        {"tax", rate.toStdString()},
                                                        {"tax_number", "GSTIN-E2E"}});
    return made.status == 200 ? made.data().value("id", Json()).dump() : std::string();
}

} // namespace

class MoneyHalfPaisaE2eTest : public QObject {
    Q_OBJECT
private slots:
    // JC-0007, 2,450: the discount 81.585 is 81.59, the net 2,368.41, each tax 213.16 (9 % is
    // 213.1569), the grand total 2,794.73.
    void aJobCardBillsHalfAPaisaAwayFromZero() {
        E2E_SIGNED_IN(session, window, QSize(1366, 900));
        QVERIFY(!addTaxRate(QStringLiteral("CGST 9%"), QStringLiteral("9")).empty());
        QVERIFY(!addTaxRate(QStringLiteral("SGST 9%"), QStringLiteral("9")).empty());
        const qint64 total = 245000;
        const qint64 discount = halfAwayFromZero(total * 333, 10000);
        QCOMPARE(discount, 8159);
        const qint64 tax = halfAwayFromZero((total - discount) * 900, 10000);
        QCOMPARE(tax, 21316);
        const qint64 grand = total - discount + 2 * tax;
        QCOMPARE(grand, 279473);

        const QString jobNo = QStringLiteral("JC-0007");
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/jobcard-list"));
        QTRY_VERIFY(qobject_cast<JobCardListScreen *>(window.topPage()));
        auto *queue = qobject_cast<JobCardListScreen *>(window.topPage());
        QTRY_VERIFY(E2eQueue::row(queue, jobNo) >= 0);
        QVERIFY(E2eQueue::process(window, queue, jobNo, QStringLiteral("76400")));
        QTRY_COMPARE(E2eQueue::status(queue, jobNo), QStringLiteral("Completed"));
        QVERIFY(E2eQueue::choose(window, queue, jobNo, QStringLiteral("create_invoice")));
        CreateInvoiceDialog *dialog = nullptr;
        QTRY_VERIFY(
            (dialog = window.visible<CreateInvoiceDialog>(QStringLiteral("createInvoiceDialog"))) &&
            !dialog->isLoading());
        QVERIFY(TestInput::type(window.visible<AppTextField>(QStringLiteral("discountField")),
                                QStringLiteral("3.33")));
        QTRY_VERIFY(E2eForms::tick(window, QStringLiteral("CGST 9%")));
        QVERIFY(E2eForms::tick(window, QStringLiteral("SGST 9%")));
        QTRY_COMPARE(window.visible<AppTextField>(QStringLiteral("grandTotalField"))->text(),
                     E2eApi::figures(grand));
        dialog->findChild<BusyButton *>(QStringLiteral("submitButton"))->click();
        QTRY_COMPARE(session.snackText(), QStringLiteral("Invoice created successfully"));
        checkEverywhere(session, QStringLiteral("INV-") + jobNo, total, discount, {tax, tax});
    }

    // 84.50 at GST 5 %: the tax 4.225 is 4.23, the grand total 88.73.
    void aHandMadeInvoiceTaxesHalfAPaisaAwayFromZero() {
        E2E_SIGNED_IN(session, window, QSize(1366, 900));
        const qint64 total = 8450;
        const qint64 tax = halfAwayFromZero(total * 500, 10000);
        QCOMPARE(tax, 423);
        const qint64 grand = total + tax;

        QVERIFY(openInvoiceList(window));
        QVERIFY(E2eForms::press(window, "addButton"));
        QTRY_VERIFY(window.visible<InvoiceFormScreen>());
        QCOMPARE(E2eForms::fillSalesInvoice(window, QStringLiteral("84.50"), QStringLiteral("0"),
                                            QStringLiteral("GST 5%")),
                 QString());
        QTRY_COMPARE(E2eForms::field(window, "invoiceGrandTotal")->text(), E2eApi::figures(grand));
        const QString number = E2eForms::field(window, "invoiceNumber")->text();
        QCOMPARE(E2eForms::save<InvoiceFormScreen>(session,
                                                   QStringLiteral("Invoice saved successfully!")),
                 QString());
        checkEverywhere(session, number, total, 0, {tax});
    }
};
KESTROVE_TEST(MoneyHalfPaisaE2eTest)

#include "money_half_paisa_e2e_test.moc"
