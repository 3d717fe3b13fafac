#include "auth_screens_fixtures.h"
#include "screens/auth/login_background.h"
#include "support/test_registry.h"
#include "ui/overlay_host.h"

#include <QTest>

#include <cmath>
#include <optional>

using namespace AuthScreenFixtures;

namespace {

const QColor pageNavy(0x1B, 0x28, 0x34);

// Mean difference between horizontally neighbouring pixels (green channel): how sharp a picture is.
double sharpness(const QImage &image) {
    double sum = 0;
    qint64 count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 1; x < image.width(); ++x, ++count)
            sum += std::abs(qGreen(image.pixel(x, y)) - qGreen(image.pixel(x - 1, y)));
    return count ? sum / count : 0;
}

QColor meanColour(const QImage &image) {
    double red = 0, green = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
        }
    const double count = double(image.width()) * image.height();
    return QColor(qRound(red / count), qRound(green / count), qRound(blue / count));
}

bool nearColour(const QColor &a, const QColor &b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The largest difference of one colour or alpha level between two images of one size.
int largestDifference(const QImage &a, const QImage &b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb one = a.pixel(x, y), other = b.pixel(x, y);
            for (const int shift : {0, 8, 16, 24})
                largest = std::max(
                    largest, std::abs(int((one >> shift) & 0xFF) - int((other >> shift) & 0xFF)));
        }
    return largest;
}

// How much lighter the page is right of the panel than left of it, in grey levels: the picture's
// glass area, where it shows beside a centred panel, lightens the right.
int rightLightening(const QImage &page, const QRect &panel) {
    const int margin = 8;
    const int side = qMin(panel.left(), page.width() - 1 - panel.right()) - 2 * margin;
    if (side <= 0)
        return 0;
    const int top = panel.top() + panel.height() / 5;
    const int height = panel.height() * 3 / 5;
    const QImage left = page.copy(panel.left() - margin - side, top, side, height);
    const QImage right = page.copy(panel.right() + 1 + margin, top, side, height);
    return qGray(meanColour(right).rgb()) - qGray(meanColour(left).rgb());
}

// Whether a grab of the page shows the picture at these points (and not the navy stand-in).
bool showsPicture(QWidget *page) {
    const QImage shot = page->grab().toImage();
    for (const QPoint at : {QPoint(10, 10), QPoint(300, 400), QPoint(page->width() / 2, 700)})
        if (QColor(shot.pixel(at)) != pageNavy)
            return true;
    return false;
}

} // namespace

class LoginBackgroundTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { OverlayHost::setAnimationsEnabled(false); }

    // The window's opening size comes built in, stretched already, with its panel finished: the
    // very pixels that stretching the picture and finishing the panel at run time give. Other
    // sizes are made at run time.
    void theOpeningSizeIsBuiltInStretched_data() {
        QTest::addColumn<QSize>("page");
        QTest::addColumn<bool>("builtIn");
        QTest::newRow("opening window") << QSize(1366, 768) << true;
        QTest::newRow("a laptop's screen under a title bar") << QSize(1366, 744) << true;
        QTest::newRow("the smallest screen under a title bar") << QSize(800, 576) << true;
        QTest::newRow("other size") << QSize(1280, 800) << false;
    }
    void theOpeningSizeIsBuiltInStretched() {
        QFETCH(QSize, page);
        QFETCH(bool, builtIn);
        const QImage presized = LoginBackground::presized(page);
        const QImage prefinished = LoginBackground::prefinished(page);
        QCOMPARE(!presized.isNull(), builtIn);
        QCOMPARE(!prefinished.isNull(), builtIn);
        if (!builtIn)
            return;
        // The picture as the page shows it: stretched, or on a narrow page its part left of the
        // glass.
        const QImage stretched = LoginBackground::pageSource(QImage(LoginBackground::path), page)
                                     .scaled(page, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                     .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(presized.convertToFormat(QImage::Format_RGB32), stretched);
        const QRect panel = LoginScreen::panelGeometryFor(page);
        QCOMPARE(LoginBackground::makeFrame(presized, page, panel).frosted,
                 LoginBackground::makeFrame(QImage(LoginBackground::path), page, panel).frosted);
        QCOMPARE(prefinished, LoginBackground::makeFrame(QImage(LoginBackground::path), page, panel,
                                                         LoginScreen::panelLook())
                                  .frosted);
    }

    // Below the wide breakpoint the panel stands centred, away from the picture's glass area:
    // the page then shows the part of the picture left of the glass, so no second panel shows
    // beside the real one (as the whole picture stretched would show it).
    void aNarrowPageShowsNoSecondPanel_data() {
        QTest::addColumn<QSize>("page");
        QTest::newRow("1366x768 at scale 2") << QSize(683, 384);
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("a tall narrow window") << QSize(600, 800);
    }
    void aNarrowPageShowsNoSecondPanel() {
        QFETCH(QSize, page);
        const QImage picture(LoginBackground::path);
        const QRect panel = LoginScreen::panelGeometryFor(page);
        const QImage whole = picture.scaled(page, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const LoginBackground::Frame frame = LoginBackground::makeFrame(picture, page, panel);
        QCOMPARE(frame.page.size(), page);
        // The check sees the glass where the whole picture is stretched to the page.
        const int before = rightLightening(whole, panel);
        const int after = rightLightening(frame.page, panel);
        QVERIFY2(before > 12, qPrintable(QString::number(before)));
        QVERIFY2(after < 6, qPrintable(QString::number(after)));
        // A wide page still shows the whole picture.
        const QSize wide(1280, 800);
        QCOMPARE(
            LoginBackground::makeFrame(picture, wide, LoginScreen::panelGeometryFor(wide)).page,
            picture.scaled(wide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32));
    }

    // The panel shows the picture that lies behind it, blurred: the same colours on average, far
    // softer; finished with its look, its corners are rounded off and its tint lightens it.
    void theFrostedPanelIsThePictureBehindItBlurred() {
        const QSize page(1366, 768);
        const QRect panel = LoginScreen::panelGeometryFor(page);
        const LoginBackground::Frame plain =
            LoginBackground::makeFrame(QImage(LoginBackground::path), page, panel);
        QCOMPARE(plain.page.size(), page);
        QCOMPARE(plain.frosted.size(), panel.size());
        const QRect inside = QRect(QPoint(0, 0), panel.size()).adjusted(2, 2, -2, -2);
        const QImage frosted = plain.frosted.copy(inside);
        const QImage behind = plain.page.copy(inside.translated(panel.topLeft()));
        QVERIFY2(nearColour(meanColour(frosted), meanColour(behind), 3),
                 qPrintable(meanColour(frosted).name() + " " + meanColour(behind).name()));
        QVERIFY2(sharpness(frosted) * 4 < sharpness(behind),
                 qPrintable(QString::number(sharpness(frosted)) + " against " +
                            QString::number(sharpness(behind))));

        const LoginBackground::Frame finished = LoginBackground::makeFrame(
            QImage(LoginBackground::path), page, panel, LoginScreen::panelLook());
        QCOMPARE(qAlpha(finished.frosted.pixel(0, 0)), 0);
        const QPoint centre(panel.width() / 2, panel.height() / 2);
        QCOMPARE(qAlpha(finished.frosted.pixel(centre)), 255);
        QVERIFY(qGray(finished.frosted.pixel(centre)) > qGray(plain.frosted.pixel(centre)));
    }

    // A plain colour stays as it is; a sharp edge becomes a ramp about three sigma wide on each
    // side, and the light it carries stays.
    void theBlurSpreadsAnEdgeAsWideAsItsSigma() {
        QImage plain(40, 30, QImage::Format_RGB32);
        plain.fill(QColor(0x33, 0x66, 0x99));
        QCOMPARE(LoginBackground::blurred(plain, 5).convertToFormat(QImage::Format_RGB32), plain);

        const qreal sigma = 6;
        QImage edge(200, 4, QImage::Format_RGB32);
        edge.fill(Qt::black);
        for (int y = 0; y < edge.height(); ++y)
            for (int x = 100; x < edge.width(); ++x)
                edge.setPixel(x, y, qRgb(255, 255, 255));
        const QImage soft = LoginBackground::blurred(edge, sigma);
        const auto level = [&](int x) { return qGreen(soft.pixel(x, 2)); };
        QCOMPARE(level(0), 0);
        QCOMPARE(level(199), 255);
        QVERIFY(level(100 - qRound(4 * sigma)) < 4);
        QVERIFY(level(99 + qRound(4 * sigma)) > 251);
        QVERIFY(level(100 - qRound(sigma)) > 20 && level(100 - qRound(sigma)) < 60);
        QVERIFY(std::abs(level(99) + level(100) - 255) <= 3);
        int before = 0, after = 0;
        for (int x = 0; x < edge.width(); ++x) {
            before += qGreen(edge.pixel(x, 2));
            after += level(x);
        }
        QVERIFY(std::abs(before - after) <= edge.width());
    }

    // A size not built in opens with the nearest built-in frame (its pixels, none made), on the
    // same side of the narrow layout; its own frame follows when asked for.
    void aSizeNotBuiltInOpensWithTheNearestBuiltInFrame_data() {
        QTest::addColumn<QSize>("page");
        QTest::addColumn<QSize>("nearest");
        QTest::newRow("a desktop with a panel") << QSize(1366, 712) << QSize(1366, 744);
        QTest::newRow("1280x800 screen") << QSize(1280, 768) << QSize(1366, 768);
        QTest::newRow("1000x700 screen") << QSize(1000, 676) << QSize(1366, 744);
        QTest::newRow("a narrow window") << QSize(700, 560) << QSize(800, 576);
    }
    void aSizeNotBuiltInOpensWithTheNearestBuiltInFrame() {
        QFETCH(QSize, page);
        QFETCH(QSize, nearest);
        const QRect panel = LoginScreen::panelGeometryFor(page);
        const LoginBackground::Frame standIn = LoginBackground::standInFor(page, panel);
        QVERIFY(standIn.standIn);
        QCOMPARE(standIn.pageSize, page);
        QCOMPARE(standIn.panel, panel);
        QCOMPARE(standIn.page, LoginBackground::presized(nearest));
        QCOMPARE(standIn.frosted, LoginBackground::prefinished(nearest));

        QObject context;
        std::optional<LoginBackground::Frame> first;
        LoginBackground::whenReady(
            &context, page, panel, LoginScreen::panelLook(),
            [&first](const LoginBackground::Frame &frame) { first = frame; });
        QTRY_VERIFY(first);
        QVERIFY(first->standIn);
        QCOMPARE(first->page.size(), nearest);
        std::optional<LoginBackground::Frame> own;
        LoginBackground::whenReady(
            &context, page, panel, LoginScreen::panelLook(),
            [&own](const LoginBackground::Frame &frame) { own = frame; },
            LoginBackground::Made::Exact);
        QTRY_VERIFY(own);
        QVERIFY(!own->standIn);
        QCOMPARE(own->page.size(), page);
        const LoginBackground::Frame made = LoginBackground::makeFrame(
            QImage(LoginBackground::path), page, panel, LoginScreen::panelLook());
        QCOMPARE(own->page, made.page);
        // The rounded edge's smoothing may differ by a level from run to run.
        QCOMPARE(own->frosted.size(), made.frosted.size());
        QVERIFY(largestDifference(own->frosted, made.frosted) <= 1);
    }

    // A page of a size not built in shows a built-in frame, stretched, from its first frame on
    // (nothing navy), then its own.
    void aPageOfAnotherSizeShowsAStandInThenItsOwnFrame() {
        TestApp app;
        Harness h(QStringLiteral("/login"), QSize(1180, 700));
        LoginScreen *page = h.login();
        QVERIFY(page);
        QTRY_VERIFY(!page->property("contentPending").toBool());
        QVERIFY(showsPicture(page));
        QTRY_VERIFY(!page->property("backgroundStandIn").toBool());
        QVERIFY(showsPicture(page));
    }

    // The page shows its navy stand-in, and says so, only until its background is made; after a
    // resize it shows the background it has, stretched, until the one of the new size is made.
    void thePageShowsAStandInOnlyUntilItsBackgroundIsMade() {
        TestApp app;
        Harness h(QStringLiteral("/login"), QSize(1280, 800));
        LoginScreen *page = h.login();
        QVERIFY(page);
        QTRY_VERIFY(!page->property("contentPending").toBool());
        QVERIFY(showsPicture(page));

        h.window()->resize(1100, 700);
        QTRY_COMPARE(page->size(), QSize(1100, 700));
        QVERIFY(showsPicture(page));
        QTRY_VERIFY(!page->property("contentPending").toBool());
        QVERIFY(showsPicture(page));
    }
};

KESTROVE_TEST(LoginBackgroundTest)
#include "login_background_test.moc"
