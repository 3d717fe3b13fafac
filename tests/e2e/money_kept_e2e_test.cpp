// Money that must not vanish or be misnamed, walked through the program against the development
// backend: an invoice paid on and then deleted takes its payment out of the receipts and the
// services report the program holds; a job card's invoice of nothing due is Paid from the start;
// a part sale paid through its invoice shows the invoice's payment state in the part-sale list.
// Every figure is compared with the arithmetic done here, in paise.

#include "e2e_backend_api.h"
#include "e2e_form_input.h"
#include "e2e_invoice_rows.h"
#include "e2e_job_queue.h"
#include "providers/account_provider.h"
#include "providers/reports_provider.h"
#include "providers/sales_provider.h"
#include "screens/billing/invoice_list_screen.h"
#include "screens/billing/invoice_row_delegate.h"
#include "screens/billing/pay_payment_dialog.h"
#include "screens/jobcards/create_invoice_dialog.h"
#include "screens/sales/sales_part_screen.h"
#include "support/test_registry.h"
#include "ui/busy_button.h"
#include "ui/providers.h"

#include <QLabel>

using E2eApi::paiseAt;
using ShellRootFixtures::AppWindow;

namespace {

// The invoice list, opened from the shell.
InvoiceListScreen *keptInvoices(AppWindow &window) {
    window.shell()->innerNavigator()->pushNamed(QStringLiteral("/invoice-list"));
    InvoiceListScreen *list = nullptr;
    const bool shown = TestWait::until(
        [&] { return (list = qobject_cast<InvoiceListScreen *>(window.topPage())) != nullptr; });
    return shown ? list : nullptr;
}

// The invoice row the list shows for that number.
std::optional<InvoiceRowView> keptRow(InvoiceListScreen *list, const QString &number) {
    return E2eInvoices::row(list ? list->listView() : nullptr, number);
}

bool keptPay(E2eSession &session, InvoiceListScreen *list, const QString &id,
             const QString &amount) {
    return E2eInvoices::pay(session, list->listView(), id, amount);
}

QString keptId(const QString &number) {
    const std::optional<Json> listed = E2eApi::invoiceNumbered(number);
    return listed ? QString::fromStdString(listed->value("id", "")) : QString();
}

// What the program's receipts hold for an invoice number, in paise.
QList<qint64> keptReceipts(AccountProvider &accounts, const QString &number) {
    QList<qint64> paid;
    for (const PaymentTransactionModel &payment : accounts.payments())
        if (payment.invoiceNumber == number)
            paid << std::llround(payment.paidAmount * 100);
    return paid;
}

// The services report's received amount of a job number, in paise; -1 without a row.
qint64 keptReported(ReportsProvider &reports, const QString &jobNo) {
    for (const ServiceReportItem &row : reports.serviceReport())
        if (row.jobNo == jobNo)
            return std::llround(row.paidAmount * 100);
    return -1;
}

// The part sale the program holds under a bill number.
std::optional<PartSaleModel> keptSale(SalesProvider &sales, const QString &bill) {
    for (const PartSaleModel &sale : sales.partSales())
        if (sale.billNo == bill)
            return sale;
    return std::nullopt;
}

} // namespace

class MoneyKeptE2eTest : public QObject {
    Q_OBJECT
private slots:
    // JC-0007 (2,450: pads and labour) billed, 1,000 paid from the list, then the invoice deleted:
    // the question names the money and the number whole; the receipts and the services report
    // hold the payment while the invoice lives and nothing of it after.
    void anInvoiceDeletedAfterAPaymentTakesItsMoney() {
        E2E_SIGNED_IN(session, window, QSize(1366, 900));
        const QString number = QStringLiteral("INV-JC-0007");
        const qint64 grand = 245000;
        const qint64 paid = 100000;
        const E2eApi::Reply made = E2eApi::post(QStringLiteral("/jobcards/7/create-invoice"),
                                                Json{{"invoice_number", number.toStdString()},
                                                     {"customer_id", "1"},
                                                     {"job_no", "JC-0007"},
                                                     {"total_amount", grand / 100.0},
                                                     {"status", 0},
                                                     {"paid_amount", 0},
                                                     {"branch_id", 1},
                                                     {"discount", 0},
                                                     {"tax", Json::array()}});
        QVERIFY2(made.status == 200, qPrintable(made.message));
        const QString id = keptId(number);
        QVERIFY(!id.isEmpty());

        InvoiceListScreen *list = keptInvoices(window);
        QVERIFY(list);
        // The holders of the receipts and the reports, as their pages have them.
        ProviderRoot &root = *Providers::of(list);
        AccountProvider &accounts = root.read<AccountProvider>();
        ReportsProvider &reports = root.read<ReportsProvider>();
        runTask(accounts.fetchPayments());
        // Every day: the job card's day moves with the seeds' dates.
        reports.applyDateFilter(QStringLiteral("2000-01-01"), QStringLiteral("2100-12-31"));
        QTRY_COMPARE(keptReported(reports, QStringLiteral("JC-0007")), 0);
        QTRY_VERIFY(keptRow(list, number));
        QCOMPARE(keptRow(list, number)->total, QStringLiteral("₹2450"));

        QVERIFY(keptPay(session, list, id, E2eApi::figures(paid)));
        QTRY_COMPARE(keptRow(list, number)->status, QStringLiteral("Partially Paid"));
        QCOMPARE(keptRow(list, number)->due,
                 QStringLiteral("Due: ₹") + QString::number((grand - paid) / 100));
        QTRY_COMPARE(keptReceipts(accounts, number), QList<qint64>{paid});
        QTRY_COMPARE(keptReported(reports, QStringLiteral("JC-0007")), paid);

        QVERIFY(ListRows::click(list->listView(), id, RecordRowDelegate::Part::Delete));
        // The words as they read: the number is kept whole by invisible word joiners.
        const auto question = [&window] {
            auto *label = window.visible<QLabel>(QStringLiteral("dialogText"));
            return label ? label->text().remove(QChar(0x2060)) : QString();
        };
        QTRY_COMPARE(question(),
                     QStringLiteral("Are you sure you want to delete invoice \"INV-JC-0007\"? "
                                    "₹%1 was received on it; that payment is deleted with it. "
                                    "This action cannot be undone.")
                         .arg(E2eApi::indian(paid)));
        TestInput::click(window.visible(QStringLiteral("dialogConfirm")));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Invoice deleted successfully"));
        QTRY_VERIFY(!keptRow(list, number));
        QTRY_COMPARE(keptReceipts(accounts, number), QList<qint64>{});
        QTRY_COMPARE(keptReported(reports, QStringLiteral("JC-0007")), 0);
        // The backend agrees.
        QVERIFY(!E2eApi::invoiceNumbered(number));
        QVERIFY(!E2eApi::findIn(E2eApi::get(QStringLiteral("/invoices/payment")), "invoice_number",
                                number));
    }

    // The free JC-0006 billed from the queue: its invoice is Paid from the start, nothing due.
    void aJobCardInvoiceOfNothingDueIsPaid() {
        E2E_SIGNED_IN(session, window, QSize(1366, 900));
        const QString jobNo = QStringLiteral("JC-0006");
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/jobcard-list"));
        QTRY_VERIFY(qobject_cast<JobCardListScreen *>(window.topPage()));
        auto *queue = qobject_cast<JobCardListScreen *>(window.topPage());
        QTRY_VERIFY(E2eQueue::row(queue, jobNo) >= 0);
        QVERIFY(E2eQueue::choose(window, queue, jobNo, QStringLiteral("create_invoice")));
        CreateInvoiceDialog *dialog = nullptr;
        QTRY_VERIFY(
            (dialog = window.visible<CreateInvoiceDialog>(QStringLiteral("createInvoiceDialog"))) &&
            !dialog->isLoading());
        const QString number =
            window.visible<AppTextField>(QStringLiteral("invoiceNoField"))->text();
        QCOMPARE(number, QStringLiteral("INV-") + jobNo);
        dialog->findChild<BusyButton *>(QStringLiteral("submitButton"))->click();
        QTRY_COMPARE(session.snackText(), QStringLiteral("Invoice created successfully"));

        const std::optional<Json> stored = E2eApi::invoiceNumbered(number);
        QVERIFY(stored);
        QCOMPARE(paiseAt(*stored, "grand_total"), 0);
        QCOMPARE(QString::fromStdString(stored->value("payment_status", "")),
                 QStringLiteral("Paid"));
        InvoiceListScreen *list = keptInvoices(window);
        QVERIFY(list);
        QTRY_VERIFY(keptRow(list, number));
        QCOMPARE(keptRow(list, number)->status, QStringLiteral("Paid"));
        QCOMPARE(keptRow(list, number)->total, QStringLiteral("₹0"));
        QCOMPARE(keptRow(list, number)->due, QString());
        QVERIFY(!ListRows::offers(list->listView(), keptId(number),
                                  RecordRowDelegate::ownPart(int(InvoiceListScreen::PayNow))));
    }

    // SP000005 (Oil filter 1,350 + Brake fluid 450 = 1,800, on credit) paid 800 and then the
    // rest through its invoice: the part-sale list follows each payment, status and method.
    void aPartSaleIsPaidThroughItsInvoice() {
        E2E_SIGNED_IN(session, window, QSize(1366, 900));
        const QString bill = QStringLiteral("SP000005");
        const QString number = QStringLiteral("INV-") + bill;
        const QString id = keptId(number);
        QVERIFY(!id.isEmpty());
        const qint64 grand = 180000;
        QCOMPARE(paiseAt(*E2eApi::invoiceNumbered(number), "grand_total"), grand);

        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/sales-part"));
        QTRY_VERIFY(qobject_cast<SalesPartScreen *>(window.topPage()));
        SalesProvider &sales = Providers::of(window.topPage())->read<SalesProvider>();
        QTRY_VERIFY(keptSale(sales, bill));
        QCOMPARE(keptSale(sales, bill)->status, QStringLiteral("Unpaid"));

        InvoiceListScreen *list = keptInvoices(window);
        QVERIFY(list);
        QTRY_VERIFY(keptRow(list, number));
        const qint64 first = 80000;
        QVERIFY(keptPay(session, list, id, E2eApi::figures(first)));
        QTRY_COMPARE(keptRow(list, number)->status, QStringLiteral("Partially Paid"));
        QCOMPARE(keptRow(list, number)->due,
                 QStringLiteral("Due: ₹") + QString::number((grand - first) / 100));
        QTRY_COMPARE(keptSale(sales, bill)->status, QStringLiteral("Partially Paid"));
        QCOMPARE(keptSale(sales, bill)->paymentMode, QStringLiteral("UPI"));

        QVERIFY(keptPay(session, list, id, E2eApi::figures(grand - first)));
        QTRY_COMPARE(keptRow(list, number)->status, QStringLiteral("Paid"));
        QTRY_COMPARE(keptSale(sales, bill)->status, QStringLiteral("Paid"));
        const std::optional<Json> stored =
            E2eApi::findIn(E2eApi::get(QStringLiteral("/sales-part")), "bill_no", bill);
        QVERIFY(stored);
        QCOMPARE(E2eApi::dump(stored->value("payment_status", Json())), QStringLiteral("2"));
        QCOMPARE(paiseAt(*E2eApi::invoiceNumbered(number), "paid_amount"), grand);
    }
};

KESTROVE_TEST(MoneyKeptE2eTest)
#include "money_kept_e2e_test.moc"
