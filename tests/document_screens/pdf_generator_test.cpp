// The stock sheet and the gate-pass slip as the printer gets them: one A4 page each, their texts
// in reading order, the sheet's label column, and the money text of the generated documents.

#include "models/jobcard_model.h"
#include "models/stock_item_model.h"
#include "records/documents/document_pdf.h"
#include "support/pdf_text.h"
#include "support/test_json.h"
#include "support/test_registry.h"
#include "widgets/documents/pdf_generator.h"

#include <QTest>

namespace {

// Goes through fromJson instead of setting fields, so the model's defaults and conversions, such
// as a price given as the text "0.5", are part of what the sheet is tested with.
StockItemModel stockRow(const char *json) {
    return StockItemModel::fromJson(Json::parse(json));
}

// Gives the texts of the page if there is exactly one and it is A4, which is 595 x 842 points once
// rounded. Otherwise it gives a single text with the page count, so the caller's comparison fails
// and shows that count. A single page of another size therefore reads "<1 pages>".
QStringList onePage(const QByteArray &pdf) {
    const QList<PdfText::Page> pages = PdfText::read(pdf);
    // The count is tested first so that constFirst is not called on an empty list.
    if (pages.size() != 1 || pages.constFirst().size.toSize() != QSize(595, 842))
        return {QStringLiteral("<%1 pages>").arg(pages.size())};
    return pages.constFirst().runs;
}

} // namespace

// Most checks read the finished PDF back and compare the whole list of texts, so a missing, extra
// or reordered text fails. The wrapping test uses the painter's record instead, because it needs
// the rectangles of the texts.
class PdfGeneratorTest : public QObject {
    Q_OBJECT
private slots:
    void moneyHasTwoDecimalsAndNoGrouping_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("halves") << 1234.5 << "Rs. 1234.50";
        // Grouping would show here as separators between the digits, and a short number format
        // would turn to an exponent.
        QTest::newRow("no grouping") << 1234567.0 << "Rs. 1234567.00";
        QTest::newRow("negative") << -5.0 << "Rs. -5.00";
        QTest::newRow("zero") << 0.0 << "Rs. 0.00";
    }
    void moneyHasTwoDecimalsAndNoGrouping() {
        QFETCH(double, amount);
        // QTEST compares with the named column of the current row, so the expected text needs no
        // fetch of its own.
        QTEST(PdfGenerator::money(amount), "text");
    }

    void theStockSheetPrintsTheRowOnOnePage_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("texts");
        // Labels and values alternate in the expected list. Quantities carry the row's unit, as in
        // "3 Pcs", while the price is printed without a currency.
        QTest::newRow("full row")
            << R"({"product_no": "PR12345", "supplier_name": "Acme Parts", "product_name": "Brake Pad",
                  "product_type": "Spare", "used_quantity": 3, "current_stock": 12, "unit": "Pcs",
                  "price": 45})"
            << QStringList{"STOCK DETAILS", "Product Code:",  "PR12345",   "Supplier Name:",
                           "Acme Parts",    "Product Name:",  "Brake Pad", "Product Type:",
                           "Spare",         "Used Quantity:", "3 Pcs",     "Current Stock:",
                           "12 Pcs",        "Price / Unit:",  "45.00"};
        // Empty values leave their labels alone; the record's own defaults print as they are.
        QTest::newRow("sparse row")
            << R"({"product_no": "PR9", "price": "0.5"})"
            << QStringList{"STOCK DETAILS",  "Product Code:", "PR9",
                           "Supplier Name:", "Product Name:", "Product Type:",
                           "Used Quantity:", "0 Pcs",         "Current Stock:",
                           "0 Pcs",          "Price / Unit:", "0.50"};
        // 2.675 is 2.67499999... as a double: by the money rule its half paisa goes up.
        QTest::newRow("a half paisa")
            << R"({"product_no": "PR7", "price": 2.675})"
            << QStringList{"STOCK DETAILS",  "Product Code:", "PR7",
                           "Supplier Name:", "Product Name:", "Product Type:",
                           "Used Quantity:", "0 Pcs",         "Current Stock:",
                           "0 Pcs",          "Price / Unit:", "2.68"};
    }
    void theStockSheetPrintsTheRowOnOnePage() {
        QFETCH(QString, json);
        // The bytes from toUtf8 are a temporary that lives until the end of the full expression,
        // so the pointer stays valid while stockRow parses it. Storing the pointer first would
        // leave it dangling.
        QTEST(onePage(PdfGenerator::generateStockPdf(stockRow(json.toUtf8().constData()))),
              "texts");
    }

    // A long product name wraps beside its label and pushes the next lines down; every value
    // starts 120 points right of its label.
    void aLongValueWrapsInItsColumn() {
        const StockItemModel row = stockRow(R"({"product_no": "PR1", "product_type": "Spare"})");
        // A copy that differs in the product name alone, so a shift of the lines below can come
        // from nothing else.
        StockItemModel longer = row;
        // 37 characters repeated 6 times make 222, too wide for one line of the value column.
        longer.productName = QStringLiteral("Front brake pad set with wear sensor ").repeated(6);
        QList<DocumentPainter::Painted> shortRecord;
        QList<DocumentPainter::Painted> longRecord;
        // The returned PDF is not needed here; the call is made for the record of painted texts
        // and their places.
        DocumentPdf::render(PdfGenerator::stockSheet(row), &shortRecord);
        DocumentPdf::render(PdfGenerator::stockSheet(longer), &longRecord);
        // Finds a text by exact match and returns its rectangle, or a null one if it was not
        // drawn. The null check below is needed because two null rectangles could still be
        // subtracted without complaint.
        const auto find = [](const QList<DocumentPainter::Painted> &record, const QString &text) {
            for (const DocumentPainter::Painted &painted : record)
                if (painted.text == text)
                    return painted.rect;
            return QRectF();
        };
        const QRectF value = find(longRecord, longer.productName);
        const QRectF label = find(longRecord, QStringLiteral("Product Name:"));
        QVERIFY(!value.isNull() && !label.isNull());
        // Measured between the left edges, so the width of the label does not matter.
        QCOMPARE(value.left() - label.left(), 120.0);
        QVERIFY2(value.height() > 3 * label.height(), "the name wraps onto several lines");
        // The same label in both renders. The rows above it are equal, so the difference in its
        // top edge is the extra height of the wrapped name.
        const qreal pushed = find(longRecord, QStringLiteral("Product Type:")).top() -
                             find(shortRecord, QStringLiteral("Product Type:")).top();
        QVERIFY(pushed > 2 * label.height());
        // The row after the wrapped one must keep to the same column, so the wrap moves lines down
        // but not sideways.
        QCOMPARE(find(longRecord, QStringLiteral("Spare")).left() -
                     find(longRecord, QStringLiteral("Product Type:")).left(),
                 120.0);
    }

    void theGatePassSlipPrintsThePass_data() {
        QTest::addColumn<QString>("json");
        // Texts in reading order. An absent job number leaves its label with no text after it,
        // whereas the customer, vehicle and dates of the bare pass fall back to placeholders.
        QTest::addColumn<QStringList>("texts");
        // The creation time "2026-12-13T10:00:00Z" is cut to its day, and that day appears twice,
        // in the head and as the issue date. The out time is printed as given.
        QTest::newRow("full pass")
            << R"({"gatepass_no": "GP-7", "job_no": "JOB-1", "customer_name": "Asha",
                  "customer_mobile": "98200", "vehicle_name": "Swift", "number_plate": "MH12",
                  "created_at": "2026-12-13T10:00:00Z", "out_date": "2026-12-13 18:00"})"
            << QStringList{"GARAGE SYSTEM",
                           "Expert Car & Bike Service",
                           "GATE PASS",
                           "No: GP-7",
                           "Date: 2026-12-13",
                           "Job No:",
                           "JOB-1",
                           "Customer:",
                           "Asha",
                           "Mobile:",
                           "98200",
                           "Vehicle:",
                           "Swift",
                           "Number Plate:",
                           "MH12",
                           "Issue Date:",
                           "2026-12-13",
                           "Out Time:",
                           "2026-12-13 18:00",
                           "Security Signature",
                           "Authorized Signature"};
        // No number leaves "No: " alone; no mobile prints the record's placeholder, not a number.
        QTest::newRow("bare pass") << R"({"id": 4, "gatepass_no": ""})"
                                   << QStringList{"GARAGE SYSTEM",
                                                  "Expert Car & Bike Service",
                                                  "GATE PASS",
                                                  "No: ",
                                                  "Date: Today",
                                                  "Job No:",
                                                  "Customer:",
                                                  "Customer",
                                                  "Mobile:",
                                                  "N/A",
                                                  "Vehicle:",
                                                  "Vehicle",
                                                  "Number Plate:",
                                                  "N/A",
                                                  "Issue Date:",
                                                  "Today",
                                                  "Out Time:",
                                                  "Today, Clear for exit",
                                                  "Security Signature",
                                                  "Authorized Signature"};
    }
    void theGatePassSlipPrintsThePass() {
        QFETCH(QString, json);
        const GatePassModel pass = GatePassModel::fromJson(Json::parse(json.toStdString()));
        // onePage also checks the paper, so a slip that spilled on to a second page would fail
        // here even if its texts were right.
        QTEST(onePage(PdfGenerator::generateGatePassPdf(pass)), "texts");
    }

    // A sheet stays on one page, whatever its values: what does not fit is left off.
    void aSheetNeverRunsOnToASecondPage() {
        GatePassModel pass;
        pass.gatePassNo = QStringLiteral("GP-1");
        // 35 characters repeated 200 times make 7000, far more than the slip has room for.
        pass.outDateTime = QStringLiteral("Released after the final road test ").repeated(200);
        const QList<PdfText::Page> pages = PdfText::read(PdfGenerator::generateGatePassPdf(pass));
        // Comes before constFirst, which needs a page to be there.
        QCOMPARE(pages.size(), 1);
        // The heading stands above the long value, so it must survive however much of that value
        // is left off.
        QVERIFY(pages.constFirst().runs.contains(QStringLiteral("GATE PASS")));
    }
};

KESTROVE_TEST(PdfGeneratorTest)
#include "pdf_generator_test.moc"
