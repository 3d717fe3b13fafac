#pragma once

#include "ui/route.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <any>
#include <functional>
#include <memory>
#include <vector>

class NavigatorObserver;
class QAbstractButton;
class QKeyEvent;
class QStackedLayout;

// A stack of pages: the top one is shown, covered ones stay alive (and keep their state) but
// hidden. Pages leave with deleteLater once they are off screen. A push returns a task that
// completes with the result the page was popped with; a page replaced or removed, or still on the
// stack when the navigator goes, completes with an empty result.
class Navigator : public QWidget {
    Q_OBJECT
public:
    // Turns a named request into a route; the route's page is built when it is shown.
    using RouteFactory = std::function<Route(const RouteSettings &)>;
    // Tells which routes to keep (true stops the removal or the popping).
    using RoutePredicate = std::function<bool(const Route &)>;

    explicit Navigator(QWidget *parent = nullptr);
    Navigator(RouteFactory onGenerateRoute, const QString &initialRoute, QWidget *parent = nullptr,
              const QList<NavigatorObserver *> &observers = {});
    ~Navigator() override;

    void setOnGenerateRoute(RouteFactory onGenerateRoute);
    // Observers are not owned; remove one before it goes.
    void addObserver(NavigatorObserver *observer);
    void removeObserver(NavigatorObserver *observer);
    // Pushes the named route when the stack is still empty.
    void setInitialRoute(const QString &name);

    QCoro::Task<std::any> push(Route route);
    // Pushes a page made by the caller, as a route without settings.
    QCoro::Task<std::any> pushPage(QWidget *page);
    QCoro::Task<std::any> pushNamed(QString name, std::any arguments = {});
    // The route on top is replaced; its own push completes with `result`.
    QCoro::Task<std::any> pushReplacement(Route route, std::any result = {});
    QCoro::Task<std::any> pushReplacementNamed(QString name, std::any arguments = {},
                                               std::any result = {});
    // Removes routes from the top down until `keep` accepts one (an empty predicate removes them
    // all), then pushes.
    QCoro::Task<std::any> pushAndRemoveUntil(Route route, RoutePredicate keep);
    QCoro::Task<std::any> pushNamedAndRemoveUntil(QString name, RoutePredicate keep,
                                                  std::any arguments = {});

    // Pops the top route with `result`. The last route is never popped (an empty navigator would
    // show nothing at all): returns false then.
    bool pop(std::any result = {});
    // Pops when there is a route to go back to.
    bool maybePop(std::any result = {});
    // Pops until `keep` accepts the top route (or only one route is left).
    void popUntil(RoutePredicate keep);
    bool canPop() const;
    int depth() const;
    const Route *currentRoute() const;
    QWidget *currentPage() const;
    // Bottom first.
    QList<const Route *> routes() const;

    // The nearest navigator that holds `context` (the context itself included); for overlay
    // content, the one that holds the widget the overlay was opened from.
    static Navigator *of(QWidget *context);
    // The outermost navigator that holds `context`.
    static Navigator *rootOf(QWidget *context);
    // Closes whatever holds `context`: the overlay it sits in, else the top page of its navigator.
    static bool popFrom(QWidget *context, std::any result = {});
    // Accepts the route with this name.
    static RoutePredicate withName(const QString &name);
    // Escape on the page that holds `closeButton` presses it, as it does on a panel, when the page
    // can be popped (a form or a detail pushed over a list).
    static void closeOnEscape(QAbstractButton *closeButton);
    // Asked before Escape closes a page: it closes (by its close button, else by a pop) only when
    // the answer is true, as a form that asks before it drops what was typed there.
    using EscapeGuard = std::function<QCoro::Task<bool>()>;
    // The page that holds `context` in the nearest navigator around it (an overlay's content has
    // none), or null.
    static QWidget *pageOf(QWidget *context);
    static bool hasEscapeGuard(QWidget *page);
    // Gives `page` its guard; a page keeps the first one it is given.
    static void setEscapeGuard(QWidget *page, EscapeGuard guard);
    // Whatever holds `context` may be left: the guard of the overlay it sits in, else its page's
    // Escape guard, says yes (true at once without a guard). A close button asks this first.
    static QCoro::Task<bool> mayLeave(QWidget *context);
    // Every guarded page of this stack may be left, asked top first until one says no: before
    // the stack is replaced (the drawer's entries).
    QCoro::Task<bool> mayLeaveAll();

signals:
    // After every change of the stack (observers have been told).
    void routesChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class PushKind { Push, Replace, RemoveUntil };

    Completer<std::any>::Future commitPush(Route route, PushKind kind, const RoutePredicate &keep,
                                           std::any replacedResult);
    Route makeNamedRoute(const QString &name, std::any arguments) const;
    void retire(Route &route, std::any result);
    const EscapeGuard *escapeGuardOf(const QWidget *page) const;
    QCoro::Task<> closeAfterAsking(QPointer<QWidget> page, QPointer<QAbstractButton> close,
                                   EscapeGuard guard);
    QList<NavigatorObserver *> observersSnapshot() const { return m_observers; }

    RouteFactory m_onGenerateRoute;
    QList<NavigatorObserver *> m_observers;
    std::vector<std::unique_ptr<Route>> m_routes;
    QStackedLayout *m_stack;
    std::vector<std::pair<QPointer<QWidget>, EscapeGuard>> m_escapeGuards;
    bool m_askingOnEscape = false;
};
