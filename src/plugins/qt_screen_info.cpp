/*
 * Copies each Qt screen's values into a Screen at the time of the call.
 */
#include "plugins/qt_screen_info.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
ScreenInfo::Screen describe(const QScreen *screen) {
    // Qt's primary screen is null when there is none; the caller then gets a default-made Screen.
    if (!screen)
        return {};
    return {screen->geometry(), screen->availableGeometry(), screen->devicePixelRatio()};
}
} // namespace

QList<ScreenInfo::Screen> QtScreenInfo::screens() const {
    QList<Screen> result;
    for (const QScreen *screen : QGuiApplication::screens())
        result.append(describe(screen));
    return result;
}

ScreenInfo::Screen QtScreenInfo::primaryScreen() const {
    return describe(QGuiApplication::primaryScreen());
}
