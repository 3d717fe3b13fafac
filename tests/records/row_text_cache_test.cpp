// A row text laid out once is cut, measured and drawn exactly as QFontMetrics and
// QPainter::drawText would do it each time: the same text, the same width, the same pixels.

#include "support/test_registry.h"
#include "ui/row_text_cache.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// Both sides of the pixel comparison start from this same opaque white image, so a differing pixel
// can only come from how the text was drawn.
QImage canvas() {
    QImage image(420, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

} // namespace

class RowTextCacheTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with drawsAsDrawText by the _data suffix and runs that test once per row.
    // Values must be streamed in the order of the columns and with exactly their types, which is
    // why bare alignment flags are converted to int below.
    void drawsAsDrawText_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width"); // the room; -1: exactly the text's advance
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("flags");

        const int leftCentred = Qt::AlignLeft | Qt::AlignVCenter;
        const int centred = Qt::AlignCenter;
        QTest::newRow("name that fits")
            << "Roboto" << 14 << true << "Asha Rao 12" << 300 << 20 << leftCentred;
        QTest::newRow("name cut") << "Roboto" << 14 << true << "Farhan Menon 4821" << 60 << 20
                                  << leftCentred;
        // The -1 makes the room equal to the text's own advance, the boundary between showing a
        // text whole and cutting it.
        QTest::newRow("room of its advance")
            << "Roboto" << 14 << false << "customer12@example.in" << -1 << 18 << leftCentred;
        QTest::newRow("chip centred")
            << "Roboto" << 12 << true << "3 Vehicles" << 90 << 22 << centred;
        QTest::newRow("avatar letter") << "Roboto" << 14 << true << "A" << 40 << 40 << centred;
        // A 16 pixel font has a line taller than this 14 pixel rectangle, so centring starts it
        // above the top edge, and the overflow must be handled as drawText does.
        QTest::newRow("lower than the line")
            << "DejaVu Sans" << 16 << false << "gjpqy Kochi" << 200 << 14 << leftCentred;
        QTest::newRow("top aligned")
            << "DejaVu Sans" << 14 << false << "Fuel: Petrol" << 120 << 17 << int(Qt::AlignLeft);
        QTest::newRow("accents") << "Roboto" << 13 << false << "Ünïcödé Ægir" << 70 << 17
                                 << centred;
        // Centring depends on whether the two trailing spaces count as width, so a different rule
        // would shift the visible word.
        QTest::newRow("trailing spaces")
            << "Roboto" << 13 << false << "trailing  " << 200 << 17 << centred;
        QTest::newRow("glyphs of another font")
            << "Roboto" << 14 << false << "देवनागरी नाम" << 300 << 20 << leftCentred;
        QTest::newRow("right aligned") << "Roboto" << 14 << false << "MH12AB1234" << 200 << 20
                                       << int(Qt::AlignRight | Qt::AlignBottom);
    }

    void drawsAsDrawText() {
        QFETCH(QString, family);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, flags);
        QFont font(family);
        // A size in pixels keeps the layout independent of the screen's resolution, unlike one in
        // points.
        font.setPixelSize(pixels);
        font.setBold(bold);
        const QFontMetrics metrics(font);
        const int room = width < 0 ? metrics.horizontalAdvance(text) : width;
        // The origin is off zero on both axes, so a draw that ignored the rectangle's position
        // would fail the comparison.
        const QRect rect(7, 9, room, height);

        RowTextCache cache(font);
        const RowTextCache::Line line = cache.line(text, room);
        const QString shown = metrics.elidedText(text, Qt::ElideRight, room);
        QCOMPARE(line.shown, shown);
        // The width is that of the text after the cut, not the room offered.
        QCOMPARE(line.width, metrics.horizontalAdvance(shown));

        for (const bool antialiased : {false, true}) {
            QImage expected = canvas();
            {
                // The inner scope destroys the painter, which ends painting before the image is
                // read.
                QPainter painter(&expected);
                painter.setRenderHint(QPainter::Antialiasing, antialiased);
                painter.setFont(font);
                painter.setPen(Qt::black);
                painter.drawText(rect, flags, shown);
            }
            QImage drawn = canvas();
            {
                QPainter painter(&drawn);
                painter.setRenderHint(QPainter::Antialiasing, antialiased);
                // No font is set on this painter, unlike the one above: matching pixels require
                // the cache to draw with its own font.
                painter.setPen(Qt::black);
                // Twice from the cache: the second time it is laid out already.
                cache.draw(&painter, rect, flags, cache.line(text, room));
            }
            // Without this check, two blank images would compare equal and the test would pass
            // with nothing drawn.
            QVERIFY(drawn != canvas());
            QCOMPARE(drawn, expected);
        }
    }

    // Entries are told apart by text and width together: the size is 1 after two identical
    // requests, 2 once width 20 is asked for, and 0 after the font changes.
    void keepsEachTextOnce() {
        QFont font(QStringLiteral("Roboto"));
        font.setPixelSize(14);
        RowTextCache cache(font);
        cache.line(QStringLiteral("Asha Rao"), 100);
        cache.line(QStringLiteral("Asha Rao"), 100);
        QCOMPARE(cache.size(), 1);
        // Another width is another cut.
        QCOMPARE(cache.line(QStringLiteral("Asha Rao"), 20).shown,
                 QFontMetrics(font).elidedText(QStringLiteral("Asha Rao"), Qt::ElideRight, 20));
        QCOMPARE(cache.size(), 2);
        // A new font starts again.
        font.setBold(true);
        cache.setFont(font);
        QCOMPARE(cache.size(), 0);
        // Called without a width, the line keeps its full advance. Measuring against the bold font
        // shows that the new font is in use and no old layout is returned.
        QCOMPARE(cache.line(QStringLiteral("Asha Rao")).width,
                 QFontMetrics(font).horizontalAdvance(QStringLiteral("Asha Rao")));
    }
};
KESTROVE_TEST(RowTextCacheTest)

#include "row_text_cache_test.moc"
