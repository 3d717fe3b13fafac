// The barcode sticker: the drawn bars read back (pixel runs, narrow and wide) as the product
// number through a Code 39 table of this test's own, printing through the plug-in with its
// outcomes, and a number that cannot be drawn.

#include "core/app_theme.h"
#include "inventory_screen_fixtures.h"
#include "screens/inventory/product_barcode_screen.h"
#include "support/fake_plugins.h"
#include "support/pdf_text.h"
#include "support/test_registry.h"

#include <QHash>
#include <QImage>
#include <QPushButton>
#include <QTest>

using namespace InventoryFixtures;

namespace {

// Code 39 as printed in the standard, for the characters these tests use: the nine elements of
// each, bar first, 'w' wide and 'n' narrow.
const QHash<QString, QChar> &barcodeReadingTable() {
    static const QHash<QString, QChar> table{
        {QStringLiteral("nwnnwnwnn"), u'*'}, {QStringLiteral("nnwnwnnwn"), u'P'},
        {QStringLiteral("wnnnnnwwn"), u'R'}, {QStringLiteral("nnnwwnwnn"), u'0'},
        {QStringLiteral("wnnwnnnnw"), u'1'}, {QStringLiteral("nnwwnnnnw"), u'2'},
        {QStringLiteral("nnnwwnnnw"), u'4'}, {QStringLiteral("nwnnnnwnw"), u'-'},
        {QStringLiteral("wnwnnwnnn"), u'C'}, {QStringLiteral("nwwnnnwnn"), u' '},
    };
    return table;
}

// Reads the bars along the middle row: runs of dark and light pixels between the first and the
// last dark one, wide where a run is longer than twice the narrowest.
QString readBars(QWidget *bars) {
    const QImage image = bars->grab().toImage();
    const int y = image.height() / 2;
    QList<int> runs;
    bool dark = false;
    int length = 0;
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) {
            if (first < 0)
                first = x;
            last = x;
        }
    if (first < 0)
        return QString();
    for (int x = first; x <= last + 1; ++x) {
        const bool isDark = x <= last && qGray(image.pixel(x, y)) < 128;
        if (x == first) {
            dark = isDark;
            length = 1;
        } else if (isDark == dark && x <= last) {
            ++length;
        } else {
            runs.append(length);
            dark = isDark;
            length = 1;
        }
    }
    const int narrowest = *std::min_element(runs.cbegin(), runs.cend());
    QString elements;
    for (int run : runs)
        elements += run > 2 * narrowest ? u'w' : u'n';
    // Characters of nine elements, each followed by one gap (none after the last).
    QString text;
    for (int i = 0; i + 9 <= elements.size(); i += 10) {
        const QChar character = barcodeReadingTable().value(elements.mid(i, 9), u'?');
        text += character;
    }
    return text;
}

TestWindow &openLabel(TestApp &app, const QString &number) {
    ProductModel product;
    product.id = QStringLiteral("1");
    product.productNo = number;
    product.name = QStringLiteral("Oil Filter");
    product.manufacturer = QStringLiteral("Bosch");
    product.category = QStringLiteral("Filters");
    product.salePrice = 120;
    return app.show([product](QWidget *parent) -> QWidget * {
        return new ProductBarcodeScreen(product, parent);
    });
}

} // namespace

class ProductBarcodeScreenTest : public QObject {
    Q_OBJECT
private slots:
    void barsReadBackAsTheProductNumber_data() {
        QTest::addColumn<QString>("number");
        QTest::newRow("letters and digits") << "PR2024001";
        QTest::newRow("dash and blank") << "C-12 4";
    }
    void barsReadBackAsTheProductNumber() {
        QFETCH(QString, number);
        TestApp app;
        TestWindow &screen = openLabel(app, number);
        QWidget *bars = screen.find("barcodeBars");
        QVERIFY(bars);
        QCOMPARE(readBars(bars), QLatin1Char('*') + number + QLatin1Char('*'));
        QCOMPARE(screen.textOf("barcodeNumber"), QLatin1Char('*') + number + QLatin1Char('*'));
        QCOMPARE(screen.textOf("barcodePrice"), "MRP: ₹120.00");
        QCOMPARE(screen.textOf("barcodeMaker"), "Bosch • Filters");
        QVERIFY(screen.find<QPushButton>("barcodePrint")->isEnabled());
    }

    void aNumberWithoutBarsCannotBePrinted_data() {
        QTest::addColumn<QString>("number");
        QTest::newRow("empty") << "";
        QTest::newRow("lower case") << "pr-1";
        QTest::newRow("a star inside") << "A*B";
    }
    void aNumberWithoutBarsCannotBePrinted() {
        QFETCH(QString, number);
        TestApp app;
        TestWindow &screen = openLabel(app, number);
        QCOMPARE(readBars(screen.find("barcodeBars")), QString());
        auto *print = screen.find<QPushButton>("barcodePrint");
        QVERIFY(!print->isEnabled());
        QVERIFY(!print->toolTip().isEmpty());
        QCOMPARE(screen.textOf("barcodeNumber"), QLatin1Char('*') + number + QLatin1Char('*'));
    }

    void printingHandsAOnePagePdfToThePlugin_data() {
        QTest::addColumn<int>("outcome"); // 0 printed, 1 cancelled, 2 failed
        QTest::addColumn<QString>("message");
        QTest::newRow("printed") << 0 << "Sending barcode for Oil Filter to label printer...";
        QTest::newRow("cancelled") << 1 << "";
        QTest::newRow("failed") << 2 << "Failed to send to the printer: no printer";
    }
    void printingHandsAOnePagePdfToThePlugin() {
        QFETCH(int, outcome);
        QFETCH(QString, message);
        TestApp app;
        TestWindow &screen = openLabel(app, QStringLiteral("PR2024001"));
        FakePrinting *printing = app.plugins().printing;
        printing->answer = outcome == 0;
        if (outcome == 2)
            printing->failure = QStringLiteral("no printer");
        QVERIFY(TestInput::click(screen.window(), "barcodePrint"));
        QTRY_VERIFY(screen.find<QPushButton>("barcodePrint")->isEnabled());
        QCOMPARE(printing->printed.size(), 1);
        QCOMPARE(printing->printed.first().name, "PR2024001");
        // One page of the sticker's own size (its pixels at 96 per inch).
        const QList<PdfText::Page> pages = PdfText::read(printing->printed.first().bytes);
        QCOMPARE(pages.size(), 1);
        const QSize sticker = screen.find("barcodeSticker")->size();
        QCOMPARE(qRound(pages.first().size.width()), qRound(sticker.width() * 0.75));
        QCOMPARE(qRound(pages.first().size.height()), qRound(sticker.height() * 0.75));
        QVERIFY(app.allAnswered());
        QTRY_COMPARE(screen.snackText(), message);
        if (outcome == 2)
            QCOMPARE(screen.snackColour(), AppTheme::error);
    }
};

KESTROVE_TEST(ProductBarcodeScreenTest)
#include "product_barcode_screen_test.moc"
