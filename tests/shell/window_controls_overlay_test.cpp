#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/window_controls_overlay.h"

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace {

// A window whose whole content is the overlay around a page with a button in its top 30 pixels
// and another one further down. The page is handed to the overlay, or built inside it and then
// set as its child, as the application does.
enum class PageBuilt { Outside, Inside };

struct OverlayWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget *page = nullptr;
    QPushButton *topButton = nullptr;
    WindowControlsOverlay *overlay = nullptr;

    // `pointerAtStart`: where the pointer rests, in window coordinates, when the window opens.
    explicit OverlayWindow(PageBuilt built = PageBuilt::Outside,
                           std::optional<QPoint> pointerAtStart = std::nullopt,
                           QObject *pageWatcher = nullptr) {
        window->setObjectName(QStringLiteral("testWindow"));
        if (built == PageBuilt::Inside)
            overlay = new WindowControlsOverlay(nullptr, window.get());
        page = new QWidget(overlay);
        page->setObjectName(QStringLiteral("page"));
        topButton = new QPushButton(QStringLiteral("Top"), page);
        topButton->setObjectName(QStringLiteral("pageTopButton"));
        topButton->setGeometry(20, 4, 160, 24);
        if (built == PageBuilt::Inside)
            overlay->setChild(page);
        else
            overlay = new WindowControlsOverlay(page, window.get());
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(overlay);
        window->resize(1280, 800);
        if (pageWatcher)
            page->installEventFilter(pageWatcher);
        // Unless told otherwise, the pointer starts well away from the window (an earlier test may
        // have left it anywhere).
        QCursor::setPos(pointerAtStart ? window->mapToGlobal(*pointerAtStart) : QPoint(3000, 3000));
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("test window not exposed");
    }

    // The pointer goes to this point of the window, as the platform reports it.
    void pointTo(QPoint position) { QTest::mouseMove(window.get(), position); }

    // What a click at this point of the window would land on.
    QWidget *hitAt(QPoint position) const { return window->childAt(position); }
};

} // namespace

Q_DECLARE_METATYPE(PageBuilt)

class WindowControlsOverlayTest : public QObject {
    Q_OBJECT

private slots:
    void theBarStartsHiddenAndTheStripLetsClicksThrough_data() {
        QTest::addColumn<PageBuilt>("built");
        QTest::newRow("page handed over") << PageBuilt::Outside;
        QTest::newRow("page built inside") << PageBuilt::Inside;
    }

    void theBarStartsHiddenAndTheStripLetsClicksThrough() {
        QFETCH(PageBuilt, built);
        TestApp app;
        OverlayWindow w(built);
        QCOMPARE(w.overlay->child(), w.page);
        QVERIFY(!w.overlay->isBarVisible());
        QVERIFY(w.overlay->bar()->isHidden());
        QCOMPARE(w.overlay->barTop(), -40);
        QCOMPARE(w.overlay->hoverStrip()->geometry(), QRect(0, 0, 1280, 30));
        QCOMPARE(w.page->geometry(), QRect(0, 0, 1280, 800));

        QCOMPARE(w.hitAt(QPoint(60, 10)), w.topButton);
        QSignalSpy clicked(w.topButton, &QPushButton::clicked);
        QWidget *target = w.hitAt(QPoint(60, 10));
        QTest::mouseClick(target, Qt::LeftButton, {},
                          target->mapFrom(w.window.get(), QPoint(60, 10)));
        QCOMPARE(clicked.count(), 1);
    }

    void thePointerOnTheStripSlidesTheBarDown_data() {
        theBarStartsHiddenAndTheStripLetsClicksThrough_data();
    }

    void thePointerOnTheStripSlidesTheBarDown() {
        QFETCH(PageBuilt, built);
        TestApp app;
        OverlayWindow w(built);
        w.pointTo(QPoint(400, 300));
        QVERIFY(!w.overlay->isBarVisible());

        w.pointTo(QPoint(400, 12));
        QTRY_VERIFY(w.overlay->isBarVisible());
        QTRY_COMPARE(w.overlay->barTop(), 0);
        QCOMPARE(w.overlay->bar()->geometry(), QRect(0, 0, 1280, 40));
        QCOMPARE(w.overlay->findChild<QLabel *>(QStringLiteral("windowControlsTitle"))->text(),
                 QStringLiteral("Kestrove"));

        // Shown, the bar covers the top 40 pixels of the page.
        QWidget *hit = w.hitAt(QPoint(60, 10));
        QVERIFY(hit == w.overlay->bar() || w.overlay->bar()->isAncestorOf(hit));
        QVERIFY(w.overlay->bar()->isAncestorOf(w.hitAt(QPoint(1280 - 23, 35))));
    }

    // A window that opens under the pointer on the strip shows its page first: what the first
    // frame queued while being drawn runs before the bar moves at all; the bar then slides down.
    void aWindowOpeningUnderThePointerDrawsItsPageBeforeTheBar() {
        TestApp app;
        struct FirstPaintWatcher : QObject {
            QPointer<WindowControlsOverlay> overlay;
            bool seen = false;
            std::optional<bool> barHiddenAfterFirstFrame;
            bool eventFilter(QObject *watched, QEvent *event) override {
                if (event->type() == QEvent::Paint && !seen) {
                    seen = true;
                    QTimer::singleShot(0, this, [this] {
                        if (overlay)
                            barHiddenAfterFirstFrame = overlay->bar()->isHidden();
                    });
                }
                return QObject::eventFilter(watched, event);
            }
        } watcher;
        OverlayWindow w(PageBuilt::Inside, QPoint(400, 12), &watcher);
        watcher.overlay = w.overlay;
        QTRY_VERIFY(watcher.barHiddenAfterFirstFrame.has_value());
        QVERIFY(*watcher.barHiddenAfterFirstFrame);
        QTRY_VERIFY(w.overlay->isBarVisible());
        QTRY_COMPARE(w.overlay->barTop(), 0);
        QCOMPARE(w.overlay->bar()->geometry(), QRect(0, 0, 1280, 40));
    }

    void fromTheStripIntoTheBarKeepsItAndOffTheBarHidesIt() {
        TestApp app;
        OverlayWindow w;
        w.pointTo(QPoint(400, 12));
        QTRY_COMPARE(w.overlay->barTop(), 0);

        w.pointTo(QPoint(420, 36)); // below the strip, on the bar
        QTest::qWait(50);
        QVERIFY(w.overlay->isBarVisible());
        QCOMPARE(w.overlay->barTop(), 0);

        w.pointTo(QPoint(420, 90)); // off the bar, below the strip
        QTRY_VERIFY(!w.overlay->isBarVisible());
        QTRY_COMPARE(w.overlay->barTop(), -40);
        QTRY_VERIFY(w.overlay->bar()->isHidden());
        QCOMPARE(w.hitAt(QPoint(60, 10)), w.topButton);
    }

    // A header's controls sit in the same top pixels as the strip: resting on each and clicking
    // reaches the control, never the bar; the bar, brought by an empty spot of the strip, pushes
    // the page down rather than covering it.
    void headerControlsStayReachableUnderTheStrip() {
        TestApp app;
        OverlayWindow w;
        // Like the header's user menu: a tool button at the right end, under the bar's buttons.
        auto *menu = new QToolButton(w.page);
        menu->setObjectName(QStringLiteral("pageUserMenu"));
        menu->setCursor(Qt::PointingHandCursor);
        menu->setGeometry(1280 - 76, 0, 60, 40);
        auto *search = new QLineEdit(w.page);
        search->setGeometry(600, 6, 200, 22);
        // A title-like plain label: the strip still counts over it.
        auto *title = new QLabel(QStringLiteral("Title"), w.page);
        title->setGeometry(200, 4, 200, 24);
        menu->show();
        search->show();
        title->show();
        const QList<QWidget *> controls{w.topButton, menu, search};
        int clicks = 0;
        connect(w.topButton, &QPushButton::clicked, menu, [&clicks] { ++clicks; });
        connect(menu, &QToolButton::clicked, menu, [&clicks] { ++clicks; });
        for (QWidget *control : controls) {
            const QPoint centre = control->geometry().center();
            w.pointTo(QPoint(400, 300));
            w.pointTo(centre);
            // Resting there as a user does before clicking.
            QTest::qWait(WindowControlsOverlay::slideDurationMs + 400);
            QVERIFY2(!w.overlay->isBarVisible(), qPrintable(control->objectName()));
            QCOMPARE(w.hitAt(centre), control);
            QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        }
        QCOMPARE(clicks, 2);
        QTRY_COMPARE(search->hasFocus(), true);

        // The bar from an empty spot of the strip: the page slides down under it, so every
        // control is still visible and hit where it now is.
        w.pointTo(QPoint(300, 12));
        QTRY_COMPARE(w.overlay->barTop(), 0);
        QCOMPARE(w.page->geometry().top(), WindowControlsOverlay::barHeight);
        for (QWidget *control : controls) {
            const QRect shown(control->mapTo(w.window.get(), QPoint(0, 0)), control->size());
            QVERIFY(!shown.intersects(w.overlay->bar()->geometry()));
        }
        // Off the bar, the page goes back up.
        w.pointTo(QPoint(300, 300));
        QTRY_COMPARE(w.page->geometry().top(), 0);
    }

    void leavingTheWindowHidesTheBar() {
        TestApp app;
        OverlayWindow w;
        w.pointTo(QPoint(400, 12));
        QTRY_VERIFY(w.overlay->isBarVisible());

        QTest::mouseMove(w.window.get(), QPoint(400, -300));
        QTRY_VERIFY(!w.overlay->isBarVisible());
    }

    void minimiseAndCloseAskTheWindowManager() {
        TestApp app;
        OverlayWindow w;
        w.pointTo(QPoint(600, 10));
        QTRY_COMPARE(w.overlay->barTop(), 0);
        QPushButton *minimize = w.overlay->minimizeButton();
        QPushButton *close = w.overlay->closeButton();
        QCOMPARE(minimize->objectName(), QStringLiteral("minimizeButton"));
        QCOMPARE(minimize->size(), QSize(46, 40));
        QCOMPARE(close->size(), QSize(46, 40));
        // Close sits at the right edge, minimise just before it.
        QCOMPARE(close->mapTo(w.window.get(), QPoint(0, 0)), QPoint(1280 - 46, 0));
        QCOMPARE(minimize->mapTo(w.window.get(), QPoint(0, 0)), QPoint(1280 - 92, 0));

        QTest::mouseClick(minimize, Qt::LeftButton);
        QCOMPARE(app.plugins().windowManager->minimizeCount, 1);
        QCOMPARE(app.plugins().windowManager->closeCount, 0);

        QTest::mouseClick(close, Qt::LeftButton);
        QCOMPARE(app.plugins().windowManager->closeCount, 1);
        QCOMPARE(app.plugins().windowManager->minimizeCount, 1);
    }
};

KESTROVE_TEST(WindowControlsOverlayTest)
#include "window_controls_overlay_test.moc"
