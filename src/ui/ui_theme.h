#pragma once

#include <QColor>

// The toolkit's colours: the one place they are written. The application's theme (AppTheme)
// builds its palette and style sheet on these and adds its own.
namespace UiTheme {

inline constexpr QColor navy{0x2B, 0x43, 0x56};
inline constexpr QColor white{0xFF, 0xFF, 0xFF};
inline constexpr QColor black{0x00, 0x00, 0x00};
inline constexpr QColor border{0xE2, 0xE8, 0xF0};
inline constexpr QColor divider{0xEA, 0xEF, 0xF5};
inline constexpr QColor error{0xDC, 0x35, 0x45};
inline constexpr QColor success{0x44, 0xCB, 0x7F};
// The snack bar's default dark grey and the slate of an informative one.
inline constexpr QColor snackDefault{0x32, 0x32, 0x32};
inline constexpr QColor snackInfo{0x1E, 0x29, 0x3B};
// The slate of the icons inside input fields (eye toggle, dropdown chevrons).
inline constexpr QColor fieldIcon{0x64, 0x74, 0x8B};
// The letters of a picture that is not there (yet).
inline constexpr QColor placeholderForeground{0x94, 0xA3, 0xB8};

// Black at `alpha` (0 to 255): barriers, shadows and press tints.
constexpr QColor shade(int alpha) {
    return QColor(0, 0, 0, alpha);
}

} // namespace UiTheme
