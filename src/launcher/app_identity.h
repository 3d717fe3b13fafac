#pragma once

// The program's identity on the desktop: its name, its version (the project's), the desktop file
// that names it to the session ("kestrove", installed as kestrove.desktop) and its window icon.
namespace AppIdentity {

// The project's version, as CMake's project() gives it.
const char *version();
inline constexpr const char *desktopFileName = "kestrove";
inline constexpr const char *iconPath = ":/launcher/images/app_icon.svg";

// Sets them on the application object, which must exist.
void apply();

} // namespace AppIdentity
