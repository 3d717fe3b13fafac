/*
 * Stacks the set-up wizard card and a placeholder page in one column, wraps that in a scroll area
 * and hands it to the scaffold as the body.
 */
#include "screens/dashboard/dashboard_placeholder.h"

#include "core/app_routes.h"
#include "widgets/app_scaffold.h"
#include "widgets/setup_wizard_widget.h"

#include <QScrollArea>
#include <QVBoxLayout>

QWidget *dashboardPlaceholder(QWidget *parent) {
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("dashboardPlaceholder"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(new SetupWizardWidget(column));
    // The stretch of 1 gives spare height to this text, so the card above keeps its own height.
    layout->addWidget(AppRoutes::placeholderPage(AppRoutes::dashboardRoute,
                                                 QStringLiteral("Dashboard"), false, column),
                      1);

    // The card grows with its step row; the page scrolls rather than squeezing it.
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The column was made without a parent; the scroll area owns it from here.
    scroll->setWidget(column);

    AppScaffold::Fields fields;
    fields.currentRoute = AppRoutes::dashboardRoute;
    fields.title = QStringLiteral("Dashboard");
    fields.body = scroll;
    return new AppScaffold(std::move(fields), parent);
}
