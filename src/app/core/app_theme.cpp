/*
 * Turns the colour tokens into the application's look: a palette, a font and one style sheet. The
 * sheet is written with "@name" in place of colours; resolved() swaps these for CSS text, looking
 * names up in styleColours() and formatting them with css(). lightTheme() puts the three parts
 * together and applyTo() installs them, the palette and font for the whole application but the
 * sheet and focus ring on one window. Widgets with a sheet of their own use the same tokens
 * through sheet(), and setButtonStyle() picks among the sheet's button looks by a property.
 */
#include "core/app_theme.h"

#include "ui/enter_presses_button.h"
#include "ui/focus_ring.h"

#include <QApplication>
#include <QHash>
#include <QStyle>
#include <QWidget>
#include <cmath>

// The sheet's QWidget rule spells this family out as well, so a change of font has to be made in
// both places.
const QString AppTheme::fontFamily = QStringLiteral("Roboto");

namespace {

// Sizes are the design's logical pixels; "@name" stands for the colour token of that name. Widgets
// that draw or style themselves (header, drawer, snack bars, overlay boxes) keep their own look: a
// widget's own style sheet wins over this one.
const char *const styleSheetText = R"(
QWidget {
    font-family: "Roboto";
}
#rootLayout, #placeholderPage {
    background-color: @pageBackground;
}

/* Input fields: filled white, rounded 8, thin border; navy when focused, red on error. */
QLineEdit, QTextEdit, QPlainTextEdit, QComboBox {
    background-color: @white;
    color: @black;
    border: 1px solid @border;
    border-radius: 8px;
    padding: 14px 16px;
    font-size: 14px;
    selection-background-color: @primary;
    selection-color: @white;
}
QTextEdit, QPlainTextEdit {
    padding: 8px 10px;
}
/* A list page's search field, level with the buttons beside it. */
QLineEdit[searchInput="true"] {
    padding-top: 0px;
    padding-bottom: 0px;
}
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QComboBox:focus {
    border: 2px solid @primary;
}
/* A field marks its own input (FormField): matching on the input alone spares every other
   widget's ancestors a property lookup each time it is styled. */
QLineEdit[hasError="true"], QTextEdit[hasError="true"], QPlainTextEdit[hasError="true"],
QComboBox[hasError="true"] {
    border: 1px solid @error;
}
QComboBox {
    padding-right: 36px;
    /* A plain list under the field, from its first entry, with a scroll bar when long: the
       menu-like popup opened scrolled to the choice and drew blank bands for its scroll arrows. */
    combobox-popup: 0;
}
QComboBox::drop-down {
    subcontrol-origin: padding;
    subcontrol-position: center right;
    width: 32px;
    border: none;
}
QComboBox::down-arrow {
    image: url(:/icons/chevron-down.svg);
    width: 16px;
    height: 16px;
}
QComboBox QAbstractItemView {
    background-color: @white;
    border: 1px solid @border;
    outline: none;
    padding: 4px 0px;
    selection-background-color: @primary;
    selection-color: @white;
}
/* Every row drawn by the sheet (its own background): without one, rows neither chosen nor
   hovered were drawn bare, with no padding, and the keyboard's row in the platform's grey. */
QComboBox QAbstractItemView::item {
    background-color: @white;
    color: @black;
    min-height: 32px;
    padding: 0px 12px;
}
QComboBox QAbstractItemView::item:hover {
    background-color: @primaryTint;
}
QComboBox QAbstractItemView::item:selected {
    background-color: @primary;
    color: @white;
}
QLabel#fieldLabel {
    color: @label;
    font-size: 14px;
}
QLabel#errorText {
    color: @error;
}
/* The line of an empty list or a failed load: room above and below inside its card. */
QLabel#centredText {
    color: @label;
    padding: 24px 0px;
}

/* Raised buttons: navy with white semi-bold text. Flat buttons are text buttons; the
   "buttonStyle" property chooses one of the shared looks. The window's focus ring marks the
   keyboard's button: no dotted box of the style's around its text as well. */
QPushButton {
    outline: none;
    background-color: @primary;
    color: @white;
    border: none;
    border-radius: 8px;
    padding: 14px 20px;
    font-size: 14px;
    font-weight: 600;
}
QPushButton:disabled {
    background-color: @hint;
}
QPushButton[flat="true"] {
    background-color: transparent;
    color: @primary;
}
/* A list's choice chips: white pills, the chosen one navy. */
QPushButton[choiceChip="true"] {
    background: @white;
    color: @appBarForeground;
    border: 1px solid @divider;
    border-radius: 16px;
    padding: 6px 14px;
}
QPushButton[choiceChip="true"]:checked {
    background: @primary;
    color: @white;
    font-weight: bold;
    border-color: @primary;
}
/* A list page's add button, level with its search field. */
QPushButton#addButton {
    background: @primary;
    color: @white;
    border: none;
    border-radius: 8px;
    padding: 0px 16px;
    font-weight: 600;
}
QPushButton[buttonStyle="primary"] {
    background-color: @primary;
    color: @white;
    border: none;
    border-radius: 8px;
    padding: 10px 24px;
    font-weight: 600;
}
QPushButton[buttonStyle="primary"]:hover {
    background-color: @primaryHover;
}
QPushButton[buttonStyle="primary"]:disabled {
    background-color: @primaryDisabled;
}
QPushButton[buttonStyle="outlined"] {
    background-color: transparent;
    color: @primary;
    border: 1px solid @primary;
    border-radius: 8px;
    padding: 8px 10px;
}
QPushButton[buttonStyle="danger"] {
    background-color: @error;
    color: @white;
    border: none;
    border-radius: 8px;
    padding: 10px 18px;
    font-weight: 600;
}
QPushButton[buttonStyle="dangerOutlined"] {
    background-color: @white;
    color: @error;
    border: 1px solid @error;
    border-radius: 8px;
    padding: 10px 16px;
    font-weight: 600;
}
QPushButton[buttonStyle="text"] {
    background-color: transparent;
    color: @primary;
    border: none;
    padding: 10px 14px;
    font-weight: 600;
}
/* The header's filled round buttons and the user's letter. */
QToolButton#headerRefresh, QToolButton#headerAdd {
    border: none;
    border-radius: 20px;
    min-width: 40px;
    max-width: 40px;
    min-height: 40px;
    max-height: 40px;
    padding: 0;
}
QToolButton#headerRefresh {
    background: @avatarTint;
}
QToolButton#headerAdd {
    background: @primary;
}
QLabel#userAvatar {
    background: @avatarTint;
    border-radius: 16px;
    color: @primary;
    font-size: 13px;
    font-weight: bold;
}
QToolButton[buttonStyle="icon"] {
    border: none;
    background-color: transparent;
    padding: 8px;
    border-radius: 20px;
}
QToolButton[buttonStyle="icon"]:hover {
    background-color: @iconHover;
}

/* Check boxes: a navy box with a white tick when ticked. */
QCheckBox::indicator {
    width: 16px;
    height: 16px;
    border-radius: 3px;
    border: 2px solid @label;
    background-color: @white;
}
QCheckBox::indicator:checked {
    border: 2px solid @primary;
    background-color: @primary;
}
/* The tick, for plain check boxes only: a PaintedTickCheckBox draws the same tick itself, so that
   showing it loads no SVG plug-in. A check box of a class of its own gets no tick from this rule:
   derive it from PaintedTickCheckBox. */
.QCheckBox::indicator:checked {
    image: url(:/icons/check-on-navy.svg);
}

/* Tab bars (the detail panels, the settings): white, the chosen tab's label and underline navy,
   the others grey; one divider under the whole bar, the tabs included. The tabs let the bar's own
   line show through (the chosen one's underline lies over it); the style's base line, which the
   tabs hid and which stood at the bar's top, is not drawn. */
QTabWidget::pane {
    border: none;
}
QTabWidget::tab-bar {
    alignment: left;
}
QTabBar {
    qproperty-drawBase: 0;
    background-color: @white;
    border: none;
    border-bottom: 1px solid @divider;
}
QTabBar::tab {
    background-color: transparent;
    color: @mutedText;
    border: none;
    border-bottom: 2px solid transparent;
    padding: 12px 16px;
    font-size: 14px;
    font-weight: 500;
}
/* Tighter tabs when the labels would not fit at full size. */
QTabBar[compact="true"]::tab {
    padding: 12px 6px;
    font-size: 13px;
}
QTabBar::tab:selected {
    color: @primary;
    border-bottom: 2px solid @primary;
}
QTabBar::tab:hover:!selected {
    color: @appBarForeground;
}
QTabBar QToolButton {
    background-color: @white;
    border: none;
}

/* Scroll bars: a thin grey handle on nothing (the palette's navy button colour is not theirs). */
QScrollBar:vertical {
    background: transparent;
    width: 10px;
    margin: 0;
}
QScrollBar:horizontal {
    background: transparent;
    height: 10px;
    margin: 0;
}
QScrollBar::handle:vertical, QScrollBar::handle:horizontal {
    background-color: @hint;
    border-radius: 4px;
    margin: 2px;
}
QScrollBar::handle:vertical {
    min-height: 24px;
}
QScrollBar::handle:horizontal {
    min-width: 24px;
}
QScrollBar::add-line, QScrollBar::sub-line {
    width: 0;
    height: 0;
}
QScrollBar::add-page, QScrollBar::sub-page {
    background: transparent;
}

/* Cards: white, no shadow, rounded 12 with a thin border. */
QFrame[cardStyle="true"] {
    background-color: @white;
    border: 1px solid @border;
    border-radius: 12px;
}

/* Dividers: 1 pixel of the divider colour. */
QFrame[frameShape="4"], QFrame[frameShape="5"] {
    background-color: @divider;
    border: none;
    min-height: 1px;
    max-height: 1px;
}

QToolTip {
    color: @white;
    background-color: @primary;
    border: none;
    padding: 4px 8px;
}

/* The login page: white and sky blue on the frosted panel over the picture. Its fields keep
   their light border when an error is shown (the error text says it). */
#loginScreen QScrollArea#loginPanelScroll, #loginScreen QWidget#loginForm {
    background: transparent;
}
#loginScreen QLabel#loginTitle {
    color: @white;
    background: transparent;
}
#loginScreen QFrame#loginTitleAccent {
    background: @focusSky;
    border-radius: 2px;
}
#loginScreen #loginField QLineEdit, #loginScreen #passwordField QLineEdit {
    background: @white;
    color: @loginBackground;
    border: 1px solid @white/60;
    border-radius: 10px;
    padding: 11px 8px;
    font-size: 14px;
    lineedit-password-character: 8226;
}
#loginScreen #loginField QLineEdit:focus, #loginScreen #passwordField QLineEdit:focus {
    border: 1px solid @focusSky;
}
#loginScreen #loginField QLabel#errorText, #loginScreen #passwordField QLabel#errorText {
    color: @errorOnDark;
}
#loginScreen QPushButton#loginButton, #loginScreen QPushButton#loginButton:disabled {
    background: @primary;
    color: @white;
    border: none;
    border-radius: 10px;
    font-weight: 600;
    letter-spacing: 1px;
}
#loginScreen QToolButton#exitButton {
    background: @white;
    border: none;
    border-radius: 22px;
}

/* The forgot-password page: a white card on the page background. */
QWidget#forgotPasswordScreen, #forgotPasswordScreen QScrollArea#forgotPasswordScroll,
#forgotPasswordScreen QWidget#forgotPasswordBody {
    background: @pageBackground;
}
#forgotPasswordScreen QFrame#forgotPasswordAppBar {
    background: @white;
    border-bottom: 1px solid @hairline;
}
#forgotPasswordAppBar QLabel#appBarTitle {
    color: @ink;
    border: none;
}
#forgotPasswordScreen QFrame#forgotPasswordCard {
    background: @white;
    border-radius: 16px;
}
#forgotPasswordCard QLabel#forgotPasswordIcon {
    background: @avatarTint;
    border-radius: 30px;
}
#forgotPasswordCard QLabel#forgotPasswordHeading {
    color: @ink;
}
#forgotPasswordCard QLabel#forgotPasswordText {
    color: @inkMuted;
    font-size: 14px;
}
#forgotPasswordCard #emailField QLineEdit {
    background: @fieldFill;
    color: @ink;
    border: 1px solid @fieldBorder;
    border-radius: 10px;
    padding: 11px 8px;
    font-size: 14px;
}
#forgotPasswordCard #emailField QLineEdit:focus {
    border: 1px solid @primary;
}
#forgotPasswordCard QFrame#resetNoticeBox {
    background: @primaryTint;
    border: 1px solid @primary;
    border-radius: 10px;
}
#resetNoticeBox QLabel#resetNoticeIcon, #resetNoticeBox QLabel#resetNoticeText {
    color: @primary;
    border: none;
    background: transparent;
}
)";

// The colour tokens by name, for style sheets.
const QHash<QString, QColor> &styleColours() {
    // Filled once, on first use. A token can be used in a sheet only when it has a row here, and
    // names are matched with their exact case. They must consist of the letters a to z and A to Z,
    // because resolved() ends a name at any other character. "iconHover" is the one row made on
    // the spot: the app bar's foreground at alpha 18 of 255.
    static const QHash<QString, QColor> colours{
        {QStringLiteral("primary"), AppTheme::primary},
        {QStringLiteral("primaryHover"), AppTheme::primaryHover},
        {QStringLiteral("primaryDisabled"), AppTheme::primaryDisabled},
        {QStringLiteral("error"), AppTheme::error},
        {QStringLiteral("success"), AppTheme::success},
        {QStringLiteral("successText"), AppTheme::successText},
        {QStringLiteral("warning"), AppTheme::warning},
        {QStringLiteral("attention"), AppTheme::attention},
        {QStringLiteral("accent"), AppTheme::accent},
        {QStringLiteral("white"), AppTheme::white},
        {QStringLiteral("black"), AppTheme::black},
        {QStringLiteral("pageBackground"), AppTheme::pageBackground},
        {QStringLiteral("appBarForeground"), AppTheme::appBarForeground},
        {QStringLiteral("border"), AppTheme::border},
        {QStringLiteral("templateBorder"), AppTheme::templateBorder},
        {QStringLiteral("cardBorder"), AppTheme::cardBorder},
        {QStringLiteral("label"), AppTheme::label},
        {QStringLiteral("hint"), AppTheme::hint},
        {QStringLiteral("divider"), AppTheme::divider},
        {QStringLiteral("mutedText"), AppTheme::mutedText},
        {QStringLiteral("mutedIcon"), AppTheme::mutedIcon},
        {QStringLiteral("subtitleText"), AppTheme::subtitleText},
        {QStringLiteral("primaryTint"), AppTheme::primaryTint},
        {QStringLiteral("avatarTint"), AppTheme::avatarTint},
        {QStringLiteral("peachTint"), AppTheme::peachTint},
        {QStringLiteral("warningTint"), AppTheme::warningTint},
        {QStringLiteral("successTint"), AppTheme::successTint},
        {QStringLiteral("errorTint"), AppTheme::errorTint},
        {QStringLiteral("neutralTint"), AppTheme::neutralTint},
        {QStringLiteral("testMailButton"), AppTheme::testMailButton},
        {QStringLiteral("settingsNote"), AppTheme::settingsNote},
        {QStringLiteral("reportSearchFill"), AppTheme::reportSearchFill},
        {QStringLiteral("jobBadge"), AppTheme::jobBadge},
        {QStringLiteral("chartPaid"), AppTheme::chartPaid},
        {QStringLiteral("dateBlock"), AppTheme::dateBlock},
        {QStringLiteral("calendarHeader"), AppTheme::calendarHeader},
        {QStringLiteral("chartEmpty"), AppTheme::chartEmpty},
        {QStringLiteral("headerBand"), AppTheme::headerBand},
        {QStringLiteral("drawerTop"), AppTheme::drawerTop},
        {QStringLiteral("drawerBottom"), AppTheme::drawerBottom},
        {QStringLiteral("loginBackground"), AppTheme::loginBackground},
        {QStringLiteral("focusSky"), AppTheme::focusSky},
        {QStringLiteral("errorOnDark"), AppTheme::errorOnDark},
        {QStringLiteral("ink"), AppTheme::ink},
        {QStringLiteral("inkMuted"), AppTheme::inkMuted},
        {QStringLiteral("titleInk"), AppTheme::titleInk},
        {QStringLiteral("fieldFill"), AppTheme::fieldFill},
        {QStringLiteral("fieldFillCool"), AppTheme::fieldFillCool},
        {QStringLiteral("fieldBorder"), AppTheme::fieldBorder},
        {QStringLiteral("hairline"), AppTheme::hairline},
        {QStringLiteral("softBorder"), AppTheme::softBorder},
        {QStringLiteral("fileButton"), AppTheme::fileButton},
        {QStringLiteral("fileButtonText"), AppTheme::fileButtonText},
        {QStringLiteral("fileButtonBorder"), AppTheme::fileButtonBorder},
        {QStringLiteral("emptyFieldBorder"), AppTheme::emptyFieldBorder},
        {QStringLiteral("emptyFieldFill"), AppTheme::emptyFieldFill},
        {QStringLiteral("deepBlue"), AppTheme::deepBlue},
        {QStringLiteral("fieldIcon"), AppTheme::fieldIcon},
        {QStringLiteral("materialGreen"), AppTheme::materialGreen},
        {QStringLiteral("materialRed"), AppTheme::materialRed},
        {QStringLiteral("brokenImage"), AppTheme::brokenImage},
        {QStringLiteral("brokenImageIcon"), AppTheme::brokenImageIcon},
        {QStringLiteral("closeHover"), AppTheme::closeHover},
        {QStringLiteral("iconHover"), AppTheme::withAlpha(AppTheme::appBarForeground, 18 / 255.0)},
        {QStringLiteral("billingOrange"), AppTheme::billingOrange},
    };
    return colours;
}

// Replaces each "@name" and "@name/alpha" (alpha 0 to 255) with the colour token's CSS text. A
// plain scan: it runs on the program's start, before the first page.
QString resolved(const QString &text) {
    // Works through the text once from left to right, copying the stretches between tokens as they
    // are. Taking "1px solid @white/60;" as the text: the '@' is at 10, the name ends at 16, the
    // digits run from 17 to 19, and the result is "1px solid ", the white token at alpha 60, then
    // ";".
    const QHash<QString, QColor> &colours = styleColours();
    // Plain ASCII only, so a digit ends a name too: "@tone5" would be looked up as "tone", with
    // the 5 left in the text.
    const auto isLetter = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    };
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    QString result;
    // Room for a quarter more than the input, as an "rgba(...)" text is often longer than its
    // token. It is only a hint; the string still grows if this is too little.
    result.reserve(text.size() + text.size() / 4);
    const qsizetype size = text.size();
    // The first character not yet copied to the result. Everything before it has been dealt with.
    qsizetype from = 0;
    // The loop's step searches again from `at` itself, so each path through the body must first
    // move `at` forward, or the same '@' would be found without end.
    for (qsizetype at = text.indexOf(u'@'); at >= 0; at = text.indexOf(u'@', at)) {
        qsizetype end = at + 1;
        while (end < size && isLetter(text[end]))
            ++end;
        // An '@' with no letter after it is no token. Only the search moves on; `from` stays, so
        // the sign is copied later with the text around it.
        if (end == at + 1) {
            ++at;
            continue;
        }
        // A view without the '@'; no string is made until the lookup needs one.
        const QStringView name = QStringView(text).mid(at + 1, end - at - 1);
        QStringView alpha;
        // The slash counts only when a digit follows directly; otherwise it stays in the text as
        // an ordinary character. The length test comes first so that a token at the very end of
        // the text doesn't read past it.
        if (end + 1 < size && text[end] == u'/' && isDigit(text[end + 1])) {
            qsizetype digits = end + 1;
            while (digits < size && isDigit(text[digits]))
                ++digits;
            alpha = QStringView(text).mid(end + 1, digits - end - 1);
            // The alpha is part of the token, so the text after it starts behind the last digit.
            end = digits;
        }
        // The plain text between the previous token and this one. It is empty when two tokens
        // touch.
        result += QStringView(text).mid(from, at - from);
        const auto colour = colours.constFind(name.toString());
        // A misspelt name stops a debug build here. In builds where Qt's asserts are off, the
        // branch below takes over.
        Q_ASSERT_X(colour != colours.cend(), "AppTheme", "unknown colour in a style sheet");
        if (colour == colours.cend()) {
            // The unknown token is put back as written, alpha included, so the rest of the sheet
            // is still resolved.
            result += QStringView(text).mid(at, end - at);
        } else {
            // A copy, since the table's colour is shared by later uses of the same token.
            QColor shown = *colour;
            // Without a "/alpha" the token keeps its own alpha, as "iconHover" needs for its 18. A
            // given alpha replaces it and is held to 0 to 255: "/300" becomes 255, which css()
            // then writes as an opaque colour.
            if (!alpha.isEmpty())
                shown.setAlpha(qBound(0, alpha.toInt(), 255));
            result += AppTheme::css(shown);
        }
        // Both move behind the token: `from` so that its text isn't copied, `at` so that the
        // search goes on from there.
        from = at = end;
    }
    // What follows the last token, or the whole text when it has none.
    result += QStringView(text).mid(from);
    return result;
}

// These texts must equal the values in the sheet's [buttonStyle="..."] selectors, letter for
// letter. A new style needs its enumerator, its case here and its rule in the sheet; a text
// without a rule leaves the button with its default look.
QString styleName(AppTheme::ButtonStyle style) {
    switch (style) {
    case AppTheme::ButtonStyle::Primary:
        return QStringLiteral("primary");
    case AppTheme::ButtonStyle::Outlined:
        return QStringLiteral("outlined");
    case AppTheme::ButtonStyle::Danger:
        return QStringLiteral("danger");
    case AppTheme::ButtonStyle::DangerOutlined:
        return QStringLiteral("dangerOutlined");
    case AppTheme::ButtonStyle::Text:
        return QStringLiteral("text");
    case AppTheme::ButtonStyle::Icon:
        return QStringLiteral("icon");
    }
    // Reached only by a value outside the enumerators. The empty text matches none of the sheet's
    // button styles.
    return QString();
}

} // namespace

// The colour comes in by value, so the token passed in is left as it was. The opacity runs from
// 0.0 to 1.0, unlike the 0 to 255 of a token's "/alpha"; a caller with an alpha of 18 passes 18 /
// 255.0. An alpha the colour already had is replaced, not multiplied.
QColor AppTheme::withAlpha(QColor colour, qreal opacity) {
    colour.setAlphaF(float(opacity));
    return colour;
}

// For widgets that set a sheet of their own: Qt doesn't know the "@name" form, so such text has to
// pass through here before setStyleSheet(). The rules for unknown names and alphas are those of
// resolved().
QString AppTheme::sheet(const QString &text) {
    return resolved(text);
}

// Gives a colour in a form that Qt style sheets read. The short form is kept for opaque colours
// because name() writes only red, green and blue: QColor(255, 160, 0) gives "#FFA000", while a
// see-through colour would lose its alpha there.
QString AppTheme::css(const QColor &colour) {
    if (colour.alpha() == 255)
        return colour.name().toUpper();
    // The fourth number is Qt's alpha from 0 to 255, not the 0 to 1 of web pages: black at alpha
    // 18 gives "rgba(0, 0, 0, 18)".
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

// Keeps the base font's family and other traits and changes only size and weight.
QFont AppTheme::pixelFont(const QFont &base, qreal pixels, QFont::Weight weight) {
    QFont font = base;
    // Font sizes in pixels are whole and must be above zero. 13.5 is rounded to 14, and 0.4, which
    // would round to 0, is raised to 1.
    font.setPixelSize(qMax(1, int(std::lround(pixels))));
    font.setWeight(weight);
    return font;
}

// Takes a plain QWidget so that it serves both push buttons and tool buttons. The sheet ties the
// looks to the class, though: Icon has a rule for QToolButton only, the other five for QPushButton
// only.
void AppTheme::setButtonStyle(QWidget *button, ButtonStyle style) {
    if (!button)
        return;
    // Set before the test below, so that a button not yet polished finds its style in place at its
    // first polish.
    button->setProperty("buttonStyle", styleName(style));
    // A property the style sheet selects on takes effect at the next polish: a button not yet
    // shown is polished once, when it is, with the property already set.
    if (!button->testAttribute(Qt::WA_WState_Polished))
        return;
    // The style chose its rules when the button was polished and doesn't look again when a
    // property changes. Undoing the polish and doing it anew makes it match the selectors against
    // the new value.
    button->style()->unpolish(button);
    button->style()->polish(button);
}

// Only builds the theme and changes nothing in the application; that is left to applyTo(). The
// palette covers what is painted from palette colours and not from a rule of the sheet.
AppTheme AppTheme::lightTheme() {
    AppTheme theme;
    QPalette &palette = theme.palette;
    // Both groups get the same colours, so a window looks no different when it loses the focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, pageBackground);
        palette.setColor(group, QPalette::WindowText, black);
        palette.setColor(group, QPalette::Base, white);
        palette.setColor(group, QPalette::AlternateBase, pageBackground);
        palette.setColor(group, QPalette::Text, black);
        palette.setColor(group, QPalette::PlaceholderText, hint);
        palette.setColor(group, QPalette::Button, primary);
        palette.setColor(group, QPalette::ButtonText, white);
        palette.setColor(group, QPalette::Highlight, primary);
        palette.setColor(group, QPalette::HighlightedText, white);
        palette.setColor(group, QPalette::Link, primary);
        palette.setColor(group, QPalette::ToolTipBase, primary);
        palette.setColor(group, QPalette::ToolTipText, white);
        palette.setColor(group, QPalette::BrightText, white);
    }
    // Disabled widgets keep their backgrounds but show text in the hint grey. A disabled button is
    // the reverse, grey with white text, which agrees with the sheet's QPushButton:disabled rule.
    // Roles not named here keep what QPalette gives them.
    palette.setColor(QPalette::Disabled, QPalette::Window, pageBackground);
    palette.setColor(QPalette::Disabled, QPalette::Base, white);
    palette.setColor(QPalette::Disabled, QPalette::Text, hint);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, hint);
    palette.setColor(QPalette::Disabled, QPalette::Button, hint);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, white);

    // Resolved once here, so applyTo() hands Qt a sheet without tokens. Reading it as Latin-1
    // means the text above must stay plain ASCII: a character stored as several UTF-8 bytes would
    // turn into several wrong ones.
    theme.styleSheet = resolved(QString::fromLatin1(styleSheetText));
    theme.font = QFont(fontFamily);
    // Sized in pixels like the font sizes in the sheet, not in points, which would vary with the
    // screen's resolution.
    theme.font.setPixelSize(fontBody);
    return theme;
}

// The first three calls act on the whole application and are made even when there is no window.
// What follows needs one and is skipped for null.
void AppTheme::applyTo(QWidget *window) const {
    QApplication::setPalette(palette);
    QApplication::setFont(font);
    EnterPressesButton::install();
    if (!window)
        return;
    // Set on the window and not on the application, so it reaches this window and the widgets
    // below it. A top-level widget without a parent gets the palette and font but none of these
    // rules.
    window->setStyleSheet(styleSheet);
    // The ring's colours and sizes come from the theme's tokens, so the ring code needs none of
    // its own. The sheet switches off the style's dotted outline on push buttons, which leaves
    // this ring as their keyboard mark: without the install() below, they would show none from the
    // sheet.
    FocusRing::Look ring;
    ring.ring = focusRing;
    ring.ringOnDark = focusRingOnDark;
    ring.halo = focusRingHalo;
    ring.width = focusRingWidth;
    ring.gap = focusRingGap;
    ring.radius = radius;
    FocusRing::install(window, ring);
}
