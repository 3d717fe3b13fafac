#pragma once

#include "core/app_theme.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;
struct PopupMenuItem;
struct SidePanelOptions;

// The pieces that the record screens (forms, detail panels, lists) share: snack bars, the side
// panel's options, the panels' top bar, section headings, cards, label and value lines, progress
// and empty states, and the delete confirmation.
namespace RecordUi {

// Snack bars shown for four seconds: green, red, and the toolkit's default colour. A text that
// tells the user a write's outcome is unknown (`UnsettledWrites::tellsUnknown`) stays instead,
// with "Close", until the user closes it or another message takes its place: gone after a few
// seconds, it would leave a form that may have saved without a word.
void showSuccess(QWidget *context, const QString &text);
void showFailure(QWidget *context, const QString &text);
void showPlain(QWidget *context, const QString &text);
// The same in a colour of the page's own.
void showMessage(QWidget *context, const QString &text, const QColor &background);
// The label of the button that closes a message that stays.
inline const QString closeLabel = QStringLiteral("Close");

// The side panel of the record lists: from the right over a barrier labelled "Dismiss", 650
// pixels wide on windows wider than 800 pixels, else 90 per cent of the window.
SidePanelOptions panelOptions();

// The first character of `text` (upper-cased when asked), or `fallback` when it is empty.
QString initialOf(const QString &text, const QString &fallback, bool upperCase);

// The part of a path after its last "/" (and, when asked, after its last "\" first).
QString fileNameOf(const QString &path, bool splitBackslash);

// A round avatar: the picture at `imageUrl` when it begins with "http", else `letter` in bold
// navy on `background`, `letterPixelSize` pixels high when given.
QWidget *avatar(const QString &letter, int diameter, const QColor &background,
                const QString &imageUrl = QString(), qreal letterPixelSize = 0,
                QWidget *parent = nullptr);

// An icon followed by a text, on one line.
QWidget *iconText(const QString &iconName, const QString &text, const QColor &colour,
                  QWidget *parent = nullptr, const QString &objectName = QString());

// A small rounded tag (chip) with bold text of 11 pixels.
QLabel *chip(const QString &text, const QColor &background, const QColor &foreground,
             QWidget *parent = nullptr);

// A section heading of the forms: the navy icon (none when `iconName` is empty), the title in
// bold and a divider under them.
QWidget *sectionHeader(const QString &title, const QString &iconName, QWidget *parent = nullptr);

// The top bar of the panels and form pages: a close icon ("panelClose") at its start and the title
// ("panelTitle"). `onClose` runs when the icon is pressed.
QWidget *panelTopBar(const QString &title, std::function<void()> onClose,
                     QWidget *parent = nullptr);

// A 1-pixel horizontal divider.
QWidget *divider(QWidget *parent = nullptr, const QColor &colour = AppTheme::divider);

// A label of `size` showing a rounded square of `colour` with corners of `radius` (a circle when
// the radius is half the size), painted into its picture: a legend's dot or swatch.
QLabel *colourMark(const QColor &colour, QSize size, qreal radius, QWidget *parent);

// A flat white card with a light grey border and corners of radius 8 ("personCard").
QWidget *flatCard(QWidget *parent = nullptr);

// A frameless scroll area over a page that holds one column (the tabs and panels that scroll).
struct ScrollingColumn {
    QScrollArea *scroll;
    QWidget *page;
    QVBoxLayout *column;
};
ScrollingColumn scrollingColumn(int margin, int spacing = -1, QWidget *parent = nullptr);
ScrollingColumn scrollingColumn(int left, int top, int right, int bottom, int spacing = -1,
                                QWidget *parent = nullptr);

// One line "label" + "value": the label grey, the value dark and semi-bold.
QLabel *labelValue(const QString &label, const QString &value, QWidget *parent = nullptr);

// A grey small label over a bold value.
QWidget *stackedValue(const QString &label, const QString &value, QWidget *parent = nullptr);

// A label and value row with the label in a grey column of `labelWidth` pixels.
QWidget *infoRow(const QString &label, const QString &value, int labelWidth,
                 QWidget *parent = nullptr);

// The centred indicator of a screen that is loading.
QWidget *centredProgress(QWidget *parent = nullptr, int size = 36);
// A small spinner of `size` pixels.
QWidget *spinner(int size, QWidget *parent = nullptr);
// A centred grey line of text.
QLabel *centredText(const QString &text, QWidget *parent = nullptr);

// A row menu's two entries: "Edit" (value "edit", navy pencil) and "Delete" (value "delete", red
// bin).
QList<PopupMenuItem> editDeleteMenu();

// A delete confirmation: the title, the text and two buttons ("dialogCancel", "dialogConfirm",
// the confirm one red). Completes with true only when the user confirmed.
struct ConfirmTexts {
    QString title;
    QString text;
    QString cancel = QStringLiteral("Cancel");
    QString confirm;
};
QCoro::Task<bool> confirmDialog(QWidget *context, ConfirmTexts texts);

} // namespace RecordUi
