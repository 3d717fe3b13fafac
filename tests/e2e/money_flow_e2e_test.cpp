// The money of the workshop followed across the program and its backend, as a user goes through
// it: a job card processed and taken to an invoice with a discount and two taxes, paid in two
// parts, its history and its printed document; an invoice made by hand; an accepted quotation
// turned into a job card; an income added and edited; the dashboard afterwards. After each step
// the record is read back from the backend's API, and every figure the screens show is compared
// with the arithmetic done here, in paise.

#include "e2e_backend_api.h"
#include "e2e_form_input.h"
#include "e2e_invoice_rows.h"
#include "e2e_job_queue.h"
#include "providers/account_provider.h"
#include "providers/jobcard_provider.h"
#include "providers/quotation_provider.h"
#include "screens/accounts/finance_register_screens.h"
#include "screens/billing/invoice_detail_screen.h"
#include "screens/billing/invoice_form_screen.h"
#include "screens/billing/invoice_list_screen.h"
#include "screens/billing/invoice_row_delegate.h"
#include "screens/billing/pay_payment_dialog.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/jobcards/create_invoice_dialog.h"
#include "screens/quotation/quotation_list_screen.h"
#include "screens/reports/reports_screen.h"
#include "support/fake_plugins.h"
#include "support/pdf_text.h"
#include "support/test_registry.h"
#include "ui/app_date_picker.h"
#include "ui/busy_button.h"
#include "ui/providers.h"
#include "ui/record_table_view.h"
#include "widgets/dashboard_calendar_widget.h"
#include "widgets/root_layout.h"
#include "widgets/stat_card.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using E2eApi::indian;
using E2eApi::paiseAt;
using E2eApi::rupees;
using ShellRootFixtures::AppWindow;

namespace {

// The invoice row the list shows for that number.
std::optional<InvoiceRowView> moneyFlowRow(RecordListView *view, const QString &number) {
    return E2eInvoices::row(view, number);
}

// The detail's charge rows as "label = figure", in order.
QStringList moneyFlowCharges(AppWindow &window) {
    // Labels and figures are gathered into separate lists and paired by position, so the result is
    // right only while each visible charge label has its figure in the same order.
    QStringList labels;
    QStringList figures;
    for (QLabel *label : window.window()->findChildren<QLabel *>()) {
        // Hidden labels are left out, because one counted in only one of the lists would shift
        // every pair after it.
        if (!label->isVisible())
            continue;
        if (label->objectName() == QLatin1String("detailChargeLabel"))
            labels << label->text();
        else if (label->objectName() == QLatin1String("detailChargeValue"))
            figures << label->text();
    }
    QStringList rows;
    // value() gives an empty string past the end of the list, so a row without a figure comes out
    // as "label = " and fails the comparison readably instead of reading out of range.
    for (qsizetype i = 0; i < labels.size(); ++i)
        rows << labels.at(i) + QStringLiteral(" = ") + figures.value(i);
    return rows;
}

QString moneyFlowText(AppWindow &window, const char *name) {
    auto *label = window.visible<QLabel>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

// A payment made from the row's Pay Now: the amount typed, UPI chosen, saved.
// Closes the invoice detail shown, prints the row's invoice from the list and gives the printed
// document's text runs (none when a step did not happen).
QStringList moneyFlowPrinted(E2eSession &session, AppWindow &window, RecordListView *view,
                             const QString &id) {
    // The detail has to be gone before the row is clicked, so the close is waited for and not
    // assumed.
    TestInput::click(window.visible(QStringLiteral("invoiceDetailClose")));
    if (!TestWait::until([&window] { return !window.visible<InvoiceDetailScreen>(); }))
        return {};
    // The fake printing plugin keeps the printed documents in a list. The wait below is for
    // exactly one and the first is read, so this helper works once per session: a second print
    // would make the size 2 and the wait would fail.
    FakePrinting &printing = *session.app().plugins().printing;
    if (!ListRows::click(view, id, RecordRowDelegate::ownPart(int(InvoiceListScreen::Print))) ||
        !TestWait::until([&printing] { return printing.printed.size() == 1; }))
        return {};
    return PdfText::allRuns(printing.printed.constFirst().bytes);
}

bool moneyFlowPay(E2eSession &session, RecordListView *view, const QString &id,
                  const QString &amount) {
    return E2eInvoices::pay(session, view, id, amount);
}

// The calendar's entry for that job number among the days it gathered.
std::optional<CalendarAppointment> moneyFlowEntry(DashboardCalendarWidget *calendar,
                                                  const QString &jobNo) {
    // Returns a copy of the first entry with this job number, so the result stays usable if the
    // calendar rebuilds its index. It is empty when no entry matches, and callers must test it
    // before reading a field.
    for (const CalendarAppointment &entry : calendar->index().entries())
        if (entry.jobNumber == jobNo)
            return entry;
    return std::nullopt;
}

// The services report's "Paid Amount (₹)" for that job number, empty when no row shows it.
QString moneyFlowReportPaid(QWidget *page, const QString &jobNo) {
    // A missing page, table or model gives an empty string just as a missing row does, which lets
    // the caller poll while the report loads. Column 1 is matched as the job number and column 6
    // is returned as the paid amount.
    auto *view =
        page ? page->findChild<RecordTableView *>(QStringLiteral("servicesTable")) : nullptr;
    QAbstractItemModel *model = view ? view->model() : nullptr;
    for (int row = 0; model && row < model->rowCount(); ++row)
        if (model->index(row, 1).data().toString() == jobNo)
            return model->index(row, 6).data().toString();
    return QString();
}

// The job card's invoice made from the queue's Create Invoice with a discount and ticked taxes.
bool moneyFlowBill(AppWindow &window, JobCardListScreen *queue, const QString &jobNo,
                   const QString &discount, const QStringList &taxes) {
    // Opens and fills the dialog but does not submit it. The caller can therefore read the number
    // or the grand total first, and has to press submitButton itself.
    if (!E2eQueue::choose(window, queue, jobNo, QStringLiteral("create_invoice")))
        return false;
    CreateInvoiceDialog *dialog = nullptr;
    // qWaitFor is used here because the QTRY macros return without a value on failure, which does
    // not compile in a function that returns bool. The wait allows 20 seconds for the dialog to
    // appear and finish loading.
    if (!QTest::qWaitFor(
            [&] {
                dialog = window.visible<CreateInvoiceDialog>(QStringLiteral("createInvoiceDialog"));
                return dialog && !dialog->isLoading();
            },
            20000))
        return false;
    // An empty discount leaves the field untouched, and the && then skips the lookup of the field
    // as well.
    if (!discount.isEmpty() &&
        !TestInput::type(window.visible<AppTextField>(QStringLiteral("discountField")), discount))
        return false;
    // Each tick is tried again until it succeeds, so the taxes may arrive after the dialog has
    // opened. They are ticked in the order given, and the first that never succeeds ends the
    // helper with false.
    for (const QString &tax : taxes)
        if (!QTest::qWaitFor([&] { return E2eForms::tick(window, tax); }, 20000))
            return false;
    return true;
}

} // namespace

// Expected figures are whole paise held in qint64, so the comparisons carry no floating-point
// error. Each slot signs in to its own session, works through the screens, and checks the outcome
// both on screen and in what the backend returns. Later steps use ids, numbers and totals from
// earlier ones, so their order matters.
class MoneyFlowE2eTest : public QObject {
    Q_OBJECT
private slots:
    void theMoneyAgreesFromJobCardToDashboard() {
        // The macro supplies the session and window names used in the rest of the slot.
        E2E_SIGNED_IN(session, window, QSize(1366, 900));
        // The name is read from the backend's settings because the invoice detail is later
        // expected to carry it as its title. No particular name is therefore fixed in the test.
        const QString garage =
            QString::fromStdString(E2eApi::get(QStringLiteral("/setting/general_setting/list"))
                                       .data()
                                       .at("settings")
                                       .value("system_name", ""));

        // ---- A job card processed: its service is done with it. ----
        // JC-0005: AC gas R134a 2,600 and AC service 3,000.
        const QString jobNo = QStringLiteral("JC-0005");
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/jobcard-list"));
        QTRY_VERIFY(qobject_cast<JobCardListScreen *>(window.topPage()));
        auto *queue = qobject_cast<JobCardListScreen *>(window.topPage());
        QTRY_VERIFY(E2eQueue::row(queue, jobNo) >= 0);
        QVERIFY(E2eQueue::process(window, queue, jobNo, QStringLiteral("41950")));
        QTRY_COMPARE(E2eQueue::status(queue, jobNo), QStringLiteral("Completed"));
        // The large page size keeps the wanted service from falling onto a later page, where
        // findIn would not see it.
        const std::optional<Json> service = E2eApi::findIn(
            E2eApi::get(QStringLiteral("/services"), Json{{"per_page", 1000}}), "job_no", jobNo);
        // QVERIFY leaves the slot when the optional is empty, so the dereference on the next line
        // is reached only with a record.
        QVERIFY(service);
        QCOMPARE(QString::fromStdString(service->value("status", "")), QStringLiteral("Completed"));

        // ---- Its invoice: 10 % off 5,600, then GST 18 % and GST 5 % of what is left. ----
        const qint64 total = 560000;
        const qint64 discount = 56000;
        const qint64 net = total - discount;
        // Both taxes are taken on the net amount and not on each other. 560000 less 56000 is
        // 504000, 18 % of that is 90720 and 5 % is 25200, which adds up to 619920. The divisions
        // come out even here, so no rounding is needed.
        const qint64 gst18 = net * 18 / 100;
        const qint64 gst5 = net * 5 / 100;
        const qint64 grand = net + gst18 + gst5;
        // Holds the arithmetic against a fixed figure before any screen is compared with it, so a
        // mistake in the sums above shows up as such.
        QCOMPARE(grand, 619920);
        QVERIFY(E2eQueue::choose(window, queue, jobNo, QStringLiteral("create_invoice")));
        CreateInvoiceDialog *dialog = nullptr;
        QTRY_VERIFY(
            (dialog = window.visible<CreateInvoiceDialog>(QStringLiteral("createInvoiceDialog"))) &&
            !dialog->isLoading());
        // The number is taken from the open dialog before it is submitted, as it is the key by
        // which the invoice is found in the backend and the list afterwards.
        const QString number =
            window.visible<AppTextField>(QStringLiteral("invoiceNoField"))->text();
        QCOMPARE(number, QStringLiteral("INV-") + jobNo);
        // The field takes a percentage: 10 here means 10 % of the total, which is the 56000 paise
        // worked out above.
        QVERIFY(TestInput::type(window.visible<AppTextField>(QStringLiteral("discountField")),
                                QStringLiteral("10")));
        // Only the first tick is polled for. Once one tax can be ticked, the other is expected to
        // be there too.
        QTRY_VERIFY(E2eForms::tick(window, QStringLiteral("GST 18%")));
        QVERIFY(E2eForms::tick(window, QStringLiteral("GST 5%")));
        // 619920 paise written as rupees. It is polled because the total may follow the last tick
        // with a delay.
        QTRY_COMPARE(window.visible<AppTextField>(QStringLiteral("grandTotalField"))->text(),
                     QStringLiteral("6199.20"));
        dialog->findChild<BusyButton *>(QStringLiteral("submitButton"))->click();
        QTRY_COMPARE(session.snackText(), QStringLiteral("Invoice created successfully"));

        // Read back: the dialog's figures and the job card's lines.
        std::optional<Json> listed = E2eApi::invoiceNumbered(number);
        QVERIFY(listed);
        const QString id = QString::fromStdString(listed->at("id").get<std::string>());
        // Kept non-const because the same variable is read again after the first payment.
        Json invoice = E2eApi::get(QStringLiteral("/invoices/") + id).data();
        QCOMPARE(paiseAt(invoice, "total_amount"), total);
        // The record stores the discount as a percentage and not as money. paiseAt scales it by
        // 100 like any figure, so 10 becomes 1000, while the amount taken off is 56000.
        QCOMPARE(paiseAt(invoice, "discount"), 1000);
        QCOMPARE(paiseAt(invoice, "grand_total"), grand);
        // The expected count is cast because QCOMPARE wants both sides to be of the same type, and
        // size() returns std::size_t.
        QCOMPARE(invoice.at("items").size(), std::size_t(2));
        QCOMPARE(paiseAt(invoice.at("items").at(0), "amount"), 260000);
        QCOMPARE(paiseAt(invoice.at("items").at(1), "amount"), 300000);
        QCOMPARE(invoice.at("taxes").size(), std::size_t(2));
        // The stored taxes are expected in the order in which they were ticked, 18 % before 5 %.
        QCOMPARE(paiseAt(invoice.at("taxes").at(0), "tax_amount"), gst18);
        QCOMPARE(paiseAt(invoice.at("taxes").at(1), "tax_amount"), gst5);

        // The list's row: whole rupees, all due.
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/invoice-list"));
        QTRY_VERIFY(qobject_cast<InvoiceListScreen *>(window.topPage()));
        RecordListView *view = qobject_cast<InvoiceListScreen *>(window.topPage())->listView();
        QTRY_VERIFY(moneyFlowRow(view, number));
        // Adding 50 before the division rounds half up to whole rupees: 619920 + 50 = 619970, and
        // 619970 / 100 gives 6199.
        const QString wholeGrand = QStringLiteral("₹") + QString::number((grand + 50) / 100);
        QCOMPARE(moneyFlowRow(view, number)->total, wholeGrand);
        // Nothing has been paid yet, so the due figure is the whole grand total.
        QCOMPARE(moneyFlowRow(view, number)->due, QStringLiteral("Due: ") + wholeGrand);
        QCOMPARE(moneyFlowRow(view, number)->status, QStringLiteral("Unpaid"));
        QCOMPARE(moneyFlowRow(view, number)->jobNumber, jobNo);

        // The detail: the rows after the discount add up to the grand total.
        QVERIFY(ListRows::click(view, id, RecordRowDelegate::Part::View));
        // The click only asks for the detail, so the label is waited for before its text is
        // compared.
        QTRY_VERIFY(window.visible<QLabel>(QStringLiteral("detailGrandTotal")));
        QTRY_COMPARE(moneyFlowText(window, "detailGrandTotal"), indian(grand));
        QCOMPARE(moneyFlowText(window, "invoiceDetailTitle"), garage);
        QCOMPARE(moneyFlowText(window, "detailSaleAmount"), indian(total));
        // The whole list is compared, so a missing, extra or moved row fails too. In rupees the
        // figures run 5600.00 twice, 560.00 off, 5040.00 left, taxes of 907.20 and 252.00, nothing
        // paid and 6199.20 due.
        QCOMPARE(moneyFlowCharges(window),
                 QStringList({QStringLiteral("Fixed Service Charge (₹): = ") + indian(total),
                              QStringLiteral("Total Service Amount (₹) : = ") + indian(total),
                              QStringLiteral("Discount (10.0%) : = ") + indian(discount),
                              QStringLiteral("Total (₹) : = ") + indian(net),
                              QStringLiteral("GST 18% : = ") + indian(gst18),
                              QStringLiteral("GST 5% : = ") + indian(gst5),
                              QStringLiteral("Adjustment Amount(Paid Amount) (₹) : = 0.00"),
                              QStringLiteral("Due Amount (₹) : = ") + indian(grand)}));

        // The printed invoice: the job card's lines, the sub total, tax, discount and grand total.
        const QStringList printedRuns = moneyFlowPrinted(session, window, view, id);
        // The helper returns an empty list when the detail did not close or nothing was printed.
        // Checking that first keeps such a failure apart from a figure missing on the paper.
        QVERIFY(!printedRuns.isEmpty());
        const QString printed = printedRuns.join(QLatin1Char(' '));
        // Each text only has to occur somewhere in the joined runs, so neither order nor position
        // is checked here. The printed tax is one figure for both rates: 90720 + 25200 = 115920
        // paise.
        for (const QString &expected :
             {number, QStringLiteral("AC gas R134a"), rupees(260000), QStringLiteral("AC service"),
              rupees(300000), QStringLiteral("Sub Total:"), rupees(total), QStringLiteral("Tax:"),
              rupees(gst18 + gst5), QStringLiteral("Discount:"), rupees(discount),
              QStringLiteral("Grand Total:"), rupees(grand)})
            QVERIFY2(printed.contains(expected), qPrintable(expected + " in " + printed));

        // ---- Two payments, to the paisa. ----
        const qint64 first = 200050;
        // The typed amount is the same figure as first, 200050 paise. It is deliberately not a
        // whole rupee, so a loss of paise on the way would show in the record read back.
        QVERIFY(moneyFlowPay(session, view, id, QStringLiteral("2000.50")));
        QTRY_COMPARE(moneyFlowRow(view, number)->status, QStringLiteral("Partially Paid"));
        invoice = E2eApi::get(QStringLiteral("/invoices/") + id).data();
        QCOMPARE(paiseAt(invoice, "paid_amount"), first);
        // The second payment is the exact remainder, 619920 - 200050 = 419870 paise, so that the
        // invoice ends fully paid with nothing left over.
        const qint64 second = grand - first;
        QCOMPARE(E2eApi::figures(second), QStringLiteral("4198.70"));
        QVERIFY(moneyFlowPay(session, view, id, E2eApi::figures(second)));
        QTRY_COMPARE(moneyFlowRow(view, number)->status, QStringLiteral("Paid"));
        // A paid invoice shows no due text at all, not a due of zero.
        QCOMPARE(moneyFlowRow(view, number)->due, QString());
        // The totals of this reply are read from the top level of its body, where the invoice
        // replies above are read through data().
        const E2eApi::Reply history =
            E2eApi::get(QStringLiteral("/invoices/%1/payment-history").arg(id));
        QCOMPARE(paiseAt(history.body, "paid_amount"), grand);
        QCOMPARE(history.body.at("payment_records").size(), std::size_t(2));

        // The history shows both payments, all paid and nothing due.
        QVERIFY(
            ListRows::click(view, id, RecordRowDelegate::ownPart(int(InvoiceListScreen::History))));
        QTableWidget *table = nullptr;
        QTRY_VERIFY((table = window.visible<QTableWidget>(QStringLiteral("historyTable"))));
        QCOMPARE(table->rowCount(), 2);
        // Column 4 holds the amount. The rows are expected in the order of payment, with the first
        // one on top.
        QCOMPARE(table->item(0, 4)->text(), indian(first));
        QCOMPARE(table->item(1, 4)->text(), indian(second));
        QCOMPARE(moneyFlowText(window, "historyPaid"), indian(grand));
        QCOMPARE(moneyFlowText(window, "historyDue"), indian(0));
        TestInput::click(window.visible(QStringLiteral("historyCloseButton")));
        // Waits until the history is gone, so that the next button press does not meet a dialog
        // still open over the list.
        QTRY_VERIFY(!window.visible<QTableWidget>(QStringLiteral("historyTable")));

        // ---- An invoice made by hand, to the paisa: 12,500 less 5 %, GST 18 %. ----
        const qint64 handTotal = 1250000;
        // 5 % of 1250000 is 62500, which leaves 1187500. 18 % of that is 213750, and together they
        // make 1401250 paise, or 14012.50 rupees.
        const qint64 handDiscount = handTotal * 5 / 100;
        const qint64 handTax = (handTotal - handDiscount) * 18 / 100;
        const qint64 handGrand = handTotal - handDiscount + handTax;
        QCOMPARE(handGrand, 1401250);
        // Used for two forms that must carry the same values. The test macros inside return only
        // from the lambda, so each caller has to check currentTestFailed afterwards or the slot
        // would run on after a failure.
        const auto fillHandInvoice = [&] {
            QTRY_VERIFY(window.visible<InvoiceFormScreen>());
            // The helper answers with a text, and an empty one means that every field was filled.
            // Comparing it with QString() puts the reason into the failure message.
            QCOMPARE(E2eForms::fillSalesInvoice(window, QStringLiteral("12500"),
                                                QStringLiteral("5"), QStringLiteral("GST 18%")),
                     QString());
            QCOMPARE(E2eForms::field(window, "invoiceGrandTotal")->text(),
                     E2eApi::figures(handGrand));
        };
        QVERIFY(E2eForms::press(window, "addButton"));
        fillHandInvoice();
        if (QTest::currentTestFailed())
            return;
        // Read before saving, while the form still shows it. It finds the new record now and is
        // typed again later to provoke the refusal.
        const QString handNumber = E2eForms::field(window, "invoiceNumber")->text();
        QCOMPARE(E2eForms::save<InvoiceFormScreen>(session,
                                                   QStringLiteral("Invoice saved successfully!")),
                 QString());
        listed = E2eApi::invoiceNumbered(handNumber);
        QVERIFY(listed);
        const QString handId = QString::fromStdString(listed->at("id").get<std::string>());
        const Json hand = E2eApi::get(QStringLiteral("/invoices/") + handId).data();
        QCOMPARE(paiseAt(hand, "total_amount"), handTotal);
        QCOMPARE(paiseAt(hand, "grand_total"), handGrand);
        QCOMPARE(paiseAt(hand.at("taxes").at(0), "tax_amount"), handTax);
        // The list prints whole rupees; the record and the detail keep the paise.
        QTRY_VERIFY(moneyFlowRow(view, handNumber));
        // 14012.50 falls on the half and is rounded up: (1401250 + 50) / 100 = 14013.
        QCOMPARE(moneyFlowRow(view, handNumber)->total, QStringLiteral("₹14013"));
        QVERIFY(ListRows::click(view, handId, RecordRowDelegate::Part::View));
        QTRY_COMPARE(moneyFlowText(window, "detailGrandTotal"), indian(handGrand));
        // mid(2, 3) passes over the two service amount rows and takes the discount, the total
        // after it and the tax. The paid and due rows that follow are not compared here.
        QCOMPARE(moneyFlowCharges(window).mid(2, 3),
                 QStringList({QStringLiteral("Discount (5.0%) : = ") + indian(handDiscount),
                              QStringLiteral("Total (₹) : = ") + indian(handTotal - handDiscount),
                              QStringLiteral("GST 18% : = ") + indian(handTax)}));
        TestInput::click(window.visible(QStringLiteral("invoiceDetailClose")));
        QTRY_VERIFY(!window.visible<InvoiceDetailScreen>());

        // ---- The number just used is offered no more, and typed again it is refused on the
        // form, which keeps every value. ----
        QVERIFY(E2eForms::press(window, "addButton"));
        fillHandInvoice();
        if (QTest::currentTestFailed())
            return;
        // The comparison is polled because the form may receive its next free number only after it
        // has opened.
        QTRY_VERIFY(E2eForms::field(window, "invoiceNumber")->text() != handNumber);
        // Puts the used number back over the one offered, so that the submit below is refused for
        // the number alone while the other values are ones already accepted once.
        QVERIFY(TestInput::retype(E2eForms::field(window, "invoiceNumber"), handNumber));
        QVERIFY(E2eForms::submit(window));
        QTRY_COMPARE(
            session.snackText(),
            QStringLiteral("The invoice number %1 has already been taken.").arg(handNumber));
        QVERIFY(window.visible<InvoiceFormScreen>());
        QCOMPARE(E2eForms::field(window, "invoiceNumber")->text(), handNumber);
        // The total is compared as it was typed, without decimals, which shows that the refusal
        // did not rewrite the field.
        QCOMPARE(E2eForms::field(window, "invoiceTotal")->text(), QStringLiteral("12500"));
        QCOMPARE(E2eForms::field(window, "invoiceGrandTotal")->text(), E2eApi::figures(handGrand));
        // Nothing was stored for it: the number names one invoice, the first.
        const Json all = E2eApi::get(QStringLiteral("/invoices"), Json{{"per_page", 1000}}).data();
        // The reply's data may be an object that holds the rows under "data" or the rows
        // themselves. The conditional yields a value, and binding it to a const reference keeps
        // that value alive for the count below.
        const Json &rows = all.is_object() ? all.value("data", Json::array()) : all;
        QCOMPARE(std::count_if(rows.begin(), rows.end(),
                               [&](const Json &row) {
                                   return row.value("invoice_number", "") ==
                                          handNumber.toStdString();
                               }),
                 1);

        // ---- An accepted quotation becomes its own job card. ----
        // The seeded "Brake discs and pads": Rohan Mehta, 9,800, approved.
        const QString quotationJob =
            QStringLiteral("QJOB-%1-0002").arg(QDate::currentDate().year());
        // The job number looked for carries the current year, so in 2030 it would be
        // QJOB-2030-0002. The quotation is found only when the backend numbers its records by the
        // same year.
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/quotation-list"));
        QTRY_VERIFY(qobject_cast<QuotationListScreen *>(window.topPage()));
        auto *quotations = qobject_cast<QuotationListScreen *>(window.topPage());
        // The list's clicks need the quotation's id, while the test knows only its job number, so
        // the id is looked up in the provider that the screen reads from.
        QuotationProvider &quotationHolder = Providers::of(quotations)->read<QuotationProvider>();
        QString quotationId;
        // The lambda runs afresh on each poll, so it sees quotations that arrive late. It sets
        // quotationId as a side effect, and the id is valid once the wait has succeeded.
        QTRY_VERIFY([&] {
            for (const QuotationModel &quotation : quotationHolder.quotations())
                if (quotation.jobNo == quotationJob)
                    quotationId = quotation.id;
            return !quotationId.isEmpty();
        }());
        const RecordRowDelegate::Part convert =
            RecordRowDelegate::ownPart(QuotationListScreen::CreateJobCard);
        // Waiting until the row offers the action keeps the click from landing before the row has
        // loaded or while it cannot be converted.
        QTRY_VERIFY(ListRows::offers(quotations->listView(), quotationId, convert));
        QVERIFY(ListRows::click(quotations->listView(), quotationId, convert));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Job Card created successfully!"));
        const std::optional<Json> converted =
            E2eApi::findIn(E2eApi::get(QStringLiteral("/jobcards"), Json{{"per_page", 1000}}),
                           "job_no", quotationJob);
        QVERIFY(converted);
        // The quoted 9,800 rupees have to reach the job card unchanged as its charge, 980000
        // paise.
        QCOMPARE(paiseAt(*converted, "charge"), 980000);
        QCOMPARE(QString::fromStdString(converted->value("customer_name", "")),
                 QStringLiteral("Rohan Mehta"));
        QCOMPARE(QString::fromStdString(converted->value("service_category", "")),
                 QStringLiteral("Brake Overhaul"));
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/jobcard-list"));
        QTRY_VERIFY(qobject_cast<JobCardListScreen *>(window.topPage()));
        // The pointer is taken again from the page now on top, since pushing the route need not
        // bring back the screen used at the start.
        queue = qobject_cast<JobCardListScreen *>(window.topPage());
        QTRY_VERIFY(E2eQueue::record(queue, quotationJob));
        QCOMPARE(E2eQueue::cell(queue, quotationJob, 2), QStringLiteral("Rohan Mehta"));
        QCOMPARE(E2eQueue::status(queue, quotationJob), QStringLiteral("In Progress"));
        // The model gives the total as a floating-point number of rupees. llround avoids the loss
        // of a paisa that plain truncation could cause when the product falls just under 980000,
        // and the cast gives both sides one type.
        QCOMPARE(qint64(std::llround(E2eQueue::record(queue, quotationJob)->grandTotal() * 100)),
                 980000);
        // value(0) gives a default item when the list is empty, so a missing labour line fails the
        // comparison and does not read out of range.
        QCOMPARE(E2eQueue::record(queue, quotationJob)->laborItems.value(0).description,
                 QStringLiteral("Brake discs and pads"));

        // ---- An income for an invoice, to the paisa, added and edited through its form. ----
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/income-list"));
        QTRY_VERIFY(qobject_cast<IncomeListScreen *>(window.topPage()));
        QVERIFY(E2eForms::press(window, "headerAdd"));
        // The dropdown is tested for null before its items are read. Two entries or more are taken
        // as the sign that its choices have loaded.
        QTRY_VERIFY(E2eForms::dropdown(window, "financeBranch") &&
                    E2eForms::dropdown(window, "financeBranch")->items().size() >= 2);
        AppDropdown *invoiceChoice = E2eForms::dropdown(window, "financeInvoice");
        // The entry at index 1 is read next, so at least two must be present. The first entry is
        // left aside.
        QTRY_VERIFY(invoiceChoice->items().size() >= 2);
        const QString incomeInvoice = invoiceChoice->items().at(1).text;
        QVERIFY(TestInput::choose(invoiceChoice, incomeInvoice));
        // The amount is typed with a thousands separator on purpose. It has to be stored as 123450
        // paise, so the comma must not cut it short or stop the save.
        QCOMPARE(E2eForms::fill(window, {{"financeMainLabel", QStringLiteral("AC repair bill")},
                                         {"financeAmount", QStringLiteral("1,234.50")},
                                         {"financeLabel", QStringLiteral("Scrap")},
                                         {"financeStatus", QStringLiteral("Paid")}}),
                 QString());
        QVERIFY(E2eForms::submit(window));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Income saved successfully"));
        const std::optional<Json> income = E2eApi::findIn(
            E2eApi::get(QStringLiteral("/income")), "main_label", QStringLiteral("AC repair bill"));
        QVERIFY(income);
        QCOMPARE(paiseAt(*income, "amount"), 123450);
        QCOMPARE(QString::fromStdString(income->value("invoice_no", "")), incomeInvoice);
        // Edited as its row's Edit does: the form shows its own label beside its invoice, and
        // saving keeps both.
        const QString incomeId = QString::fromStdString(income->at("id").get<std::string>());
        AccountProvider &accounts = Providers::of(window.topPage())->read<AccountProvider>();
        // The store is polled until it holds the saved income, because the next step dereferences
        // what find returns.
        QTRY_VERIFY(accounts.incomeStore().find(incomeId));
        // The route receives a copy of the stored record, wrapped in std::any, as its argument.
        // Here that makes the form open with the record's values, where headerAdd opened it for a
        // new income.
        window.shell()->innerNavigator()->pushNamed(
            QStringLiteral("/income-add"), std::any(*accounts.incomeStore().find(incomeId)));
        QTRY_VERIFY(E2eForms::field(window, "financeLabel"));
        QCOMPARE(E2eForms::field(window, "financeLabel")->text(), QStringLiteral("Scrap"));
        // value() returns an optional, so the expected invoice is wrapped in one too: QCOMPARE
        // needs equal types, and an empty choice then differs from any text.
        QCOMPARE(E2eForms::dropdown(window, "financeInvoice")->value(),
                 std::optional<QString>(incomeInvoice));
        QVERIFY(
            TestInput::retype(E2eForms::field(window, "financeAmount"), QStringLiteral("1300.75")));
        QVERIFY(E2eForms::submit(window));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Income updated successfully"));
        // The record is found by its main label, which the edit left alone. The amount must be the
        // new one, while the label and the invoice, neither of them touched in the form, must have
        // survived the save.
        const std::optional<Json> kept = E2eApi::findIn(
            E2eApi::get(QStringLiteral("/income")), "main_label", QStringLiteral("AC repair bill"));
        QVERIFY(kept);
        QCOMPARE(paiseAt(*kept, "amount"), 130075);
        QCOMPARE(QString::fromStdString(kept->value("income_label", "")), QStringLiteral("Scrap"));
        QCOMPARE(QString::fromStdString(kept->value("invoice_no", "")), incomeInvoice);

        // ---- The dashboard agrees: the processed job is among the paid services done. ----
        const Json board = E2eApi::get(QStringLiteral("/dashboard/admin")).data();
        // A reference into board, so it may be used only while board exists. Both live to the end
        // of the slot.
        const Json &chart = board.at("services_chart");
        // The backend's own figures must add up before its total is used to judge the tile on the
        // screen.
        QCOMPARE(chart.at("total_services").get<int>(),
                 chart.at("free_services").get<int>() + chart.at("paid_services").get<int>());
        QVERIFY(std::any_of(board.at("paid_services").begin(), board.at("paid_services").end(),
                            [&](const Json &row) { return row.value("job_no", "") == "JC-0005"; }));
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/dashboard"));
        DashboardScreen *dashboard = nullptr;
        QTRY_VERIFY((dashboard = qobject_cast<DashboardScreen *>(window.topPage())));
        auto *tile = dashboard->findChild<StatCard *>(QStringLiteral("tile_Services"));
        QVERIFY(tile);
        // The tile is polled because it may fill after the screen appears. It is held against the
        // count read from the backend just before, so nothing may add a service in between.
        QTRY_COMPARE(tile->value(), QString::number(chart.at("total_services").get<int>()));
    }

    // JC-0009 (Priya Nair, 6,200) billed with 3.33 % off and GST 18 % + GST 5 %: each tax rounded
    // to the paisa makes a grand total a paisa above the total tax rounded once.
    void aRoundedBillFollowsTheListCalendarAndReport() {
        E2E_SIGNED_IN(session, window, QSize(1366, 900));
        const QString jobNo = QStringLiteral("JC-0009");
        const qint64 total = 620000;
        // 3.33 % is written as 333 parts in 10000, and 5000 is half of the divisor, so the result
        // rounds half up: 206460000 + 5000 = 206465000, which gives 20646 paise.
        const qint64 discount = (total * 333 + 5000) / 10000;
        const qint64 net = total - discount;
        // Each tax is rounded by itself. The net is 599354, so 18 % is 107883.72, rounded to
        // 107884, and 5 % is 29967.70, rounded to 29968. The grand total is then 737206.
        const qint64 gst18 = (net * 18 + 50) / 100;
        const qint64 gst5 = (net * 5 + 50) / 100;
        const qint64 grand = net + gst18 + gst5;
        QCOMPARE(grand, 737206);
        // Shows that these figures can tell the two ways of rounding apart. 23 % of 599354 is
        // 137851.42, rounded once to 137851, which makes 737205, one paisa less than the sum of
        // the separate taxes.
        QCOMPARE(net + (net * 23 + 50) / 100, grand - 1);

        // The calendar shows the job's service open, the invoice list is read once.
        DashboardScreen *dashboard = nullptr;
        // No route is pushed first, so the dashboard has to be the page on which the sign-in ends.
        QTRY_VERIFY((dashboard = qobject_cast<DashboardScreen *>(window.topPage())));
        const std::optional<Json> service = E2eApi::findIn(
            E2eApi::get(QStringLiteral("/services"), Json{{"per_page", 1000}}), "job_no", jobNo);
        QVERIFY(service);
        // The day comes from the backend's record and not from a fixed date. It is used again to
        // select the day in the calendar later and to set the range of the report.
        const QDate serviceDay = QDate::fromString(
            QString::fromStdString(service->value("service_date", "")), Qt::ISODate);
        dashboard->calendar()->selectDay(serviceDay);
        QTRY_VERIFY(moneyFlowEntry(dashboard->calendar(), jobNo));
        // The open state is fixed here so that the completed state seen after billing is known to
        // be a change.
        QVERIFY(!moneyFlowEntry(dashboard->calendar(), jobNo)->isCompleted);
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/invoice-list"));
        QTRY_VERIFY(qobject_cast<InvoiceListScreen *>(window.topPage()));
        RecordListView *view = qobject_cast<InvoiceListScreen *>(window.topPage())->listView();
        // The list must hold rows before the check that this invoice is absent. On a list still
        // empty that check would pass without proving anything.
        QTRY_VERIFY(ListRows::count(view) > 0);
        const QString number = QStringLiteral("INV-") + jobNo;
        QVERIFY(!moneyFlowRow(view, number));

        // Processed and billed from the queue.
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/jobcard-list"));
        QTRY_VERIFY(qobject_cast<JobCardListScreen *>(window.topPage()));
        auto *queue = qobject_cast<JobCardListScreen *>(window.topPage());
        QTRY_VERIFY(E2eQueue::row(queue, jobNo) >= 0);
        QVERIFY(E2eQueue::process(window, queue, jobNo, QStringLiteral("23000")));
        QTRY_COMPARE(E2eQueue::status(queue, jobNo), QStringLiteral("Completed"));
        QVERIFY(moneyFlowBill(window, queue, jobNo, QStringLiteral("3.33"),
                              {QStringLiteral("GST 18%"), QStringLiteral("GST 5%")}));
        // The dialog still stands open after moneyFlowBill, and its total is compared before
        // submitting. It must show 7372.06, the sum of the taxes rounded one by one.
        QTRY_COMPARE(window.visible<AppTextField>(QStringLiteral("grandTotalField"))->text(),
                     E2eApi::figures(grand));
        window.visible<CreateInvoiceDialog>(QStringLiteral("createInvoiceDialog"))
            ->findChild<BusyButton *>(QStringLiteral("submitButton"))
            ->click();
        QTRY_COMPARE(session.snackText(), QStringLiteral("Invoice created successfully"));
        const std::optional<Json> listed = E2eApi::invoiceNumbered(number);
        QVERIFY(listed);
        const QString id = QString::fromStdString(listed->at("id").get<std::string>());
        const Json invoice = E2eApi::get(QStringLiteral("/invoices/") + id).data();
        QCOMPARE(paiseAt(invoice, "grand_total"), grand);

        // The list and the calendar follow without a refresh.
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/invoice-list"));
        QTRY_VERIFY(qobject_cast<InvoiceListScreen *>(window.topPage()));
        // The view is taken again from the page now on top, as the earlier pointer belongs to the
        // screen that was opened before the billing.
        view = qobject_cast<InvoiceListScreen *>(window.topPage())->listView();
        QTRY_VERIFY(moneyFlowRow(view, number));
        QCOMPARE(moneyFlowRow(view, number)->jobNumber, jobNo);
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/dashboard"));
        QTRY_VERIFY((dashboard = qobject_cast<DashboardScreen *>(window.topPage())));
        // The day is selected again because the dashboard on top may be a new one that has not yet
        // gathered that day's entries.
        dashboard->calendar()->selectDay(serviceDay);
        // The first half guards the dereference in the second, since the entry can be missing
        // while the calendar loads.
        QTRY_VERIFY(moneyFlowEntry(dashboard->calendar(), jobNo) &&
                    moneyFlowEntry(dashboard->calendar(), jobNo)->isCompleted);

        // The detail's rows and the printed tax add up to the grand total, to the paisa.
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/invoice-list"));
        QTRY_VERIFY(qobject_cast<InvoiceListScreen *>(window.topPage()));
        view = qobject_cast<InvoiceListScreen *>(window.topPage())->listView();
        QTRY_VERIFY(moneyFlowRow(view, number));
        QVERIFY(ListRows::click(view, id, RecordRowDelegate::Part::View));
        QTRY_COMPARE(moneyFlowText(window, "detailGrandTotal"), indian(grand));
        const QStringList charges = moneyFlowCharges(window);
        // Only the end of the discount row is compared, so the wording of its percentage is left
        // open while the amount, 206.46, is not. On failure all the rows are printed.
        QVERIFY2(charges.value(2).endsWith(QStringLiteral(" = ") + indian(discount)),
                 qPrintable(charges.join(QLatin1Char('\n'))));
        QCOMPARE(charges.mid(3),
                 QStringList({QStringLiteral("Total (₹) : = ") + indian(net),
                              QStringLiteral("GST 18% : = ") + indian(gst18),
                              QStringLiteral("GST 5% : = ") + indian(gst5),
                              QStringLiteral("Adjustment Amount(Paid Amount) (₹) : = 0.00"),
                              QStringLiteral("Due Amount (₹) : = ") + indian(grand)}));
        const QStringList runs = moneyFlowPrinted(session, window, view, id);
        QVERIFY(!runs.isEmpty());
        // Returns the text run that directly follows a label, which ties a figure to its caption,
        // where the other test only looks for it anywhere on the paper. A label that is absent
        // gives a text naming it, so the comparison fails with the reason.
        const auto after = [&](const QString &label) {
            const qsizetype at = runs.indexOf(label);
            return at < 0 ? QStringLiteral("<no %1>").arg(label) : runs.value(at + 1);
        };
        // 107884 + 29968 = 137852 paise. A printout that took 23 % in one step would show a paisa
        // less.
        QCOMPARE(after(QStringLiteral("Tax:")), rupees(gst18 + gst5));
        QCOMPARE(after(QStringLiteral("Discount:")), rupees(discount));
        QCOMPARE(after(QStringLiteral("Grand Total:")), rupees(grand));

        // A part paid: the services report shows what was received on the job card.
        const qint64 first = 250075;
        QVERIFY(moneyFlowPay(session, view, id, E2eApi::figures(first)));
        QTRY_COMPARE(moneyFlowRow(view, number)->status, QStringLiteral("Partially Paid"));
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/reports"));
        QTRY_VERIFY(qobject_cast<ReportsScreen *>(window.topPage()));
        auto *reports = qobject_cast<ReportsScreen *>(window.topPage());
        QTRY_VERIFY(reports->tabs());
        // The tab is found by its caption, so its position among the others may change.
        for (int tab = 0; tab < reports->tabs()->count(); ++tab)
            if (reports->tabs()->tabText(tab) == QLatin1String("PRODUCT USAGE"))
                reports->tabs()->setCurrentIndex(tab);
        // The date fields are waited for because they are reached through visible(), which cannot
        // find them until their tab is shown.
        QTRY_VERIFY(window.visible<AppDatePicker>(QStringLiteral("usageStartDate")));
        window.visible<AppDatePicker>(QStringLiteral("usageStartDate"))->setDate(serviceDay);
        // Start and end are the same day, so the report covers just the day of this job's service.
        window.visible<AppDatePicker>(QStringLiteral("usageEndDate"))->setDate(serviceDay);
        auto *usageTab = window.visible<QWidget>(QStringLiteral("usageTab"));
        QVERIFY(usageTab);
        // The button is looked up inside the usage tab, so one with the same object name on
        // another tab cannot be pressed by mistake.
        TestInput::click(usageTab->findChild<QPushButton *>(QStringLiteral("goButton")));
        // The report must show the 2500.75 received so far and not the invoice's total, which is
        // why it is read between the two payments.
        QTRY_COMPARE(moneyFlowReportPaid(reports, jobNo), E2eApi::figures(first));

        // The rest paid: the history holds both payments.
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/invoice-list"));
        QTRY_VERIFY(qobject_cast<InvoiceListScreen *>(window.topPage()));
        view = qobject_cast<InvoiceListScreen *>(window.topPage())->listView();
        QTRY_VERIFY(moneyFlowRow(view, number));
        // The remainder, 737206 - 250075 = 487131 paise, settles the invoice exactly.
        QVERIFY(moneyFlowPay(session, view, id, E2eApi::figures(grand - first)));
        QTRY_COMPARE(moneyFlowRow(view, number)->status, QStringLiteral("Paid"));
        QVERIFY(
            ListRows::click(view, id, RecordRowDelegate::ownPart(int(InvoiceListScreen::History))));
        QTableWidget *table = nullptr;
        QTRY_VERIFY((table = window.visible<QTableWidget>(QStringLiteral("historyTable"))));
        QCOMPARE(table->rowCount(), 2);
        // The second row must hold the later payment. Together with the paid total and a due of
        // zero, this accounts for the whole amount.
        QCOMPARE(table->item(1, 4)->text(), indian(grand - first));
        QCOMPARE(moneyFlowText(window, "historyPaid"), indian(grand));
        QCOMPARE(moneyFlowText(window, "historyDue"), indian(0));
    }

    // The seeded INV-0001, paid for JC-0001: its history holds its payment; deleted, its job card
    // is offered for billing again and the dialog bills it.
    void aDeletedInvoiceFreesItsJobCardToBeBilledAgain() {
        E2E_SIGNED_IN(session, window, QSize(1366, 900));
        const QString jobNo = QStringLiteral("JC-0001");
        const std::optional<Json> seeded = E2eApi::invoiceNumbered(QStringLiteral("INV-0001"));
        QVERIFY(seeded);
        const QString id = QString::fromStdString(seeded->at("id").get<std::string>());
        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/invoice-list"));
        QTRY_VERIFY(qobject_cast<InvoiceListScreen *>(window.topPage()));
        RecordListView *view = qobject_cast<InvoiceListScreen *>(window.topPage())->listView();
        QTRY_VERIFY(moneyFlowRow(view, QStringLiteral("INV-0001")));
        QCOMPARE(moneyFlowRow(view, QStringLiteral("INV-0001"))->status, QStringLiteral("Paid"));
        QVERIFY(
            ListRows::click(view, id, RecordRowDelegate::ownPart(int(InvoiceListScreen::History))));
        QTableWidget *table = nullptr;
        // The wait also ends when the history says that it is empty. The next check then fails at
        // once with its own message, and not as a plain timeout.
        QTRY_VERIFY((table = window.visible<QTableWidget>(QStringLiteral("historyTable"))) ||
                    window.visible<QLabel>(QStringLiteral("historyEmpty")));
        QVERIFY2(table, "the paid invoice shows no payment history");
        QCOMPARE(table->rowCount(), 1);
        // The invoice's one payment covers the whole 4,720 rupees, so the amount in the row and
        // the paid total are the same 472000 paise.
        QCOMPARE(table->item(0, 4)->text(), indian(472000));
        QCOMPARE(moneyFlowText(window, "historyPaid"), indian(472000));
        TestInput::click(window.visible(QStringLiteral("historyCloseButton")));
        QTRY_VERIFY(!window.visible<QTableWidget>(QStringLiteral("historyTable")));

        QVERIFY(ListRows::click(view, id, ListRows::Part::Delete));
        QTRY_VERIFY(window.visible(QStringLiteral("confirmDialog")));
        QVERIFY(E2eForms::press(window, "dialogConfirm"));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Invoice deleted successfully"));
        // The row has to leave the list by itself, since the screen is not opened again after the
        // deletion.
        QTRY_VERIFY(!moneyFlowRow(view, QStringLiteral("INV-0001")));

        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/jobcard-list"));
        QTRY_VERIFY(qobject_cast<JobCardListScreen *>(window.topPage()));
        auto *queue = qobject_cast<JobCardListScreen *>(window.topPage());
        // The queue must offer billing for this job card again, which is the effect of the
        // deletion under test. It is polled because the queue may still be loading its records.
        QTRY_VERIFY(E2eQueue::menu(queue, jobNo).contains(QStringLiteral("create_invoice")));
        // With no discount and no taxes the dialog is submitted with the values it filled in
        // itself.
        QVERIFY(moneyFlowBill(window, queue, jobNo, QString(), {}));
        // Read from the dialog because the new invoice need not carry the number of the deleted
        // one.
        const QString number =
            window.visible<AppTextField>(QStringLiteral("invoiceNoField"))->text();
        window.visible<CreateInvoiceDialog>(QStringLiteral("createInvoiceDialog"))
            ->findChild<BusyButton *>(QStringLiteral("submitButton"))
            ->click();
        QTRY_COMPARE(session.snackText(), QStringLiteral("Invoice created successfully"));
        const std::optional<Json> billed = E2eApi::invoiceNumbered(number);
        QVERIFY(billed);
        // The new bill must come to the same 472000 paise as the deleted one, although nothing was
        // typed into the dialog.
        QCOMPARE(paiseAt(*billed, "grand_total"), 472000);
        // Once billed, the card must lose the entry again, so that it is not offered for a second
        // invoice.
        QTRY_VERIFY(!E2eQueue::menu(queue, jobNo).contains(QStringLiteral("create_invoice")));
        const Json card = E2eApi::get(QStringLiteral("/jobcards/1")).data();
        // Brings both ids to text before they are compared, because one may come as a JSON string
        // and the other as a number. A string is taken as it is, without quotes, and anything else
        // goes through dump.
        const auto text = [](const Json &value) {
            return value.is_string() ? QString::fromStdString(value.get<std::string>())
                                     : E2eApi::dump(value);
        };
        // Ties the job card to the new invoice. A card without sales_id yields a JSON null here,
        // which does not match the id of the invoice just made.
        QCOMPARE(text(card.value("sales_id", Json())), text(billed->at("id")));
    }
};

KESTROVE_TEST(MoneyFlowE2eTest)
#include "money_flow_e2e_test.moc"
