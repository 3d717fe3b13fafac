#pragma once

#include "ui/ui_theme.h"

#include <QColor>
#include <QCoroTask>
#include <QMargins>
#include <QString>
#include <any>
#include <functional>

class QWidget;

struct DialogOptions {
    bool barrierDismissible = true;
    QColor barrierColor = UiTheme::black;
    qreal barrierOpacity = 0.54;
    QString barrierLabel;
    // Room the dialog keeps from the window's edges.
    QMargins insetPadding{40, 24, 40, 24};
    // The content draws its own card: the dialog's box paints nothing.
    bool transparentBackground = false;
    // Corners of the box's own background.
    int cornerRadius = 28;
    int durationMs = 150;
};

// Shows `content` (taken over) centred over a dimmed barrier, in a box named "dialogCard". The
// task completes with the result the dialog is closed with (OverlayHost::close or
// Navigator::popFrom from inside it); a tap on the barrier, when allowed, closes it with none.
QCoro::Task<std::any> showAppDialog(QWidget *context, QWidget *content, DialogOptions options = {});
// The same, with the content built under the dialog's box, so that it can look up the navigator
// and the state holders while it is being made.
QCoro::Task<std::any> showAppDialog(QWidget *context,
                                    std::function<QWidget *(QWidget *parent)> builder,
                                    DialogOptions options = {});
