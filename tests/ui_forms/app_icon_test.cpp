/*
 * Checks the icons that AppIcon draws by looking at their pixels: colour, raster size at several
 * pixel ratios, translucency, and null results for names it does not know. Most checks are
 * table-driven, with Qt Test running a slot once for each row its `_data` partner adds. Rasters
 * pass through QPixmapCache and the PreparedRasters store, which outlive a single row, so the test
 * of prepared icons empties the cache and compares counts relative to where they stood.
 */
#include "support/test_registry.h"
#include "ui/app_icon.h"
#include "ui/prepared_rasters.h"

#include <QImage>
#include <QPixmapCache>
#include <QTest>

namespace {
// The colours of the fully opaque pixels (the antialiased edges mix with the transparency).
QSet<QRgb> opaqueColours(const QPixmap &pixmap) {
    // The mask drops the alpha byte, so callers must mask the colour they compare with in the same
    // way: 0xFFDC3545 goes in as 0xDC3545, while 0x80DC3545 is skipped. A null pixmap has no
    // pixels and gives an empty set.
    QSet<QRgb> colours;
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 255)
                colours.insert(pixel & 0xFFFFFF);
        }
    }
    return colours;
}
} // namespace

// Qt Test finds the slots through the meta-object. As the class is declared in a .cpp file, its
// moc output has to be included at the end, after the class.
class AppIconTest : public QObject {
    Q_OBJECT
private slots:
    void drawsAKnownIconInTheAskedColour_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("red user") << QStringLiteral("user") << QColor(0xDC, 0x35, 0x45);
        QTest::newRow("navy eye") << QStringLiteral("eye") << QColor(0x2B, 0x43, 0x56);
        QTest::newRow("white bike (also filled)") << QStringLiteral("bike") << QColor(Qt::white);
    }
    void drawsAKnownIconInTheAskedColour() {
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        const QPixmap pixmap = AppIcon::pixmap(name, colour, 48, 1.0);
        QVERIFY(!pixmap.isNull());
        QCOMPARE(pixmap.size(), QSize(48, 48));
        const QSet<QRgb> colours = opaqueColours(pixmap);
        // Tells an icon with no opaque pixel at all apart from one in the wrong colour, which the
        // next check catches.
        QVERIFY(!colours.isEmpty());
        // Compares the whole set, so a single opaque pixel left in another colour, say a stroke
        // still black, fails the row.
        QCOMPARE(colours, QSet<QRgb>{colour.rgb() & 0xFFFFFF});
    }

    // The size is given in logical pixels and the raster in device pixels: 20 at ratio 2 makes 40
    // by 40. The pixmap must also carry the ratio, or it would be painted at 40 instead of 20.
    void pixelRatioScalesThePixels() {
        const QPixmap pixmap = AppIcon::pixmap(QStringLiteral("menu"), Qt::black, 20, 2.0);
        QCOMPARE(pixmap.size(), QSize(40, 40));
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        QVERIFY(!AppIcon::icon(QStringLiteral("menu"), Qt::black).isNull());
    }

    // An icon is drawn sharp at the pixel ratio it is shown at, in its colour, and like an icon
    // with rasters at 1x and 2x never beyond twice its size; the disabled look derives from it.
    void iconRastersAtTheShownRatio_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("devicePixels");
        QTest::newRow("own size at 1x") << 20 << 1.0 << QSize(20, 20);
        QTest::newRow("own size at 2x") << 20 << 2.0 << QSize(40, 40);
        QTest::newRow("smaller") << 16 << 1.0 << QSize(16, 16);
        QTest::newRow("larger") << 32 << 1.0 << QSize(32, 32);
        // The icon is made with size 20, so its limit is 2 * 20 = 40 device pixels. 32 stays below
        // that and is drawn as asked, while 64 comes back as 40.
        QTest::newRow("beyond twice its size") << 64 << 1.0 << QSize(40, 40);
    }
    void iconRastersAtTheShownRatio() {
        QFETCH(int, asked);
        QFETCH(qreal, ratio);
        QFETCH(QSize, devicePixels);
        const QColor navy(0x2B, 0x43, 0x56);
        const QIcon icon = AppIcon::icon(QStringLiteral("user"), navy, 20);
        const QPixmap shown = icon.pixmap(QSize(asked, asked), ratio);
        QCOMPARE(shown.size(), devicePixels);
        QCOMPARE(opaqueColours(shown), QSet<QRgb>{navy.rgb() & 0xFFFFFF});
        // `actualSize` is not told the ratio, so it can be held against device pixels just where
        // the two units agree; in the 2x row the icon is asked for at 20 but its raster is 40
        // wide.
        if (ratio == 1.0)
            QCOMPARE(icon.actualSize(QSize(asked, asked)), devicePixels);

        const QPixmap disabled = icon.pixmap(QSize(asked, asked), ratio, QIcon::Disabled);
        QCOMPARE(disabled.size(), devicePixels);
        // The sizes were found equal just before, so a difference here lies in the pixels: the
        // disabled icon must look different.
        QVERIFY(disabled.toImage() != shown.toImage());
    }

    // `opaqueColours` would find nothing here, as it skips pixels below alpha 255. The highest
    // alpha is taken instead, because antialiased edges are fainter than the stroke itself.
    void translucentColourGivesTranslucentStrokes() {
        const QPixmap pixmap =
            AppIcon::pixmap(QStringLiteral("minus"), QColor(0, 0, 0, 128), 24, 1.0);
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        int strongest = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                strongest = qMax(strongest, qAlpha(image.pixel(x, y)));
        }
        // The middle of the stroke should come out near the asked 128. Nothing drawn gives 0, a
        // lost alpha gives 255, and a stroke painted twice over itself about 192, all outside the
        // range.
        QVERIFY(strongest > 100 && strongest < 140);
    }

    // Several rows are near misses of names that do exist, `user` and `user-plus`: an extension, a
    // stray dash or a capital must not be tidied into the known name.
    void unknownNamesGiveNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown") << QStringLiteral("no-such-icon");
        QTest::newRow("empty") << QString();
        QTest::newRow("path out of the folder") << QStringLiteral("../images/app_icon");
        QTest::newRow("file name with extension") << QStringLiteral("user.svg");
        QTest::newRow("leading dash") << QStringLiteral("-user");
        QTest::newRow("trailing dash") << QStringLiteral("user-");
        QTest::newRow("two dashes") << QStringLiteral("user--plus");
        QTest::newRow("capital letter") << QStringLiteral("User");
    }
    // The three ways to ask must agree, so that a name `exists` denies never yields a pixmap or an
    // icon.
    void unknownNamesGiveNothing() {
        QFETCH(QString, name);
        QVERIFY(AppIcon::pixmap(name, Qt::black, 24).isNull());
        QVERIFY(AppIcon::icon(name, Qt::black, 24).isNull());
        QVERIFY(!AppIcon::exists(name));
    }

    // A page may have its icons drawn on a worker thread before it paints: what it then shows is
    // the very raster it would have drawn itself, for icons shown at their size or smaller, at
    // higher ratios, and for the tick of its check box.
    void aPreparedIconIsTheOneDrawnOnDemand_data() {
        // `size` is what the icon is made with and `shown` what it is asked for. With a ratio the
        // raster can outgrow the icon's own size: 16 at 1.5 needs 24 device pixels from an icon of
        // 18, and 16 at 2 needs 32 from one of 20.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("shown");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("shown smaller") << QStringLiteral("user") << 20 << 16 << 1.0;
        QTest::newRow("shown at its size") << QStringLiteral("power") << 22 << 22 << 1.0;
        QTest::newRow("ratio 2") << QStringLiteral("lock") << 20 << 16 << 2.0;
        QTest::newRow("ratio 1.5") << QStringLiteral("eye") << 18 << 16 << 1.5;
    }
    void aPreparedIconIsTheOneDrawnOnDemand() {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(int, shown);
        QFETCH(qreal, ratio);
        // Partly transparent, so the two rasters have to agree in alpha as well as in colour.
        const QColor colour(0x64, 0x74, 0x8B, 200);
        const QIcon icon = AppIcon::icon(name, colour, size);
        // Starts from an empty cache, so that this raster is really drawn and not one kept from an
        // earlier row or test.
        QPixmapCache::clear();
        const QImage onDemand = icon.pixmap(QSize(shown, shown), ratio).toImage();
        // Emptied again, or the raster just drawn could answer the later request and the prepared
        // one would stay unused.
        QPixmapCache::clear();
        // Counted from the present state, as rasters prepared elsewhere may still be waiting.
        const int waiting = PreparedRasters::waiting();
        AppIcon::prepareShown(name, colour, size, shown, ratio);
        // The raster counts as waiting as soon as `prepareShown` returns; the test does not wait
        // for it to be drawn before asking the icon for it.
        QCOMPARE(PreparedRasters::waiting(), waiting + 1);
        const QImage prepared = icon.pixmap(QSize(shown, shown), ratio).toImage();
        QCOMPARE(PreparedRasters::waiting(), waiting); // the icon took the prepared raster
        // Two null images compare equal, so without this the next check would pass even if nothing
        // had been drawn.
        QVERIFY(!onDemand.isNull());
        QCOMPARE(prepared, onDemand);
        // Taken once: a later raster after the cache is emptied is drawn anew, the same.
        QPixmapCache::clear();
        QCOMPARE(icon.pixmap(QSize(shown, shown), ratio).toImage(), onDemand);
    }

    // An unknown name raises no error and just gives a null pixmap, so a missing icon would go
    // unnoticed on screen. A name the shell starts to use has to be added to this list to be
    // covered.
    void theShellsIconsAreAllThere() {
        const QStringList names{"layout-dashboard",
                                "users",
                                "user",
                                "user-plus",
                                "car",
                                "bike",
                                "wrench",
                                "clipboard-list",
                                "file-text",
                                "receipt",
                                "package",
                                "boxes",
                                "truck",
                                "shopping-cart",
                                "wallet",
                                "credit-card",
                                "bar-chart-3",
                                "settings",
                                "building-2",
                                "log-out",
                                "menu",
                                "chevron-left",
                                "chevron-right",
                                "chevron-down",
                                "chevron-up",
                                "arrow-left",
                                "x",
                                "plus",
                                "pencil",
                                "trash-2",
                                "eye",
                                "eye-off",
                                "search",
                                "refresh-cw",
                                "calendar",
                                "clock",
                                "phone",
                                "mail",
                                "map-pin",
                                "image",
                                "upload",
                                "download",
                                "printer",
                                "share-2",
                                "check",
                                "check-circle",
                                "alert-circle",
                                "info",
                                "minus",
                                "more-vertical",
                                "filter",
                                "lock",
                                "log-in",
                                "circle-help",
                                "play-circle",
                                "power",
                                "minimize-2",
                                "bell",
                                "home",
                                "file-plus",
                                "badge-check"};
        // Gaps are gathered and judged after the loop; a check inside it would end the test at the
        // first one and hide the rest.
        QStringList missing;
        for (const QString &name : names) {
            if (AppIcon::pixmap(name, Qt::black, 16, 1.0).isNull())
                missing.append(name);
        }
        QCOMPARE(missing, QStringList());
    }
};
// Runs while static objects are initialised, before `main`, and stores a factory, so the test
// object itself is made later, when the factory is called.
KESTROVE_TEST(AppIconTest)

#include "app_icon_test.moc"
