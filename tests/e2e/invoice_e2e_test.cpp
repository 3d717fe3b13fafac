// Invoices as a user goes through them against the development backend: the list from the
// drawer's route, a due invoice paid in full and seen "Paid", its payment in the history, its
// detail under the garage's name; a new invoice for a finished job card, which the form then no
// longer offers.

#include "e2e_form_input.h"
#include "screens/billing/invoice_detail_screen.h"
#include "screens/billing/invoice_form_screen.h"
#include "screens/billing/invoice_list_screen.h"
#include "screens/billing/invoice_row_delegate.h"
#include "screens/billing/pay_payment_dialog.h"
#include "support/list_rows.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "widgets/root_layout.h"

#include <QLabel>
#include <QTableWidget>
#include <QTest>

using ShellRootFixtures::AppWindow;

namespace {

RecordRowDelegate::Part invoiceE2eButton(InvoiceListScreen::RowButton button) {
    return RecordRowDelegate::ownPart(int(button));
}

// The first shown invoice that still has an amount due.
QString invoiceE2eDue(RecordListView *view) {
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const std::optional<InvoiceRowView> shown =
            RowListModel<InvoiceRowView>::rowOf(view->model()->index(row, 0));
        if (shown && shown->payable)
            return shown->id;
    }
    return {};
}

// The add form opened from the list's button, once the backend's kinds and job cards are in.
InvoiceFormScreen *invoiceE2eAddForm(AppWindow &window) {
    if (!E2eForms::press(window, "addButton") ||
        !TestWait::until([&] { return window.visible<InvoiceFormScreen>() != nullptr; }))
        return nullptr;
    AppDropdown *kind = E2eForms::dropdown(window, "invoiceFor");
    AppDropdown *jobs = E2eForms::dropdown(window, "invoiceJobCard");
    const bool ready = TestWait::until([&] {
        return kind && jobs && kind->items().size() == 3 &&
               !E2eForms::dropdown(window, "invoiceBranch")->items().isEmpty();
    });
    return ready ? window.visible<InvoiceFormScreen>() : nullptr;
}

QStringList invoiceE2eItemTexts(AppDropdown *dropdown) {
    QStringList texts;
    for (const DropdownItem &item : dropdown->items())
        texts << item.text;
    return texts;
}

} // namespace

class InvoiceE2eTest : public QObject {
    Q_OBJECT
private slots:
    void aDueInvoiceIsPaidItsHistoryAndDetailShowAndAnInvoiceIsAdded() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 900)), qPrintable(session.error()));
        AppWindow &window = session.window();

        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/invoice-list"));
        QTRY_VERIFY(qobject_cast<InvoiceListScreen *>(window.topPage()));
        RecordListView *view = qobject_cast<InvoiceListScreen *>(window.topPage())->listView();
        QTRY_VERIFY(ListRows::count(view) >= 3);

        // A due invoice paid in full.
        const QString id = invoiceE2eDue(view);
        QVERIFY(!id.isEmpty());
        QVERIFY(ListRows::click(view, id, invoiceE2eButton(InvoiceListScreen::PayNow)));
        QTRY_VERIFY(window.visible<PayPaymentDialog>());
        const QString due = window.visible<AppTextField>(QStringLiteral("payDue"))->text();
        QVERIFY(TestInput::choose(window.visible<AppDropdown>(QStringLiteral("payType")),
                                  QStringLiteral("UPI")));
        QVERIFY(TestInput::retype(window.visible<AppTextField>(QStringLiteral("payAmount")), due));
        QVERIFY(TestInput::click(window.visible(QStringLiteral("payPaymentDialog")),
                                 QStringLiteral("saveButton")));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Payment processed successfully"));
        QTRY_COMPARE(ListRows::text<InvoiceRowView>(view, id, &InvoiceRowView::status), "Paid");

        // The payment in its history.
        QVERIFY(ListRows::click(view, id, invoiceE2eButton(InvoiceListScreen::History)));
        QTRY_VERIFY(window.visible<QTableWidget>(QStringLiteral("historyTable")));
        QTRY_COMPARE(window.visible<QLabel>(QStringLiteral("historyTitle"))->text(),
                     QStringLiteral("Brindlecott Garage"));
        QTRY_COMPARE(window.visible<QLabel>(QStringLiteral("historyDue"))->text(), "0.00");
        TestInput::click(window.visible(QStringLiteral("historyClose")));
        QTRY_VERIFY(!window.visible(QStringLiteral("historyClose")));

        // Its detail under the garage's name.
        QVERIFY(ListRows::click(view, id, RecordRowDelegate::Part::View));
        QTRY_VERIFY(window.visible<QLabel>(QStringLiteral("detailGrandTotal")));
        QTRY_COMPARE(window.visible<QLabel>(QStringLiteral("invoiceDetailTitle"))->text(),
                     QStringLiteral("Brindlecott Garage"));
        TestInput::click(window.visible(QStringLiteral("invoiceDetailClose")));
        QTRY_VERIFY(!window.visible<InvoiceDetailScreen>());

        // A new invoice for a finished job card. The backend's kinds are the form's: a service
        // invoice, which asks for its job card.
        QVERIFY(invoiceE2eAddForm(window));
        AppDropdown *kind = E2eForms::dropdown(window, "invoiceFor");
        QCOMPARE(invoiceE2eItemTexts(kind),
                 QStringList({"Service Invoice", "Sales Invoice", "Sale Part Invoice"}));
        QCOMPARE(kind->value(), std::optional<QString>(QStringLiteral("Service Invoice")));
        AppDropdown *jobs = E2eForms::dropdown(window, "invoiceJobCard");
        QVERIFY(!jobs->items().isEmpty());
        const QString job = jobs->items().constFirst().text;
        const QString number = E2eForms::field(window, "invoiceNumber")->text();
        QVERIFY(number.startsWith(QLatin1String("INV-")));

        QVERIFY(TestInput::choose(jobs, job));
        QVERIFY(TestInput::retype(E2eForms::field(window, "invoiceTotal"), QStringLiteral("2400")));
        QCOMPARE(E2eForms::fill(window, {{"invoiceDiscount", QStringLiteral("0")},
                                         {"invoiceStatus", QStringLiteral("Unpaid")}}),
                 QString());
        AppDropdown *customer = E2eForms::dropdown(window, "invoiceCustomer");
        if (!customer->value())
            QVERIFY(TestInput::choose(customer, customer->items().constFirst().text));
        AppDropdown *branch = E2eForms::dropdown(window, "invoiceBranch");
        QVERIFY(TestInput::choose(branch, branch->items().constFirst().text));
        QCOMPARE(E2eForms::field(window, "invoiceGrandTotal")->text(), QStringLiteral("2400.00"));
        QCOMPARE(E2eForms::save<InvoiceFormScreen>(session,
                                                   QStringLiteral("Invoice saved successfully!")),
                 QString());

        // The list holds it, unpaid, and the job card is not offered again.
        const QString added = E2eForms::foundRow(window, number);
        QVERIFY(!added.isEmpty());
        QCOMPARE(
            ListRows::text<InvoiceRowView>(E2eForms::rows(window), added, &InvoiceRowView::status),
            QStringLiteral("Unpaid"));
        QVERIFY(invoiceE2eAddForm(window));
        // Once the form's own metadata load has answered.
        QTRY_VERIFY(
            !invoiceE2eItemTexts(E2eForms::dropdown(window, "invoiceJobCard")).contains(job));
    }
};

KESTROVE_TEST(InvoiceE2eTest)
#include "invoice_e2e_test.moc"
