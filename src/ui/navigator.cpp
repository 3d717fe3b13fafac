/*
 * Keeps a stack of routes and the widgets that show them in step, and gives each push a future for
 * its page's result. Pushes end in `commitPush` and pops in `pop`; both reshape the route list,
 * show the new top, complete the routes that left, then tell the observers and emit
 * `routesChanged`. Escape and the `mayLeave` calls share the guards stored per page. A guard may
 * answer much later, so the page or the navigator itself can be gone by then and is checked again
 * after each wait.
 */
#include "ui/navigator.h"

#include "ui/navigator_observer.h"
#include "ui/overlay_route.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QStackedLayout>
#include <stdexcept>

namespace {

constexpr const char *kClosesOnEscape = "closesPageOnEscape";

QCoro::Task<std::any> awaitResult(Completer<std::any>::Future future) {
    co_return co_await future;
}

} // namespace

Navigator::Navigator(QWidget *parent)
    : QWidget(parent)
    , m_stack(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("navigator"));
    m_stack->setContentsMargins(0, 0, 0, 0);
}

Navigator::Navigator(RouteFactory onGenerateRoute, const QString &initialRoute, QWidget *parent,
                     const QList<NavigatorObserver *> &observers)
    : Navigator(parent) {
    // The factory must be in place before the first route is asked for, or `makeNamedRoute`
    // throws; the observers are set before it too, so that they hear of that first push.
    m_onGenerateRoute = std::move(onGenerateRoute);
    m_observers = observers;
    setInitialRoute(initialRoute);
}

Navigator::~Navigator() {
    // Whoever waits for a page learns that it is gone; the pages themselves go with this widget.
    for (auto &route : m_routes) {
        route->m_result.complete(std::any());
        route->m_navigator = nullptr;
    }
}

void Navigator::setOnGenerateRoute(RouteFactory onGenerateRoute) {
    m_onGenerateRoute = std::move(onGenerateRoute);
}

void Navigator::addObserver(NavigatorObserver *observer) {
    if (observer && !m_observers.contains(observer))
        m_observers.append(observer);
}

void Navigator::removeObserver(NavigatorObserver *observer) {
    m_observers.removeAll(observer);
}

void Navigator::setInitialRoute(const QString &name) {
    // Nobody waits for the first page's result: no coroutine is started to wait for it (one left
    // suspended at exit would never be freed).
    if (m_routes.empty())
        commitPush(makeNamedRoute(name, {}), PushKind::Push, {}, {});
}

// Not a coroutine itself: `commitPush` has run by the time the task exists, so the page is already
// on the stack when this returns, and a failing build throws straight at the caller.
QCoro::Task<std::any> Navigator::push(Route route) {
    return awaitResult(commitPush(std::move(route), PushKind::Push, {}, {}));
}

QCoro::Task<std::any> Navigator::pushPage(QWidget *page) {
    return push(Route([page](QWidget *) { return page; }));
}

QCoro::Task<std::any> Navigator::pushNamed(QString name, std::any arguments) {
    return push(makeNamedRoute(name, std::move(arguments)));
}

QCoro::Task<std::any> Navigator::pushReplacement(Route route, std::any result) {
    return awaitResult(commitPush(std::move(route), PushKind::Replace, {}, std::move(result)));
}

QCoro::Task<std::any> Navigator::pushReplacementNamed(QString name, std::any arguments,
                                                      std::any result) {
    return pushReplacement(makeNamedRoute(name, std::move(arguments)), std::move(result));
}

QCoro::Task<std::any> Navigator::pushAndRemoveUntil(Route route, RoutePredicate keep) {
    return awaitResult(commitPush(std::move(route), PushKind::RemoveUntil, keep, {}));
}

QCoro::Task<std::any> Navigator::pushNamedAndRemoveUntil(QString name, RoutePredicate keep,
                                                         std::any arguments) {
    return pushAndRemoveUntil(makeNamedRoute(name, std::move(arguments)), std::move(keep));
}

Route Navigator::makeNamedRoute(const QString &name, std::any arguments) const {
    if (!m_onGenerateRoute)
        throw std::logic_error("Navigator has no route factory for " + name.toStdString());
    return m_onGenerateRoute(RouteSettings{name, std::move(arguments)});
}

Completer<std::any>::Future Navigator::commitPush(Route route, PushKind kind,
                                                  const RoutePredicate &keep,
                                                  std::any replacedResult) {
    // Stays valid even when this route is removed below, since `removed` owns it until the
    // function returns.
    Route *previousTop = m_routes.empty() ? nullptr : m_routes.back().get();

    // The routes leaving, top first. They stay alive until the observers have been told.
    std::vector<std::unique_ptr<Route>> removed;
    // On an empty stack a replacement is a plain push: `replacedResult` goes nowhere and the
    // observers get `didPush`.
    if (kind == PushKind::Replace && !m_routes.empty()) {
        removed.push_back(std::move(m_routes.back()));
        m_routes.pop_back();
    } else if (kind == PushKind::RemoveUntil) {
        // With A, B, C on the stack and a `keep` that accepts A, `removed` becomes C, B; an empty
        // `keep` takes all three.
        while (!m_routes.empty() && !(keep && keep(*m_routes.back()))) {
            removed.push_back(std::move(m_routes.back()));
            m_routes.pop_back();
        }
    }

    auto owned = std::make_unique<Route>(std::move(route));
    Route *pushed = owned.get();
    pushed->m_navigator = this;
    m_routes.push_back(std::move(owned));

    // The page is built with the stack already in its new shape, so that it sees the navigator
    // as it will be (canPop, depth). A failing build leaves the stack as it was.
    QWidget *page = nullptr;
    try {
        page = pushed->m_builder ? pushed->m_builder(this) : nullptr;
    } catch (...) {
        m_routes.pop_back();
        for (auto it = removed.rbegin(); it != removed.rend(); ++it)
            m_routes.push_back(std::move(*it));
        throw;
    }
    if (!page)
        page = new QWidget(this);
    pushed->m_page = page;
    m_stack->addWidget(page);
    // The new page is current before the old ones are taken out, so the layout never has to pick a
    // covered page to show in between.
    m_stack->setCurrentWidget(page);

    // A replacement removes at most one route, so the result is moved once; routes removed by
    // `RemoveUntil` complete empty.
    for (std::size_t i = 0; i < removed.size(); ++i)
        retire(*removed[i],
               i == 0 && kind == PushKind::Replace ? std::move(replacedResult) : std::any());

    // A copy, so that an observer may add or remove observers while being told without changing
    // the list walked here.
    const auto observers = observersSnapshot();
    for (auto *observer : observers) {
        if (kind == PushKind::Replace && previousTop)
            observer->didReplace(pushed, previousTop);
        else
            observer->didPush(pushed, previousTop);
    }
    if (kind == PushKind::RemoveUntil) {
        for (std::size_t i = 0; i < removed.size(); ++i) {
            // The route that stood under the removed one. With A, B, C cut down to A and D pushed,
            // C has B below it and B has A; when nothing was kept, only D is on the stack and the
            // last one removed gets null.
            const Route *below =
                i + 1 < removed.size()
                    ? removed[i + 1].get()
                    : (m_routes.size() > 1 ? m_routes[m_routes.size() - 2].get() : nullptr);
            for (auto *observer : observers)
                observer->didRemove(removed[i].get(), below);
        }
    }
    emit routesChanged();
    return pushed->m_result.future();
}

// Ends a route that has already left `m_routes`: its waiter gets the result and its page goes.
// Deletion waits for the event loop because the call may come from a button on that very page.
// Leaving the layout keeps the page a child of this widget, so it is hidden until then.
void Navigator::retire(Route &route, std::any result) {
    route.m_result.complete(std::move(result));
    route.m_navigator = nullptr;
    if (QWidget *page = route.m_page) {
        m_stack->removeWidget(page);
        page->hide();
        page->deleteLater();
    }
}

bool Navigator::pop(std::any result) {
    if (!canPop())
        return false;
    std::unique_ptr<Route> popped = std::move(m_routes.back());
    m_routes.pop_back();
    // There is one, because `canPop` asked for two routes; its page is made current before
    // `retire` takes the old one out.
    Route *top = m_routes.back().get();
    if (top->m_page)
        m_stack->setCurrentWidget(top->m_page);
    retire(*popped, std::move(result));
    for (auto *observer : observersSnapshot())
        observer->didPop(popped.get(), top);
    emit routesChanged();
    return true;
}

bool Navigator::maybePop(std::any result) {
    return canPop() && pop(std::move(result));
}

void Navigator::popUntil(RoutePredicate keep) {
    // Each step is a full `pop`: going from four routes to one tells the observers and emits
    // `routesChanged` three times, and each popped route completes empty.
    while (canPop() && !(keep && keep(*m_routes.back())))
        pop();
}

bool Navigator::canPop() const {
    return m_routes.size() > 1;
}

int Navigator::depth() const {
    return int(m_routes.size());
}

const Route *Navigator::currentRoute() const {
    return m_routes.empty() ? nullptr : m_routes.back().get();
}

QWidget *Navigator::currentPage() const {
    return m_routes.empty() ? nullptr : m_routes.back()->page();
}

QList<const Route *> Navigator::routes() const {
    QList<const Route *> list;
    for (const auto &route : m_routes)
        list.append(route.get());
    return list;
}

Navigator *Navigator::of(QWidget *context) {
    for (QWidget *widget = context; widget; widget = OverlayRoute::logicalParent(widget)) {
        if (auto *navigator = qobject_cast<Navigator *>(widget))
            return navigator;
    }
    return nullptr;
}

Navigator *Navigator::rootOf(QWidget *context) {
    Navigator *outermost = nullptr;
    for (QWidget *widget = context; widget; widget = OverlayRoute::logicalParent(widget)) {
        if (auto *navigator = qobject_cast<Navigator *>(widget))
            outermost = navigator;
    }
    return outermost;
}

bool Navigator::popFrom(QWidget *context, std::any result) {
    // Plain parents are walked, so that the search does not step past an overlay to its opener.
    // The nearer of overlay and navigator decides alone: a navigator with one page inside an
    // overlay gives false and the overlay stays.
    for (QWidget *widget = context; widget; widget = widget->parentWidget()) {
        if (auto *overlay = qobject_cast<OverlayRoute *>(widget)) {
            overlay->close(std::move(result));
            return true;
        }
        if (auto *navigator = qobject_cast<Navigator *>(widget))
            return navigator->pop(std::move(result));
    }
    return false;
}

Navigator::RoutePredicate Navigator::withName(const QString &name) {
    return [name](const Route &route) { return route.hasSettings() && route.name() == name; };
}

void Navigator::closeOnEscape(QAbstractButton *closeButton) {
    if (closeButton)
        closeButton->setProperty(kClosesOnEscape, true);
}

QWidget *Navigator::pageOf(QWidget *context) {
    for (QWidget *widget = context; widget; widget = widget->parentWidget()) {
        if (qobject_cast<OverlayRoute *>(widget))
            return nullptr;
        if (qobject_cast<Navigator *>(widget->parentWidget()))
            return widget;
    }
    return nullptr;
}

// `page` must not be null: an entry whose page was deleted compares equal to null. The pointer
// given back is into `m_escapeGuards` and holds only until that vector changes, so callers copy
// the guard before waiting.
const Navigator::EscapeGuard *Navigator::escapeGuardOf(const QWidget *page) const {
    for (const auto &[guarded, guard] : m_escapeGuards)
        if (guarded == page)
            return &guard;
    return nullptr;
}

bool Navigator::hasEscapeGuard(QWidget *page) {
    auto *navigator = page ? qobject_cast<Navigator *>(page->parentWidget()) : nullptr;
    return navigator && navigator->escapeGuardOf(page);
}

void Navigator::setEscapeGuard(QWidget *page, EscapeGuard guard) {
    // A page gets its guard only once it is directly under a navigator; one built without that
    // parent is turned away until `commitPush` has added it to the layout.
    auto *navigator = page ? qobject_cast<Navigator *>(page->parentWidget()) : nullptr;
    if (!navigator || !guard || navigator->escapeGuardOf(page))
        return;
    // The guards of pages that are gone go with the next one.
    std::erase_if(navigator->m_escapeGuards, [](const auto &entry) { return !entry.first; });
    navigator->m_escapeGuards.emplace_back(page, std::move(guard));
}

namespace {

// The guard's answer; a guard that fails keeps what it guards (nothing is lost by asking again).
QCoro::Task<bool> askGuard(std::function<QCoro::Task<bool>()> guard) {
    // `guard` is held by value in this coroutine's frame: when it is a lambda coroutine, its
    // captures live in the function object and must last until the answer.
    try {
        QCoro::Task<bool> asking = guard();
        co_return co_await std::move(asking);
    } catch (...) {
        co_return false;
    }
}

} // namespace

QCoro::Task<bool> Navigator::mayLeave(QWidget *context) {
    if (OverlayRoute *overlay = OverlayRoute::of(context)) {
        if (!overlay->hasDismissGuard())
            co_return true;
        co_return co_await askGuard(overlay->dismissGuard());
    }
    QWidget *page = pageOf(context);
    auto *navigator = page ? qobject_cast<Navigator *>(page->parentWidget()) : nullptr;
    const EscapeGuard *guard = navigator ? navigator->escapeGuardOf(page) : nullptr;
    if (!guard)
        co_return true;
    co_return co_await askGuard(*guard);
}

QCoro::Task<bool> Navigator::mayLeaveAll() {
    QPointer<Navigator> self(this);
    // The pages as they are now, top first; a page gone meanwhile has nothing left to lose.
    QList<QPointer<QWidget>> pages;
    for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it)
        pages.append((*it)->page());
    for (const QPointer<QWidget> &page : pages) {
        if (!self)
            co_return false;
        // Looked up anew for each page, since guards may have been added or cleared out during the
        // last wait. Pages pushed meanwhile are not asked.
        const EscapeGuard *guard = page ? escapeGuardOf(page) : nullptr;
        if (!guard)
            continue;
        const EscapeGuard asked = *guard;
        if (!co_await askGuard(asked))
            co_return false;
    }
    co_return bool(self);
}

void Navigator::keyPressEvent(QKeyEvent *event) {
    QWidget *page = currentPage();
    // With one page left Escape is passed on, so that a navigator around this one can close its
    // own page.
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier || !page ||
        !canPop()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The page's own close button, not one of a page of a navigator inside it.
    QAbstractButton *close = nullptr;
    for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
        if (!button->property(kClosesOnEscape).toBool() || !button->isVisible() ||
            !button->isEnabled())
            continue;
        // The search goes into nested navigators too, so a button counts only when the nearest
        // navigator above it is this one.
        QWidget *holder = button->parentWidget();
        while (holder && !qobject_cast<Navigator *>(holder))
            holder = holder->parentWidget();
        if (holder == this) {
            close = button;
            break;
        }
    }
    const EscapeGuard *guard = escapeGuardOf(page);
    if (!close && !guard) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepted before the guard answers, or the same key press would go on to an outer navigator
    // while the question is open.
    event->accept();
    if (!guard) {
        close->click();
        return;
    }
    // Runs on without waiting; it catches everything itself.
    if (!m_askingOnEscape)
        closeAfterAsking(page, close, *guard);
}

QCoro::Task<> Navigator::closeAfterAsking(QPointer<QWidget> page, QPointer<QAbstractButton> close,
                                          EscapeGuard guard) {
    QPointer<Navigator> self(this);
    // Set before the guard runs: a further Escape while it is asking is swallowed by
    // `keyPressEvent` instead of asking twice.
    m_askingOnEscape = true;
    bool allowed = false;
    try {
        QCoro::Task<bool> asking = guard();
        allowed = co_await std::move(asking);
    } catch (...) {
        allowed = false; // the page stays: nothing is lost by asking again
    }
    if (!self)
        co_return;
    m_askingOnEscape = false;
    // Another page may be on top by now, and closing would hit that one instead.
    if (!allowed || !page || page != currentPage())
        co_return;
    // The button is judged again, as it may have been hidden, disabled or deleted during the wait;
    // the page is then popped with an empty result.
    if (close && close->isVisible() && close->isEnabled())
        close->click();
    else
        maybePop();
}
