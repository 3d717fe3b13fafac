// A text field longer than a document can hold is cut where the page ends, with "…" after it, and
// the rest of the document is printed whole: every generated document, each of its long fields.

#include "models/jobcard_model.h"
#include "models/payment_transaction_model.h"
#include "models/stock_item_model.h"
#include "models/vehicle_sale_model.h"
#include "records/documents/document_pdf.h"
#include "records/documents/export_helper.h"
#include "screens/accounts/invoice_payment_receipt.h"
#include "screens/compliance/mot_detail_screen.h"
#include "screens/sales/vehicle_sales_detail_screen.h"
#include "support/pdf_text.h"
#include "support/test_registry.h"
#include "widgets/documents/pdf_generator.h"

#include <QTest>
#include <functional>

namespace {

using Painted = DocumentPainter::Painted;
// One UTF-16 unit long, which lets the tests take it off again with chopped(1). A mark of several
// characters, such as three dots, would need that count changed as well.
const QString cutMark = QStringLiteral("\u2026");

// About ten thousand characters of the scripts customers' names come in, as a customer typed it:
// Devanagari, Arabic and emoji, with blanks; or one Latin word without any.
QString longText(const QString &kind) {
    // The mixed piece holds vowel signs that combine with the letter before them and emoji made of
    // surrogate pairs, so a cut at an arbitrary unit could split a character. The Latin piece has
    // no blank, so a line cannot be broken between words.
    const QString piece = kind == QLatin1String("one word")
                              ? QStringLiteral("Abcdefghij")
                              : QStringLiteral("राजेश कुमार शर्मा محمد عبد الله "
                                               "🚗🔧👍🏽 ");
    // Lengths here are UTF-16 units, not visible characters: a car emoji counts as two.
    QString text;
    while (text.size() < 10003)
        text += piece;
    // The mixed piece is 41 units, so 10003 is 243 whole pieces plus 40 units, which drops just
    // the closing blank and splits no emoji. The Latin word is 1000 pieces plus "Abc".
    return text.left(10003);
}

// The short, valid bill that the bill cases start from. A case overwrites one field of it, so
// whatever changes in the output comes from that field.
PdfGenerator::Bill bill(bool quotation) {
    PdfGenerator::Bill bill;
    bill.title = quotation ? QStringLiteral("QUOTATION") : QStringLiteral("INVOICE");
    bill.number = QStringLiteral("INV-0042");
    bill.date = QStringLiteral("2026-12-17");
    bill.jobLine = QStringLiteral("Job No: JC-7");
    bill.phone = quotation ? QStringLiteral("N/A") : QStringLiteral("9876543210");
    bill.customerName = QStringLiteral("Asha Rao");
    bill.vehicleName = QStringLiteral("Maruti Swift");
    // The amounts are entered by hand and have to agree with the totals below: 2 x 450 = 900, plus
    // 300 for labour, makes 1200. The expected "Rs. 1200.00" in caseOf depends on that sum.
    bill.items = {{QStringLiteral("Brake pads"), 2, 450, 900},
                  {QStringLiteral("Labour"), 1, 300, 300}};
    bill.subTotal = 1200;
    bill.grandTotal = 1200;
    bill.paid = 200;
    bill.isQuotation = quotation;
    return bill;
}

// One row of the test table turned into something to render. The document is built by a function
// rather than stored, because the tests need the same document with a long text and with a short
// one.
struct Case {
    // The document with `text` in the field under test.
    std::function<DocumentDescription(const QString &text)> make;
    // Texts of the document's later parts, each printed whole.
    QStringList later;
    // When set, the document must be exactly one page with the long text, and may not gain a page
    // over the short version. Cases that leave it out may grow by one page.
    bool onePage = false;
};

// Finds the case by its exact name. A name that matches none of the comparisons falls through to
// the report at the end, so a name added to longFieldRows needs its own branch here or it will
// test the report cell instead.
Case caseOf(const QString &name) {
    // These are compared as whole painted strings, so they must match the printed text to the
    // character, colon and decimals included.
    const QStringList billEnd{QStringLiteral("Grand Total:"), QStringLiteral("Rs. 1200.00"),
                              QStringLiteral("Thank you for your business!")};
    // An amount due is expected of invoices alone; the quotation cases use billEnd without it.
    const QStringList invoiceEnd = billEnd + QStringList{QStringLiteral("Due Amount:")};
    using SetBill = std::function<void(PdfGenerator::Bill &, const QString &)>;
    // Wraps a setter into the function that Case::make holds. Both lambdas capture by value
    // because the returned one is called after caseOf has ended, when its locals are gone.
    const auto ofBill = [](bool quotation, SetBill set) {
        return [quotation, set](const QString &text) {
            // A fresh bill on each call, so rendering the short and the long text from one Case
            // does not carry anything over. The setter runs after the defaults and therefore wins.
            PdfGenerator::Bill made = bill(quotation);
            set(made, text);
            return PdfGenerator::billDocument(made);
        };
    };
    // The generic lambda takes its first type from SetBill, so b is a PdfGenerator::Bill.
    const SetBill customer = [](auto &b, const QString &t) { b.customerName = t; };
    const SetBill vehicle = [](auto &b, const QString &t) { b.vehicleName = t; };
    // The first of the two items is the long one. "Labour", the second, then has to appear after
    // the cut, which is why the item cases add it to their later texts.
    const SetBill item = [](auto &b, const QString &t) { b.items[0].description = t; };
    if (name == QLatin1String("invoice customer"))
        return {ofBill(false, customer), invoiceEnd};
    if (name == QLatin1String("invoice vehicle"))
        return {ofBill(false, vehicle), invoiceEnd};
    if (name == QLatin1String("invoice phone"))
        return {ofBill(false, [](auto &b, const QString &t) { b.phone = t; }), invoiceEnd};
    // The label and the number form one string here, so the painted text begins with "Job No: "
    // and the test has to look for the field inside it.
    if (name == QLatin1String("invoice job number"))
        return {ofBill(false, [](auto &b,
                                 const QString &t) { b.jobLine = QStringLiteral("Job No: ") + t; }),
                invoiceEnd};
    if (name == QLatin1String("invoice item"))
        return {ofBill(false, item), invoiceEnd + QStringList{QStringLiteral("Labour")}};
    if (name == QLatin1String("quotation customer"))
        return {ofBill(true, customer), billEnd};
    if (name == QLatin1String("quotation vehicle"))
        return {ofBill(true, vehicle), billEnd};
    if (name == QLatin1String("quotation item"))
        return {ofBill(true, item), billEnd + QStringList{QStringLiteral("Labour")}};
    using SetStock = std::function<void(StockItemModel &, const QString &)>;
    // The same scheme as ofBill, for a stock row: defaults first, then the setter for the field
    // under test.
    const auto ofStock = [](SetStock set) {
        return [set](const QString &text) {
            StockItemModel row;
            row.productNo = QStringLiteral("PR1");
            row.productName = QStringLiteral("Brake pads");
            // Printed as "45.00", one of the texts expected in stockEnd.
            row.price = 45;
            set(row, text);
            return PdfGenerator::stockSheet(row);
        };
    };
    const QStringList stockEnd{QStringLiteral("Current Stock:"), QStringLiteral("Price / Unit:"),
                               QStringLiteral("45.00")};
    // The closing true marks a sheet that must stay on a single page, so its long field has to be
    // cut within that page.
    if (name == QLatin1String("stock sheet product"))
        return {ofStock([](auto &r, const QString &t) { r.productName = t; }), stockEnd, true};
    if (name == QLatin1String("stock sheet supplier"))
        return {ofStock([](auto &r, const QString &t) { r.supplierName = t; }), stockEnd, true};
    if (name == QLatin1String("stock sheet type"))
        return {ofStock([](auto &r, const QString &t) { r.productType = t; }), stockEnd, true};
    using SetPass = std::function<void(GatePassModel &, const QString &)>;
    // The customer name set here is a short default, and the customer case replaces it with the
    // long text.
    const auto ofPass = [](SetPass set) {
        return [set](const QString &text) {
            GatePassModel pass;
            pass.gatePassNo = QStringLiteral("GP-9");
            pass.customerName = QStringLiteral("Asha Rao");
            set(pass, text);
            return PdfGenerator::gatePassSheet(pass);
        };
    };
    // The signature captions are included because they show that the long field leaves room for
    // the foot of the slip.
    const QStringList passEnd{QStringLiteral("Out Time:"), QStringLiteral("Security Signature"),
                              QStringLiteral("Authorized Signature")};
    if (name == QLatin1String("gate pass customer"))
        return {ofPass([](auto &p, const QString &t) { p.customerName = t; }), passEnd, true};
    if (name == QLatin1String("gate pass vehicle"))
        return {ofPass([](auto &p, const QString &t) { p.vehicleName = t; }), passEnd, true};
    if (name == QLatin1String("gate pass number plate"))
        return {ofPass([](auto &p, const QString &t) { p.numberPlate = t; }), passEnd, true};
    using SetPayment = std::function<void(PaymentTransactionModel &, const QString &)>;
    const auto ofPayment = [](SetPayment set) {
        return [set](const QString &text) {
            PaymentTransactionModel payment;
            payment.id = QStringLiteral("77");
            // Gives the "₹500.00" expected in receiptEnd. The receipt writes the rupee sign where
            // the bills write "Rs.".
            payment.paidAmount = 500;
            set(payment, text);
            return InvoicePaymentReceipt::describe(payment);
        };
    };
    const QStringList receiptEnd{QStringLiteral("Amount Received"), QStringLiteral("₹500.00"),
                                 QStringLiteral("Received By")};
    if (name == QLatin1String("payment receipt customer"))
        return {ofPayment([](auto &p, const QString &t) { p.customerName = t; }), receiptEnd, true};
    if (name == QLatin1String("payment receipt note"))
        return {ofPayment([](auto &p, const QString &t) { p.note = t; }), receiptEnd, true};
    using SetSale = std::function<void(VehicleSaleModel &, const QString &)>;
    // Fills the customer and the vehicle with short texts, so in either sale case just one of the
    // two is long.
    const auto ofSale = [](SetSale set) {
        return [set](const QString &text) {
            VehicleSaleModel sale;
            sale.billNumber = QStringLiteral("VS-12");
            sale.status = QStringLiteral("Paid");
            sale.customerName = QStringLiteral("Asha Rao");
            sale.vehicleName = QStringLiteral("Maruti Swift");
            sale.price = 650000;
            set(sale, text);
            return VehicleSalesDetailScreen::describe(sale);
        };
    };
    // No page flag goes with these, so a sale with a long field may run to one page more than with
    // a short one.
    const QStringList saleEnd{QStringLiteral("FINANCIAL SUMMARY"),
                              QStringLiteral("Balance Outstanding / Loan"),
                              QStringLiteral("Authorized Signatory")};
    if (name == QLatin1String("vehicle sale customer"))
        return {ofSale([](auto &s, const QString &t) { s.customerName = t; }), saleEnd};
    if (name == QLatin1String("vehicle sale vehicle"))
        return {ofSale([](auto &s, const QString &t) { s.vehicleName = t; }), saleEnd};
    using SetCertificate = std::function<void(MotDetailScreen::Values &, const QString &)>;
    const auto ofCertificate = [](SetCertificate set) {
        return [set](const QString &text) {
            // Starts from the values the screen shows by default, and one of them is replaced.
            MotDetailScreen::Values values;
            set(values, text);
            return MotDetailScreen::describe(values);
        };
    };
    const QStringList certificateEnd{QStringLiteral("Testing Station"),
                                     QStringLiteral("Inspector Notes & Recommendations:")};
    if (name == QLatin1String("certificate vehicle"))
        return {ofCertificate([](auto &v, const QString &t) { v.vehicle = t; }), certificateEnd};
    if (name == QLatin1String("certificate inspector"))
        return {ofCertificate([](auto &v, const QString &t) { v.tester = t; }), certificateEnd};
    // A report's cell.
    return {[](const QString &text) {
                // The long cell sits in the middle row. The row after it must still be printed
                // whole, so "Last row" and "30" are the later texts.
                return ExportHelper::reportDocument(
                    QStringLiteral("Customer"), {QStringLiteral("Name"), QStringLiteral("Due")},
                    {{QStringLiteral("Asha"), QStringLiteral("10")},
                     {text, QStringLiteral("20")},
                     {QStringLiteral("Last row"), QStringLiteral("30")}});
            },
            {QStringLiteral("Last row"), QStringLiteral("30")}};
}

// Every document and each of its fields that can be long, under each kind of long text.
void longFieldRows() {
    // Both data-driven tests share this table: 21 documents times 2 kinds of text gives 42 rows.
    // The strings in the document column are the keys that caseOf compares.
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("kind");
    for (const char *document :
         {"invoice customer",     "invoice vehicle",        "invoice phone",
          "invoice job number",   "invoice item",           "quotation customer",
          "quotation vehicle",    "quotation item",         "stock sheet product",
          "stock sheet supplier", "stock sheet type",       "gate pass customer",
          "gate pass vehicle",    "gate pass number plate", "payment receipt customer",
          "payment receipt note", "vehicle sale customer",  "vehicle sale vehicle",
          "certificate vehicle",  "certificate inspector",  "report cell"}) {
        // longText tests for "one word" alone; a different kind gives the mixed scripts.
        for (const char *kind : {"mixed scripts", "one word"})
            QTest::addRow("%s, %s", document, kind)
                << QString::fromLatin1(document) << QString::fromLatin1(kind);
    }
}

} // namespace

// Checks the cut from two sides: the list of painted texts, which gives the exact string and the
// drawing order, and the finished PDF read back page by page. The first two tests run over
// longFieldRows, and the last is their counterpart, a long name that fits and must carry no mark.
class LongFieldCutTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a data function with its test by the "_data" ending, so the two must be
    // renamed together.
    void aFieldTooLongForThePageEndsWithTheMarkAndTheRestIsPrinted_data() { longFieldRows(); }
    void aFieldTooLongForThePageEndsWithTheMarkAndTheRestIsPrinted() {
        QFETCH(QString, document);
        QFETCH(QString, kind);
        const Case tested = caseOf(document);
        const QString text = longText(kind);
        QList<Painted> drawn;
        // One render fills both results, so the painted list and the PDF bytes checked below
        // describe the same run.
        const QByteArray pdf = DocumentPdf::render(tested.make(text), &drawn);

        // Drawn once, cut: a start of the field, whole characters, then the mark.
        QList<int> field;
        // The first 12 units identify the field, since its end has been cut away. Searching with
        // contains also finds it behind a label.
        for (int i = 0; i < drawn.size(); ++i)
            if (drawn.at(i).text.contains(text.left(12)))
                field.append(i);
        // Two matches would mean that the field was drawn again or repeated on another page; none,
        // that it was dropped.
        QCOMPARE(field.size(), 1);
        const QString drawnField = drawn.at(field.first()).text;
        // After its label, where the field is printed with one ("Phone: ").
        const QString cut = drawnField.mid(drawnField.indexOf(text.left(12)));
        QVERIFY2(cut.endsWith(cutMark), qPrintable(cut.right(20)));
        const QString kept = cut.chopped(1);
        // Guards against a cut that leaves next to nothing of the field.
        QVERIFY(kept.size() > 100);
        QVERIFY(kept.size() < text.size());
        // Together with the size check above, this makes kept a strictly shorter start of the
        // text, so the index kept.size() used next is within range.
        QVERIFY(text.startsWith(kept));
        // Looks at the first unit left out. If it were the second half of an emoji's pair, or a
        // vowel sign belonging to the last kept letter, the cut would have split a character.
        QVERIFY2(!text.at(kept.size()).isLowSurrogate() && !text.at(kept.size()).isMark(),
                 "cut inside a character");

        // The later parts follow it, each whole.
        for (const QString &later : tested.later) {
            // Takes the first exact match, so a later text that also occurs before the field would
            // fail. One that is missing leaves -1, which fails too, since the field's index is at
            // least 0.
            int at = -1;
            for (int i = 0; i < drawn.size() && at < 0; ++i)
                if (drawn.at(i).text == later)
                    at = i;
            QVERIFY2(at > field.first(), qPrintable(later));
        }

        // And so the printer gets it: the mark on the page, the later parts after it.
        const QList<PdfText::Page> pages = PdfText::read(pdf);
        QVERIFY(!pages.isEmpty());
        if (tested.onePage)
            QCOMPARE(pages.size(), 1);
        const QStringList runs = PdfText::allRuns(pdf);
        // QStringList matches the expression against a whole run, hence the ".*" on both sides of
        // the mark.
        const qsizetype mark = runs.indexOf(QRegularExpression(QStringLiteral(".*\u2026.*")));
        QVERIFY2(mark >= 0, qPrintable(runs.join(QLatin1Char('|')).right(400)));
        // The search starts at the mark, so an equal text printed earlier does not count, and a
        // text not found gives -1 and fails.
        for (const QString &later : tested.later)
            QVERIFY2(runs.indexOf(later, mark) > mark,
                     qPrintable(later + QLatin1Char(' ') +
                                runs.mid(mark, 8).join(QLatin1Char('|')).right(300)));
    }

    // A long field costs the document at most one page more than a short one, leaves no page
    // blank, and starts on the page where the short one is printed: the pages are filled in
    // order, none left holding only what came before the field.
    void aLongFieldAddsAtMostAPageAndLeavesNoneBlank_data() { longFieldRows(); }
    void aLongFieldAddsAtMostAPageAndLeavesNoneBlank() {
        QFETCH(QString, document);
        QFETCH(QString, kind);
        const Case tested = caseOf(document);
        // Differs from the other names in the documents, so pageOf can find the page of the field
        // by it.
        const QString shortText = QStringLiteral("Kiran Das");
        const QList<PdfText::Page> shortPages =
            PdfText::read(DocumentPdf::render(tested.make(shortText)));
        const QList<PdfText::Page> pages =
            PdfText::read(DocumentPdf::render(tested.make(longText(kind))));
        QVERIFY(!shortPages.isEmpty());
        // For example, if the short invoice takes one page, the long one may take two, while a
        // single-page sheet gets no allowance.
        QVERIFY2(pages.size() <= shortPages.size() + (tested.onePage ? 0 : 1),
                 qPrintable(QStringLiteral("%1 pages, %2 with a short text")
                                .arg(pages.size())
                                .arg(shortPages.size())));
        // Gives the zero-based page of the first run that contains the part, or -1 when no run
        // does.
        const auto pageOf = [](const QList<PdfText::Page> &read, const QString &part) {
            for (int at = 0; at < read.size(); ++at)
                for (const QString &run : read.at(at).runs)
                    if (run.contains(part))
                        return at;
            return -1;
        };
        for (int at = 0; at < pages.size(); ++at)
            QVERIFY2(
                !pages.at(at).runs.join(QString()).trimmed().isEmpty(),
                qPrintable(QStringLiteral("page %1 of %2 is blank").arg(at + 1).arg(pages.size())));
        const int shortAt = pageOf(shortPages, shortText);
        // Needed before the comparison: without it, a missing name and a missing mark would both
        // be -1 and pass as equal.
        QVERIFY(shortAt >= 0);
        QCOMPARE(pageOf(pages, cutMark), shortAt);
    }

    // What fits is printed as it is: no mark where nothing was cut.
    void aFieldThatFitsIsNotCut() {
        // 15 units repeated 40 times is 600, long enough to need several lines but well short of
        // the 10003 that gets cut.
        const QString name = QStringLiteral("राजेश कुमार 🚗 ").repeated(40);
        PdfGenerator::Bill made = bill(true);
        made.customerName = name;
        QList<Painted> drawn;
        DocumentPdf::render(PdfGenerator::billDocument(made), &drawn);
        QStringList texts;
        for (const Painted &painted : drawn)
            texts.append(painted.text);
        // An exact match, trailing blank included, so the name must reach the painter unaltered
        // and in one piece.
        QVERIFY(texts.contains(name));
        for (const QString &text : texts)
            QVERIFY2(!text.contains(cutMark), qPrintable(text));
    }
};

KESTROVE_TEST(LongFieldCutTest)
#include "long_field_cut_test.moc"
