#pragma once

#include "ui/route.h"
#include "ui/route_settings.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;

// The two route tables. The outer one serves the application's navigator (the login and
// forgot-password pages, else the signed-in shell); the inner one serves the shell's navigator
// with the 80 pages of every area. Neither checks roles: every name is open to every signed-in
// user. Records travel as route arguments by value (a CustomerModel, a BranchModel, ...); a
// "map from text keys to values" ("/user-detail", "/mot-detail") travels as a Json object.
class AppRoutes {
public:
    // What an inner route does with the argument of its request.
    enum class ArgumentKind {
        None,     // ignored
        Optional, // absent (add a record) or of the page's type (edit or show that record)
        Required, // of the page's type
        Lenient,  // of the page's type (edit it); anything else counts as absent (add)
    };

    struct InnerRoute {
        QString name;
        QString screen; // the page's class
        ArgumentKind kind;
        QString argumentType; // empty for None
    };

    static const QString loginRoute;          // "/login"
    static const QString forgotPasswordRoute; // "/forgot-password"
    static const QString dashboardRoute;      // "/dashboard"
    static const QString taxAddRoute;         // "/tax-add": its route carries no settings
    static const QString notAvailableText;    // "Not available yet"

    // Outer table: "/login", "/forgot-password", else the shell while a token is stored (read now)
    // and the login page otherwise. The route carries the request as its settings.
    static Route onGenerateRoute(const RouteSettings &settings);

    // Inner table. A name it lacks shows the login page inside the shell. A request whose argument
    // does not fit its page (a required one missing, an optional one of another type) never
    // reaches the page: it is logged and the same fallback page is shown.
    static Route onGenerateInnerRoute(const RouteSettings &settings);

    // The 80 inner routes in the table's order.
    static const QList<InnerRoute> &innerRoutes();

    // The stand-in page of a screen that is not part of the application yet: the page's title and
    // "Not available yet" (object name "placeholderPage", properties "routeName" and
    // "hasArgument").
    static QWidget *placeholderPage(const QString &routeName, const QString &title,
                                    bool hasArgument, QWidget *parent);
};
