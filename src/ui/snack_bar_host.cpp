/*
 * Shows one snack bar at a time in a window and keeps it centred near the bottom edge. show()
 * replaces the current bar and starts one of two timers: a single shot that hides it, or, for a
 * bar that stays, a repeating one that calls place() again. An event filter on the window places
 * the bar anew on a resize and raises it over content added later. All hiding goes through
 * hideCurrent(), which stops both timers.
 */
#include "ui/snack_bar_host.h"

#include <QAbstractButton>
#include <QEvent>
#include <QTimer>
#include <QWidget>

SnackBarHost::SnackBarHost(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_timer(new QTimer(this))
    , m_follow(new QTimer(this)) {
    setObjectName(QStringLiteral("snackBarHost"));
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SnackBarHost::hideCurrent);
    m_follow->setInterval(followMs);
    connect(m_follow, &QTimer::timeout, this, &SnackBarHost::place);
    window->installEventFilter(this);
}

SnackBarHost *SnackBarHost::of(QWidget *context) {
    if (!context)
        return nullptr;
    QWidget *window = context->window();
    // Direct children only, so that the host of a dialog parented to something deeper in this
    // window is not taken for this window's own.
    if (auto *host = window->findChild<SnackBarHost *>(QString(), Qt::FindDirectChildrenOnly))
        return host;
    return new SnackBarHost(window);
}

SnackBar *SnackBarHost::show(SnackBarOptions options) {
    // Also stops the old bar's timers, which would otherwise act on the new one.
    hideCurrent();
    // Read before `options` is moved from.
    const int duration = options.durationMs;
    auto *bar = new SnackBar(std::move(options), m_window);
    m_current = bar;
    connect(bar, &SnackBar::actionTriggered, this, &SnackBarHost::hideCurrent);
    // Placed before it is shown, so it does not first appear elsewhere.
    place();
    bar->show();
    bar->raise();
    if (duration > 0)
        m_timer->start(duration);
    else
        m_follow->start();
    return bar;
}

void SnackBarHost::hideCurrent() {
    m_timer->stop();
    m_follow->stop();
    if (SnackBar *bar = m_current) {
        // Cleared first, so that nothing run by hide() finds a bar on its way out.
        m_current = nullptr;
        bar->hide();
        // This may run inside a click on the bar's own button, so the bar must live until that
        // click has been handled.
        bar->deleteLater();
    }
}

void SnackBarHost::raiseBar() {
    // The queued call may arrive after the bar has gone.
    if (m_current)
        m_current->raise();
}

void SnackBarHost::place() {
    SnackBar *bar = m_current;
    if (!bar)
        return;
    const QSize size = bar->sizeForMaxWidth(qMax(0, m_window->width() - 2 * sideMargin));
    // A bar 300 wide in a window 800 wide starts at x = 250.
    QRect area((m_window->width() - size.width()) / 2,
               m_window->height() - bottomMargin - size.height(), size.width(), size.height());
    // A bar on a timer is gone soon; one that stays would hide what is under it for good.
    if (bar->options().durationMs <= 0)
        area = clearOfButtons(area);
    // Repeated checks that find nothing changed cause no new layout.
    if (bar->geometry() != area)
        bar->setGeometry(area);
}

// `area` moved up until no button that shows lies under it; where no such place is left in the
// window, `area` as given.
QRect SnackBarHost::clearOfButtons(QRect area) const {
    constexpr int gap = 8;
    const QList<QAbstractButton *> buttons = m_window->findChildren<QAbstractButton *>();
    QRect placed = area;
    // Each pass moves the bar above the highest button it overlaps, then checks again, as others
    // may lie there. A bar on rows 540 to 579 over a button starting at 550 moves to 502 to 541,
    // leaving 8 rows free. Every move goes up, so the loop ends.
    while (placed.top() >= 0) {
        // One row below the bar means no overlap was found.
        int highest = placed.bottom() + 1;
        for (QAbstractButton *button : buttons) {
            // The bar's own action button would otherwise push it away.
            if (!button->isVisible() || (m_current && m_current->isAncestorOf(button)))
                continue;
            // Only the part that shows: a button scrolled out of its page covers nothing.
            const QRect shown = button->visibleRegion().boundingRect();
            if (shown.isEmpty())
                continue;
            // In window coordinates, like the bar's geometry.
            const QRect inWindow(button->mapTo(m_window, shown.topLeft()), shown.size());
            if (inWindow.intersects(placed))
                highest = qMin(highest, inWindow.top());
        }
        if (highest > placed.bottom())
            return placed;
        placed.moveBottom(highest - gap - 1);
    }
    return area;
}

bool SnackBarHost::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window && event->type() == QEvent::Resize)
        place();
    // Content added to the window later would stack above the bar.
    if (watched == m_window && event->type() == QEvent::ChildAdded && m_current)
        QMetaObject::invokeMethod(this, &SnackBarHost::raiseBar, Qt::QueuedConnection);
    // The events are only watched, and go on to the window.
    return QObject::eventFilter(watched, event);
}

void showSnackBar(QWidget *context, const QString &text, const QColor &background, int durationMs) {
    SnackBarHost *host = SnackBarHost::of(context);
    if (!host)
        return;
    // Whatever is not set below keeps its default, so there is no icon and no action.
    SnackBarOptions options;
    options.text = text;
    options.background = background;
    options.durationMs = durationMs;
    host->show(std::move(options));
}
