#include "core/app_theme.h"

#include <QApplication>
#include <QWidget>

const QColor AppTheme::primary(0x2B, 0x43, 0x56);
const QColor AppTheme::error(0xDC, 0x35, 0x45);
const QColor AppTheme::pageBackground(0xF3, 0xF6, 0xFD);
const QColor AppTheme::appBarForeground(0x2A, 0x3F, 0x54);
const QColor AppTheme::border(0xE2, 0xE8, 0xF0);
const QColor AppTheme::label(0x71, 0x80, 0x96);
const QColor AppTheme::hint(0xA0, 0xAE, 0xC0);
const QColor AppTheme::divider(0xEA, 0xEF, 0xF5);
const QString AppTheme::fontFamily = QStringLiteral("Roboto");

namespace {

// Sizes are the design's logical pixels. Widgets that draw or style themselves (header, drawer,
// snack bars, overlay boxes) keep their own look: a widget's own style sheet wins over this one.
const char *const styleSheetText = R"(
QWidget {
    font-family: "Roboto";
}
#rootLayout, #placeholderPage {
    background-color: #F3F6FD;
}

/* Input fields: filled white, rounded 8, thin border; navy when focused, red on error. */
QLineEdit, QTextEdit, QPlainTextEdit, QComboBox {
    background-color: #FFFFFF;
    color: #000000;
    border: 1px solid #E2E8F0;
    border-radius: 8px;
    padding: 14px 16px;
    font-size: 14px;
    selection-background-color: #2B4356;
    selection-color: #FFFFFF;
}
QTextEdit, QPlainTextEdit {
    padding: 8px 10px;
}
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QComboBox:focus {
    border: 2px solid #2B4356;
}
*[hasError="true"] QLineEdit, *[hasError="true"] QTextEdit, *[hasError="true"] QPlainTextEdit,
*[hasError="true"] QComboBox, QLineEdit[hasError="true"], QTextEdit[hasError="true"],
QPlainTextEdit[hasError="true"], QComboBox[hasError="true"] {
    border: 1px solid #DC3545;
}
QComboBox {
    padding-right: 36px;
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
    background-color: #FFFFFF;
    border: 1px solid #E2E8F0;
    selection-background-color: #2B4356;
    selection-color: #FFFFFF;
}
QLabel#fieldLabel {
    color: #718096;
    font-size: 14px;
}
QLabel#errorText {
    color: #DC3545;
}

/* Raised buttons: navy with white semi-bold text. Flat buttons are text buttons; the
   "buttonStyle" property "outlined" gives the outlined look. */
QPushButton {
    background-color: #2B4356;
    color: #FFFFFF;
    border: none;
    border-radius: 8px;
    padding: 14px 20px;
    font-size: 14px;
    font-weight: 600;
}
QPushButton:disabled {
    background-color: #A0AEC0;
}
QPushButton[flat="true"] {
    background-color: transparent;
    color: #2B4356;
}
QPushButton[buttonStyle="outlined"] {
    background-color: transparent;
    color: #2B4356;
    border: 1px solid #2B4356;
}

/* Cards: white, no shadow, rounded 12 with a thin border. */
QFrame[cardStyle="true"] {
    background-color: #FFFFFF;
    border: 1px solid #E2E8F0;
    border-radius: 12px;
}

/* Dividers: 1 pixel of 0xFFEAEFF5. */
QFrame[frameShape="4"], QFrame[frameShape="5"] {
    background-color: #EAEFF5;
    border: none;
    min-height: 1px;
    max-height: 1px;
}

QToolTip {
    color: #FFFFFF;
    background-color: #2B4356;
    border: none;
    padding: 4px 8px;
}
)";

} // namespace

AppTheme AppTheme::lightTheme() {
    AppTheme theme;
    QPalette &palette = theme.palette;
    const QColor white(Qt::white);
    const QColor black(Qt::black);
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
    palette.setColor(QPalette::Disabled, QPalette::Window, pageBackground);
    palette.setColor(QPalette::Disabled, QPalette::Base, white);
    palette.setColor(QPalette::Disabled, QPalette::Text, hint);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, hint);
    palette.setColor(QPalette::Disabled, QPalette::Button, hint);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, white);

    theme.styleSheet = QString::fromLatin1(styleSheetText);
    theme.font = QFont(fontFamily);
    theme.font.setPixelSize(14);
    return theme;
}

void AppTheme::applyTo(QWidget *window) const {
    QApplication::setPalette(palette);
    QApplication::setFont(font);
    if (window)
        window->setStyleSheet(styleSheet);
}

// ---- Record lists and their cards ----
const QColor AppTheme::cardShadow(0, 0, 0, 10);
const QColor AppTheme::listText(0, 0, 0);
const QColor AppTheme::listMutedText(0xA0, 0xA0, 0xA4);
const QColor AppTheme::avatarBlue(0xE8, 0xEE, 0xFC);
const QColor AppTheme::avatarPeach(0xFF, 0xEF, 0xE6);
const QColor AppTheme::chipGrey(0xF5, 0xF5, 0xF5);
const QColor AppTheme::pillBlue(0xEB, 0xF3, 0xFF);
const QColor AppTheme::rowSelected(0xE8, 0xEE, 0xFC, 102);
const QColor AppTheme::selectionBar(0xFF, 0xEC, 0xEF);
const QColor AppTheme::actionHover(0x2B, 0x43, 0x56, 20);
const QColor AppTheme::onPrimary(0xFF, 0xFF, 0xFF);
