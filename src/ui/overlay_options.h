#pragma once

#include "ui/ui_theme.h"

#include <QColor>
#include <QEasingCurve>
#include <QMargins>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// Where an overlay's box stands in the window.
enum class OverlayPlacement {
    Center,   // centred, sized by its content, inside the inset padding
    Right,    // at the right edge, full height
    Left,     // at the left edge, full height
    Anchored, // next to a widget (menus)
};

// How an overlay's box comes in (and goes out again); the barrier always fades.
enum class OverlayTransition { Fade, SlideFromRight, SlideFromLeft };

enum class OverlayKind { Dialog, SidePanel, Drawer, Menu };

// Everything an overlay can be given; the show functions fill it for their kind.
struct OverlayOptions {
    OverlayKind kind = OverlayKind::Dialog;
    OverlayPlacement placement = OverlayPlacement::Center;
    OverlayTransition transition = OverlayTransition::Fade;
    // Width of a box at an edge, from the window's width; empty: the content's preferred width.
    std::function<int(int windowWidth)> width;
    // Room that a centred box keeps from the window's edges.
    QMargins insetPadding{40, 24, 40, 24};
    // For Anchored: the widget, and where the box's top-left corner goes relative to the widget's
    // top-left corner (default: just below it).
    QWidget *anchor = nullptr;
    std::optional<QPoint> anchorOffset;

    bool barrierDismissible = true;
    QColor barrierColor = UiTheme::black;
    qreal barrierOpacity = 0.54;
    QString barrierLabel;

    int durationMs = 150;
    QEasingCurve curve = QEasingCurve::OutCubic;

    // Name of the box around the content, for the style sheet and for tests.
    QString frameName = QStringLiteral("dialogCard");
    // The box paints a plain white background (unless the style sheet styles it); off for content
    // that draws its own card.
    bool fillBackground = true;
    int cornerRadius = 0;
    // A 1-pixel border around that background; invalid: none.
    QColor borderColor;
};
