#pragma once

#include "ui/navigator_observer.h"
#include "widgets/shell_tables.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class AppDrawer;
class Navigator;
class QHBoxLayout;
class RootLayout;

// Follows the shell's inner navigator and reports the name of the page that comes on top: a push
// or a replacement reports the new route, a pop the route revealed; a route without a name (a
// page pushed directly, "/tax-add") reports an empty name, so the drawer names no page it does
// not show. Overlays are no pages and report nothing. Each name is handed over once control is
// back in the event loop, in the order the changes happened.
class RootRouteObserver : public NavigatorObserver {
public:
    using Callback = std::function<void(const QString &name)>;

    // `context` bounds the callback's life: a name reported after it is gone is dropped.
    RootRouteObserver(QObject *context, Callback onRouteChanged);

    void didPush(const Route *route, const Route *previousRoute) override;
    void didPop(const Route *route, const Route *previousRoute) override;
    void didReplace(const Route *newRoute, const Route *oldRoute) override;

private:
    void notify(const Route *route);

    QPointer<QObject> m_context;
    Callback m_onRouteChanged;
};

// The signed-in shell: the side drawer beside (window 1000 pixels wide or more, drawer docked at
// 260 pixels) or over (narrower: a slide-out drawer) the inner navigator, whose pages are the
// screens of every area. It keeps the name of the inner page on top for the drawer's highlight.
// It is made with the composition's tables: the drawer shows its menu, and the set-up card of a
// page inside it opens the forms of its steps.
//
// Object names for tests: "rootLayout", the inner navigator "innerNavigator", the docked drawer's
// box "dockedDrawer".
class RootLayout : public QWidget {
    Q_OBJECT
public:
    static constexpr int wideBreakpoint = 1000;
    static constexpr int dockedDrawerWidth = 260;
    static constexpr int navigatorCornerRadius = 16;
    static const QString initialRoute; // "/dashboard"

    explicit RootLayout(ShellTables tables, QWidget *parent = nullptr);
    ~RootLayout() override;

    // The shell that holds `context` (overlays opened from inside it included), or null.
    static RootLayout *of(QWidget *context);

    // The name of the inner page last reported on top ("/dashboard" at first); empty while the
    // page on top has none.
    QString currentRouteName() const { return m_currentRoute; }
    const ShellTables &tables() const { return m_tables; }
    // True in the wide layout, where the drawer is docked and never slides out.
    bool isDocked() const { return m_docked; }
    Navigator *innerNavigator() const { return m_navigator; }
    // The drawer on screen: the docked one, or the slide-out one while it is open; else null.
    AppDrawer *drawer() const;

    // Slides the drawer out; does nothing in the docked layout or while the shell is not shown.
    void openDrawer();
    // Slides the slide-out drawer away; false when none is open.
    bool closeDrawer();

signals:
    void currentRouteChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onRouteChanged(const QString &name);
    void updateLayout();
    void setDocked(bool docked);
    void updateNavigatorMask();

    ShellTables m_tables;
    QString m_currentRoute;
    bool m_docked = false;
    bool m_layoutKnown = false;
    RootRouteObserver m_routeObserver;
    Navigator *m_navigator;
    QWidget *m_dockBox;
    QHBoxLayout *m_row;
    QPointer<AppDrawer> m_dockedDrawer;
    QPointer<AppDrawer> m_slideOutDrawer;
    QPointer<QWidget> m_watchedWindow;
};
