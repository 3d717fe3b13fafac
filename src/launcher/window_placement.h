#pragma once

#include <QRect>
#include <QSize>

class QWidget;
class Preferences;
class ScreenInfo;

// Where the main window opens: within the screen's available area, at the wanted size or less,
// centred, unless the size and place the user last gave it still fit one of the screens.
namespace WindowPlacement {

// Preferences keys: the window's content rectangle as the texts "x", "y", "width", "height", in
// the screen's pixels whatever the scale of the run that kept it, and whether it was maximised.
inline constexpr const char *geometryKey = "window_geometry";
inline constexpr const char *maximizedKey = "window_maximized";

// The content rectangle to open with. The window manager adds a title bar of about
// `titleBarHeight` above it, which must stay on the screen too.
QRect initialGeometry(const ScreenInfo &screens, const Preferences &preferences, QSize wanted,
                      int titleBarHeight);

// Places the window (before it is first shown) through the registry's screen information and
// preferences, and keeps its size and place in the preferences whenever it closes.
void apply(QWidget *window, QSize wanted);

} // namespace WindowPlacement
