/*
 * Opens, finds and closes a window's drawer without keeping any state here: whether one is open is
 * read from the kinds of the routes the OverlayHost lists. showDrawer() checks this before
 * opening, which keeps it to one drawer, and closeDrawer() passes its result to the route found.
 */
#include "ui/slide_out_drawer.h"

#include "ui/overlay_host.h"
#include "ui/overlay_route.h"

namespace {

OverlayRoute *openDrawer(QWidget *context) {
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        return nullptr;
    const auto routes = host->routes();
    for (OverlayRoute *route : routes) {
        if (route->kind() == OverlayKind::Drawer)
            return route;
    }
    return nullptr;
}

QCoro::Task<std::any> drawerNoResult() {
    co_return std::any();
}

} // namespace

QCoro::Task<std::any> showDrawer(QWidget *context, QWidget *content, DrawerOptions options) {
    OverlayHost *host = OverlayHost::of(context);
    if (!host || openDrawer(context)) {
        // The content was handed over, so it is disposed of on this path too; deleteLater() waits
        // for the event loop in case it is still in use.
        if (content)
            content->deleteLater();
        return drawerNoResult();
    }
    OverlayOptions overlay;
    overlay.kind = OverlayKind::Drawer;
    overlay.placement = OverlayPlacement::Left;
    overlay.transition = OverlayTransition::SlideFromLeft;
    const int width = options.width;
    // The number is captured by value because the function outlives `options`; the window's width
    // is ignored.
    overlay.width = [width](int) { return width; };
    overlay.barrierDismissible = options.barrierDismissible;
    overlay.barrierColor = options.barrierColor;
    overlay.barrierOpacity = options.barrierOpacity;
    overlay.barrierLabel = options.barrierLabel;
    overlay.durationMs = options.durationMs;
    overlay.curve = options.curve;
    overlay.frameName = QStringLiteral("drawerPanel");
    // Inverted: a drawer's box paints nothing by default.
    overlay.fillBackground = !options.transparentBackground;
    return host->open(context, content, std::move(overlay))->result();
}

bool closeDrawer(QWidget *context, std::any result) {
    OverlayRoute *drawer = openDrawer(context);
    if (!drawer)
        return false;
    // The result goes to the route; with no drawer open it is dropped.
    drawer->close(std::move(result));
    return true;
}

bool isDrawerOpen(QWidget *context) {
    return openDrawer(context) != nullptr;
}
