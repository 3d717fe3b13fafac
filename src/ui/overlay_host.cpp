#include "ui/overlay_host.h"

#include "ui/overlay_frame.h"
#include "ui/overlay_route.h"
#include "ui/snack_bar.h"
#include "ui/snack_bar_host.h"
#include "ui/tab_stops.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPropertyAnimation>

namespace {
bool animationsOn = true;
} // namespace

OverlayHost::OverlayHost(QWidget *window)
    : QWidget(window)
    , m_window(window) {
    setObjectName(QStringLiteral("overlayHost"));
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window->rect());
    hide();
    window->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &OverlayHost::keepFocusInTop);
}

OverlayHost::~OverlayHost() {
    // The widgets going with the host move the focus: no call may reach the host half gone.
    disconnect(qApp, &QApplication::focusChanged, this, &OverlayHost::keepFocusInTop);
}

OverlayHost *OverlayHost::of(QWidget *context) {
    if (!context)
        return nullptr;
    QWidget *window = context->window();
    if (auto *host = window->findChild<OverlayHost *>(QString(), Qt::FindDirectChildrenOnly))
        return host;
    return new OverlayHost(window);
}

OverlayRoute *OverlayHost::open(QWidget *context, QWidget *content, OverlayOptions options) {
    auto *route = new OverlayRoute(this, context, content, std::move(options));
    present(route);
    return route;
}

OverlayRoute *OverlayHost::open(QWidget *context, const ContentBuilder &builder,
                                OverlayOptions options) {
    auto *route = new OverlayRoute(this, context, nullptr, std::move(options));
    if (builder)
        route->setContent(builder(route->frame()));
    present(route);
    return route;
}

void OverlayHost::present(OverlayRoute *route) {
    route->m_previousFocus = QApplication::focusWidget();
    m_routes.append(route);
    setGeometry(m_window->rect());
    route->setGeometry(rect());
    route->setProgress(0);
    show();
    raiseAboveContent();
    route->show();
    route->raise();
    // Keys (Escape first of all) go to the overlay unless its content took the focus itself: to
    // what the content marked or its first input, else to its first control (a menu's first
    // entry, a detail's first button: the keyboard starts somewhere it can be seen), else to the
    // overlay itself.
    QWidget *focused = QApplication::focusWidget();
    if (!focused || !route->isAncestorOf(focused)) {
        QWidget *first = TabStops::initial(route->content());
        if (!first)
            first = TabStops::chain(route->content()).value(0);
        if (first)
            first->setFocus(Qt::PopupFocusReason);
        else
            route->setFocus(Qt::PopupFocusReason);
    }
    route->animateTo(1);
}

bool OverlayHost::close(QWidget *insideContent, std::any result) {
    OverlayRoute *route = OverlayRoute::of(insideContent);
    if (!route)
        return false;
    route->close(std::move(result));
    return true;
}

void OverlayHost::closeAll() {
    const auto all = m_routes;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        OverlayRoute *route = *it;
        if (!route)
            continue;
        route->close();
        if (route->m_animation)
            route->m_animation->stop();
        route->finish();
    }
}

QList<OverlayRoute *> OverlayHost::routes() const {
    QList<OverlayRoute *> open;
    for (const auto &route : m_routes) {
        if (route && route->isOpen())
            open.append(route);
    }
    return open;
}

OverlayRoute *OverlayHost::topRoute() const {
    const auto open = routes();
    return open.isEmpty() ? nullptr : open.last();
}

void OverlayHost::setAnimationsEnabled(bool enabled) {
    animationsOn = enabled;
}

bool OverlayHost::animationsEnabled() {
    return animationsOn;
}

void OverlayHost::routeClosing(OverlayRoute *route) {
    // Give the keyboard back to where it was, when the closing overlay was the top one.
    if (topRoute() && m_routes.indexOf(route) < m_routes.indexOf(topRoute()))
        return;
    if (QWidget *previous = route->m_previousFocus; previous && previous->isVisible())
        previous->setFocus(Qt::PopupFocusReason);
    else if (OverlayRoute *below = topRoute())
        below->setFocus(Qt::PopupFocusReason);
}

void OverlayHost::keepFocusInTop(QWidget *, QWidget *now) {
    // The page under an open overlay cannot take the keyboard (a load that focuses its search
    // field, a click that slipped through): it goes back to the overlay on top.
    OverlayRoute *top = topRoute();
    if (!top || !now || now->window() != m_window || now == top || top->isAncestorOf(now))
        return;
    // A message's own button (its action) may take it.
    for (QWidget *up = now; up; up = up->parentWidget())
        if (qobject_cast<SnackBar *>(up))
            return;
    top->focusEdge(true);
}

void OverlayHost::routeFinished(OverlayRoute *route) {
    m_routes.removeAll(route);
    m_routes.removeAll(nullptr);
    if (m_routes.isEmpty())
        hide();
}

void OverlayHost::raiseAboveContent() {
    m_raisePending = false;
    if (!isVisible())
        return;
    raise();
    if (auto *snackBars =
            m_window->findChild<SnackBarHost *>(QString(), Qt::FindDirectChildrenOnly))
        snackBars->raiseBar();
}

bool OverlayHost::dismissTop() {
    OverlayRoute *top = topRoute();
    if (!top)
        return false;
    top->dismiss();
    return true;
}

bool OverlayHost::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(m_window->rect());
            break;
        case QEvent::ChildAdded:
            // Content added to the window later (a rebuilt root) would stack above the overlays.
            if (isVisible() && !m_raisePending &&
                static_cast<QChildEvent *>(event)->child() != this) {
                m_raisePending = true;
                QMetaObject::invokeMethod(this, &OverlayHost::raiseAboveContent,
                                          Qt::QueuedConnection);
            }
            break;
        case QEvent::KeyPress:
            // Escape pressed while the focus stayed on the page below.
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && dismissTop())
                return true;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OverlayHost::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    for (const auto &route : std::as_const(m_routes)) {
        if (route)
            route->setGeometry(rect());
    }
}

void OverlayHost::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape && dismissTop()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
