// A document longer than one A4 page continues on further A4 pages, every text once, in order.

#include "records/documents/document_pdf.h"
#include "support/pdf_text.h"
#include "support/test_registry.h"

#include <QTest>

// Builds a caption followed by numbered label and value rows, renders them to PDF bytes and reads
// the text runs back page by page. Joining the runs of all pages and comparing them with the list
// built alongside the document shows a lost, repeated or reordered text.
class DocumentPdfTest : public QObject {
    Q_OBJECT
private slots:
    void longDocumentsContinueOnNewPages_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::newRow("fits one page") << 10 << 1;
        QTest::newRow("two pages") << 40 << 2;
        QTest::newRow("three pages") << 75 << 3;
    }
    void longDocumentsContinueOnNewPages() {
        QFETCH(int, rows);
        QFETCH(int, pages);
        DocumentDescription document;
        document.title = QStringLiteral("Long list");
        document.blocks.push_back(DocumentDescription::caption(QStringLiteral("ROWS")));
        QStringList expected{QStringLiteral("ROWS")};
        for (int i = 1; i <= rows; ++i) {
            const QString label = QStringLiteral("Row%1").arg(i);
            const QString value = QStringLiteral("Value%1").arg(i);
            document.blocks.push_back(DocumentDescription::info(label, value));
            expected << label << value;
        }

        const QByteArray pdf = DocumentPdf::render(document);
        const QList<PdfText::Page> read = PdfText::read(pdf);
        QCOMPARE(read.size(), pages);
        // Being empty marks the first page in the loop below. That page holds the caption plus two
        // runs a row, an odd count (ten rows give 21), while later pages hold pairs alone.
        QStringList shown;
        for (const PdfText::Page &page : read) {
            // A4 in PDF points, rounded to whole numbers.
            QCOMPARE(page.size.toSize(), QSize(595, 842));
            QVERIFY(!page.runs.isEmpty());
            // A row is never cut between two pages.
            QVERIFY(page.runs.size() % 2 == (shown.isEmpty() ? 1 : 0));
            shown += page.runs;
        }
        QCOMPARE(shown, expected);
    }
};

KESTROVE_TEST(DocumentPdfTest)
#include "document_pdf_test.moc"
