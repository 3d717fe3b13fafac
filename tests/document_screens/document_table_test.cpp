// The document layer's table block: columns that fill the width (by given shares or by their
// widest text), cells that wrap and rows that grow with them, and pages that break only between
// rows, each continuing under the header row again.

#include "records/documents/document_painter.h"
#include "support/test_registry.h"

#include <QImage>
#include <QTest>

namespace {

using Doc = DocumentDescription;
using Piece = DocumentPainter::Piece;

constexpr qreal tableWidth = 400;

Doc withTable(Doc::Table table, int blocksBefore = 0) {
    Doc document;
    document.page.resolution = 72;
    document.page.blockSpacing = 0;
    for (int i = 0; i < blocksBefore; ++i)
        document.blocks.push_back(Doc::gapOf(100));
    table.look.insets = QMarginsF(5, 5, 5, 5);
    table.look.minRowHeight = 30;
    document.blocks.push_back(Doc::tableOf(std::move(table)));
    return document;
}

Doc::Table rowsOf(int count) {
    Doc::Table table;
    table.headers = QStringList{"#", "Name"};
    for (int i = 1; i <= count; ++i)
        table.rows.append(QStringList{QString::number(i), QStringLiteral("Row %1").arg(i)});
    return table;
}

QRectF rectOf(const QList<DocumentPainter::Painted> &painted, const QString &text) {
    for (const DocumentPainter::Painted &one : painted)
        if (one.text == text)
            return one.rect;
    return QRectF();
}

QString piecesText(const QList<QList<Piece>> &pages) {
    QStringList out;
    for (const QList<Piece> &page : pages) {
        QStringList pieces;
        for (const Piece &piece : page)
            pieces << (piece.to < 0 ? QString::number(piece.block)
                                    : QStringLiteral("%1:%2-%3")
                                          .arg(piece.block)
                                          .arg(piece.from)
                                          .arg(piece.to));
        out << pieces.join(QLatin1Char(' '));
    }
    return out.join(QStringLiteral(" | "));
}

} // namespace

class DocumentTableTest : public QObject {
    Q_OBJECT
private:
    QImage m_device{16, 16, QImage::Format_RGB32};

private slots:
    // Given shares split the width exactly; without them a column's share is its widest text.
    void columnsFillTheWidth_data() {
        QTest::addColumn<QList<qreal>>("weights");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<qreal>("secondStarts"); // where the second column's text begins
        QTest::newRow("shares 1:3")
            << QList<qreal>{1, 3} << QStringList{"a", "b"} << tableWidth / 4 + 5;
        QTest::newRow("shares 1:1")
            << QList<qreal>{1, 1} << QStringList{"a", "b"} << tableWidth / 2 + 5;
        QTest::newRow("equal texts")
            << QList<qreal>{} << QStringList{"Same", "Same"} << tableWidth / 2 + 5;
    }
    void columnsFillTheWidth() {
        QFETCH(QList<qreal>, weights);
        QFETCH(QStringList, cells);
        QFETCH(qreal, secondStarts);
        Doc::Table table;
        table.headers = QStringList{"H1", "H2"};
        table.rows = {cells};
        table.look.weights = weights;
        const Doc document = withTable(table);
        const DocumentPainter painter(document, QFont(), &m_device);
        const QList<DocumentPainter::Painted> painted = painter.painted(tableWidth);
        QCOMPARE(rectOf(painted, QStringLiteral("H1")).left(), 5.0);
        QCOMPARE(rectOf(painted, QStringLiteral("H2")).left(), secondStarts);
    }

    void aWideColumnTakesMoreOfTheWidth() {
        Doc::Table table;
        table.headers = QStringList{"#", "Customer Name"};
        table.rows = {QStringList{"1", "Meera Nair of Brindlecott Auto Sales"}};
        const Doc document = withTable(table);
        const DocumentPainter painter(document, QFont(), &m_device);
        const QList<DocumentPainter::Painted> painted = painter.painted(tableWidth);
        const qreal second = rectOf(painted, QStringLiteral("Customer Name")).left();
        QVERIFY2(second > 5 && second < tableWidth / 4, qPrintable(QString::number(second)));
    }

    // A cell too long for its column wraps; its row grows and pushes the next row down.
    void aLongCellWrapsAndItsRowGrows() {
        Doc::Table table;
        table.headers = QStringList{"#", "Note"};
        table.look.weights = {1, 1};
        table.rows = {
            QStringList{"1", QStringLiteral("brake pads and discs replaced ").repeated(8)},
            QStringList{"2", QStringLiteral("short")}};
        const Doc document = withTable(table);
        const DocumentPainter painter(document, QFont(), &m_device);
        const QList<DocumentPainter::Painted> painted = painter.painted(tableWidth);
        const QRectF wrapped = rectOf(painted, table.rows.at(0).at(1));
        QVERIFY(wrapped.right() <= tableWidth - 5 + 0.5);
        QVERIFY(wrapped.height() > 3 * rectOf(painted, QStringLiteral("short")).height());
        // The next row starts below the wrapped text; the short "1" sits in the middle of its row.
        QVERIFY(rectOf(painted, QStringLiteral("2")).top() > wrapped.bottom());
        QVERIFY(rectOf(painted, QStringLiteral("1")).top() > wrapped.top() + 10);
    }

    // Rows of 30 under a header of 30 on pages of 300: nine rows a page, never a row cut; a block
    // of 100 before the table leaves room for five rows on the first page. (A whole block is
    // written as its index, a table's piece as block:from-to.)
    void pagesBreakBetweenRows_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("pages");
        QTest::newRow("one page") << 5 << 0 << "0:0-5";
        QTest::newRow("exactly full") << 9 << 0 << "0:0-9";
        QTest::newRow("two pages") << 12 << 0 << "0:0-9 | 0:9-12";
        QTest::newRow("after a block") << 12 << 1 << "0 1:0-5 | 1:5-12";
        QTest::newRow("no rows") << 0 << 0 << "0:0-0";
    }
    void pagesBreakBetweenRows() {
        QFETCH(int, rows);
        QFETCH(int, before);
        QFETCH(QString, pages);
        const Doc document = withTable(rowsOf(rows), before);
        const DocumentPainter painter(document, QFont(), &m_device);
        QCOMPARE(piecesText(painter.pages(tableWidth, 300)), pages);
    }

    // Each page's piece paints the header row again, then only its own rows.
    void eachPieceRepeatsTheHeader() {
        const Doc document = withTable(rowsOf(12));
        const DocumentPainter painter(document, QFont(), &m_device);
        const QList<QList<Piece>> pages = painter.pages(tableWidth, 300);
        QCOMPARE(pages.size(), 2);
        QList<DocumentPainter::Painted> second;
        painter.paint(nullptr, tableWidth, pages.at(1), &second);
        QStringList texts;
        for (const DocumentPainter::Painted &one : second)
            texts << one.text;
        QCOMPARE(texts.mid(0, 4), (QStringList{"#", "Name", "10", "Row 10"}));
        QCOMPARE(texts.size(), 2 + 3 * 2);
    }
};

KESTROVE_TEST(DocumentTableTest)
#include "document_table_test.moc"
