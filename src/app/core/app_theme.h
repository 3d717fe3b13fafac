#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

// The application's one theme: a palette, one style sheet for the whole window and the font. Built
// anew each time it is asked for.
class AppTheme {
public:
    static const QColor primary;          // navy 0xFF2B4356 (also the secondary colour)
    static const QColor error;            // 0xFFDC3545
    static const QColor pageBackground;   // 0xFFF3F6FD
    static const QColor appBarForeground; // 0xFF2A3F54
    static const QColor border;           // 0xFFE2E8F0
    static const QColor label;            // 0xFF718096
    static const QColor hint;             // 0xFFA0AEC0
    static const QColor divider;          // 0xFFEAEFF5
    static const QString fontFamily;      // "Roboto"

    QPalette palette;
    QString styleSheet;
    QFont font;

    static AppTheme lightTheme();

    // Gives `window` (and so everything in it, overlays included) the theme. The palette and font
    // go to the whole application: under a style sheet, widgets take their palette from there.
    void applyTo(QWidget *window) const;
};
