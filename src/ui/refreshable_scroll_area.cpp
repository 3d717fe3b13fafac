/*
 * Scrolls by mouse drag and turns a pull past the top into a refresh. The viewport's events pass
 * through eventFilter, where dragging and wheeling each build up a count of their own; showPull
 * displays it, and reaching its threshold leads through startRefresh to the triggerRefresh
 * coroutine. While m_refreshing is set, a second refresh does not start and showPull leaves the
 * indicator alone. The indicator and its ring are made together on first use, so code that may run
 * earlier checks m_indicator first.
 */
#include "ui/refreshable_scroll_area.h"

#include "ui/busy_ring.h"

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
constexpr int indicatorSize = 36;
constexpr int indicatorTop = 8;
// Pulling feels heavier than scrolling.
constexpr qreal pullResistance = 0.5;
} // namespace

RefreshableScrollArea::RefreshableScrollArea(QWidget *parent)
    : QScrollArea(parent)
    , m_wheelReset(new QTimer(this)) {
    setObjectName(QStringLiteral("refreshableScrollArea"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->installEventFilter(this);

    // A pause in the wheel starts the count again.
    m_wheelReset->setSingleShot(true);
    m_wheelReset->setInterval(400);
    connect(m_wheelReset, &QTimer::timeout, this, [this] {
        m_wheelPull = 0;
        // During a refresh the indicator stands for the running work, so the timer must leave it
        // visible.
        if (!m_refreshing)
            hidePull();
    });
}

RefreshableScrollArea::~RefreshableScrollArea() = default;

QFrame *RefreshableScrollArea::indicator() {
    // Made at the first pull: every page has an area, few are pulled, and each widget made is
    // one more to style when the page first shows.
    if (m_indicator)
        return m_indicator;
    m_indicator = new QFrame(this);
    m_ring = new BusyRing(m_indicator);
    m_indicator->setObjectName(QStringLiteral("refreshIndicator"));
    m_indicator->setFixedSize(indicatorSize, indicatorSize);
    m_indicator->setAutoFillBackground(true);
    m_indicator->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(m_indicator);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_ring);
    m_indicator->hide();
    return m_indicator;
}

QCoro::Task<> RefreshableScrollArea::triggerRefresh() {
    if (m_refreshing)
        co_return;
    // The area can be deleted while the callback is awaited. This guard lives in the coroutine's
    // frame, so it can still be asked afterwards, before a member is touched.
    QPointer<RefreshableScrollArea> self(this);
    m_refreshing = true;
    indicator();
    m_ring->setProgress(0);
    m_ring->start();
    placeIndicator(0);
    m_indicator->show();
    m_indicator->raise();
    emit refreshStarted();
    if (m_onRefresh) {
        // The copy in the frame keeps the callable alive through the await, even if setOnRefresh
        // replaces the member or the area goes away.
        const RefreshCallback callback = m_onRefresh;
        try {
            co_await callback();
        } catch (...) {
            // The page's reload reports its own failures.
        }
    }
    if (!self)
        co_return;
    m_refreshing = false;
    m_ring->stop();
    m_indicator->hide();
    emit refreshFinished();
}

bool RefreshableScrollArea::eventFilter(QObject *watched, QEvent *event) {
    if (watched != viewport())
        return QScrollArea::eventFilter(watched, event);

    QScrollBar *bar = verticalScrollBar();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_tracking = true;
            m_dragging = false;
            m_pull = 0;
            m_pressPosition = mouse->globalPosition().toPoint();
            m_pressValue = bar->value();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_tracking || !(mouse->buttons() & Qt::LeftButton))
            break;
        const int delta = mouse->globalPosition().toPoint().y() - m_pressPosition.y();
        // Below the platform's drag distance the press may still be a click, so the move goes on
        // to the base class.
        if (!m_dragging && qAbs(delta) < QApplication::startDragDistance())
            break;
        m_dragging = true;
        // The bar clamps its value, so the excess is taken from wanted itself: pressed at 30 with
        // a minimum of 0 and dragged down 100, wanted is -70 and m_pull 35, half the default
        // threshold of 70.
        const int wanted = m_pressValue - delta;
        bar->setValue(wanted);
        if (wanted < bar->minimum() && !m_refreshing) {
            m_pull = qRound((bar->minimum() - wanted) * pullResistance);
            showPull(qreal(m_pull) / m_pullThreshold, qMin(m_pull, m_pullThreshold));
        } else if (m_pull > 0) {
            m_pull = 0;
            hidePull();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !m_tracking)
            break;
        m_tracking = false;
        if (!m_dragging)
            break;
        m_dragging = false;
        const bool pulledEnough = m_pull >= m_pullThreshold;
        m_pull = 0;
        if (pulledEnough)
            startRefresh();
        else if (!m_refreshing)
            hidePull();
        return true;
    }
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        const int delta = wheel->angleDelta().y();
        // Wheeling down, or up with content still above, is plain scrolling: it clears the count
        // and goes to the base class.
        if (delta <= 0 || bar->value() > bar->minimum()) {
            m_wheelPull = 0;
            break;
        }
        // Already at the top and still wheeling up: that is a pull.
        if (m_refreshing)
            return true;
        // At 120 a notch, the default threshold of 240 takes two notches, the second before the
        // 400 ms timer runs out.
        m_wheelPull += delta;
        m_wheelReset->start();
        if (m_wheelPull >= m_wheelThreshold) {
            m_wheelPull = 0;
            startRefresh();
        } else {
            showPull(qreal(m_wheelPull) / m_wheelThreshold, 0);
        }
        return true;
    }
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

void RefreshableScrollArea::resizeEvent(QResizeEvent *event) {
    QScrollArea::resizeEvent(event);
    // The indicator's y is indicatorTop plus the offset, so subtracting gives the offset back and
    // the resize only centres it again.
    if (m_indicator && m_indicator->isVisible())
        placeIndicator(m_indicator->y() - indicatorTop);
}

void RefreshableScrollArea::showPull(qreal progress, int offset) {
    if (m_refreshing)
        return;
    indicator();
    m_ring->setProgress(progress);
    placeIndicator(offset);
    m_indicator->show();
    m_indicator->raise();
}

void RefreshableScrollArea::hidePull() {
    if (!m_indicator)
        return;
    m_ring->setProgress(0);
    m_indicator->hide();
}

void RefreshableScrollArea::placeIndicator(int offset) {
    m_indicator->move((width() - indicatorSize) / 2, indicatorTop + qMax(0, offset));
}

void RefreshableScrollArea::startRefresh() {
    // The returned task is dropped: a QCoro task starts at once and runs on without its handle, so
    // the event handler does not wait.
    triggerRefresh();
}
