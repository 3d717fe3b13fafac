#pragma once

class QWidget;

// The "/dashboard" page until the dashboard's own figures and calendar are part of the
// application: the page frame with the set-up card on top, so a new garage can work through its
// checklist, and the usual "not available yet" text under it.
QWidget *dashboardPlaceholder(QWidget *parent);
