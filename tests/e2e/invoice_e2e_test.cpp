// Invoices as a user goes through them against the development backend: the list from the
// drawer's route, a due invoice paid in full and seen "Paid", its payment in the history, its
// detail under the garage's name.

#include "e2e_form_input.h"
#include "screens/billing/invoice_detail_screen.h"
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

} // namespace

class InvoiceE2eTest : public QObject {
    Q_OBJECT
private slots:
    void aDueInvoiceIsPaidAndItsHistoryAndDetailShow() {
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
    }
};

KESTROVE_TEST(InvoiceE2eTest)
#include "invoice_e2e_test.moc"
