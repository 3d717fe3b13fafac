#pragma once

#include "ui/ui_theme.h"

#include <QColor>
#include <QCoroTask>
#include <QEasingCurve>
#include <QString>
#include <any>
#include <functional>

class QWidget;

// The usual width of a side panel: `wide` pixels when the window is wider than `breakpoint`,
// else `narrowFraction` of the window's width.
int sidePanelWidth(int windowWidth, int wide = 650, double narrowFraction = 0.9,
                   int breakpoint = 800);

struct SidePanelOptions {
    enum class Transition { SlideFromRight, Fade };

    // The panel's width from the window's width; empty: sidePanelWidth with its defaults.
    std::function<int(int windowWidth)> width;
    int durationMs = 300;
    QEasingCurve curve = QEasingCurve::OutCubic;
    Transition transition = Transition::SlideFromRight;
    bool barrierDismissible = true;
    QColor barrierColor = UiTheme::black;
    qreal barrierOpacity = 0.54;
    QString barrierLabel;
    // The content draws its own background: the panel's box paints nothing.
    bool transparentBackground = false;
};

// Shows `content` (taken over) in a full-height box named "sidePanel" at the right edge of the
// window, over a dimmed barrier. The task completes with the result the panel is closed with; a
// tap on the barrier, when allowed, closes it with none.
QCoro::Task<std::any> showSidePanel(QWidget *context, QWidget *content,
                                    SidePanelOptions options = {});
// The same, with the content built under the panel's box (it can look up its navigator and state
// holders while it is being made).
QCoro::Task<std::any> showSidePanel(QWidget *context,
                                    std::function<QWidget *(QWidget *parent)> builder,
                                    SidePanelOptions options = {});
