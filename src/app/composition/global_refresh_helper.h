#pragma once

#include <QCoroTask>
#include <QSet>
#include <QString>

class QWidget;

// Reloads the data behind a page when its header's refresh button is tapped: the route name picks
// the state holder and the fetch operation.
class GlobalRefreshHelper {
public:
    // Finds the holders from `context` (without listening), calls the fetch operation of the
    // holder that owns `routeName` and waits for it. A second call for a route whose refresh is
    // still running returns at once. Never throws.
    static QCoro::Task<> refreshData(QWidget *context, QString routeName);

    // The route names whose refresh is running now.
    static QSet<QString> inFlight();
    // The route names that have a refresh row, in the table's order.
    static QStringList refreshableRoutes();
};
