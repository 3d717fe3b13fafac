#pragma once

#include "ui/ui_theme.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QWidget;

// The application's one theme: its colour, size and font tokens, a palette, one style sheet for
// the whole window and the font. Screens and widgets take colours and sizes from here, never
// literals of their own; the shared button looks are chosen with `setButtonStyle`, which sets the
// "buttonStyle" property that the style sheet selects. Font sizes are pixels.
class AppTheme {
public:
    // ---- Colours ----
    static constexpr QColor primary = UiTheme::navy; // navy (also the secondary colour)
    static constexpr QColor primaryHover{0x34, 0x52, 0x6A};
    static constexpr QColor primaryDisabled{0x4A, 0x60, 0x70};
    static constexpr QColor error = UiTheme::error;
    static constexpr QColor success = UiTheme::success;
    // Green text and marks on white or a light tint: the bright green above reads at about 2:1.
    static constexpr QColor successText{0x1B, 0x7F, 0x4B};
    static constexpr QColor warning{0xFF, 0x90, 0x54};   // orange: pending, logout
    static constexpr QColor attention{0xFF, 0x98, 0x00}; // amber of a failed load's icon
    static constexpr QColor accent{0x1A, 0xBB, 0x9C};    // teal of the drawer's highlight
    static constexpr QColor white = UiTheme::white;
    static constexpr QColor black = UiTheme::black;
    static constexpr QColor pageBackground{0xF3, 0xF6, 0xFD};
    static constexpr QColor appBarForeground{0x2A, 0x3F, 0x54}; // also the dark text of panels
    static constexpr QColor border = UiTheme::border;
    static constexpr QColor cardBorder{0xE0, 0xE0, 0xE0};
    static constexpr QColor label{0x71, 0x80, 0x96};
    static constexpr QColor hint{0xA0, 0xAE, 0xC0};
    static constexpr QColor divider = UiTheme::divider;
    static constexpr QColor mutedText{0x75, 0x75, 0x75};    // grey captions and unchosen tabs
    static constexpr QColor mutedIcon{0xA0, 0xA0, 0xA4};    // grey icons and their texts
    static constexpr QColor subtitleText{0x81, 0x83, 0x86}; // header subtitle, stat values
    // Light backgrounds of chips, avatars, badges and icon boxes.
    static constexpr QColor primaryTint{0xEB, 0xF3, 0xFF};
    static constexpr QColor avatarTint{0xE8, 0xEE, 0xFC};
    static constexpr QColor peachTint{0xFF, 0xEF, 0xE6};
    static constexpr QColor warningTint{0xFF, 0xF4, 0xEC};
    static constexpr QColor successTint{0xE6, 0xF8, 0xF0};
    static constexpr QColor errorTint{0xFF, 0xEC, 0xEF};
    static constexpr QColor neutralTint{0xF5, 0xF5, 0xF5};
    static constexpr QColor jobBadge{0x48, 0xC5, 0x9A};
    // The donut chart's paid services and its empty ring.
    static constexpr QColor chartPaid{0x1E, 0x3A, 0x8A};
    static constexpr QColor chartEmpty{0xEE, 0xEE, 0xEE};
    // The dark band behind the detail panels' headers.
    static constexpr QColor headerBand{0x1E, 0x2B, 0x3C};
    // The drawer's gradient, top to bottom.
    static constexpr QColor drawerTop{0x3A, 0x54, 0x63};
    static constexpr QColor drawerBottom{0x1A, 0x2A, 0x31};
    // The login page: its dark navy, the focused field's sky blue and the light error text.
    static constexpr QColor loginBackground{0x1B, 0x28, 0x34};
    static constexpr QColor focusSky{0x38, 0xBD, 0xF8};
    static constexpr QColor errorOnDark{0xFF, 0xB4, 0xB4};
    // Plain pages (the forgot-password page): ink, muted ink, field fill and borders.
    static constexpr QColor ink{0x1F, 0x29, 0x37};
    static constexpr QColor inkMuted{0x6B, 0x72, 0x80};
    static constexpr QColor titleInk{0x1A, 0x20, 0x2C};
    static constexpr QColor fieldFill{0xF9, 0xFA, 0xFB};
    static constexpr QColor fieldFillCool{0xF8, 0xFA, 0xFC};
    static constexpr QColor fieldBorder{0xD1, 0xD5, 0xDB};
    static constexpr QColor hairline{0xE5, 0xE7, 0xEB};
    static constexpr QColor softBorder{0xED, 0xF2, 0xF7};
    // The "Choose File" button and the empty picker field of the profile page.
    static constexpr QColor fileButton{0xED, 0xF2, 0xF7};
    static constexpr QColor fileButtonText{0x2D, 0x37, 0x48};
    static constexpr QColor fileButtonBorder{0xCB, 0xD5, 0xE0};
    static constexpr QColor emptyFieldBorder{0xBB, 0xDE, 0xFB};
    static constexpr QColor emptyFieldFill{0xE3, 0xF2, 0xFD};
    static constexpr QColor deepBlue{0x0D, 0x47, 0xA1};
    static constexpr QColor fieldIcon = UiTheme::fieldIcon;
    // The set-up dialog's outcome colours; the red also marks required inputs.
    static constexpr QColor materialGreen{0x4C, 0xAF, 0x50};
    static constexpr QColor materialRed{0xF4, 0x43, 0x36};
    // A picture that failed to load: its grey box and icon.
    static constexpr QColor brokenImage{0xBD, 0xBD, 0xBD};
    static constexpr QColor brokenImageIcon{0x61, 0x61, 0x61};
    // The window controls' hover and the close button's red.
    static constexpr QColor closeHover{0xF4, 0x43, 0x36, 204};
    // The keyboard focus ring around any control: a deep blue on white (8.6:1) and on the
    // orange, green and teal surfaces (3.1:1 and more), where a middle blue melts into them; a
    // light blue on the navy surfaces (11:1 on the login's), where the deep one would vanish.
    // The ring takes whichever stands out more from what lies around the control.
    static constexpr QColor focusRing = deepBlue;
    static constexpr QColor focusRingOnDark{0xBF, 0xE3, 0xFF};
    static constexpr QColor focusRingHalo = UiTheme::white;
    static constexpr int focusRingWidth = 2;
    static constexpr int focusRingGap = 2; // between a control and its ring

    // `colour` at `opacity` (0 to 1).
    static QColor withAlpha(QColor colour, qreal opacity);
    // Black at `alpha` (0 to 255): shadows and tints.
    static constexpr QColor shade(int alpha) { return UiTheme::shade(alpha); }
    // The style-sheet form of a colour: "#rrggbb", or rgba() when it is translucent.
    static QString css(const QColor &colour);
    // `text` with every "@name" replaced by the style-sheet form of the colour token of that name
    // ("@name/alpha" for it at that alpha, 0 to 255): the style sheets of single widgets.
    static QString sheet(const QString &text);

    // ---- Radii and font sizes (pixels) ----
    static constexpr int radiusSmall = 4;
    static constexpr int radius = 8;
    static constexpr int radiusLarge = 12;
    static constexpr int radiusCard = 16;
    static constexpr int fontCaption = 12;
    static constexpr int fontSmall = 13;
    static constexpr int fontBody = 14;
    static constexpr int fontSubtitle = 16;
    static constexpr int fontTitle = 18;
    static constexpr int fontHeading = 20;
    static constexpr int fontDisplay = 24;

    // `base` at `pixels` (rounded to whole pixels) and `weight`.
    static QFont pixelFont(const QFont &base, qreal pixels, QFont::Weight weight = QFont::Normal);

    // ---- Shared button looks ----
    enum class ButtonStyle {
        Primary,        // navy, white semi-bold text, radius 8
        Outlined,       // navy text and border on nothing
        Danger,         // red, white semi-bold text: a destructive choice
        DangerOutlined, // red text and border on white
        Text,           // navy semi-bold text only (a dialog's "Cancel")
        Icon,           // a round icon button, tinted while hovered
    };
    // Gives `button` (a QPushButton or QToolButton) the look; the window's style sheet draws it.
    static void setButtonStyle(QWidget *button, ButtonStyle style);

    static const QString fontFamily; // "Roboto"

    QPalette palette;
    QString styleSheet;
    QFont font;

    static AppTheme lightTheme();

    // Gives `window` (and so everything in it, overlays included) the theme and its focus ring.
    // The palette and font go to the whole application: under a style sheet, widgets take their
    // palette from there. Enter presses a focused button throughout.
    void applyTo(QWidget *window) const;

    // ---- Record lists and their cards ----
    static constexpr QColor cardShadow = UiTheme::shade(10);    // the card's faint shadow
    static constexpr QColor rowSelected{0xE8, 0xEE, 0xFC, 102}; // avatar tint at 40 per cent
    static constexpr QColor actionHover{0x2B, 0x43, 0x56, 20};  // behind a hovered icon button
    static constexpr int listTextPx = 14;                       // a row's texts
    static constexpr int chipTextPx = 11;                       // the small tags and pills of a row
    static constexpr int cardTitlePx = 15;                      // a card's title
    static constexpr int cardTextPx = 12; // a card's subtitle and label and value lines
    // A list page's search field and the buttons on its line: one height, so they stand level.
    static constexpr int searchFieldHeight = 40;
    // The room between a side panel's edges and what it shows (detail panels and panel forms).
    static constexpr int sidePanelMargin = 20;

    // ---- tabs (the style sheet's QTabBar::tab, at full size) ----
    static constexpr int tabFontSize = 14;
    static constexpr int tabPadding = 16; // at each side of a label

    // ---- general settings ----
    static constexpr QColor testMailButton{0xE6, 0x5C, 0x00}; // "Send Test Email"
    static constexpr QColor settingsNote{0xE6, 0x7E, 0x22};   // the onboarding tab's orange note
    static constexpr int settingsLabelWidth = 250;            // the label column of a settings row
    static constexpr int settingsCardWidth = 900;             // a settings tab's card, at most

    // ---- reports ----
    static constexpr QColor reportSearchFill{0xF5, 0xF6, 0xF8}; // the action row's search box
    static constexpr int reportLabelWidth = 100;                // a filter's label

    // ---- vehicles ----
    static constexpr QColor vehicleCarTint{0xEB, 0xF3, 0xFF};  // a car row's tile
    static constexpr QColor vehicleBikeTint{0xFF, 0xF4, 0xEC}; // a two-wheeler row's tile
    static constexpr QColor historyHeading{0xF1, 0xF5, 0xF9};  // the service-history heading row
    static constexpr int vehicleHeaderTitlePx = 20;            // the detail header's vehicle name

    // ---- vehicle catalogue lists ----
    static constexpr QColor swatchBorder{0xBD, 0xBD, 0xBD};  // the ring around a paint swatch
    static constexpr QColor swatchUnknown{0x9E, 0x9E, 0x9E}; // a swatch whose code does not read
    static constexpr int swatchSize = 32;                    // a paint swatch's diameter
    // ---- vehicle catalogue forms ----
    static constexpr QColor colorPreviewBorder = swatchBorder; // the paint colour's sample

    // ---- dashboard ----
    // The count tiles' accents, in tile order.
    static constexpr QColor tileEmployees{0x3B, 0x82, 0xF6};
    static constexpr QColor tileCustomers{0x10, 0xB9, 0x81};
    static constexpr QColor tileSuppliers{0xF5, 0x9E, 0x0B};
    static constexpr QColor tileProducts{0x8B, 0x5C, 0xF6};
    static constexpr QColor tileVehicles{0xEF, 0x44, 0x44};
    static constexpr QColor tileServices{0x06, 0xB6, 0xD4};
    static constexpr QColor tileVehicleSell{0xEC, 0x48, 0x99};
    // The paid services' date block: its green border, band and figures.
    static constexpr QColor dateBlock{0x10, 0xB9, 0x81};
    // The calendar: open entries amber, completed ones green, notes never saved grey.
    static constexpr QColor calendarOpen{0xF5, 0x9E, 0x0B};
    static constexpr QColor calendarDone{0x10, 0xB9, 0x81};
    static constexpr QColor calendarDoneChip{0x34, 0xD3, 0x99};
    static constexpr QColor calendarOpenFill{0xFE, 0xF3, 0xC7};
    static constexpr QColor calendarDoneFill{0xEC, 0xFD, 0xF5};
    static constexpr QColor calendarOpenBorder{0xFD, 0xE6, 0x8A};
    static constexpr QColor calendarDoneBorder{0xA7, 0xF3, 0xD0};
    static constexpr QColor calendarOpenText{0x92, 0x40, 0x0E};
    static constexpr QColor calendarDoneText{0x06, 0x5F, 0x46};
    static constexpr QColor calendarDraft{0x9C, 0xA3, 0xAF};
    static constexpr QColor calendarDraftFill{0xF3, 0xF4, 0xF6};
    static constexpr QColor calendarDraftBorder{0xD1, 0xD5, 0xDB};
    static constexpr QColor calendarDraftText{0x4B, 0x55, 0x63};
    static constexpr QColor calendarFiller{0xF9, 0xFA, 0xFB};      // a month grid's blank cell
    static constexpr QColor calendarToday{0xF9, 0xD0, 0xA8};       // today's month cell
    static constexpr QColor calendarTodayHeader{0xFC, 0xD8, 0xB8}; // today's week column head
    static constexpr QColor calendarHeader{0xFF, 0xF7, 0xED};      // the other column heads
    static constexpr QColor calendarTodaySlot{0xFF, 0xFB, 0xEB};   // today's hour cells
    // ---- invoice and quotation pages ----
    // Their accent: the grand total band, the history, detail and PDF buttons.
    static constexpr QColor billingOrange{0xEA, 0x70, 0x03};
    static constexpr QColor quotationTint{0xFF, 0xF1, 0xE6}; // behind a row's quotation icon
    // The template gallery: a card's border at rest, also the miniature invoice's light bars.
    static constexpr QColor templateBorder{0xE2, 0xE8, 0xF0};

    // ---- printed documents (invoice, quotation, stock sheet, gate pass, report tables) ----
    static constexpr QColor docBlue{0x0D, 0x47, 0xA1};      // the garage name, table header
    static constexpr QColor docDarkGrey{0x42, 0x42, 0x42};  // the document's title
    static constexpr QColor docGrey{0x61, 0x61, 0x61};      // tag lines and sheet labels
    static constexpr QColor docMidGrey{0x75, 0x75, 0x75};   // section captions, signatures
    static constexpr QColor docLightGrey{0xBD, 0xBD, 0xBD}; // dividers
    static constexpr QColor docLineGrey{0xE0, 0xE0, 0xE0};  // table lines and box borders
    static constexpr QColor docRed{0xD3, 0x2F, 0x2F};       // an amount still due
    static constexpr QColor docRedTint{0xFF, 0xEB, 0xEE};   // behind it
    static constexpr QColor docGreen{0x38, 0x8E, 0x3C};     // a settled amount
    static constexpr QColor docGreenTint{0xE8, 0xF5, 0xE9}; // behind it
    static constexpr QColor docFill{0xF5, 0xF5, 0xF5};      // the stock sheet's figures box
    static constexpr QColor reportHeader{0x37, 0x47, 0x4F}; // a report table's header row
};
