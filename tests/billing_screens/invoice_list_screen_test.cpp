// The invoice list, its payment and history dialogs and the invoice detail through the real
// widgets against the fake server: the chip rows and search, the rows' texts and Pay Now, the
// delete outcomes, the payment's checks, request and truthful outcome, the history's table,
// totals and one request, and the detail's charges, fallbacks, status colours, Print and PDF.

#include "core/app_theme.h"
#include "invoice_screen_fixtures.h"
#include "providers/account_provider.h"
#include "providers/invoice_provider.h"
#include "providers/reports_provider.h"
#include "providers/sales_provider.h"
#include "records/lists/status_badge.h"
#include "screens/billing/invoice_detail_screen.h"
#include "screens/billing/invoice_list_screen.h"
#include "screens/billing/invoice_row_delegate.h"
#include "screens/billing/pay_payment_dialog.h"
#include "screens/billing/payment_history_dialog.h"
#include "support/fake_plugins.h"
#include "support/key_presses.h"
#include "support/painted_text.h"
#include "support/pdf_text.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/form_field.h"
#include "widgets/documents/pdf_generator.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTextLayout>
#include <QToolButton>

using namespace InvoiceFixtures;
using Part = RecordRowDelegate::Part;

namespace {

// Builds an answer that drops the connection, leaving every other field at its default. Data rows
// that give status 0 use it, since a lost connection has no HTTP status to script.
ScriptedResponse dropped() {
    ScriptedResponse gone;
    gone.dropConnection = true;
    return gone;
}

// The ids come back as a list, so comparing them checks the order of the rows as well as which
// ones are there.
QStringList shownIds(TestWindow &window) {
    return ListRows::texts(window.listView(), RecordListModelBase::IdRole);
}

// Field is a pointer to a member of InvoiceRowView, such as &InvoiceRowView::due. The template
// lets one helper read any text of the row with the id given.
template <class Field> QString rowText(TestWindow &window, const char *id, Field field) {
    return ListRows::text<InvoiceRowView>(window.listView(), QString::fromLatin1(id), field);
}

// The delegate numbers a screen's own buttons separately from its shared parts (View, Edit,
// Delete), so the enum goes in as a plain int. Clicks, offers, tooltips and rectangles of these
// buttons go through this mapping.
Part own(InvoiceListScreen::RowButton button) {
    return RecordRowDelegate::ownPart(int(button));
}

// The payment dialog of invoice 7 (grand 1180.5, paid 500), opened from its row.
bool openPayment(TestWindow &window) {
    // The wait runs only when the click found its button. A row without Pay Now therefore gives
    // false at once, and the caller's QVERIFY reports it.
    return ListRows::click(window.listView(), "7", own(InvoiceListScreen::PayNow)) &&
           TestWait::until([&] { return window.find(QStringLiteral("payPaymentDialog")); });
}

// Fills the dialog: a payment type (none: left unchosen) and the amount.
void fillPayment(TestWindow &window, const QString &type, const QString &amount) {
    // An empty type leaves the dropdown untouched, which is how a case reaches Submit with no type
    // chosen.
    if (!type.isEmpty())
        TestInput::choose(window.find<AppDropdown>(QStringLiteral("payType")), type);
    // The amount is set in one go, not key by key. Tests that care about what typing does to the
    // text use TestInput::retype instead.
    window.find<AppTextField>(QStringLiteral("payAmount"))->setText(amount);
}

// Only clicks; it does not wait for an outcome. Callers poll for the snack, the field error or the
// closing of the dialog afterwards.
void submitPayment(TestWindow &window) {
    TestInput::click(window.find(QStringLiteral("payPaymentDialog")), QStringLiteral("saveButton"));
}

} // namespace

// Each slot with a matching _data slot runs once per data row. Tests that open a window script the
// server first, because the screen asks for its data on opening, and they declare the TestApp
// before the window so that the window is destroyed first. The class carries Q_OBJECT inside a
// source file, so the moc output must be included at the end.
class InvoiceListScreenTest : public QObject {
    Q_OBJECT
private slots:
    // type and status are positions in the two chip rows and become part of the chips' object
    // names; 0 is the chip that lets everything through. Invoice 10 is expected only while both
    // rows stand at 0, so it matches none of the narrower chips tested.
    void chipRowsNarrowTheRows_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("all") << 0 << 0 << QStringList{"7", "8", "9", "10"};
        QTest::newRow("service by code") << 1 << 0 << QStringList{"7"};
        QTest::newRow("sales by code") << 2 << 0 << QStringList{"8"};
        // Invoice 9 is the case recognised by its type text. A filter that looked at type codes
        // alone would lose it here and again under "unpaid".
        QTest::newRow("part sale by the text Sale Part") << 3 << 0 << QStringList{"9"};
        QTest::newRow("paid by code") << 0 << 1 << QStringList{"8"};
        QTest::newRow("partially paid") << 0 << 2 << QStringList{"7"};
        QTest::newRow("unpaid by text, no code") << 0 << 3 << QStringList{"9"};
        QTest::newRow("canceled: none") << 0 << 4 << QStringList{};
        // The two chip rows narrow together. Invoice 7 is a service but partially paid, and 8 is
        // paid but a sale, so no invoice passes both.
        QTest::newRow("service and paid: none") << 1 << 1 << QStringList{};
    }
    void chipRowsNarrowTheRows() {
        QFETCH(int, type);
        QFETCH(int, status);
        QFETCH(QStringList, shown);
        TestApp app;
        scriptInvoiceOpening(app);
        auto window = openInvoices();
        QVERIFY(window);
        // Both chips are clicked in every case, the 0 chip included, so clicking the chip that is
        // already chosen must leave the rows as they are.
        TestInput::click(window->find(QStringLiteral("invoiceTypeChip%1").arg(type)));
        TestInput::click(window->find(QStringLiteral("invoiceStatusChip%1").arg(status)));
        QTRY_COMPARE(shownIds(*window), shown);
        // The subtitle counts the rows left after filtering, not those fetched: with the service
        // chip it reads "Showing 1 billing records", in the plural even for one.
        QCOMPARE(window->cardSubtitle(),
                 QStringLiteral("Showing %1 billing records").arg(shown.size()));
        // An empty list under the chips suggests creating an invoice. An empty search gives a
        // different hint, checked in searchFindsByEveryText.
        if (shown.isEmpty())
            QCOMPARE(window->textOf(QStringLiteral("centredText")),
                     "No invoices found\nCreate an invoice to get started");
    }

    // The search looks in the number, customer, job number and vehicle, whatever the case and
    // the blanks around.
    void searchFindsByEveryText_data() {
        // Each query matches through a different text of the invoice, so dropping one of those
        // texts from the search fails exactly one data row.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("number") << "inv-2026-008" << QStringList{"8"};
        // Upper case and blanks on both sides at once: the query has to be trimmed and compared
        // without regard to case before it finds invoice 9.
        QTest::newRow("customer") << "  MEERA " << QStringList{"9"};
        QTest::newRow("job number part") << "job-31" << QStringList{"7"};
        QTest::newRow("vehicle part") << "enfield" << QStringList{"8"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void searchFindsByEveryText() {
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        TestApp app;
        scriptInvoiceOpening(app);
        auto window = openInvoices();
        QVERIFY(window);
        window->find<AppTextField>(QStringLiteral("searchField"))->setText(query);
        // Polled, so the check holds whether the filter acts on each change at once or a moment
        // later.
        QTRY_COMPARE(shownIds(*window), shown);
        if (shown.isEmpty())
            QCOMPARE(window->textOf(QStringLiteral("centredText")),
                     "No invoices found\nTry changing your search query");
    }

    // Invoice 7 is partly paid and invoice 8 fully paid. Comparing the two shows which parts of a
    // row depend on money still due and which do not.
    void rowsShowTheirInvoiceAndPayNowWhileDue() {
        TestApp app;
        scriptInvoiceOpening(app);
        auto window = openInvoices();
        QVERIFY(window);
        QCOMPARE(window->cardTitle(), "Garage Invoices & Receipts");
        QCOMPARE(rowText(*window, "7", &InvoiceRowView::party),
                 "Asha Kulkarni • Maruti Swift MH12AB1234");
        QCOMPARE(rowText(*window, "7", &InvoiceRowView::facts),
                 "Date: 2026-12-01 • Method: UPI • Paid: ₹500");
        // The row rounds to whole rupees with halves going up: 1180.5 shows as ₹1181, and the
        // 680.5 still due as ₹681. The payment dialog shows the same due amount exactly, as
        // 680.50.
        QCOMPARE(rowText(*window, "7", &InvoiceRowView::total), "₹1181");
        QCOMPARE(rowText(*window, "7", &InvoiceRowView::due), "Due: ₹681");
        QCOMPARE(rowText(*window, "7", &InvoiceRowView::jobNumber), "JOB-311");
        // With nothing due the text is empty, not "Due: ₹0", so the row draws no due amount at
        // all.
        QCOMPARE(rowText(*window, "8", &InvoiceRowView::due), "");
        RecordListView *rows = window->listView();
        QVERIFY(ListRows::offers(rows, "7", own(InvoiceListScreen::PayNow)));
        QVERIFY(!ListRows::offers(rows, "8", own(InvoiceListScreen::PayNow)));
        // These buttons do not depend on what is due, so both rows must offer them. Editing is
        // offered on neither.
        for (const char *id : {"7", "8"}) {
            QVERIFY(ListRows::offers(rows, id, own(InvoiceListScreen::Share)));
            QVERIFY(ListRows::offers(rows, id, own(InvoiceListScreen::Print)));
            QVERIFY(ListRows::offers(rows, id, own(InvoiceListScreen::History)));
            QVERIFY(ListRows::offers(rows, id, Part::View));
            QVERIFY(ListRows::offers(rows, id, Part::Delete));
            QVERIFY(!ListRows::offers(rows, id, Part::Edit));
        }
        QCOMPARE(rows->rowDelegate()->tooltipOf(own(InvoiceListScreen::History)),
                 "Payment History");
        // Pay Now, then the amounts, then the other buttons; the amounts keep their place on a
        // row with nothing due.
        const QModelIndex due = ListRows::indexOf(rows, "7");
        // The rectangles are read from the view and its delegate for a given index, so this checks
        // where the parts are laid out, not merely that they exist.
        const QRect pay = rows->partRect(due, own(InvoiceListScreen::PayNow));
        const QRect amounts = rows->rowDelegate()->asideRect(rows->visualRect(due), due);
        QVERIFY(!amounts.isEmpty());
        QVERIFY(pay.right() < amounts.left());
        QVERIFY(amounts.right() < rows->partRect(due, own(InvoiceListScreen::Share)).left());
        // Row 8 has no Pay Now, yet its amounts must start at the same x as on row 7. If the space
        // of the missing button were given away, the amounts would no longer line up from row to
        // row.
        const QModelIndex paid = ListRows::indexOf(rows, "8");
        QCOMPARE(rows->rowDelegate()->asideRect(rows->visualRect(paid), paid).left(),
                 amounts.left());
    }

    void deleteTellsTheServersOutcome_data() {
        // status is the HTTP status the fake server answers the delete with; 0 stands for a
        // dropped connection. after holds the ids expected once the outcome is known.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("deleted") << 200 << "Invoice deleted successfully"
                                 << QStringList{"7", "9", "10"};
        QTest::newRow("server error: the row comes back")
            << 500 << "Failed to delete invoice" << QStringList{"7", "8", "9", "10"};
        QTest::newRow("no server: the row comes back")
            << 0 << "Failed to delete invoice" << QStringList{"7", "8", "9", "10"};
    }
    void deleteTellsTheServersOutcome() {
        QFETCH(int, status);
        QFETCH(QString, said);
        QFETCH(QStringList, after);
        TestApp app;
        scriptInvoiceOpening(app);
        // Scripted before the window opens, so the answer is in place however soon the delete is
        // sent. Any status other than 200 gets a body with a message, yet the snack is expected to
        // show the screen's own text.
        if (status == 0)
            app.server().on("DELETE", "/invoices/8", dropped());
        else
            app.server().onJson("DELETE", "/invoices/8",
                                status == 200 ? json(R"({"status": true})")
                                              : json(R"({"message": "Server Error"})"),
                                status);
        auto window = openInvoices();
        QVERIFY(window);
        QVERIFY(ListRows::click(window->listView(), "8", Part::Delete));
        // The amount received is named, but not a number of payments. The wordings for one payment
        // and for several are checked in deleteSaysWhatWasReceivedAndTheMoneyFollows.
        QTRY_COMPARE(window->textOf(QStringLiteral("dialogText")),
                     "Are you sure you want to delete invoice \"INV-2026-008\"? ₹85,000.00 was "
                     "received on it; its payments are deleted with it. This action cannot be "
                     "undone.");
        TestInput::click(window->find(QStringLiteral("dialogConfirm")));
        // The snack is awaited before the rows are compared. In the failing cases the expected
        // rows equal those shown before the delete, so comparing them first could pass before the
        // server had answered.
        QTRY_COMPARE(window->snackText(), said);
        QTRY_COMPARE(shownIds(*window), after);
        // Exactly one request: a failed or dropped delete must not be repeated by itself.
        QCOMPARE(app.server().requestsTo("DELETE", "/invoices/8").size(), 1);
    }

    // Before an invoice goes, its question says what was received on it and that those payments
    // go with it, the number whole on its line; once the server took the delete, the receipts,
    // the services report and (for a part sale's invoice) the part sales are read again.
    void deleteSaysWhatWasReceivedAndTheMoneyFollows_data() {
        // moneyReads is how many further reads of both the receipts and the service report the
        // delete causes; saleReads is the same for the part sales. They are added to counts taken
        // just before the delete.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("moneyReads");
        QTest::addColumn<int>("saleReads");
        QTest::newRow("one payment")
            << "21"
            << "Are you sure you want to delete invoice \"INV-JC-0007\"? ₹1,000.00 was received "
               "on it; that payment is deleted with it. This action cannot be undone."
            << 1 << 0;
        // The two payments of 800 and 1000.5 make the ₹1,800.50 of the question. The invoice has
        // type code 2, and it is the one case here where the part sales are read again.
        QTest::newRow("two payments, a part sale's")
            << "22"
            << "Are you sure you want to delete invoice \"INV-SP000005\"? ₹1,800.50 was "
               "received on it in 2 payments; those payments are deleted with it. This action "
               "cannot be undone."
            << 1 << 1;
        // Without receipts the sentence about money is left out, and since no payment disappears
        // neither the receipts nor the report is read again.
        QTest::newRow("nothing received")
            << "23"
            << "Are you sure you want to delete invoice \"INV-2026-0023\"? This action cannot "
               "be undone."
            << 0 << 0;
    }
    void deleteSaysWhatWasReceivedAndTheMoneyFollows() {
        QFETCH(QString, id);
        QFETCH(QString, question);
        QFETCH(int, moneyReads);
        QFETCH(int, saleReads);
        TestApp app;
        // Here the invoices lie directly under "data", while other tests nest them in a page
        // object under "data". The list has to accept both shapes.
        scriptInvoiceOpening(app, json(R"j({"status": true, "data": [
            {"id": 21, "invoice_number": "INV-JC-0007", "customer_name": "Aarav Sharma",
             "grand_total": 2450, "paid_amount": 1000, "type_code": 0, "payment_records": [
                {"id": 1, "payment_number": "PAY-1", "amount": 1000, "payment_type": "UPI"}]},
            {"id": 22, "invoice_number": "INV-SP000005", "customer_name": "Priya Nair",
             "grand_total": 1800.5, "paid_amount": 1800.5, "type_code": 2, "payment_records": [
                {"id": 1, "payment_number": "PAY-2", "amount": 800, "payment_type": "UPI"},
                {"id": 2, "payment_number": "PAY-3", "amount": 1000.5, "payment_type": "UPI"}]},
            {"id": 23, "invoice_number": "INV-2026-0023", "customer_name": "Rohan Mehta",
             "grand_total": 500, "paid_amount": 0, "type_code": 1}]})j"));
        app.server().onJson("DELETE", "/invoices/" + id, json(R"({"status": true})"));
        // These three paths need answers because they are read twice: when their providers are
        // made, and possibly again after the delete.
        app.server().onJson("GET", "/invoices/payment", json(R"({"status": true, "data": []})"));
        app.server().onJson("GET", "/sales-part", json(R"({"status": true, "data": []})"));
        app.server().onJson("GET", "/report/servicereport",
                            json(R"({"status": true, "data": []})"));
        auto window = openInvoices(3);
        QVERIFY(window);
        // The holders of the receipts, the reports and the part sales are made, each with the
        // reads of its own making.
        window->root().read<AccountProvider>();
        window->root().read<SalesProvider>();
        window->root().read<ReportsProvider>();
        // The fence stands before the counts are taken. A read from the making of a provider that
        // landed later would otherwise be counted as caused by the delete.
        QVERIFY(app.fence());
        const qsizetype reportsBefore =
            app.server().requestsTo("GET", "/report/servicereport").size();
        const qsizetype salesBefore = app.server().requestsTo("GET", "/sales-part").size();
        const qsizetype receiptsBefore = app.server().requestsTo("GET", "/invoices/payment").size();

        // From here on, every read beyond the counts just taken belongs to the delete.
        QVERIFY(ListRows::click(window->listView(), id, Part::Delete));
        QTRY_COMPARE(window->textOf(QStringLiteral("dialogText")), question);
        // Laid out at any width the dialog takes, no line ends inside the number.
        auto *text = window->find<QLabel>(QStringLiteral("dialogText"));
        // Cuts out what stands between the first pair of double quotes, for example INV-JC-0007.
        const QString number = question.section(QLatin1Char('"'), 1, 1);
        // 171 widths from 120 to 460 in steps of 2. Whether a break falls inside the number
        // depends on the exact width, so one or two sample widths could miss it.
        for (int width = 120; width <= 460; width += 2) {
            QTextLayout layout(text->text(), text->font());
            layout.setTextOption(QTextOption(Qt::AlignLeft));
            QTextOption wrapping;
            wrapping.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(wrapping);
            // The text is laid out by hand with the label's own font, so the breaks can be
            // examined at many widths without resizing the dialog.
            layout.beginLayout();
            QStringList lines;
            // createLine gives an invalid line once the text is used up, which ends the loop. The
            // width must be set on each line before its length means anything.
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                // U+2060 is the word joiner, an invisible character that forbids a line break. It
                // is taken out here because the label's text may hold it inside the number, and
                // the plain number would then not be found.
                lines
                    << text->text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060));
            }
            layout.endLayout();
            // The lines are joined with a line feed, so a number broken as "INV-JC-" and "0007"
            // has a line feed inside it and the search below fails.
            const QString shown = lines.join(QLatin1Char('\n'));
            QVERIFY2(shown.contains(number), qPrintable(QString::number(width) + ": " + shown));
        }
        TestInput::click(window->find(QStringLiteral("dialogConfirm")));
        QTRY_COMPARE(window->snackText(), QStringLiteral("Invoice deleted successfully"));
        // The expected count is the earlier one plus the reads of this case. With moneyReads 0
        // this passes at once and proves little until the counts are repeated after the fence.
        QTRY_COMPARE(app.server().requestsTo("GET", "/invoices/payment").size(),
                     receiptsBefore + moneyReads);
        QTRY_COMPARE(app.server().requestsTo("GET", "/report/servicereport").size(),
                     reportsBefore + moneyReads);
        QTRY_COMPARE(app.server().requestsTo("GET", "/sales-part").size(), salesBefore + saleReads);
        // QTRY_COMPARE stops at the first match, so a surplus read arriving later would go
        // unnoticed. The counts of the receipts and the part sales are therefore compared once
        // more after the fence.
        QVERIFY(app.fence());
        QCOMPARE(app.server().requestsTo("GET", "/invoices/payment").size(),
                 receiptsBefore + moneyReads);
        QCOMPARE(app.server().requestsTo("GET", "/sales-part").size(), salesBefore + saleReads);
    }

    // An invoice shows its vehicle and job where it has them and no stand-in where it has none
    // (the row, the printed party block); a line without lines of its own says what it is for.
    void anInvoiceShowsNoStandIns_data() {
        // record is the invoice as the server sends it. printed and notPrinted are pieces of text
        // that must and must not occur in the PDF made from it.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("party");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("notPrinted");
        // invoice_for and details are present but empty, and must count the same as missing. The
        // single line then gets the general text "Automotive Repair & Services", and no job or
        // vehicle caption is printed.
        QTest::newRow("made by hand")
            << R"({"id": 31, "invoice_number": "INV-2026-0031", "customer_name": "Aarav Sharma",
                  "invoice_for": "", "details": "", "total_amount": 500, "grand_total": 500})"
            << "Aarav Sharma" << QStringList{"Automotive Repair & Services", "Rs. 500.00"}
            << QStringList{"Customer Vehicle", "Job No:", "Vehicle Details:"};
        // With details given, they take the place of the general text as the description of the
        // line.
        QTest::newRow("made by hand, with details")
            << R"({"id": 32, "invoice_number": "INV-2026-0032", "customer_name": "Aarav Sharma",
                  "details": "Helmet and gloves", "total_amount": 500, "grand_total": 500})"
            << "Aarav Sharma" << QStringList{"Helmet and gloves"}
            << QStringList{"Customer Vehicle", "Job No:"};
        // The opposite case: a vehicle, a job number and an item are all there, so the row joins
        // name, model and plate, and the document prints its vehicle and job captions.
        QTest::newRow("a job card's")
            << R"({"id": 33, "invoice_number": "INV-JC-0007", "customer_name": "Aarav Sharma",
                  "invoice_for": "JC-0007", "vehicle": {"model_name": "Hyundai Creta",
                  "number_plate": "MH12GH7788"}, "items": [{"description": "Brake pads",
                  "qty": 1, "rate": 2450, "amount": 2450}], "total_amount": 2450,
                  "grand_total": 2450})"
            << "Aarav Sharma • Hyundai Creta (MH12GH7788)"
            << QStringList{"Vehicle Details:", "Hyundai Creta (MH12GH7788)", "Job No: JC-0007",
                           "Brake pads"}
            << QStringList{"Customer Vehicle"};
    }
    // Needs neither a window nor a server: the model is read from JSON and handed straight to the
    // row's view data and to the PDF generator.
    void anInvoiceShowsNoStandIns() {
        QFETCH(QString, record);
        QFETCH(QString, party);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, notPrinted);
        const InvoiceModel invoice = InvoiceModel::fromJson(json(record.toUtf8().constData()));
        QCOMPARE(InvoiceRowView::of(invoice).party, party);
        // The PDF's text comes as separate runs. Joining them with a blank lets an expected text
        // be found even when it was drawn in several runs split between words.
        const QString runs = PdfText::allRuns(PdfGenerator::generateInvoicePdf(invoice)).join(' ');
        for (const QString &text : printed)
            QVERIFY2(runs.contains(text), qPrintable(text + " in " + runs));
        for (const QString &text : notPrinted)
            QVERIFY2(!runs.contains(text), qPrintable(text + " in " + runs));
    }

    // An invoice with nothing due is Paid from the start (no Pay Now, nothing due), whatever
    // status words an older record carries; a canceled one stays canceled.
    void nothingDueIsPaid_data() {
        // These records hold little beyond an id and a total, so the status has to follow from the
        // amounts unless the record says canceled.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("status");
        QTest::newRow("no status") << R"({"id": 41, "grand_total": 0})"
                                   << "Paid";
        // Both the stored word and the stored code say unpaid, but with a total of 0 nothing is
        // owed, and the amounts win over them.
        QTest::newRow("stored unpaid")
            << R"({"id": 42, "grand_total": 0, "payment_status": "Unpaid",
                  "payment_status_code": 0})"
            << "Paid";
        // Status code 3 is canceled, and it outranks the rule that nothing due means paid.
        QTest::newRow("canceled") << R"({"id": 43, "grand_total": 0, "payment_status_code": 3})"
                                  << "Canceled";
        // One paisa is enough to count as due, so the test for nothing due must not round to whole
        // rupees.
        QTest::newRow("something due") << R"({"id": 44, "grand_total": 0.01})"
                                       << "Unpaid";
    }
    void nothingDueIsPaid() {
        QFETCH(QString, record);
        QFETCH(QString, status);
        const InvoiceRowView row =
            InvoiceRowView::of(InvoiceModel::fromJson(json(record.toUtf8().constData())));
        QCOMPARE(row.status, status);
        // The second argument is the position of the status chip, 1 for paid and 3 for unpaid,
        // which is not the server's status code. The canceled record must pass neither, and a
        // record with nothing due must not turn up under the unpaid chip.
        QCOMPARE(InvoiceRowView::statusPasses(row, 1), status == QLatin1String("Paid"));
        QCOMPARE(InvoiceRowView::statusPasses(row, 3), status == QLatin1String("Unpaid"));
    }

    // A canceled invoice takes no payment (the server refuses one): no place offers Pay Now on
    // it or shows what it would owe, the list's row, the detail and the payment history alike.
    void aCanceledInvoiceOffersNoPayment_data() {
        // payable is expected of three places at once: the Pay Now button in the list, the due
        // amount in the history dialog and the due line of the detail.
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("payable");
        QTest::addColumn<QString>("due");
        // One invoice is canceled by its code alone and the next by its word alone. Either has to
        // be enough, since a record may carry just one of them.
        QTest::newRow("canceled by its code") << "51" << false << "";
        QTest::newRow("canceled in words") << "52" << false << "";
        QTest::newRow("unpaid") << "53" << true << "Due: ₹3500";
    }
    void aCanceledInvoiceOffersNoPayment() {
        QFETCH(QString, id);
        QFETCH(bool, payable);
        QFETCH(QString, due);
        const Json list = json(R"j({"status": true, "data": {"data": [
            {"id": 51, "invoice_number": "INV-51", "customer_name": "Asha Kulkarni",
             "grand_total": 3500, "paid_amount": 0, "payment_status_code": 3},
            {"id": 52, "invoice_number": "INV-52", "customer_name": "Ravi Deshpande",
             "grand_total": 3500, "paid_amount": 0, "payment_status": "Canceled"},
            {"id": 53, "invoice_number": "INV-53", "customer_name": "Meera Patil",
             "grand_total": 3500, "paid_amount": 0, "payment_status_code": 0}],
            "current_page": 1, "last_page": 1}})j");
        TestApp app;
        scriptInvoiceOpening(app, list);
        // The record asked for is picked out of the list's own JSON, so the list and the detail
        // answer describe the same invoice and cannot drift apart when the data is edited.
        Json record = Json::object();
        for (const Json &row : list["data"]["data"])
            if (QString::number(row["id"].get<int>()) == id)
                record = row;
        app.server().onJson("GET", "/invoices/" + id, Json{{"status", true}, {"data", record}});
        // The reply holds one payment record of amount 0 because a history without records shows
        // its empty text instead of the paid and due totals.
        app.server().onJson("GET", "/invoices/" + id + "/payment-history",
                            json(R"({"status": true, "grand_total": 3500, "paid_amount": 0,
                                "payment_records": [{"payment_number": "P1", "amount": 0}]})"));
        auto window = openInvoices(3);
        QVERIFY(window);
        const QByteArray row = id.toLatin1();
        QCOMPARE(
            ListRows::offers(window->listView(), row.constData(), own(InvoiceListScreen::PayNow)),
            payable);
        QCOMPARE(rowText(*window, row.constData(), &InvoiceRowView::due), due);

        QVERIFY(
            ListRows::click(window->listView(), row.constData(), own(InvoiceListScreen::History)));
        // The paid total is awaited first. Only once the totals are drawn does a missing due label
        // mean it was left out, and not merely that the reply is still on its way.
        QTRY_VERIFY(window->find(QStringLiteral("historyPaid")));
        QCOMPARE(bool(window->find(QStringLiteral("historyDue"))), payable);

        // Only the id is given, so whatever else the detail shows must come from the server's
        // answer.
        InvoiceModel given;
        given.id = id;
        TestWindow detailWindow([given](QWidget *parent) -> QWidget * {
            return new InvoiceDetailScreen(given, parent);
        });
        QTRY_VERIFY(detailWindow.find(QStringLiteral("detailGrandTotal")));
        auto *detail = detailWindow.find<InvoiceDetailScreen>(QString());
        // Awaited before the charges are read: until the answer arrives the screen has little more
        // than an id to draw from, and its charges would be those of an empty invoice.
        QTRY_COMPARE(labelText(detailWindow, "detailGrandTotal"), "3,500.00");
        QStringList captions;
        for (const auto &[label, figure] : detail->charges())
            captions << label;
        // The caption must be missing altogether on a canceled invoice; a due line showing 0.00
        // would fail as well.
        QCOMPARE(captions.contains(QStringLiteral("Due Amount (₹) :")), payable);
    }

    // The printing plugin is a fake that keeps what it was handed, so the document's name and
    // bytes can be examined without a printer.
    void printAndShareHandOutTheInvoiceDocument() {
        TestApp app;
        scriptInvoiceOpening(app);
        auto window = openInvoices();
        QVERIFY(window);
        QVERIFY(ListRows::click(window->listView(), "7", own(InvoiceListScreen::Print)));
        QTRY_COMPARE(app.plugins().printing->printed.size(), 1);
        // The print job carries the bare invoice number, while the shared file carries the same
        // name with ".pdf" added.
        QCOMPARE(app.plugins().printing->printed.first().name, "INV-2026-007");
        // PDF data begins with the marker %PDF, so this tells a real document from an empty or
        // failed one.
        QVERIFY(app.plugins().printing->printed.first().bytes.startsWith("%PDF"));
        QVERIFY(ListRows::click(window->listView(), "7", own(InvoiceListScreen::Share)));
        QTRY_COMPARE(app.plugins().printing->shared.size(), 1);
        QCOMPARE(app.plugins().printing->shared.first().name, "INV-2026-007.pdf");
        // A failure says so in red.
        app.plugins().printing->failure = QStringLiteral("printer offline");
        // The failure is set after the successful calls above, so it affects this print alone.
        QVERIFY(ListRows::click(window->listView(), "8", own(InvoiceListScreen::Print)));
        // Only the plugin's reason is looked for in the message; the words around it are left
        // open.
        QTRY_VERIFY(window->snackText().contains("printer offline"));
        QCOMPARE(window->snackColour(), QColor(AppTheme::error));
    }

    // ---- The payment dialog.

    void paymentChecksBeforeSending_data() {
        // In each case exactly one of fieldError and said is filled: a fault in the amount is
        // reported under its field, a missing payment type in the snack.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("fieldError");
        QTest::addColumn<QString>("said");
        QTest::newRow("no amount") << "Cash"
                                   << ""
                                   << "Required"
                                   << "";
        // A lone point may be the start of a decimal number but is not a number itself. It gets a
        // message of its own, different from that for an empty field.
        QTest::newRow("not a number") << "Cash"
                                      << "."
                                      << "Invalid number"
                                      << "";
        QTest::newRow("no type") << ""
                                 << "100"
                                 << ""
                                 << "Please select a payment type";
        QTest::newRow("zero") << "UPI"
                              << "0"
                              << "Enter an amount above 0"
                              << "";
        // 1e18 does parse as a number and is refused for its size. The limit of 1,00,00,00,00,000
        // is 1e11 rupees or 1e13 paise, well below 2^53 (about 9e15), up to which a double holds
        // every whole number exactly.
        QTest::newRow("beyond exact paise") << "UPI"
                                            << "1e18"
                                            << "Enter an amount below 1,00,00,00,00,000"
                                            << "";
    }
    void paymentChecksBeforeSending() {
        QFETCH(QString, type);
        QFETCH(QString, amount);
        QFETCH(QString, fieldError);
        QFETCH(QString, said);
        TestApp app;
        scriptInvoiceOpening(app);
        auto window = openInvoices();
        QVERIFY(window);
        QVERIFY(openPayment(*window));
        fillPayment(*window, type, amount);
        submitPayment(*window);
        // Where no field error is expected this matches straight away, and the wait that matters
        // is the one for the snack on the next line.
        QTRY_COMPARE(errorOf(*window, "payAmount"), fieldError);
        QTRY_COMPARE(window->snackText(), said);
        QVERIFY(window->find(QStringLiteral("payPaymentDialog")));
        // The fence comes before the count, because finding no request right after the click would
        // prove little.
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/invoices/7/pay").isEmpty());
    }

    // The amount stays as it was typed, key by key, and a sign, an exponent or a decimal comma is
    // refused under it: nothing is paid that was not typed.
    void paymentKeepsWhatWasTyped_data() {
        // Each input would turn into a different, valid amount if the field silently dropped
        // characters: "-100" would pay 100, "1e18" would pay 118, "12,5" would pay 125 and "12a"
        // would pay 12.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fieldError");
        QTest::newRow("a negative amount") << "-100"
                                           << "Enter an amount above 0";
        QTest::newRow("an exponent") << "1e18"
                                     << "Enter an amount below 1,00,00,00,00,000";
        QTest::newRow("a decimal comma") << "12,5"
                                         << "Write decimals with a point, as in 12.5";
        QTest::newRow("zero") << "0"
                              << "Enter an amount above 0";
        QTest::newRow("letters") << "12a"
                                 << "Invalid number";
    }
    void paymentKeepsWhatWasTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, fieldError);
        TestApp app;
        scriptInvoiceOpening(app);
        // The payment is scripted to succeed, so if a refused amount were sent after all, the
        // server would take it and the checks on the dialog and the request count would show it.
        app.server().onJson("POST", "/invoices/7/pay", json(R"({"status": true})"));
        auto window = openInvoices();
        QVERIFY(window);
        QVERIFY(openPayment(*window));
        TestInput::choose(window->find<AppDropdown>(QStringLiteral("payType")), "UPI");
        auto *amount = window->find<AppTextField>(QStringLiteral("payAmount"));
        // Types the text key by key into the field, which setText would bypass. A validator or an
        // input mask acts on the keys.
        QVERIFY(TestInput::retype(amount, typed));
        // Compared once before Submit and once after it, since both typing and checking could
        // rewrite the text.
        QCOMPARE(amount->text(), typed);
        submitPayment(*window);
        QTRY_COMPARE(errorOf(*window, "payAmount"), fieldError);
        QCOMPARE(amount->text(), typed);
        QVERIFY(window->find(QStringLiteral("payPaymentDialog")));
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/invoices/7/pay").isEmpty());
    }

    // Tab walks the payment dialog's inputs, every one of them before "Submit", and leaves the
    // close cross for last.
    void thePaymentDialogsInputsComeBeforeSubmit() {
        TestApp app;
        scriptInvoiceOpening(app);
        auto window = openInvoices();
        QVERIFY(window);
        QVERIFY(openPayment(*window));
        QWidget *dialog = window->find(QStringLiteral("payPaymentDialog"));
        // These are the names that count as stops while walking with Tab. The fields that are only
        // shown are among them, so a stop on one is recognised, but the test does not demand that
        // they take focus.
        const QStringList named{"payInvoiceNumber", "payDate",   "payType", "payNote",
                                "payPaymentNumber", "payAmount", "payDue",  "saveButton"};
        // Focus sits on an inner widget, such as the line edit of a field, while the name belongs
        // to a widget around it. The walk therefore climbs from the focused widget towards the
        // dialog and takes the first known name, or "<other>" if there is none.
        const auto focused = [&named, dialog] {
            for (QWidget *at = QApplication::focusWidget(); at && at != dialog;
                 at = at->parentWidget())
                if (named.contains(at->objectName()))
                    return at->objectName();
            return QStringLiteral("<other>");
        };
        // Focus is set on the field's focus target, since the field itself is a wrapper. The Tab
        // reason makes it arrive as it would from the keyboard.
        window->find<AppTextField>(QStringLiteral("payInvoiceNumber"))
            ->focusTarget()
            ->setFocus(Qt::TabFocusReason);
        QStringList walked{focused()};
        // The limit of 12 stops ends the loop when Tab never reaches Submit, for example when it
        // circles among other widgets. The check below then fails and lists the stops walked.
        while (walked.last() != QLatin1String("saveButton") && walked.size() < 12) {
            KeyPresses::press(Qt::Key_Tab);
            walked << focused();
        }
        // indexOf gives -1 when Submit was never reached, so requiring more than 0 covers that as
        // well as Submit coming first.
        const qsizetype submit = walked.indexOf(QStringLiteral("saveButton"));
        QVERIFY2(submit > 0, qPrintable(walked.join(QLatin1Char(','))));
        // These four are the inputs the user fills in. The lower bound of 0 is needed because an
        // input that was never reached has index -1, which would also be smaller than Submit's
        // position.
        for (const char *input : {"payDate", "payType", "payNote", "payAmount"})
            QVERIFY2(walked.indexOf(QString::fromLatin1(input)) >= 0 &&
                         walked.indexOf(QString::fromLatin1(input)) < submit,
                     qPrintable(walked.join(QLatin1Char(','))));
        // Past Submit the cross that closes the dialog, not an input.
        KeyPresses::press(Qt::Key_Tab);
        QVERIFY2(!named.contains(focused()), qPrintable(focused()));
    }

    // Down on the closed type list opens it with the type chosen highlighted, the first one
    // while none is chosen; Enter then takes it.
    void theTypeListOpensOnTheCurrentType_data() {
        QTest::addColumn<QString>("chosen"); // empty: none yet
        // The row in the type list expected to be current when the list opens, and also the index
        // of the type Enter must take.
        QTest::addColumn<int>("highlighted");
        QTest::newRow("none chosen") << QString() << 0;
        QTest::newRow("Cash") << "Cash" << 0;
        QTest::newRow("UPI") << "UPI" << 5;
    }
    void theTypeListOpensOnTheCurrentType() {
        QFETCH(QString, chosen);
        QFETCH(int, highlighted);
        TestApp app;
        scriptInvoiceOpening(app);
        auto window = openInvoices();
        QVERIFY(window);
        QVERIFY(openPayment(*window));
        auto *type = window->find<AppDropdown>(QStringLiteral("payType"));
        if (!chosen.isEmpty())
            QVERIFY(TestInput::choose(type, chosen));
        // Focus goes to the combo box without a click, which would open the list by itself and
        // leave the Down key untested.
        type->comboBox()->setFocus(Qt::TabFocusReason);
        KeyPresses::press(Qt::Key_Down);
        QTRY_VERIFY(type->comboBox()->view()->isVisible());
        QAbstractItemView *list = type->comboBox()->view();
        // A list keeps its current item and its selection separately. The keyboard acts on the
        // first and the highlight is drawn from the second, so both must be on the expected row.
        QCOMPARE(list->currentIndex().row(), highlighted);
        QVERIFY(list->selectionModel()->isSelected(list->currentIndex()));
        KeyPresses::press(Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        // With nothing chosen beforehand, Enter must now have set the first type. With a type
        // already chosen, opening and accepting must leave it unchanged.
        QCOMPARE(type->value(), PayPaymentDialog::paymentTypes().at(highlighted));
    }

    void paymentShowsItsInvoiceAndSendsThePayment() {
        TestApp app;
        scriptInvoiceOpening(app);
        // The answer holds nothing but a status, so the changed row checked at the end cannot
        // depend on figures in the payment's reply.
        app.server().onJson("POST", "/invoices/7/pay", json(R"({"status": true})"));
        auto window = openInvoices();
        QVERIFY(window);
        QVERIFY(openPayment(*window));
        // The whole form shows in the dialog, down to its note and Submit.
        for (const char *name : {"payNote", "saveButton"}) {
            auto *shown = window->find<QWidget>(QString::fromLatin1(name));
            QVERIFY(shown);
            // visibleRegion leaves out whatever a parent clips. Its size equals the widget's own
            // only when no part is cut off or scrolled away.
            QTRY_COMPARE(shown->visibleRegion().boundingRect().size(), shown->size());
        }
        // Its two columns stand in line, the payment type's row too.
        const auto leftOf = [&window](const char *name) {
            // The left edge is measured in window coordinates, because the fields have different
            // parents and their own x values cannot be compared.
            auto *field = window->find<QWidget>(QString::fromLatin1(name));
            return field ? field->mapTo(field->window(), QPoint()).x() : -1;
        };
        // The right column is compared with the payment number, the left one with the invoice
        // number. A row laid out on its own would start at a slightly different x.
        QCOMPARE(leftOf("payDue"), leftOf("payPaymentNumber"));
        QCOMPARE(leftOf("payAmount"), leftOf("payPaymentNumber"));
        QCOMPARE(leftOf("payType"), leftOf("payInvoiceNumber"));
        QCOMPARE(window->find<AppTextField>("payInvoiceNumber")->text(), "INV-2026-007");
        // The grand total of 1180.5 less the 500 paid, shown with two decimals.
        QCOMPARE(window->find<AppTextField>("payDue")->text(), "680.50");
        const QString number = window->find<AppTextField>("payPaymentNumber")->text();
        // The number is read from the field and kept, so that the request can be checked against
        // the very number the user saw.
        QVERIFY(QRegularExpression("^P[0-9]{6}$").match(number).hasMatch());
        // 680.5 is exactly what is due, so this payment settles the invoice and the row must end
        // up as Paid.
        fillPayment(*window, "UPI", "680.5");
        window->find<AppTextField>("payNote")->setText("Paid at counter");
        submitPayment(*window);
        QTRY_COMPARE(window->snackText(), "Payment processed successfully");
        QTRY_VERIFY(!window->find(QStringLiteral("payPaymentDialog")));
        const QList<RecordedRequest> sent = app.server().requestsTo("POST", "/invoices/7/pay");
        QCOMPARE(sent.size(), 1);
        const Json body = sent.first().json();
        // The amount goes out as it was typed, "680.5", not reformatted to the "680.50" of the due
        // field.
        QCOMPARE(sentText(body, "amount"), "680.5");
        // The keys of the request mix capitals and small letters, and they are compared exactly as
        // the server is sent them.
        QCOMPARE(sentText(body, "Payment_type"), "UPI");
        QCOMPARE(sentText(body, "Date"), QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(sentText(body, "note"), "Paid at counter");
        QCOMPARE(sentText(body, "paymentno"), number);
        // Polled, because the row changes some time after the dialog has closed. 500 and 680.5
        // make 1180.5, so nothing is due and Pay Now goes too.
        QTRY_COMPARE(rowText(*window, "7", &InvoiceRowView::status), "Paid");
        QVERIFY(!ListRows::offers(window->listView(), "7", own(InvoiceListScreen::PayNow)));
    }

    // Two columns side by side in a wide dialog; at 600 pixels of content width or less (a
    // window at scale 2) the right column (payment number, amount, due) stands below the left
    // one. "Submit" follows every input either way: never amid the form.
    void paymentColumnsStackInANarrowDialog_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("wide") << 1280 << true;
        QTest::newRow("narrow") << 640 << false;
    }
    void paymentColumnsStackInANarrowDialog() {
        QFETCH(int, windowWidth);
        QFETCH(bool, sideBySide);
        TestApp app;
        scriptInvoiceOpening(app);
        auto window = openInvoices();
        QVERIFY(window);
        QVERIFY(openPayment(*window));
        // The window is resized while the dialog is open, so the columns must rearrange themselves
        // in a live dialog and not just when it is built.
        window->window()->resize(windowWidth, 800);
        QWidget *dialog = window->find(QStringLiteral("payPaymentDialog"));
        // Positions are taken relative to the dialog, so they can be compared across columns. A
        // missing widget gives an empty rectangle, which isValid rejects further down.
        const auto at = [dialog](const char *name) {
            auto *shown = dialog->findChild<QWidget *>(QString::fromLatin1(name));
            return shown ? QRect(shown->mapTo(dialog, QPoint()), shown->size()) : QRect();
        };
        auto *columns = dialog->findChild<QWidget *>(QStringLiteral("paymentColumns"));
        QVERIFY(columns);
        // The arrangement depends on the width of the columns' own widget, not on the window's.
        // The wait lets the resize reach it, and the constant is the form's own limit, so a width
        // of exactly that value still stacks.
        QTRY_VERIFY((columns->width() > PaymentForm::columnsSideBySideAbove) == sideBySide);
        QTRY_VERIFY(at("payPaymentNumber").isValid() && at("saveButton").isValid());
        if (sideBySide) {
            // Side by side, the two columns begin at the same height and the right one starts
            // beyond the right edge of the left one.
            QTRY_COMPARE(at("payPaymentNumber").top(), at("payInvoiceNumber").top());
            QVERIFY(at("payPaymentNumber").left() > at("payInvoiceNumber").right());
            QVERIFY(at("payDue").top() < at("saveButton").top());
        } else {
            // Stacked, the right column begins below the note, the last field on the left, at the
            // same left edge and with its own order kept: number, amount, due.
            QTRY_VERIFY(at("payPaymentNumber").top() > at("payNote").bottom());
            QCOMPARE(at("payPaymentNumber").left(), at("payInvoiceNumber").left());
            QVERIFY(at("payAmount").top() > at("payPaymentNumber").bottom());
            QVERIFY(at("payDue").top() > at("payAmount").bottom());
        }
        // "Submit" below the last input of each column.
        for (const char *input : {"payNote", "payDue"})
            QVERIFY2(at("saveButton").top() > at(input).bottom(), input);
    }

    // A row too narrow for its facts line cuts the date and method, never the amount paid (the
    // page beside a docked drawer in a window 1000 pixels wide, and a narrow window without it).
    void aNarrowRowKeepsThePaidAmountWhole_data() {
        QTest::addColumn<int>("width");
        // The amounts that must be painted whole at this width; each of them is looked for
        // separately.
        QTest::addColumn<QStringList>("paid");
        QTest::newRow("beside the drawer at 1000") << 740 << QStringList{"Paid: ₹500"};
        QTest::newRow("a window 600 wide") << 600 << QStringList{"Paid: ₹500", "Paid: ₹85000"};
    }
    void aNarrowRowKeepsThePaidAmountWhole() {
        QFETCH(int, width);
        QFETCH(QStringList, paid);
        TestApp app;
        scriptInvoiceOpening(app);
        auto window = openInvoices();
        QVERIFY(window);
        window->window()->resize(width, 800);
        QWidget *viewport = window->listView()->viewport();
        // Waits for the resize to reach the list. Text painted at the old, wider size would show
        // every amount whole and prove nothing.
        QTRY_VERIFY(viewport->width() < width);
        // Looks at the text actually painted. A run counts only if it ends with the whole amount,
        // so a line cut at its end ("Paid: ₹5…") fails, while one shortened further left passes.
        const auto paidShown = [viewport, &paid] {
            const QStringList runs = PaintedText::of(viewport);
            return std::all_of(paid.begin(), paid.end(), [&runs](const QString &amount) {
                return std::any_of(runs.begin(), runs.end(),
                                   [&amount](const QString &run) { return run.endsWith(amount); });
            });
        };
        QTRY_VERIFY(paidShown());
    }

    // The facts line shows whole where there is room: a narrower row drops the labels, then the
    // date, before any word is cut; the method stays whole as long as the row has room for it.
    void theFactsLineShowsWhole_data() {
        // width is that of the window; shown is the complete facts line expected in the list at
        // that width.
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a wide window")
            << 1280 << "Date: 2026-11-27 • Method: Bank Transfer • Paid: ₹5540";
        // At this width the labels "Date:" and "Method:" and the date itself are gone, while
        // "Paid:" stays in front of its amount and the method is still whole.
        QTest::newRow("beside the drawer at 1000") << 740 << "Bank Transfer • Paid: ₹5540";
        QTest::newRow("1366 at scale 2") << 683 << "Bank Transfer • Paid: ₹5540";
    }
    void theFactsLineShowsWhole() {
        QFETCH(int, width);
        QFETCH(QString, shown);
        TestApp app;
        // The list holds a single invoice with a long method name. Half of its 11080 is paid,
        // which gives the ₹5540 that marks the facts line among the painted texts.
        scriptInvoiceOpening(app, json(R"j({"status": true, "data": {"data": [
            {"id": 3, "invoice_number": "INV-SP000003", "customer_name": "Rohan Mehta",
             "vehicle_name": "Customer Vehicle", "date": "2026-11-27",
             "payment_type": "Bank Transfer", "total_amount": 11080, "grand_total": 11080,
             "paid_amount": 5540, "payment_status": "Partially Paid", "payment_status_code": 1}],
            "current_page": 1, "last_page": 1}})j"));
        auto window = openInvoices(1);
        QVERIFY(window);
        window->window()->resize(width, 800);
        QWidget *viewport = window->listView()->viewport();
        QTRY_VERIFY(viewport->width() < width);
        // Finds the facts line by its ending and returns all of it. Comparing the whole run also
        // catches an ellipsis or a leftover label anywhere before the amount.
        const auto factsShown = [viewport] {
            for (const QString &run : PaintedText::of(viewport))
                if (run.endsWith(QStringLiteral("Paid: ₹5540")))
                    return run;
            return QString();
        };
        // The painting is read again on every try, so a row still drawn for the old width does not
        // fail the test.
        QTRY_COMPARE(factsShown(), shown);
    }

    // Each row reads across: its label in a 140-pixel column, the field beside it (no label of
    // its own above it); the header leads back with an arrow.
    void paymentLabelsStandBesideTheirFields() {
        TestApp app;
        scriptInvoiceOpening(app);
        auto window = openInvoices();
        QVERIFY(window);
        QVERIFY(openPayment(*window));
        QWidget *dialog = window->find(QStringLiteral("payPaymentDialog"));
        const auto at = [dialog](const QWidget *shown) {
            return QRect(shown->mapTo(dialog, QPoint()), shown->size());
        };
        // Each caption is paired with the object name of its field. The star belongs to the
        // caption's text, and Note and Due Amount have none.
        const QList<std::pair<QString, const char *>> rows{
            {"Invoice Number*", "payInvoiceNumber"},
            {"Payment Date*", "payDate"},
            {"Payment Type*", "payType"},
            {"Note", "payNote"},
            {"Payment Number*", "payPaymentNumber"},
            {"Paid Amount (₹)*", "payAmount"},
            {"Due Amount (₹)", "payDue"},
        };
        // All row labels share one object name, so they are told apart by their text.
        QHash<QString, QLabel *> labels;
        for (QLabel *label : dialog->findChildren<QLabel *>(QStringLiteral("rowLabel")))
            labels.insert(label->text(), label);
        for (const auto &[text, name] : rows) {
            auto *field = dialog->findChild<FormField *>(QString::fromLatin1(name));
            QVERIFY2(field && labels.contains(text), qPrintable(text));
            QLabel *label = labels.value(text);
            QTRY_VERIFY(label->isVisible() && field->isVisible());
            // The fixed width is what lines the fields up beneath each other, whatever the length
            // of the captions.
            QCOMPARE(label->width(), 140);
            // The field can carry a caption of its own above it. That must be empty here, or the
            // row would show its name twice.
            QCOMPARE(field->label(), QString());
            QVERIFY2(at(label).right() < at(field).left(), qPrintable(text));
            // The top of the label must lie within the height of the field. This allows for
            // centring or a small offset, but not for a label standing above or below.
            QVERIFY2(at(label).top() >= at(field).top() && at(label).top() < at(field).bottom(),
                     qPrintable(text));
        }
        // What is only shown has a light grey fill; what is asked for is white.
        const auto fillOf = [dialog](const char *name) {
            // The fill is read from a picture of the inner line edit, 12 pixels in from the right
            // edge at half height, where it should meet neither the border nor the left-aligned
            // text.
            auto *edit =
                dialog->findChild<FormField *>(QString::fromLatin1(name))->findChild<QLineEdit *>();
            const QImage image = edit->grab().toImage();
            return image.pixelColor(image.width() - 12, image.height() / 2);
        };
        for (const char *shown : {"payInvoiceNumber", "payPaymentNumber", "payDue"})
            QCOMPARE(fillOf(shown), AppTheme::neutralTint);
        QCOMPARE(fillOf("payAmount"), AppTheme::white);
        auto *back = dialog->findChild<QToolButton *>(QStringLiteral("panelClose"));
        QVERIFY(back);
        QCOMPARE(back->toolTip(), QStringLiteral("Back"));
        // Leaving by the arrow must close the dialog without sending anything, which the request
        // count after the fence confirms.
        TestInput::click(back);
        QTRY_VERIFY(!window->find(QStringLiteral("payPaymentDialog")));
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/invoices/7/pay").isEmpty());
    }

    void aPaymentTheServerDidNotTakeKeepsTheDialog_data() {
        // status 0 stands for a dropped connection. An empty said means the exact wording is not
        // checked, only that an error is shown.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("said");
        const QByteArray settled = R"({"message": "Invoice already settled"})";
        const QString failed = QStringLiteral("Failed to process payment. Please try again.");
        QTest::newRow("server's message") << 422 << settled << "Invoice already settled";
        QTest::newRow("no server") << 0 << QByteArray() << "";
        // No word of the server's: the dialog's own text.
        QTest::newRow("500 without a body") << 500 << QByteArray() << failed;
        // A 200 alone is not success: an empty list says nothing about the payment having been
        // taken, so it is treated as a failure with the dialog's own text.
        QTest::newRow("answered []") << 200 << QByteArray("[]") << failed;
        // The status is 200, but the body says it failed; its message is shown in place of the
        // dialog's own.
        QTest::newRow("success false")
            << 200 << QByteArray(R"({"success": false, "message": "Declined"})") << "Declined";
    }
    void aPaymentTheServerDidNotTakeKeepsTheDialog() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, said);
        TestApp app;
        scriptInvoiceOpening(app);
        if (status == 0) {
            app.server().on("POST", "/invoices/7/pay", dropped());
        } else {
            // The body is set as raw bytes, because these cases include an empty one and the
            // scripted answer must reach the client exactly as written.
            ScriptedResponse answer;
            answer.status = status;
            answer.body = body;
            app.server().on("POST", "/invoices/7/pay", answer);
        }
        auto window = openInvoices();
        QVERIFY(window);
        QVERIFY(openPayment(*window));
        fillPayment(*window, "Cash", "100");
        submitPayment(*window);
        // Waits for some message first, whatever it says, so that the negative check on the
        // success text below is not passed merely by an empty snack.
        QTRY_VERIFY(!window->snackText().isEmpty());
        if (!said.isEmpty())
            QCOMPARE(window->snackText(), said);
        QVERIFY(window->snackText() != "Payment processed successfully");
        QCOMPARE(window->snackColour(), QColor(AppTheme::error));
        QVERIFY(window->find(QStringLiteral("payPaymentDialog")));
        // The form must keep its entries, so the user can try again without filling it in once
        // more.
        QCOMPARE(window->find<AppTextField>("payAmount")->text(), "100");
        // The failed payment of 100 must not have been added to the row either.
        QCOMPARE(rowText(*window, "7", &InvoiceRowView::status), "Partially Paid");
    }

    // A payment whose answer broke off is retried with an edited amount; the server holds the
    // first one under that number. The dialog says what was recorded and asks; it never reports
    // the edited amount as paid. Kept, it closes saying what was recorded; recorded as new, the
    // edited amount goes under a new number.
    void aPaymentRetriedWithAnotherAmountSaysWhatWasRecorded_data() {
        // keep chooses the answer to the dialog's question: stay with the payment already
        // recorded, or record the edited amount as another one.
        QTest::addColumn<bool>("keep");
        QTest::newRow("kept") << true;
        QTest::newRow("recorded as new") << false;
    }
    void aPaymentRetriedWithAnotherAmountSaysWhatWasRecorded() {
        QFETCH(bool, keep);
        TestApp app;
        scriptInvoiceOpening(app);
        ScriptedResponse cut = ScriptedResponse::json(json(R"({"status": true})"));
        // The answer breaks off after 5 bytes. The server has received the request by then, but
        // the client cannot read the result, which is different from a server that never answered.
        cut.closeAfterBytes = 5;
        app.server().on("POST", "/invoices/7/pay", cut);
        auto window = openInvoices();
        QVERIFY(window);
        QVERIFY(openPayment(*window));
        // The number is read before the first try, because both the history below and the later
        // comparison depend on it.
        const QString number = window->find<AppTextField>("payPaymentNumber")->text();
        fillPayment(*window, "Cash", "100");
        submitPayment(*window);
        // The message must admit that the result is unknown. Calling it a failure would invite the
        // user to pay a second time.
        QTRY_VERIFY(window->snackText().contains("not known whether it was saved"));
        QCOMPARE(window->snackColour(), QColor(AppTheme::error));
        QVERIFY(window->find(QStringLiteral("payPaymentDialog")));

        // Replaces the broken answer, so a second payment request would succeed. That makes a
        // blind resend visible in the request count further down.
        app.server().replaceJson("POST", "/invoices/7/pay", json(R"({"status": true})"));
        Json history = json(R"({"status": true, "payment_records": [
            {"payment_number": "", "amount": 100, "payment_type": "Cash"}]})");
        // The payment number differs with each dialog, so it is filled into the history here. It
        // is the match on this number that tells the dialog the first payment arrived.
        history["payment_records"][0]["payment_number"] = number.toStdString();
        app.server().onJson("GET", "/invoices/7/payment-history", history);
        // The retry asks for 50 while the server holds 100 under the same number, so a plain
        // success message would report an amount that was never recorded.
        window->find<AppTextField>("payAmount")->setText("50");
        submitPayment(*window);
        const QString recorded = QStringLiteral("Payment %1 of ₹100.00 was recorded").arg(number);
        QTRY_COMPARE(window->textOf("dialogText"),
                     recorded + ". Keep it, or record this payment as a new one?");
        // Still one payment request while the question stands: the dialog has looked in the
        // history before sending the edited amount.
        QCOMPARE(app.server().requestsTo("POST", "/invoices/7/pay").size(), 1);
        QVERIFY(TestInput::click(window->window(), keep ? QStringLiteral("unsureKeep")
                                                        : QStringLiteral("unsureAnother")));
        QTRY_VERIFY(!window->find(QStringLiteral("payPaymentDialog")));
        const QList<RecordedRequest> sent = app.server().requestsTo("POST", "/invoices/7/pay");
        if (keep) {
            // Kept, the closing message names the ₹100.00 the server holds, not the 50 left in the
            // field, and no further request is made.
            QTRY_COMPARE(window->snackText(), recorded);
            QCOMPARE(sent.size(), 1);
            return;
        }
        QTRY_COMPARE(window->snackText(), "Payment processed successfully");
        // The broken request and the new one. The answer to the question must lead to a single
        // further payment.
        QCOMPARE(sent.size(), 2);
        // Compared as a number, so it does not matter whether the text reads 50 or 50.00.
        QCOMPARE(sentText(sent.at(1).json(), "amount").toDouble(), 50.0);
        // The new payment needs a number of its own, since the server already holds the payment of
        // 100 under the first.
        QVERIFY(sentText(sent.at(1).json(), "paymentno") != number);
    }

    // ---- The payment history.

    void historyDrawsWhatItCan_data() {
        // The reply as raw JSON text; an empty one stands for a server error.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("cells"); // the table's cells row by row; none: no table
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("due");
        // Amounts are rounded to two decimals, so 999.999 shows as 1,000.00, and an amount sent as
        // the text "4000" is read as a number. A missing payment number leaves its cell empty. The
        // due total is 11,800 less 5,000.
        QTest::newRow("two payments")
            << QByteArray(R"({"status": true, "grand_total": 11800, "paid_amount": 5000,
                "payment_records": [
                  {"payment_number": "P123456", "payment_type": "UPI",
                   "payment_date": "2026-12-01", "amount": 999.999},
                  {"payment_type": "Cash", "payment_date": "2026-12-02", "amount": "4000"}]})")
            << QStringList{"1", "P123456", "UPI",  "2026-12-01", "1,000.00",
                           "2", "",        "Cash", "2026-12-02", "4,000.00"}
            << "5,000.00"
            << "6,800.00";
        // The text "odd" is skipped without using up a row number, so P1 is still row 1. The paid
        // total comes from paid_amount, as the one row shows 0.00, and overpaying gives a negative
        // due amount: 1000 less 1200.
        QTest::newRow("overpaid, a record that is not an object, no amount")
            << QByteArray(R"({"status": true, "grand_total": "1000", "paid_amount": 1200,
                "payment_records": ["odd", {"payment_number": "P1"}]})")
            << QStringList{"1", "P1", "", "", "0.00"} << "1,200.00"
            << "-200.00";
        // The reply does carry a record, but with its status false the record must not be shown.
        QTest::newRow("status false") << QByteArray(R"({"status": false, "payment_records":
                [{"amount": 1}]})") << QStringList{}
                                      << ""
                                      << "";
        QTest::newRow("empty list")
            << QByteArray(R"({"status": true, "payment_records": []})") << QStringList{} << ""
            << "";
        QTest::newRow("not a list")
            << QByteArray(R"({"status": true, "payment_records": 4})") << QStringList{} << ""
            << "";
        // A list without a single usable record is treated like an empty one, so no table with
        // bare headings appears.
        QTest::newRow("nothing usable")
            << QByteArray(R"({"status": true, "payment_records": [1, "x"]})") << QStringList{} << ""
            << "";
        QTest::newRow("failure") << QByteArray() << QStringList{} << ""
                                 << "";
    }
    void historyDrawsWhatItCan() {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, cells);
        QFETCH(QString, paid);
        QFETCH(QString, due);
        TestApp app;
        scriptInvoiceOpening(app);
        // A failed read ends in the same text as an empty history, so both go through the same
        // checks below.
        if (reply.isEmpty())
            app.server().onJson("GET", "/invoices/7/payment-history",
                                json(R"({"message": "Server Error"})"), 500);
        else
            app.server().onJson("GET", "/invoices/7/payment-history", Json::parse(reply.data()));
        auto window = openInvoices();
        QVERIFY(window);
        QVERIFY(ListRows::click(window->listView(), "7", own(InvoiceListScreen::History)));
        // Waits for either outcome. Waiting for the expected one alone would turn a wrong outcome
        // into a bare timeout.
        QTRY_VERIFY(window->find(QStringLiteral("historyTable")) ||
                    window->find(QStringLiteral("historyEmpty")));
        QTRY_COMPARE(labelText(*window, "historyTitle"), "Sahyadri Auto Works");
        QCOMPARE(labelText(*window, "historyHeading"),
                 "Payment History for Invoice Number - INV-2026-007");
        // Looked up only after the wait above, so a null pointer here means that no table was
        // drawn.
        auto *table = window->find<QTableWidget>(QStringLiteral("historyTable"));
        if (cells.isEmpty()) {
            QVERIFY(!table);
            QCOMPARE(labelText(*window, "historyEmpty"), "No payment history found.");
        } else {
            QVERIFY(table);
            QStringList shown;
            // The cells are gathered row by row, five to a row, into one list, so one comparison
            // covers the texts, the order and the number of rows.
            for (int row = 0; row < table->rowCount(); ++row)
                for (int column = 0; column < table->columnCount(); ++column)
                    shown << table->item(row, column)->text();
            QCOMPARE(shown, cells);
            QCOMPARE(labelText(*window, "historyPaid"), paid);
            QCOMPARE(labelText(*window, "historyDue"), due);
        }
        // One request, however often the dialog is drawn.
        window->window()->resize(1000, 700);
        // The resize makes the dialog lay itself out and paint again. A request tied to building
        // or painting it would push the count below above one.
        QTRY_COMPARE(window->window()->size(), QSize(1000, 700));
        QVERIFY(app.allAnswered());
        QCOMPARE(app.server().requestsTo("GET", "/invoices/7/payment-history").size(), 1);
    }

    // ---- The detail.

    // The detail dialog keeps within the window however short it is (1366x768 at scale 2 is
    // 683x384): its card covers the list, its body scrolls, and each section scrolled to shows
    // inside the card, never over the rows beside it.
    void theDetailDialogKeepsWithinTheWindow_data() {
        // The size of the whole window. The first is small enough that the dialog's body cannot
        // fit without scrolling.
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366x768 at scale 2") << QSize(683, 384);
        QTest::newRow("1000x700") << QSize(1000, 700);
        QTest::newRow("1366x768") << QSize(1366, 768);
    }
    void theDetailDialogKeepsWithinTheWindow() {
        QFETCH(QSize, size);
        TestApp app;
        scriptInvoiceOpening(app);
        auto window = openInvoices();
        QVERIFY(window);
        window->window()->resize(size);
        // As the row's View opens it.
        const QList<InvoiceModel> invoices = window->root().read<InvoiceProvider>().invoices();
        QVERIFY(!invoices.isEmpty());
        InvoiceListScreen::showDetail(window->listView(), invoices.constFirst());
        QWidget *box = nullptr;
        // The assignment inside the condition is repeated on every try, so box ends up pointing at
        // the dialog once it exists and is visible.
        QTRY_VERIFY((box = window->find(QStringLiteral("detailDialogBox"))) && box->isVisible());
        const auto onWindow = [&window](const QWidget *widget) {
            return QRect(widget->mapTo(window->window(), QPoint()), widget->size());
        };
        // Polled, since the window and the dialog may still be settling after the resize. On
        // failure the message gives the size and position of the box.
        QTRY_VERIFY2(window->window()->rect().contains(onWindow(box)),
                     qPrintable(QStringLiteral("box %1x%2 at %3,%4")
                                    .arg(box->width())
                                    .arg(box->height())
                                    .arg(onWindow(box).left())
                                    .arg(onWindow(box).top())));
        auto *scroll = window->find<QScrollArea>(QStringLiteral("invoiceDetailScroll"));
        QVERIFY(scroll);
        for (const char *section : {"detailPaymentTo", "detailBillTo"}) {
            QWidget *shown = nullptr;
            QTRY_VERIFY((shown = window->find(QString::fromLatin1(section))));
            // Margins of 0 scroll just far enough to bring the section into view.
            scroll->ensureWidgetVisible(shown, 0, 0);
            const QRect port = onWindow(scroll->viewport());
            // A scroll area clips its content to its viewport, so with the viewport inside the
            // card a section cannot be painted over the rows beside it.
            QVERIFY2(onWindow(box).contains(port), section);
            // Overlapping is enough: a section may be taller than the viewport of the smallest
            // window and then cannot fit into it whole.
            QTRY_VERIFY2(port.intersects(onWindow(shown)), section);
        }
    }

    void detailShowsTheInvoiceAsABill() {
        TestApp app;
        scriptInvoiceOpening(app);
        // The figures are chosen so that each has one source. The net of 90,000 and the one tax
        // row of 8,100 make 98,100, not the 1,06,200 sent, so the grand total shown must be the
        // server's own. The amount paid exceeds it, so the due amount is negative.
        Json answer = json(R"({"status": true, "data": {
            "id": 7, "invoice_number": "INV-2026-007", "date": "2026-12-01",
            "total_amount": 100000, "grand_total": 106200, "paid_amount": 120000,
            "discount": 10, "payment_status": "Unpaid",
            "customer": {"name": "Asha Kulkarni", "custom_fields": {"BT Customer": "Yes"}},
            "vehicle": {"vehicle_type": "Car"},
            "taxes": [{"tax_name": "CGST", "tax_percent": 9, "tax_amount": 8100}]}})");
        // With this address in the answer the detail offers its PDF button, used further down.
        answer["data"]["pdf_url"] = "https://files.example.in/inv7.pdf";
        app.server().onJson("GET", "/invoices/7", answer);
        auto window = openInvoices();
        QVERIFY(window);
        QVERIFY(ListRows::click(window->listView(), "7", Part::View));
        QTRY_VERIFY(window->find(QStringLiteral("detailGrandTotal")));
        auto *detail = window->find<InvoiceDetailScreen>(QString());
        QVERIFY(detail);
        QCOMPARE(window->find(QStringLiteral("detailDialogBox"))->maximumWidth(), 800);
        QTRY_COMPARE(labelText(*window, "invoiceDetailTitle"), "Sahyadri Auto Works");
        // The answer has no bill number, so the field says N/A instead of staying blank.
        QCOMPARE(labelText(*window, "detailBillNumber"), "N/A");
        // Digits are grouped the Indian way, three and then twos, so one lakh reads 1,00,000.00.
        QCOMPARE(labelText(*window, "detailSaleAmount"), "1,00,000.00");
        QStringList captions;
        for (QLabel *caption : detail->findChildren<QLabel *>())
            captions << caption->text();
        QVERIFY(captions.contains(QStringLiteral("Sale Amount (₹) :")));
        // The rows in the order the bill shows them. 10% of 1,00,000 is 10,000, which leaves
        // 90,000; 9% of that is the 8,100 of CGST; and 1,06,200 less the 1,20,000 paid gives
        // -13,800.
        const QList<QPair<QString, QString>> expected{
            {"Fixed Service Charge (₹):", "1,00,000.00"},
            {"Total Service Amount (₹) :", "1,00,000.00"},
            {"Discount (10.0%) :", "10,000.00"},
            {"Total (₹) :", "90,000.00"},
            {"CGST 9% :", "8,100.00"},
            {"Adjustment Amount(Paid Amount) (₹) :", "1,20,000.00"},
            {"Due Amount (₹) :", "-13,800.00"}};
        QCOMPARE(detail->charges(), expected);
        QCOMPARE(labelText(*window, "detailGrandTotal"), "1,06,200.00");
        // "Unpaid" takes the badge's colours, not the paid green.
        QVERIFY(window->find<QLabel>("detailStatus")
                    ->styleSheet()
                    .contains(StatusBadge::colorsFor("Unpaid").text.name()));
        // Guards the check before it: if paid and unpaid shared a text colour, finding that colour
        // would not show which status was drawn.
        QVERIFY(StatusBadge::colorsFor("Unpaid").text != StatusBadge::colorsFor("Paid").text);
        // Two custom fields are shown although the invoice has a value for only one. The other
        // must still appear, with a text saying there is no data.
        const QList<QLabel *> custom = window->findAll<QLabel>("detailCustomField");
        QCOMPARE(custom.size(), 2);
        QCOMPARE(custom.at(0)->text(), "Yes");
        QCOMPARE(custom.at(1)->text(), "Data not available");
        // Model falls back to the vehicle name; the rest to N/A.
        QVERIFY(window->find(QStringLiteral("detailVehicle")));

        TestInput::click(window->find(QStringLiteral("invoiceDetailPdf")));
        // The PDF button hands the invoice's address to the launcher, whereas Print makes a
        // document and passes it to the printing plugin.
        QTRY_COMPARE(app.plugins().urlLauncher->launched.size(), 1);
        QCOMPARE(app.plugins().urlLauncher->launched.first().toString(),
                 "https://files.example.in/inv7.pdf");
        TestInput::click(window->find(QStringLiteral("invoiceDetailPrint")));
        QTRY_COMPARE(app.plugins().printing->printed.size(), 1);
        QCOMPARE(app.plugins().printing->printed.first().name, "INV-2026-007");
        TestInput::click(window->find(QStringLiteral("invoiceDetailCloseButton")));
        QTRY_VERIFY(!window->find(QStringLiteral("detailDialogBox")));
    }

    // The charges add up to the paisa: the discount rounded once, the net the total less it,
    // a tax row the server sent without its amount its rate of that net.
    void detailChargesAddUpToThePaisa_data() {
        QTest::addColumn<QByteArray>("invoice");
        // The figures in the order of the charges: service charge, service total, discount, net,
        // any tax rows, amount paid and amount due.
        QTest::addColumn<QStringList>("figures");
        // 5% of 100.50 is 5.025, rounded to 5.03, and 100.50 less 5.03 is 95.47. Rounding the net
        // separately would turn 95.475 into 95.48, and the bill would be a paisa out.
        QTest::newRow("half a paisa of discount")
            << QByteArray(R"({"id": 7, "total_amount": 100.5, "discount": 5, "grand_total": 95.47,
                "paid_amount": 0})")
            << QStringList{"100.50", "100.50", "5.03", "95.47", "0.00", "95.47"};
        // 3.33% of 18,500 is 616.05, which leaves 17,883.95. SGST comes without an amount, so it
        // is worked out as 9% of that net: 1,609.5555, rounded to 1,609.56. Net and both taxes
        // then make 21,103.07.
        QTest::newRow("a tax row without its amount")
            << QByteArray(R"({"id": 7, "total_amount": 18500, "discount": 3.33,
                "grand_total": 21103.07, "paid_amount": 0, "taxes": [
                {"tax_name": "CGST", "tax_percent": 9, "tax_amount": 1609.56},
                {"tax_name": "SGST", "tax_percent": 9}]})")
            << QStringList{"18,500.00", "18,500.00", "616.05", "17,883.95",
                           "1,609.56",  "1,609.56",  "0.00",   "21,103.07"};
    }
    void detailChargesAddUpToThePaisa() {
        QFETCH(QByteArray, invoice);
        QFETCH(QStringList, figures);
        TestApp app;
        scriptInvoiceOpening(app);
        Json answer = json(R"({"status": true})");
        answer["data"] = json(invoice.constData());
        app.server().onJson("GET", "/invoices/7", answer);
        InvoiceModel given;
        // Only the id is given, so the figures have to come from the answer scripted above.
        given.id = QStringLiteral("7");
        TestWindow window([given](QWidget *parent) -> QWidget * {
            return new InvoiceDetailScreen(given, parent);
        });
        QTRY_VERIFY_WITH_TIMEOUT(window.find(QStringLiteral("detailGrandTotal")), 10000);
        auto *detail = window.find<InvoiceDetailScreen>(QString());
        // The grand total label can exist before the answer has been applied. Waiting for the
        // first figure makes sure the charges read below are those of the invoice sent.
        QTRY_COMPARE_WITH_TIMEOUT(labelText(window, "detailSaleAmount"), figures.first(), 10000);
        QStringList shown;
        for (const auto &[label, figure] : detail->charges())
            shown << figure;
        QCOMPARE(shown, figures);
    }

    // The document's tax is what the invoice's tax rows add up to, and its discount the money
    // the percentage took off, both to the paisa.
    void theDocumentsTaxIsItsRowsSum() {
        // The grand total is a paisa less than net and taxes make (17,883.95 and 3,219.12 give
        // 21,103.07). A tax worked back from it would come to 3219.11, so the expected 3219.12
        // shows that the rows were added up.
        const InvoiceModel invoice = InvoiceModel::fromJson(json(R"({"id": 7,
            "invoice_number": "INV-2026-007", "total_amount": 18500, "discount": 3.33,
            "grand_total": 21103.06, "paid_amount": 0, "taxes": [
            {"tax_name": "CGST", "tax_percent": 9, "tax_amount": 1609.56},
            {"tax_name": "SGST", "tax_percent": 9, "tax_amount": 1609.56}]})"));
        const QStringList runs = PdfText::allRuns(PdfGenerator::generateInvoicePdf(invoice));
        const auto after = [&runs](const char *label) {
            const qsizetype at = runs.indexOf(QString::fromLatin1(label));
            return at >= 0 && at + 1 < runs.size() ? runs.at(at + 1) : QStringLiteral("<none>");
        };
        QCOMPARE(after("Tax:"), QStringLiteral("Rs. 3219.12"));
        // 3.33% of 18,500, printed as money and not as the percentage.
        QCOMPARE(after("Discount:"), QStringLiteral("Rs. 616.05"));
    }

    void detailFallsBackToTheGivenRecord_data() {
        // pdf is the address in the record handed to the screen. pdfShown says whether a button to
        // open it may appear; of the schemes tried here only the web address gets one.
        QTest::addColumn<QString>("pdf");
        QTest::addColumn<bool>("pdfShown");
        QTest::newRow("no address") << QString() << false;
        QTest::newRow("a file address") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("http") << "http://files.example.in/a.pdf" << true;
    }
    void detailFallsBackToTheGivenRecord() {
        QFETCH(QString, pdf);
        QFETCH(bool, pdfShown);
        TestApp app;
        scriptInvoiceOpening(app);
        // The read of the full invoice fails, so the screen has nothing but the record it was
        // given.
        app.server().onJson("GET", "/invoices/77", json(R"({"message": "Server Error"})"), 500);
        InvoiceModel invoice;
        invoice.id = QStringLiteral("77");
        invoice.invoiceNumber = QStringLiteral("INV-2026-007");
        // Only the grand total is set. The sale amount has no figure of its own and must fall back
        // to it, which is why 999.00 is expected twice below.
        invoice.grandTotal = 999;
        invoice.paymentStatus = QStringLiteral("Canceled");
        // Without an address the field is left as the model made it, so "no address" tests an
        // unset value and not an empty text.
        if (!pdf.isEmpty())
            invoice.pdfUrl = pdf;
        TestWindow window([invoice](QWidget *parent) -> QWidget * {
            return new InvoiceDetailScreen(invoice, parent);
        });
        QTRY_VERIFY(window.find(QStringLiteral("detailGrandTotal")));
        QCOMPARE(labelText(window, "detailInvoiceNumber"), "INV-2026-007");
        QCOMPARE(labelText(window, "detailSaleAmount"), "999.00");
        QCOMPARE(labelText(window, "detailGrandTotal"), "999.00");
        // The button must be missing, not just disabled, when the address is not one to open.
        QCOMPARE(bool(window.find(QStringLiteral("invoiceDetailPdf"))), pdfShown);
    }
};

KESTROVE_TEST(InvoiceListScreenTest)

#include "invoice_list_screen_test.moc"
