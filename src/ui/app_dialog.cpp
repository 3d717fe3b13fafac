/*
 * Opens a dialog by translating its options into those of the overlay host found from the context
 * widget, and returns the host's task for the result. Both overloads open the dialog during the
 * call itself, not when the task is awaited, and differ in whether the content exists already or
 * comes from a builder.
 */
#include "ui/app_dialog.h"

#include "ui/overlay_host.h"
#include "ui/overlay_route.h"

#include <QWidget>

namespace {

OverlayOptions overlayOptions(const DialogOptions &options) {
    OverlayOptions overlay;
    overlay.kind = OverlayKind::Dialog;
    overlay.placement = OverlayPlacement::Center;
    overlay.transition = OverlayTransition::Fade;
    overlay.insetPadding = options.insetPadding;
    overlay.barrierDismissible = options.barrierDismissible;
    overlay.barrierColor = options.barrierColor;
    overlay.barrierOpacity = options.barrierOpacity;
    overlay.barrierLabel = options.barrierLabel;
    overlay.durationMs = options.durationMs;
    overlay.frameName = QStringLiteral("dialogCard");
    overlay.fillBackground = !options.transparentBackground;
    overlay.cornerRadius = options.cornerRadius;
    return overlay;
}

// Ends at once with an empty std::any, so a caller awaiting a dialog that found no host goes on
// instead of waiting forever.
QCoro::Task<std::any> noResult() {
    co_return std::any();
}

} // namespace

QCoro::Task<std::any> showAppDialog(QWidget *context, QWidget *content, DialogOptions options) {
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        return noResult();
    return host->open(context, content, overlayOptions(options))->result();
}

QCoro::Task<std::any> showAppDialog(QWidget *context,
                                    std::function<QWidget *(QWidget *parent)> builder,
                                    DialogOptions options) {
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        return noResult();
    return host
        ->open(context, OverlayHost::ContentBuilder(std::move(builder)), overlayOptions(options))
        ->result();
}
