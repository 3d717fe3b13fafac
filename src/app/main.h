#pragma once

#include "ui/provider_scope.h"

#include <QCoroTask>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QWidget>

class Navigator;
class QAbstractScrollArea;
class QScrollArea;

// The application's start and the root of its widget tree.

// The start-up: loads the session store, checks a stored token against the server ("/auth/me";
// only a 401 answer ends the stored session), initialises the window manager and fills `host`
// (an empty widget with a layout, usually the main window's content area) with the root:
// RestartWidget > AppProviderRoot > the child builder's tree. Completes once the tree is in place;
// never throws. When the session store or the window manager cannot be set up, `host` shows a
// start-up failure page instead and nothing further runs.
QCoro::Task<> runApplication(QPointer<QWidget> host);

// The provider root as a widget: it owns a ProviderRoot with every holder declared and shows the
// child builder's tree. On deletion the tree goes first, then the holders, so that nothing that is
// being torn down finds its holders gone.
class AppProviderRoot : public ProviderScope {
    Q_OBJECT
public:
    explicit AppProviderRoot(QWidget *parent = nullptr);
    ~AppProviderRoot() override;
};

// The child builder: reads the stored token, writes the authentication-check lines to the debug
// log, and returns the window-controls overlay around a BrindlecottApp that starts at "/dashboard"
// (a token is stored) or "/login".
QWidget *buildAppChild(QWidget *parent);
// The route the child builder chooses from the stored token.
QString startupRoute();

// The root application element: the outer navigator (routes from AppRoutes::onGenerateRoute)
// starting at the given route, the light theme and the drag-scrolling behaviour. It gives the
// window its title through the window manager.
class BrindlecottApp : public QWidget {
    Q_OBJECT
public:
    static const QString title;

    explicit BrindlecottApp(const QString &initialRoute, QWidget *parent = nullptr);
    ~BrindlecottApp() override;

    QString initialRoute() const { return m_initialRoute; }
    Navigator *navigator() const { return m_navigator; }

private:
    QString m_initialRoute;
    Navigator *m_navigator;
    // What the application looked like before; given back when this element goes for good.
    QPalette m_previousPalette;
    QFont m_previousFont;
};

// Lists and pages scroll by dragging with the mouse (as with touch), and show no scroll bars.
// BrindlecottApp applies it to every scroll area that appears in its window; `apply` does it for
// one area. Editable text areas (which drag to select text) and areas that handle dragging
// themselves (the refreshable scroll area) are left alone, and so is an area that keeps its scroll
// bars (the dynamic property "keepsScrollBars"): a table wider than its card shows its sideways
// bar, or its last columns could only be reached by an undiscoverable drag. A scroll area (page
// body, panel body, the drawer's list) is no tab stop of its own while it holds one. A press whose
// release goes elsewhere (to the list a press opened) leaves no area's scroller pressed.
class AppScrollBehavior : public QObject {
    Q_OBJECT
public:
    // Watches `window` for scroll areas being shown inside it.
    explicit AppScrollBehavior(QWidget *window, QObject *parent = nullptr);
    ~AppScrollBehavior() override;

    static void apply(QAbstractScrollArea *area);
    // Whether the behaviour is meant for `area` (see above).
    static bool appliesTo(const QAbstractScrollArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Moves the focus that Tab gave `area` on to its first stop (or back before it); true then.
    static bool skipsTabStop(QScrollArea *area, Qt::FocusReason reason);

    QPointer<QWidget> m_window;
};
