#include "support/test_app.h"
#include "support/test_registry.h"
#include "ui/refreshable_scroll_area.h"

#include <QApplication>
#include <QCoroSignal>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
// A reload that runs until the test lets it finish.
struct Reload : QObject {
    Q_OBJECT
public:
    int calls = 0;
    QCoro::Task<> run() {
        ++calls;
        co_await qCoro(this, &Reload::done);
    }
signals:
    void done();
};

struct Page {
    RefreshableScrollArea area;
    Reload reload;
    explicit Page(int rows = 40) {
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        for (int i = 0; i < rows; ++i)
            layout->addWidget(new QLabel(QStringLiteral("Row %1").arg(i)));
        area.setWidget(content);
        area.resize(300, 200);
        area.setOnRefresh([this] { return reload.run(); });
    }
};

void wheel(QWidget *target, int delta) {
    const QPointF position(50, 50);
    QWheelEvent event(position, target->mapToGlobal(position), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

void mouse(QWidget *target, QEvent::Type type, QPoint position, Qt::MouseButtons buttons) {
    QMouseEvent event(type, position, target->mapToGlobal(position),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void drag(QWidget *target, QPoint from, QPoint to) {
    mouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton);
    const QPoint middle = (from + to) / 2;
    mouse(target, QEvent::MouseMove, middle, Qt::LeftButton);
    mouse(target, QEvent::MouseMove, to, Qt::LeftButton);
    mouse(target, QEvent::MouseButtonRelease, to, Qt::NoButton);
}
} // namespace

class RefreshableScrollAreaTest : public QObject {
    Q_OBJECT
private slots:
    void noScrollBarsShow() {
        Page page;
        page.area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.area));
        QVERIFY(page.area.verticalScrollBar()->maximum() > 0);
        QVERIFY(!page.area.verticalScrollBar()->isVisible());
        QVERIFY(!page.area.horizontalScrollBar()->isVisible());
    }

    void aSecondTriggerWhileRefreshingIsIgnored() {
        Page page;
        page.area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.area));
        QSignalSpy finished(&page.area, &RefreshableScrollArea::refreshFinished);

        QCoro::Task<> first = page.area.triggerRefresh();
        QVERIFY(page.area.isRefreshing());
        QVERIFY(page.area.indicator()->isVisible());
        runTask(page.area.triggerRefresh()); // returns at once
        wheel(page.area.viewport(), 480);
        QCOMPARE(page.reload.calls, 1);

        emit page.reload.done();
        runTask(std::move(first));
        QVERIFY(!page.area.isRefreshing());
        QVERIFY(!page.area.indicator()->isVisible());
        QCOMPARE(finished.size(), 1);

        // Once it is over, a new refresh runs.
        QCoro::Task<> second = page.area.triggerRefresh();
        QCOMPARE(page.reload.calls, 2);
        emit page.reload.done();
        runTask(std::move(second));
    }

    void wheelingUpAtTheTopRefreshes() {
        Page page;
        page.area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.area));
        wheel(page.area.viewport(), 120);
        QCOMPARE(page.reload.calls, 0);
        QVERIFY(page.area.indicator()->isVisible()); // the pull shows
        wheel(page.area.viewport(), 120);
        QCOMPARE(page.reload.calls, 1);
        emit page.reload.done();
        QTRY_VERIFY(!page.area.isRefreshing());
    }

    void wheelingUpFromFurtherDownOnlyScrolls() {
        Page page;
        page.area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.area));
        QScrollBar *bar = page.area.verticalScrollBar();
        bar->setValue(bar->maximum());
        wheel(page.area.viewport(), 120);
        wheel(page.area.viewport(), 120);
        QVERIFY(bar->value() < bar->maximum());
        QCOMPARE(page.reload.calls, 0);

        // Scrolling down never refreshes, even at the top.
        bar->setValue(0);
        wheel(page.area.viewport(), -480);
        QCOMPARE(page.reload.calls, 0);
    }

    void draggingScrollsTheContent() {
        Page page;
        page.area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.area));
        drag(page.area.viewport(), QPoint(100, 150), QPoint(100, 50));
        QCOMPARE(page.area.verticalScrollBar()->value(), 100);
        QCOMPARE(page.reload.calls, 0);
    }

    void draggingPastTheTopRefreshes_data() {
        QTest::addColumn<int>("distance");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("short pull") << 60 << 0;
        QTest::newRow("long pull") << 160 << 1;
    }
    void draggingPastTheTopRefreshes() {
        QFETCH(int, distance);
        QFETCH(int, refreshes);
        Page page(3); // content shorter than the page: a pull still refreshes
        page.area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.area));
        // Press on a row: labels leave the mouse to the page.
        QLabel *row = page.area.widget()->findChild<QLabel *>();
        const QPoint start = row->rect().center();
        drag(row, start, start + QPoint(0, distance));
        QCOMPARE(page.reload.calls, refreshes);
        if (refreshes) {
            QVERIFY(page.area.indicator()->isVisible());
            emit page.reload.done();
        }
        QTRY_VERIFY(!page.area.indicator()->isVisible());
    }
};
KESTROVE_TEST(RefreshableScrollAreaTest)

#include "refreshable_scroll_area_test.moc"
