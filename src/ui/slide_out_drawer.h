#pragma once

#include "ui/ui_theme.h"

#include <QColor>
#include <QCoroTask>
#include <QEasingCurve>
#include <QString>
#include <any>

class QWidget;

struct DrawerOptions {
    int width = 304;
    int durationMs = 246;
    QEasingCurve curve = QEasingCurve::OutCubic;
    bool barrierDismissible = true;
    QColor barrierColor = UiTheme::black;
    qreal barrierOpacity = 0.54;
    QString barrierLabel;
    // The content draws its own background (a gradient, rounded corners): the box paints nothing.
    bool transparentBackground = true;
};

// Slides `content` (taken over) in from the left edge, full height, in a box named "drawerPanel",
// over a dimmed barrier; a tap on the barrier slides it away. One drawer per window: while one is
// open, another call closes nothing and shows nothing (its content is deleted) and completes at
// once with no result.
QCoro::Task<std::any> showDrawer(QWidget *context, QWidget *content, DrawerOptions options = {});
// Slides the open drawer of the window away; false when none is open.
bool closeDrawer(QWidget *context, std::any result = {});
bool isDrawerOpen(QWidget *context);
