/*
 * Opens a panel at the right edge by translating SidePanelOptions into the general OverlayOptions
 * and handing them to the window's OverlayHost. Both showSidePanel() forms return the task of the
 * route the host opens, and differ only in whether the content exists already or is built by the
 * host.
 */
#include "ui/side_panel.h"

#include "ui/overlay_host.h"
#include "ui/overlay_route.h"

#include <QtGlobal>

namespace {

OverlayOptions sidePanelOptions(const SidePanelOptions &options) {
    OverlayOptions overlay;
    overlay.kind = OverlayKind::SidePanel;
    overlay.placement = OverlayPlacement::Right;
    overlay.transition = options.transition == SidePanelOptions::Transition::Fade
                             ? OverlayTransition::Fade
                             : OverlayTransition::SlideFromRight;
    // An empty function would throw when called, so the default stands in. The lambda is needed
    // because default arguments do not travel with a function pointer.
    overlay.width = options.width ? options.width : std::function<int(int)>([](int windowWidth) {
        return sidePanelWidth(windowWidth);
    });
    overlay.barrierDismissible = options.barrierDismissible;
    overlay.barrierColor = options.barrierColor;
    overlay.barrierOpacity = options.barrierOpacity;
    overlay.barrierLabel = options.barrierLabel;
    overlay.durationMs = options.durationMs;
    overlay.curve = options.curve;
    overlay.frameName = QStringLiteral("sidePanel");
    overlay.fillBackground = !options.transparentBackground;
    return overlay;
}

// A coroutine of its own, so that showSidePanel() can stay a plain function that passes the
// route's task on.
QCoro::Task<std::any> sidePanelNoResult() {
    co_return std::any();
}

} // namespace

int sidePanelWidth(int windowWidth, int wide, double narrowFraction, int breakpoint) {
    // The breakpoint itself counts as narrow: with the defaults 801 gives 650, 800 gives 720 and
    // 700 gives 630.
    if (windowWidth > breakpoint)
        return wide;
    return qRound(windowWidth * narrowFraction);
}

QCoro::Task<std::any> showSidePanel(QWidget *context, QWidget *content, SidePanelOptions options) {
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        return sidePanelNoResult();
    return host->open(context, content, sidePanelOptions(options))->result();
}

QCoro::Task<std::any> showSidePanel(QWidget *context,
                                    std::function<QWidget *(QWidget *parent)> builder,
                                    SidePanelOptions options) {
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        return sidePanelNoResult();
    return host
        ->open(context, OverlayHost::ContentBuilder(std::move(builder)), sidePanelOptions(options))
        ->result();
}
