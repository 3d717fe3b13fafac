/*
 * Runs one overlay from construction to deletion: it places the box, fades or slides it, keeps Tab
 * inside it and delivers the result. One number, m_progress, drives the picture: setProgress
 * passes it to the barrier, to the opacity of a fading box, and to layoutFrame, which turns it
 * into the x of a sliding one. Leaving goes through dismiss (which may ask a guard first), close,
 * animateTo(0) and finish, and the result is set before the way out begins. The flags m_asking,
 * m_closing and m_finished keep those steps from running twice.
 */
#include "ui/overlay_route.h"

#include "ui/overlay_barrier.h"
#include "ui/overlay_frame.h"
#include "ui/overlay_host.h"
#include "ui/tab_stops.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The future is a by-value parameter, so it lives in the coroutine's own frame; the wait does not
// go through the route, which may be deleted meanwhile.
QCoro::Task<std::any> overlayRouteResult(Completer<std::any>::Future future) {
    co_return co_await future;
}

// Room a menu keeps from the window's edges.
constexpr int anchoredMargin = 8;

} // namespace

// m_anchor is read from `options` before the move and the barrier and frame read m_options after
// it. This rests on the order in which the header declares the members.
OverlayRoute::OverlayRoute(OverlayHost *host, QWidget *context, QWidget *content,
                           OverlayOptions options)
    : QWidget(host)
    , m_host(host)
    , m_context(context)
    , m_anchor(options.anchor)
    , m_content(content)
    , m_options(std::move(options))
    , m_barrier(new OverlayBarrier(m_options.barrierColor, m_options.barrierOpacity, this))
    , m_frame(new OverlayFrame(m_options.fillBackground, m_options.cornerRadius,
                               m_options.borderColor, this)) {
    setObjectName(QStringLiteral("overlayRoute"));
    setFocusPolicy(Qt::ClickFocus);
    m_options.anchor = nullptr; // followed through m_anchor, which notices when it goes
    // Kept in the overlay's coordinates as the place anchoredGeometry falls back on once the
    // anchor has been deleted.
    if (m_anchor)
        m_anchorRect = QRect(mapFromGlobal(m_anchor->mapToGlobal(QPoint(0, 0))), m_anchor->size());

    m_barrier->setAccessibleName(m_options.barrierLabel);
    connect(m_barrier, &OverlayBarrier::tapped, this, &OverlayRoute::dismiss);

    m_frame->setObjectName(m_options.frameName);
    auto *layout = new QVBoxLayout(m_frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setContent(content);
    // Layout requests go to the frame, not to this widget, so only a filter lets them be seen
    // here.
    m_frame->installEventFilter(this);
}

// Null is accepted and leaves the box empty. Otherwise the layout makes the content a child of the
// frame, which then owns it.
void OverlayRoute::setContent(QWidget *content) {
    m_content = content;
    if (!content)
        return;
    m_frame->layout()->addWidget(content);
    // A widget that changes its parent becomes hidden, so it is shown explicitly.
    content->setVisible(true);
}

OverlayRoute::~OverlayRoute() {
    // Gone without being closed (the window went): whoever waits gets no result.
    m_result.complete(std::any());
}

// While a guard's question is open, m_asking makes a second Escape or tap do nothing instead of
// asking twice.
void OverlayRoute::dismiss() {
    if (!m_options.barrierDismissible || m_closing || m_asking)
        return;
    if (!m_dismissGuard) {
        close();
        return;
    }
    // Runs without waiting; it catches everything itself.
    askThenClose();
}

QCoro::Task<> OverlayRoute::askThenClose() {
    // The overlay can be deleted while the answer is awaited; after the wait, no member may be
    // touched before this pointer has been checked.
    QPointer<OverlayRoute> self(this);
    m_asking = true;
    // A copy in the coroutine's frame keeps the callable and its captures alive even if the route
    // goes or another guard is set during the wait.
    const DismissGuard guard = m_dismissGuard;
    bool allowed = false;
    try {
        QCoro::Task<bool> asking = guard();
        allowed = co_await std::move(asking);
    } catch (...) {
        allowed = false; // kept: nothing is lost by asking again
    }
    if (!self)
        co_return;
    m_asking = false;
    // If something else closed the overlay during the question, close() returns at once and the
    // earlier result stands.
    if (allowed)
        close();
}

void OverlayRoute::close(std::any result) {
    if (m_closing)
        return;
    // Set first, so that a close() called again from a closing() slot does nothing, and because
    // animateTo reads it to know that it must finish. The host is told before animateTo, which
    // without animation reaches routeFinished within the same call.
    m_closing = true;
    m_result.complete(std::move(result));
    emit closing();
    m_host->routeClosing(this);
    animateTo(0);
}

QCoro::Task<std::any> OverlayRoute::result() const {
    return overlayRouteResult(m_result.future());
}

void OverlayRoute::setProgress(qreal progress) {
    // Easing curves such as OutBack run past their end value; the bound keeps opacity and position
    // in range.
    m_progress = qBound(0.0, progress, 1.0);
    m_barrier->setVisibility(m_progress);
    if (m_options.transition == OverlayTransition::Fade) {
        if (m_progress < 1) {
            // Looked up each time rather than stored, because setGraphicsEffect(nullptr) below
            // deletes the effect; a later fade out makes a new one.
            auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_frame->graphicsEffect());
            if (!effect) {
                effect = new QGraphicsOpacityEffect(m_frame);
                m_frame->setGraphicsEffect(effect);
            }
            effect->setOpacity(m_progress);
        } else {
            // Fully in: drawn directly again, without the cost of the effect.
            m_frame->setGraphicsEffect(nullptr);
        }
    }
    layoutFrame();
}

void OverlayRoute::animateTo(qreal target) {
    // Stopping part way does not emit finished(), so the handler below runs only when an animation
    // reaches its end.
    if (m_animation)
        m_animation->stop();
    const int duration = OverlayHost::animationsEnabled() ? m_options.durationMs : 0;
    if (duration <= 0) {
        setProgress(target);
        if (m_closing)
            finish();
        return;
    }
    if (!m_animation) {
        m_animation = new QPropertyAnimation(this, "progress", this);
        connect(m_animation, &QPropertyAnimation::finished, this, [this] {
            if (m_closing)
                finish();
        });
    }
    m_animation->setDuration(duration);
    m_animation->setEasingCurve(m_options.curve);
    // Starts from where the box stands: closed when 0.4 of the way in, it goes from 0.4 to 0
    // without a jump.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    m_animation->start();
}

// Can run inside the animation's signal or a click handler of the content, so the deletion waits
// for the event loop.
void OverlayRoute::finish() {
    if (m_finished)
        return;
    m_finished = true;
    hide();
    m_host->routeFinished(this);
    deleteLater();
}

void OverlayRoute::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The barrier is in no layout, so its size has to be set by hand.
    m_barrier->setGeometry(rect());
    layoutFrame();
}

bool OverlayRoute::eventFilter(QObject *watched, QEvent *event) {
    // The content asked for another size (it loaded, grew a line): place the box again.
    if (watched == m_frame && event->type() == QEvent::LayoutRequest)
        layoutFrame();
    return QWidget::eventFilter(watched, event);
}

// Returning true tells Qt that Tab was dealt with; otherwise the search would go on in the parent,
// towards the page below.
bool OverlayRoute::focusNextPrevChild(bool next) {
    const QList<QWidget *> chain = TabStops::chain(this);
    if (chain.isEmpty())
        return true; // nothing to go to: the focus stays on the overlay
    QWidget *focused = QApplication::focusWidget();
    QWidget *target = nullptr;
    if (const qsizetype at = chain.indexOf(focused); at >= 0) {
        // Wraps at both ends: with four stops, Shift+Tab on index 0 gives (0 + 3) % 4 = 3 and Tab
        // on 3 gives 0.
        target = chain.at((at + (next ? 1 : chain.size() - 1)) % chain.size());
    } else if (focused && isAncestorOf(focused)) {
        // On a widget Tab does not stop at (the overlay's box, a scroll area clicked): the
        // nearest stop that way along the chain.
        for (QWidget *at = next ? focused->nextInFocusChain() : focused->previousInFocusChain();
             at && at != focused && !target;
             at = next ? at->nextInFocusChain() : at->previousInFocusChain()) {
            // Qt's focus chain runs through the whole window, so widgets outside the overlay are
            // passed over.
            if (chain.contains(at))
                target = at;
        }
    }
    if (!target)
        target = next ? chain.first() : chain.last();
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    showWhole(target);
    return true;
}

void OverlayRoute::focusEdge(bool first) {
    const QList<QWidget *> chain = TabStops::chain(this);
    if (chain.isEmpty()) {
        setFocus(Qt::PopupFocusReason);
        return;
    }
    QWidget *widget = first ? chain.first() : chain.last();
    // The Tab reasons matter to the widget: a line edit, for one, selects its text on them.
    widget->setFocus(first ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    showWhole(widget);
}

void OverlayRoute::showWhole(QWidget *widget) {
    // Every scrolling area around the widget brings it into view, as Tab does in a page.
    for (QWidget *up = widget->parentWidget(); up && up != this; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(up))
            area->ensureWidgetVisible(widget);
    }
}

void OverlayRoute::layoutFrame() {
    const QRect area = rect();
    if (area.isEmpty())
        return;
    QRect box;
    switch (m_options.placement) {
    case OverlayPlacement::Right:
    case OverlayPlacement::Left: {
        int width = m_options.width ? m_options.width(area.width()) : m_frame->sizeHint().width();
        width = qBound(0, width, area.width());
        // The box keeps its full width and only moves: 400 wide in a window of 1000, at progress
        // 0.25, shown is 100, so x is 900 at the right or -300 at the left.
        const int shown = qRound(width * m_progress);
        int x = 0;
        if (m_options.placement == OverlayPlacement::Right)
            x = area.width() -
                (m_options.transition == OverlayTransition::SlideFromRight ? shown : width);
        else
            x = m_options.transition == OverlayTransition::SlideFromLeft ? shown - width : 0;
        box = QRect(x, 0, width, area.height());
        break;
    }
    case OverlayPlacement::Center: {
        QRect available = area.marginsRemoved(m_options.insetPadding);
        // A window smaller than the padding would give a negative size: 60 wide less 40 on each
        // side is -20, raised to 0.
        available.setSize(available.size().expandedTo(QSize(0, 0)));
        const QSize hint = m_frame->sizeHint().expandedTo(m_frame->minimumSizeHint());
        const int width = qMin(hint.width(), available.width());
        // Asked for the width already limited above, as wrapped text needs more height in a
        // narrower box.
        int height = m_frame->hasHeightForWidth() ? m_frame->heightForWidth(width) : hint.height();
        height = qBound(0, height, available.height());
        box = QRect(0, 0, width, height);
        box.moveCenter(available.center());
        break;
    }
    case OverlayPlacement::Anchored:
        box = anchoredGeometry(m_frame->sizeHint().expandedTo(m_frame->minimumSizeHint()));
        break;
    }
    m_frame->setGeometry(box);
}

QRect OverlayRoute::anchoredGeometry(const QSize &size) const {
    QRect anchor = m_anchorRect;
    if (m_anchor)
        anchor = QRect(mapFromGlobal(m_anchor->mapToGlobal(QPoint(0, 0))), m_anchor->size());
    const QPoint offset = m_options.anchorOffset.value_or(QPoint(0, anchor.height()));
    const QPoint wanted = anchor.topLeft() + offset;
    const int width = qMax(0, qMin(size.width(), this->width() - 2 * anchoredMargin));
    const int height = qMax(0, qMin(size.height(), this->height() - 2 * anchoredMargin));
    // Pushed back inside rather than flipped: in an 800 by 600 window, a 200 by 300 menu wanted at
    // (700, 400) lands at (592, 292). The outer qMax lets the left and top margins win when room
    // is short.
    const int x = qMax(anchoredMargin, qMin(wanted.x(), this->width() - anchoredMargin - width));
    const int y = qMax(anchoredMargin, qMin(wanted.y(), this->height() - anchoredMargin - height));
    return QRect(x, y, width, height);
}

// Starts with the widget itself and follows real parents, not logicalParent, so it never steps on
// to the overlay that this one was opened from.
OverlayRoute *OverlayRoute::of(QWidget *widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (auto *route = qobject_cast<OverlayRoute *>(widget))
            return route;
    }
    return nullptr;
}

QWidget *OverlayRoute::logicalParent(QWidget *widget) {
    if (!widget)
        return nullptr;
    if (auto *route = qobject_cast<OverlayRoute *>(widget)) {
        QWidget *context = route->m_context;
        // A context inside this same overlay would send a climbing lookup round in a circle, so
        // the real parent is used then, as it is when the context has gone.
        if (context && !route->isAncestorOf(context))
            return context;
    }
    return widget->parentWidget();
}
