/*
 * Climbs from a widget along its logical parents and gives the root of the first scope met.
 */
#include "ui/providers.h"

#include "ui/overlay_host.h"
#include "ui/overlay_route.h"
#include "ui/provider_scope.h"

ProviderRoot *Providers::of(QWidget *widget) {
    bool inOverlay = false;
    for (QWidget *current = widget; current; current = OverlayRoute::logicalParent(current)) {
        if (auto *scope = qobject_cast<ProviderScope *>(current))
            return scope->root();
        // Remembered for the fallback below: a widget outside every overlay gets null rather than
        // a scope found elsewhere in its window.
        if (qobject_cast<OverlayHost *>(current))
            inOverlay = true;
    }
    // An overlay whose opener is gone: the scope of its window.
    if (inOverlay && widget) {
        if (auto *scope = widget->window()->findChild<ProviderScope *>())
            return scope->root();
    }
    return nullptr;
}
