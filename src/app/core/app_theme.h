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

    // ---- Record lists and their cards ----
    static const QColor cardShadow;        // black at 4 per cent, the card's faint shadow
    static const QColor listText;          // a row's main text, black
    static const QColor listMutedText;     // a row's grey texts and icons, 0xFFA0A0A4
    static const QColor avatarBlue;        // 0xFFE8EEFC
    static const QColor avatarPeach;       // 0xFFFFEFE6
    static const QColor chipGrey;          // 0xFFF5F5F5
    static const QColor pillBlue;          // 0xFFEBF3FF
    static const QColor rowSelected;       // 0xFFE8EEFC at 40 per cent
    static const QColor selectionBar;      // 0xFFFFECEF
    static const QColor actionHover;       // navy at 8 per cent, behind a hovered icon button
    static const QColor onPrimary;         // white text and icons on navy
    static constexpr int listTextPx = 14;  // a row's texts
    static constexpr int chipTextPx = 11;  // the small tags and pills of a row
    static constexpr int cardTitlePx = 15; // a card's title
    static constexpr int cardTextPx = 12;  // a card's subtitle and label and value lines
};
