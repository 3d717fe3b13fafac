// A text field longer than a document can hold is cut where the page ends, with "…" after it, and
// the rest of the document is printed whole: every generated document, each of its long fields.

#include "models/jobcard_model.h"
#include "models/payment_transaction_model.h"
#include "models/stock_item_model.h"
#include "records/documents/document_pdf.h"
#include "records/documents/export_helper.h"
#include "screens/accounts/invoice_payment_receipt.h"
#include "support/pdf_text.h"
#include "support/test_registry.h"
#include "widgets/documents/pdf_generator.h"

#include <QTest>
#include <functional>

namespace {

using Painted = DocumentPainter::Painted;
const QString cutMark = QStringLiteral("\u2026");

// About ten thousand characters of the scripts customers' names come in, as a customer typed it:
// Devanagari, Arabic and emoji, with blanks; or one Latin word without any.
QString longText(const QString &kind) {
    const QString piece = kind == QLatin1String("one word")
                              ? QStringLiteral("Abcdefghij")
                              : QStringLiteral("राजेश कुमार शर्मा محمد عبد الله "
                                               "🚗🔧👍🏽 ");
    QString text;
    while (text.size() < 10003)
        text += piece;
    return text.left(10003);
}

PdfGenerator::Bill bill(bool quotation) {
    PdfGenerator::Bill bill;
    bill.title = quotation ? QStringLiteral("QUOTATION") : QStringLiteral("INVOICE");
    bill.number = QStringLiteral("INV-0042");
    bill.date = QStringLiteral("2026-12-17");
    bill.jobLine = QStringLiteral("Job No: JC-7");
    bill.phone = quotation ? QStringLiteral("N/A") : QStringLiteral("9876543210");
    bill.customerName = QStringLiteral("Asha Rao");
    bill.vehicleName = QStringLiteral("Maruti Swift");
    bill.items = {{QStringLiteral("Brake pads"), 2, 450, 900},
                  {QStringLiteral("Labour"), 1, 300, 300}};
    bill.subTotal = 1200;
    bill.grandTotal = 1200;
    bill.paid = 200;
    bill.isQuotation = quotation;
    return bill;
}

struct Case {
    // The document with `text` in the field under test.
    std::function<DocumentDescription(const QString &text)> make;
    // Texts of the document's later parts, each printed whole.
    QStringList later;
    bool onePage = false;
};

Case caseOf(const QString &name) {
    const QStringList billEnd{QStringLiteral("Grand Total:"), QStringLiteral("Rs. 1200.00"),
                              QStringLiteral("Thank you for your business!")};
    const QStringList invoiceEnd = billEnd + QStringList{QStringLiteral("Due Amount:")};
    const auto invoice = [](std::function<void(PdfGenerator::Bill &, const QString &)> set) {
        return [set](const QString &text) {
            PdfGenerator::Bill made = bill(false);
            set(made, text);
            return PdfGenerator::billDocument(made);
        };
    };
    if (name == QLatin1String("invoice customer"))
        return {invoice([](auto &b, const QString &t) { b.customerName = t; }), invoiceEnd};
    if (name == QLatin1String("invoice vehicle"))
        return {invoice([](auto &b, const QString &t) { b.vehicleName = t; }), invoiceEnd};
    if (name == QLatin1String("invoice item"))
        return {invoice([](auto &b, const QString &t) { b.items[0].description = t; }),
                invoiceEnd + QStringList{QStringLiteral("Labour")}};
    if (name == QLatin1String("quotation customer"))
        return {[](const QString &text) {
                    PdfGenerator::Bill made = bill(true);
                    made.customerName = text;
                    return PdfGenerator::billDocument(made);
                },
                billEnd};
    if (name == QLatin1String("stock sheet product"))
        return {[](const QString &text) {
                    StockItemModel row;
                    row.productNo = QStringLiteral("PR1");
                    row.productName = text;
                    row.price = 45;
                    return PdfGenerator::stockSheet(row);
                },
                {QStringLiteral("Current Stock:"), QStringLiteral("Price / Unit:"),
                 QStringLiteral("45.00")},
                true};
    if (name == QLatin1String("gate pass customer"))
        return {[](const QString &text) {
                    GatePassModel pass;
                    pass.gatePassNo = QStringLiteral("GP-9");
                    pass.customerName = text;
                    return PdfGenerator::gatePassSheet(pass);
                },
                {QStringLiteral("Out Time:"), QStringLiteral("Security Signature"),
                 QStringLiteral("Authorized Signature")},
                true};
    if (name == QLatin1String("payment receipt customer"))
        return {[](const QString &text) {
                    PaymentTransactionModel payment;
                    payment.id = QStringLiteral("77");
                    payment.customerName = text;
                    payment.paidAmount = 500;
                    return InvoicePaymentReceipt::describe(payment);
                },
                {QStringLiteral("Amount Received"), QStringLiteral("₹500.00"),
                 QStringLiteral("Received By")},
                true};
    // A report's cell.
    return {[](const QString &text) {
                return ExportHelper::reportDocument(
                    QStringLiteral("Customer"), {QStringLiteral("Name"), QStringLiteral("Due")},
                    {{QStringLiteral("Asha"), QStringLiteral("10")},
                     {text, QStringLiteral("20")},
                     {QStringLiteral("Last row"), QStringLiteral("30")}});
            },
            {QStringLiteral("Last row"), QStringLiteral("30")}};
}

} // namespace

class LongFieldCutTest : public QObject {
    Q_OBJECT
private slots:
    void aFieldTooLongForThePageEndsWithTheMarkAndTheRestIsPrinted_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("kind");
        for (const char *document :
             {"invoice customer", "invoice vehicle", "invoice item", "quotation customer",
              "stock sheet product", "gate pass customer", "payment receipt customer",
              "report cell"}) {
            for (const char *kind : {"mixed scripts", "one word"})
                QTest::addRow("%s, %s", document, kind)
                    << QString::fromLatin1(document) << QString::fromLatin1(kind);
        }
    }
    void aFieldTooLongForThePageEndsWithTheMarkAndTheRestIsPrinted() {
        QFETCH(QString, document);
        QFETCH(QString, kind);
        const Case tested = caseOf(document);
        const QString text = longText(kind);
        QList<Painted> drawn;
        const QByteArray pdf = DocumentPdf::render(tested.make(text), &drawn);

        // Drawn once, cut: a start of the field, whole characters, then the mark.
        QList<int> field;
        for (int i = 0; i < drawn.size(); ++i)
            if (drawn.at(i).text.startsWith(text.left(12)))
                field.append(i);
        QCOMPARE(field.size(), 1);
        const QString cut = drawn.at(field.first()).text;
        QVERIFY2(cut.endsWith(cutMark), qPrintable(cut.right(20)));
        const QString kept = cut.chopped(1);
        QVERIFY(kept.size() > 100);
        QVERIFY(kept.size() < text.size());
        QVERIFY(text.startsWith(kept));
        QVERIFY2(!text.at(kept.size()).isLowSurrogate() && !text.at(kept.size()).isMark(),
                 "cut inside a character");

        // The later parts follow it, each whole.
        for (const QString &later : tested.later) {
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
        const qsizetype mark = runs.indexOf(QRegularExpression(QStringLiteral(".*\u2026.*")));
        QVERIFY2(mark >= 0, qPrintable(runs.join(QLatin1Char('|')).right(400)));
        for (const QString &later : tested.later)
            QVERIFY2(runs.indexOf(later, mark) > mark,
                     qPrintable(later + QLatin1Char(' ') +
                                runs.mid(mark, 8).join(QLatin1Char('|')).right(300)));
    }

    // What fits is printed as it is: no mark where nothing was cut.
    void aFieldThatFitsIsNotCut() {
        const QString name = QStringLiteral("राजेश कुमार 🚗 ").repeated(40);
        PdfGenerator::Bill made = bill(true);
        made.customerName = name;
        QList<Painted> drawn;
        DocumentPdf::render(PdfGenerator::billDocument(made), &drawn);
        QStringList texts;
        for (const Painted &painted : drawn)
            texts.append(painted.text);
        QVERIFY(texts.contains(name));
        for (const QString &text : texts)
            QVERIFY2(!text.contains(cutMark), qPrintable(text));
    }
};

KESTROVE_TEST(LongFieldCutTest)
#include "long_field_cut_test.moc"
