#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/app_header.h"
#include "widgets/window_controls_overlay.h"

#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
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
        // Frameless, as the program's window is (the bar stands in for the system's title bar):
        // the window's contents then start where the window does.
        window->setWindowFlag(Qt::FramelessWindowHint);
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
        QCOMPARE(w.overlay->hoverStrip()->geometry(), QRect(0, 0, 1280, 3));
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

        w.pointTo(QPoint(400, 1));
        QTRY_VERIFY(w.overlay->isBarVisible());
        QTRY_COMPARE(w.overlay->barTop(), 0);
        QCOMPARE(w.overlay->bar()->geometry(), QRect(0, 0, 1280, 40));
        // It lies over the page, which stays where it was.
        QCOMPARE(w.page->geometry(), QRect(0, 0, 1280, 800));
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
        OverlayWindow w(PageBuilt::Inside, QPoint(400, 1), &watcher);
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
        w.pointTo(QPoint(400, 1));
        QTRY_COMPARE(w.overlay->barTop(), 0);

        w.pointTo(QPoint(420, 36)); // below the edge, on the bar
        // The move is handled as it is sent: a bar leaving would say so at once.
        QVERIFY(w.overlay->isBarVisible());
        QCOMPARE(w.overlay->barTop(), 0);

        w.pointTo(QPoint(420, 90)); // off the bar
        QTRY_VERIFY(!w.overlay->isBarVisible());
        QTRY_COMPARE(w.overlay->barTop(), -40);
        QTRY_VERIFY(w.overlay->bar()->isHidden());
        QCOMPARE(w.hitAt(QPoint(60, 10)), w.topButton);
    }

    // The page's header has its controls just under the window's top edge: resting on each (or
    // on the title beside them) never brings the bar, and the control is hit where it stands;
    // the bar, brought by the edge, lies over the page and never moves it.
    void theBarAnswersTheTopEdgeOnlyAndNeverMovesTheHeader() {
        TestApp app;
        OverlayWindow w;
        AppHeader::Fields fields;
        fields.title = QStringLiteral("Customers");
        fields.currentRoute = QStringLiteral("/customer-list");
        fields.onAdd = [] {};
        // Narrower than the docking width: the header leads with its menu button.
        w.window->resize(999, 800);
        auto *header = new AppHeader(fields, w.page);
        header->setGeometry(0, 0, 999, AppHeader::preferredHeight);
        header->show();
        const QStringList names{"headerMenu", "headerTitle", "headerRefresh", "headerAdd",
                                "userMenu"};
        QTRY_VERIFY(std::all_of(names.begin(), names.end(), [header](const QString &name) {
            auto *control = header->findChild<QWidget *>(name);
            return control && control->isVisible();
        }));
        for (const QString &name : names) {
            auto *control = header->findChild<QWidget *>(name);
            QVERIFY2(control && control->isVisible(), qPrintable(name));
            const QRect before(control->mapTo(w.window.get(), QPoint(0, 0)), control->size());
            w.pointTo(QPoint(640, 400));
            w.pointTo(before.center());
            // The move is handled as it is sent: a bar coming would say so at once (and it
            // slides in only after that).
            QVERIFY2(!w.overlay->isBarVisible(), qPrintable(name));
            QCOMPARE(w.overlay->barTop(), -WindowControlsOverlay::barHeight);
            QCOMPARE(QRect(control->mapTo(w.window.get(), QPoint(0, 0)), control->size()), before);
            QWidget *hit = w.hitAt(before.center());
            QVERIFY2(hit == control || control->isAncestorOf(hit), qPrintable(name));
        }

        // The top edge brings the bar over the header; the header stays put under it.
        const QRect userMenu(header->findChild<QWidget *>(QStringLiteral("userMenu"))
                                 ->mapTo(w.window.get(), QPoint(0, 0)),
                             QSize(1, 1));
        w.pointTo(QPoint(300, 1));
        QTRY_COMPARE(w.overlay->barTop(), 0);
        QCOMPARE(w.overlay->bar()->geometry(), QRect(0, 0, 999, WindowControlsOverlay::barHeight));
        QCOMPARE(w.page->geometry(), QRect(0, 0, 999, 800));
        QCOMPARE(header->mapTo(w.window.get(), QPoint(0, 0)), QPoint(0, 0));
        QCOMPARE(header->findChild<QWidget *>(QStringLiteral("userMenu"))
                     ->mapTo(w.window.get(), QPoint(0, 0)),
                 userMenu.topLeft());
        // Below the bar the header's controls answer at once: leaving the bar hides it.
        w.pointTo(QPoint(300, WindowControlsOverlay::barHeight + 5));
        QTRY_VERIFY(!w.overlay->isBarVisible());
        QTRY_VERIFY(w.overlay->bar()->isHidden());
    }

    void leavingTheWindowHidesTheBar() {
        TestApp app;
        OverlayWindow w;
        w.pointTo(QPoint(400, 1));
        QTRY_VERIFY(w.overlay->isBarVisible());

        QTest::mouseMove(w.window.get(), QPoint(400, -300));
        QTRY_VERIFY(!w.overlay->isBarVisible());
    }

    void minimiseAndCloseAskTheWindowManager() {
        TestApp app;
        OverlayWindow w;
        w.pointTo(QPoint(600, 1));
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
