/*
 * Checks where the main window opens and what it remembers, against a fake screen and fake
 * preferences instead of the machine's own. One test feeds rectangles straight to the placement
 * calculation; the other two first let a real window be shown, moved and closed, then read back
 * what it left in the preferences. The fake preferences are the only link between the run that
 * keeps a geometry and the run that opens with it, so both halves of a test must use the same
 * installed fakes.
 */
#include "launcher/main_window.h"
#include "launcher/window_placement.h"
#include "support/fake_plugins.h"
#include "support/test_registry.h"

#include <QTest>

namespace {
// Room reserved above the window's content: the rectangles compared here exclude the title bar, so
// a window filling a screen that starts at y 0 is expected at y 30.
constexpr int titleBar = 30;

// The stored form of a geometry: x, y, width, height as four strings in this order. It serves both
// to plant a saved place and to check what a closed window stored.
QStringList rectTexts(const QRect &rect) {
    return {QString::number(rect.x()), QString::number(rect.y()), QString::number(rect.width()),
            QString::number(rect.height())};
}
} // namespace

class WindowPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithinTheAvailableArea_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("saved"); // a null rectangle: nothing saved
        QTest::addColumn<QRect>("expected");
        // The title bar counts in the centring: x is (1920 - 1366) / 2 = 277, and y is (1050 - 30
        // - 768) / 2 + 30 = 156.
        QTest::newRow("large screen: the full size, centred")
            << QRect(0, 0, 1920, 1050) << QRect() << QRect(277, 156, 1366, 768);
        QTest::newRow("1000x700 screen less a panel: the whole area under the title bar")
            << QRect(0, 0, 1000, 672) << QRect() << QRect(0, 30, 1000, 642);
        // Each dimension is limited on its own: the width shrinks to 1024 while the height stays
        // 768, which gives y = (1000 - 798) / 2 + 30 = 131.
        QTest::newRow("narrow, tall screen: the full height, the screen's width")
            << QRect(0, 0, 1024, 1000) << QRect() << QRect(0, 131, 1024, 768);
        // The offsets of the available area carry over: x starts at 1920 and y at 24 + 30 = 54,
        // leaving 776 - 30 = 746 for the height.
        QTest::newRow("screen to the right of another")
            << QRect(1920, 24, 1280, 776) << QRect() << QRect(1920, 54, 1280, 746);
        QTest::newRow("the user's size and place, which fit")
            << QRect(0, 0, 1920, 1050) << QRect(40, 60, 900, 600) << QRect(40, 60, 900, 600);
        QTest::newRow("a place kept on a larger screen does not fit this one")
            << QRect(0, 0, 1000, 672) << QRect(100, 80, 1366, 768) << QRect(0, 30, 1000, 642);
        // The saved 800x600 is dropped along with its place, since x 1500 lies beyond the width of
        // 1366; the result is the one expected with nothing saved.
        QTest::newRow("a place off this screen")
            << QRect(0, 0, 1366, 740) << QRect(1500, 100, 800, 600) << QRect(0, 30, 1366, 710);
    }
    void opensWithinTheAvailableArea() {
        QFETCH(QRect, available);
        QFETCH(QRect, saved);
        QFETCH(QRect, expected);
        FakePlugins fakes = FakePlugins::install();
        fakes.screenInfo->screen = {available, available, 1.0};
        if (!saved.isNull())
            fakes.preferences->setValue(WindowPlacement::geometryKey, rectTexts(saved));
        const QRect placed = WindowPlacement::initialGeometry(*fakes.screenInfo, *fakes.preferences,
                                                              MainWindow::initialSize, titleBar);
        QCOMPARE(placed, expected);
        // Moving the top edge up by 30 adds the title bar back, so this fails if the bar would
        // stick out above the area even though the content fits.
        QVERIFY(available.contains(placed.adjusted(0, -titleBar, 0, 0)));
    }

    // The window opens on a small screen no larger than it, and keeps what the user gave it.
    void theWindowKeepsTheSizeAndPlaceTheUserGaveIt() {
        FakePlugins fakes = FakePlugins::install();
        const QRect available(0, 0, 1000, 672);
        fakes.screenInfo->screen = {QRect(0, 0, 1000, 700), available, 1.0};
        {
            MainWindow window;
            WindowPlacement::apply(&window, MainWindow::initialSize);
            QVERIFY(available.contains(window.geometry()));
            // The height must be strictly below 672, because a content area that tall would leave
            // no room for the title bar.
            QVERIFY(window.width() <= 1000 && window.height() < 672);
            window.show();
            window.setGeometry(QRect(50, 70, 820, 560));
            // The window system may apply a new geometry late, so closing waits until the window
            // really has it.
            QTRY_COMPARE_WITH_TIMEOUT(window.geometry(), QRect(50, 70, 820, 560), 10000);
            window.close();
        }
        QCOMPARE(fakes.preferences->value(WindowPlacement::geometryKey)->toStringList(),
                 rectTexts(QRect(50, 70, 820, 560)));
        QVERIFY(fakes.preferences->flushCount > 0);
        // A second window stands for the next start: it has only the preferences to learn the
        // geometry from.
        MainWindow reopened;
        WindowPlacement::apply(&reopened, MainWindow::initialSize);
        QCOMPARE(reopened.geometry(), QRect(50, 70, 820, 560));
    }

    // The size and place kept are those the user saw, whatever the scale of either run: a full
    // screen window of a run at scale 2 opens full screen at scale 1, and the other way round.
    void theKeptSizeIsTheOneSeenAtEveryScale_data() {
        QTest::addColumn<qreal>("keptScale");
        QTest::addColumn<QRect>("shown"); // in the units of the run that keeps it
        QTest::addColumn<qreal>("openScale");
        QTest::addColumn<QRect>("expected"); // in the units of the run that opens it
        // A 1366x768 screen with a 24-pixel panel at its top.
        QTest::newRow("scale 2, then 1: the whole screen under the title bar")
            << 2.0 << QRect(0, 24, 683, 360) << 1.0 << QRect(0, 48, 1366, 720);
        QTest::newRow("scale 1, then 2")
            << 1.0 << QRect(100, 80, 900, 600) << 2.0 << QRect(50, 40, 450, 300);
        // Units times scale give the pixels seen: 40 * 1.5 = 60, 600 * 1.5 = 900 and 400 * 1.5 =
        // 600.
        QTest::newRow("scale 1.5, then 1")
            << 1.5 << QRect(40, 40, 600, 400) << 1.0 << QRect(60, 60, 900, 600);
        QTest::newRow("scale 1, then 1")
            << 1.0 << QRect(50, 70, 820, 560) << 1.0 << QRect(50, 70, 820, 560);
        QTest::newRow("scale 1 full screen, then 2: full screen")
            << 1.0 << QRect(0, 48, 1366, 720) << 2.0 << QRect(0, 24, 683, 360);
    }
    void theKeptSizeIsTheOneSeenAtEveryScale() {
        QFETCH(qreal, keptScale);
        QFETCH(QRect, shown);
        QFETCH(qreal, openScale);
        QFETCH(QRect, expected);
        FakePlugins fakes = FakePlugins::install();
        // Describes one physical screen in the units of a given scale. At scale 2 the area under
        // the panel is 683x372 at y 12; at 1.5 the width of 1366 is no whole number of units
        // (910.67) and rounds to 911.
        const auto screenAt = [](qreal scale) {
            const auto units = [scale](int pixels) { return qRound(pixels / scale); };
            return ScreenInfo::Screen{QRect(0, 0, units(1366), units(768)),
                                      QRect(0, units(24), units(1366), units(744)), scale};
        };
        fakes.screenInfo->screen = screenAt(keptScale);
        {
            MainWindow window;
            WindowPlacement::apply(&window, MainWindow::initialSize);
            window.show();
            window.setGeometry(shown);
            QTRY_COMPARE_WITH_TIMEOUT(window.geometry(), shown, 10000);
            window.close();
        }
        // Only the screen's scale changes; the preferences still hold what the first window kept.
        fakes.screenInfo->screen = screenAt(openScale);
        const QRect placed = WindowPlacement::initialGeometry(*fakes.screenInfo, *fakes.preferences,
                                                              MainWindow::initialSize, titleBar);
        QCOMPARE(placed, expected);
        // Checked without the title bar, unlike the first test: the full screen row at scale 1 has
        // y 48, and 30 units above that is 18, higher than the panel's edge at 24.
        QVERIFY(fakes.screenInfo->screen.visibleFrame.contains(placed));
    }
};
KESTROVE_TEST(WindowPlacementTest)

#include "window_placement_test.moc"
