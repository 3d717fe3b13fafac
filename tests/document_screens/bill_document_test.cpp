// The invoice and quotation documents as the printer gets them: their five blocks in order, the
// lines printed only when they carry something, the due box's colour as drawn, and a long item
// list running on to further pages under its header row, the totals and footer after it.

#include "core/app_theme.h"
#include "models/invoice_model.h"
#include "models/quotation_model.h"
#include "records/documents/document_pdf.h"
#include "support/pdf_text.h"
#include "support/test_registry.h"
#include "widgets/documents/pdf_generator.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

using Bill = PdfGenerator::Bill;

// Builds the bill that the tests below start from, each changing the fields its case needs. The
// amounts agree with one another, so a change to one of them must be carried through to the
// expected texts. isQuotation is not set here; only the quotation case turns it on.
Bill invoice() {
    Bill bill;
    bill.title = QStringLiteral("INVOICE");
    bill.number = QStringLiteral("INV-1");
    bill.date = QStringLiteral("2026-12-13");
    bill.jobLine = QStringLiteral("Job No: JOB-1");
    bill.phone = QStringLiteral("98470");
    bill.customerName = QStringLiteral("Meera Nair");
    bill.vehicleName = QStringLiteral("Swift");
    // Each item is description, quantity, rate and amount: 2 x 450 = 900 for the pads and 1 x 100
    // = 100 for the labour.
    bill.items = {{QStringLiteral("Brake pads"), 2, 450, 900},
                  {QStringLiteral("Labour"), 1, 100, 100}};
    // The items add up to 900 + 100 = 1000. Taking off the discount of 100 leaves 900, and the tax
    // of 162 on top gives the grand total of 1062.
    bill.subTotal = 1000;
    bill.tax = 162;
    bill.discount = 100;
    bill.grandTotal = 1062;
    // With nothing paid, the amount due equals the grand total of 1062.
    bill.paid = 0;
    return bill;
}

// The two closing lines, in printing order. Tests compare them with the last two runs, so nothing
// may be printed after them.
const QStringList footer{"Thank you for your business!",
                         "If you have any questions about this document, please contact us."};

// Renders the bill to PDF bytes and reads the text back, so the tests see what the finished file
// holds and not what the description asked for. The runs of all pages are joined in page order,
// which hides the page breaks; a caller that cares about those passes pages to get the count.
QStringList runsOf(const Bill &bill, int *pages = nullptr) {
    const QList<PdfText::Page> read =
        PdfText::read(DocumentPdf::render(PdfGenerator::billDocument(bill)));
    // The page count is optional: callers that only look at the texts leave the pointer null.
    if (pages)
        *pages = int(read.size());
    QStringList runs;
    for (const PdfText::Page &page : read)
        runs += page.runs;
    return runs;
}

} // namespace

// Tests the printed bill at three levels: PDF text read back from a hand-built Bill, the painted
// image where colours matter, and PDF text from whole records that pass through the models first.
class BillDocumentTest : public QObject {
    Q_OBJECT
private slots:
    void theInvoiceReadsInItsBlockOrder() {
        int pages = 0;
        // The whole list is compared, so a missing, extra or moved run fails the test. Each cell
        // of an item row is a run of its own, the quantity is printed without decimals, and money
        // has the "Rs. " prefix, two decimals and no thousands separator.
        QCOMPARE(runsOf(invoice(), &pages), (QStringList{"GARAGE SYSTEM",
                                                         "Expert Car & Bike Service",
                                                         "INVOICE",
                                                         "No: INV-1",
                                                         "Date: 2026-12-13",
                                                         "Billed To:",
                                                         "Meera Nair",
                                                         "Phone: 98470",
                                                         "Vehicle Details:",
                                                         "Swift",
                                                         "Job No: JOB-1",
                                                         "Description",
                                                         "Qty",
                                                         "Rate",
                                                         "Amount",
                                                         "Brake pads",
                                                         "2",
                                                         "Rs. 450.00",
                                                         "Rs. 900.00",
                                                         "Labour",
                                                         "1",
                                                         "Rs. 100.00",
                                                         "Rs. 100.00",
                                                         "Sub Total:",
                                                         "Rs. 1000.00",
                                                         "Tax:",
                                                         "Rs. 162.00",
                                                         "Discount:",
                                                         "Rs. 100.00",
                                                         "Grand Total:",
                                                         "Rs. 1062.00",
                                                         "Paid Amount:",
                                                         "Rs. 0.00",
                                                         "Due Amount:",
                                                         "Rs. 1062.00"} +
                                             footer));
        QCOMPARE(pages, 1);
    }

    // Lines that would carry nothing are left out; the quotation prints its grand total alone.
    void optionalLinesShowOnlyWithSomethingToSay_data() {
        // The first column names a change that the test body applies to invoice(). The other two
        // list runs by their full text: QStringList::contains matches whole entries, so "Phone: "
        // does not match "Phone: 98470".
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QStringList>("present");
        QTest::newRow("no tax, no discount")
            << "plain" << QStringList{"Tax:", "Discount:"}
            << QStringList{"Sub Total:", "Grand Total:", "Paid Amount:", "Due Amount:"};
        // Looks for the bare prefix: an empty phone must drop the whole line, not print "Phone: "
        // with nothing after it.
        QTest::newRow("empty phone")
            << "no phone" << QStringList{"Phone: "} << QStringList{"Job No: JOB-1"};
        QTest::newRow("N/A phone")
            << "N/A phone" << QStringList{"Phone: N/A"} << QStringList{"Job No: JOB-1"};
        // The job line is printed as given whenever it is not empty. "Job No: " without a number
        // is not empty, so it stays, trailing blank included.
        QTest::newRow("empty job number keeps its prefix")
            << "bare job" << QStringList{"Job No: JOB-1"} << QStringList{"Job No: "};
        // The block's heading goes only when both the vehicle and the job line are empty; the
        // customer block is not affected.
        QTest::newRow("no vehicle and no job: no vehicle block")
            << "no vehicle" << QStringList{"Vehicle Details:", "Swift", "Job No: JOB-1"}
            << QStringList{"Billed To:", "Meera Nair"};
        // One of the two lines is enough to keep the "Vehicle Details:" heading.
        QTest::newRow("a job without a vehicle")
            << "job only" << QStringList{"Swift"}
            << QStringList{"Vehicle Details:", "Job No: JOB-1"};
        // The bill still carries tax 162 and discount 100 in this case, so their absence shows
        // that the quotation flag leaves those lines out, not a zero amount.
        QTest::newRow("quotation")
            << "quotation"
            << QStringList{"Phone: 98470", "Sub Total:",  "Tax:",         "Discount:",
                           "Paid Amount:", "Due Amount:", "Job No: JOB-1"}
            << QStringList{"QUOTATION", "Grand Total:", "Rs. 1062.00"};
    }
    void optionalLinesShowOnlyWithSomethingToSay() {
        QFETCH(QString, change);
        QFETCH(QStringList, absent);
        QFETCH(QStringList, present);
        Bill bill = invoice();
        if (change == QLatin1String("plain")) {
            // Both amounts are cleared but the grand total stays at 1062: the case is about which
            // lines appear, not about the sum.
            bill.tax = 0;
            bill.discount = 0;
        } else if (change == QLatin1String("no phone")) {
            bill.phone.clear();
        } else if (change == QLatin1String("N/A phone")) {
            bill.phone = QStringLiteral("N/A");
        } else if (change == QLatin1String("bare job")) {
            bill.jobLine = QStringLiteral("Job No: ");
        } else if (change == QLatin1String("no vehicle")) {
            bill.vehicleName.clear();
            bill.jobLine.clear();
        } else if (change == QLatin1String("job only")) {
            bill.vehicleName.clear();
        } else {
            // This last branch takes every name not matched above, so a new row needs its own
            // branch or it would be tested as a quotation.
            bill.title = QStringLiteral("QUOTATION");
            bill.phone = QStringLiteral("N/A");
            bill.jobLine.clear();
            bill.isQuotation = true;
        }
        // Rendered once after the change, then searched for both lists.
        const QStringList runs = runsOf(bill);
        for (const QString &text : absent)
            QVERIFY2(!runs.contains(text), qPrintable(text));
        for (const QString &text : present)
            QVERIFY2(runs.contains(text),
                     qPrintable(text + QStringLiteral(" in ") + runs.join('|')));
        // Whatever was left out above, the closing lines must still be the last two runs.
        QVERIFY(runs.mid(runs.size() - footer.size()) == footer);
    }

    // Red on light red while something is due; green on light green once settled or overpaid.
    void theDueBoxIsRedUntilSettled_data() {
        // The due amount is the grand total of 1062 less what was paid: 1062 - 62 = 1000, 1062 -
        // 1062 = 0 and 1062 - 1100 = -38. Zero already counts as settled, and an overpayment is
        // printed with its minus sign.
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("ink");
        QTest::newRow("owing") << 62.0 << "Rs. 1000.00" << QColor(AppTheme::docRedTint)
                               << QColor(AppTheme::docRed);
        QTest::newRow("settled") << 1062.0 << "Rs. 0.00" << QColor(AppTheme::docGreenTint)
                                 << QColor(AppTheme::docGreen);
        QTest::newRow("overpaid") << 1100.0 << "Rs. -38.00" << QColor(AppTheme::docGreenTint)
                                  << QColor(AppTheme::docGreen);
    }
    // Paints the document on an image instead of reading a PDF, because the box's fill can then be
    // checked pixel by pixel and the list of painted texts gives each text's place and colour.
    void theDueBoxIsRedUntilSettled() {
        QFETCH(double, paid);
        QFETCH(QString, due);
        QFETCH(QColor, fill);
        QFETCH(QColor, ink);
        Bill bill = invoice();
        bill.paid = paid;
        const DocumentDescription document = PdfGenerator::billDocument(bill);
        QImage page(531, 1200, QImage::Format_RGB32);
        // A new QImage has undefined contents. The white ground is what the check outside the box
        // compares with.
        page.fill(Qt::white);
        // Filled by paint() with the texts in drawing order; the search below relies on that
        // order.
        QList<DocumentPainter::Painted> drawn;
        {
            // The inner block ends the painter before the image is examined, and before the image
            // it draws on goes away.
            QPainter painter(&page);
            const DocumentPainter layout(document, QFont(), &page);
            layout.paint(&painter, page.width(), {}, &drawn);
        }
        // A null rectangle means that the label has not been met yet. The first text after the
        // label is taken as the amount, and once amount is filled later texts such as the footer
        // are ignored.
        QRectF label;
        QString amount;
        QColor amountInk;
        for (const DocumentPainter::Painted &text : drawn) {
            if (text.text == QLatin1String("Due Amount:"))
                label = text.rect;
            else if (!label.isNull() && amount.isEmpty()) {
                amount = text.text;
                amountInk = text.colour;
            }
        }
        // Checked before the pixels are read, since their positions are worked out from this
        // rectangle. The samples lie 3 and 20 pixels left of the label at half its height, clear
        // of its letters, so the plain fill can be compared exactly.
        QVERIFY(!label.isNull());
        QCOMPARE(amount, due);
        QCOMPARE(amountInk, ink);
        // Just left of the label, inside the box's margin.
        QCOMPARE(QColor(page.pixel(QPoint(int(label.left()) - 3, int(label.center().y())))), fill);
        // And nothing of it beyond the totals' column.
        QCOMPARE(QColor(page.pixel(QPoint(int(label.left()) - 20, int(label.center().y())))),
                 QColor(Qt::white));
    }

    // Long item lists run on to further pages, each line under the header row; the totals and
    // the footer follow the last line, and the closing lines are never left alone on a page of
    // their own (eighty lines filled the page up to the totals' end).
    void aLongItemListRunsOn_data() {
        // The counts put the end of the list at different heights on the page, so that the totals
        // meet the page break in different ways.
        QTest::addColumn<int>("count");
        for (const int count : {40, 56, 64, 72, 80, 90})
            QTest::addRow("%d lines", count) << count;
    }
    void aLongItemListRunsOn() {
        QFETCH(int, count);
        Bill bill = invoice();
        // Only the items are replaced. The totals keep the values from invoice(), so 40 lines of
        // 10 add up to 400 under a sub total of 1000; this test looks at placement and not at
        // amounts.
        bill.items.clear();
        for (int i = 1; i <= count; ++i)
            bill.items.append({QStringLiteral("Line %1").arg(i), 1, 10, 10});
        const QList<PdfText::Page> pages =
            PdfText::read(DocumentPdf::render(PdfGenerator::billDocument(bill)));
        // Even the shortest list, 40 lines, has to need a second page; otherwise the case would
        // not test a page break.
        QVERIFY(pages.size() >= 2);
        QStringList lines;
        for (const PdfText::Page &page : pages) {
            // This is -1 on a page without the header row, which is accepted as long as no item
            // line stands on that page.
            const int header = int(page.runs.indexOf(QStringLiteral("Description")));
            for (int i = 0; i < page.runs.size(); ++i) {
                if (!page.runs.at(i).startsWith(QLatin1String("Line ")))
                    continue;
                // A page holding lines holds the header row over them.
                QVERIFY2(header >= 0 && header < i, qPrintable(page.runs.at(i)));
                lines << page.runs.at(i);
            }
        }
        const QString lastLine = QStringLiteral("Line %1").arg(count);
        // A line dropped or printed twice at a page break changes this count.
        QCOMPARE(lines.size(), count);
        QCOMPARE(lines.constLast(), lastLine);
        // The pages are joined again so that positions can be compared across page breaks.
        QStringList all;
        for (const PdfText::Page &page : pages)
            all += page.runs;
        QVERIFY(all.indexOf(lastLine) < all.indexOf(QStringLiteral("Sub Total:")));
        // The last page must hold the totals from first to last as well as the footer, so the
        // totals block is not split between two pages.
        const QStringList last = pages.constLast().runs;
        QCOMPARE(last.mid(last.size() - footer.size()), footer);
        for (const char *total : {"Sub Total:", "Grand Total:", "Due Amount:"})
            QVERIFY2(last.contains(QLatin1String(total)), qPrintable(last.join('|')));
    }

    // From the records: the invoice's discount is a percentage, printed as the money it takes off
    // beside the tax the record derives; the quotation's job line follows its job number.
    void theRecordsPrintAsTheirDocuments_data() {
        // The runs in "texts" must appear in the given order, though others may stand between
        // them. Those in "absent" must not appear anywhere.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("absent");
        // The record has no tax field. Its discount of 10 percent takes 100 off 1000, and the
        // grand total of 1062 exceeds the remaining 900 by 162, the tax expected here. "Rs. 10.00"
        // must not appear, as it would be the percentage printed as money.
        QTest::newRow("invoice with a discount")
            << "invoice"
            << R"({"invoice_number": "INV-7", "invoice_for": "JOB-7", "customer_name": "Meera",
                  "customer_mobile": "98470", "vehicle_name": "Swift", "date": "2026-12-13",
                  "items": [{"description": "Service", "qty": 2, "rate": 500, "amount": 1000}],
                  "total_amount": 1000, "discount": 10, "grand_total": 1062, "paid_amount": 0})"
            << QStringList{"INVOICE",
                           "No: INV-7",
                           "Date: 2026-12-13",
                           "Phone: 98470",
                           "Job No: JOB-7",
                           "Service",
                           "2",
                           "Rs. 500.00",
                           "Rs. 1000.00",
                           "Sub Total:",
                           "Rs. 1000.00",
                           "Tax:",
                           "Rs. 162.00",
                           "Discount:",
                           "Rs. 100.00",
                           "Grand Total:",
                           "Rs. 1062.00",
                           "Paid Amount:",
                           "Rs. 0.00",
                           "Due Amount:",
                           "Rs. 1062.00"}
            << QStringList{"Rs. 10.00"};
        // With 500 as both total and grand total there is neither tax nor discount to print. Paid
        // in full, the due line still appears with zero. The missing job number leaves out the
        // prefix as well, unlike a bill whose job line is the bare prefix.
        QTest::newRow("invoice without job number")
            << "invoice"
            << R"({"invoice_number": "INV-8", "customer_name": "Meera", "customer_mobile": "N/A",
                  "total_amount": 500, "grand_total": 500, "paid_amount": 500})"
            << QStringList{"Sub Total:", "Rs. 500.00", "Due Amount:", "Rs. 0.00"}
            << QStringList{"Tax:",     "Discount:", "Phone: N/A",
                           "Job No: ", "Job No:",   "Vehicle Details:"};
        // Nothing is due on a cancelled invoice: no due box, as its row and detail show none.
        QTest::newRow("cancelled invoice")
            << "invoice"
            << R"({"invoice_number": "INV-9", "customer_name": "Meera", "total_amount": 800,
                  "grand_total": 800, "paid_amount": 0, "payment_status": "Cancelled",
                  "payment_status_code": 3})"
            << QStringList{"Grand Total:", "Rs. 800.00", "Paid Amount:", "Rs. 0.00"}
            << QStringList{"Due Amount:"};
        QTest::newRow("quotation with a job")
            << "quotation"
            << R"({"quotation_no": "QT-3", "job_no": "JOB-9", "customer_name": "Arjun",
                  "vehicle_name": "City", "date": "2026-12-14", "grand_total": 2500,
                  "items": [{"description": "Clutch", "qty": 1, "rate": 2500, "amount": 2500}]})"
            << QStringList{"QUOTATION",     "No: QT-3", "Date: 2026-12-14", "Arjun",      "City",
                           "Job No: JOB-9", "Clutch",   "Grand Total:",     "Rs. 2500.00"}
            << QStringList{"Sub Total:", "Paid Amount:", "Due Amount:", "Tax:"};
        // Without a job number the model's document gets no job line at all, not even its prefix.
        QTest::newRow("quotation without a job")
            << "quotation"
            << R"({"quotation_no": "QT-4", "customer_name": "Arjun", "grand_total": 100})"
            << QStringList{"QUOTATION", "Grand Total:", "Rs. 100.00"}
            << QStringList{"Job No: ", "Sub Total:"};
    }
    void theRecordsPrintAsTheirDocuments() {
        QFETCH(QString, kind);
        QFETCH(QString, json);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, absent);
        const Json record = Json::parse(json.toStdString());
        // Goes through fromJson and the generator's record functions, so it also covers how a
        // record's fields become the lines of a bill.
        const QByteArray pdf =
            kind == QLatin1String("invoice")
                ? PdfGenerator::generateInvoicePdf(InvoiceModel::fromJson(record))
                : PdfGenerator::generateQuotationPdf(QuotationModel::fromJson(record));
        const QStringList runs = PdfText::allRuns(pdf);
        // The search position moves past each hit. "Rs. 1000.00" is listed twice in the discount
        // case, for the item's amount and for the sub total, and so has to be found twice.
        int from = 0;
        for (const QString &text : texts) {
            const int at = int(runs.indexOf(text, from));
            QVERIFY2(at >= 0, qPrintable(text + QStringLiteral(" in order in ") + runs.join('|')));
            from = at + 1;
        }
        for (const QString &text : absent)
            QVERIFY2(!runs.contains(text), qPrintable(text));
    }
};

// The moc include below is needed because a class with Q_OBJECT is defined in a .cpp file.
KESTROVE_TEST(BillDocumentTest)
#include "bill_document_test.moc"
