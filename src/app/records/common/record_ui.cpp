/*
 * Builds the widgets, messages and confirmation that the record screens are put together from. The
 * builders return widgets with their object names, fonts and colours already set, and keep no
 * state of their own afterwards. The message functions meet in `showMessage`, which picks between
 * a passing snack bar and one that stays. `confirmDialog` is a coroutine that shows a
 * `MessageDialog` and turns its result into a bool. Larger pieces are composed of smaller ones:
 * `sectionHeader` ends in a `divider`, and `centredProgress` holds a `spinner`.
 */
#include "records/common/record_ui.h"

#include "core/app_theme.h"
#include "records/common/message_dialog.h"
#include "records/store/unsettled_writes.h"
#include "ui/app_dialog.h"
#include "ui/app_icon.h"
#include "ui/busy_ring.h"
#include "ui/navigator.h"
#include "ui/network_image_view.h"
#include "ui/overlay_host.h"
#include "ui/popup_menu.h"
#include "ui/side_panel.h"
#include "ui/snack_bar.h"
#include "ui/snack_bar_host.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <any>

namespace RecordUi {

// The text itself decides how long the message stays, so callers need not know which failures
// leave a write's outcome unknown. Rewording such a text must keep it recognisable to
// `UnsettledWrites::tellsUnknown`, or it turns into a passing message.
void showMessage(QWidget *context, const QString &text, const QColor &background) {
    if (!UnsettledWrites::tellsUnknown(text)) {
        showSnackBar(context, text, background);
        return;
    }
    // The lasting message needs options that `showSnackBar` is not given here, so it goes to the
    // host directly. With no host for `context` nothing is shown.
    SnackBarHost *host = SnackBarHost::of(context);
    if (!host)
        return;
    SnackBarOptions options;
    options.text = text;
    options.background = background;
    // Zero stands for no time limit; the action label gives the user the way to close the message.
    options.durationMs = 0;
    options.actionLabel = closeLabel;
    host->show(std::move(options));
}

void showSuccess(QWidget *context, const QString &text) {
    showMessage(context, text, AppTheme::success);
}

void showFailure(QWidget *context, const QString &text) {
    showMessage(context, text, AppTheme::error);
}

void showPlain(QWidget *context, const QString &text) {
    // A default-constructed options object supplies the toolkit's own colour, so it is not
    // repeated here.
    showMessage(context, text, SnackBarOptions{}.background);
}

SidePanelOptions panelOptions() {
    SidePanelOptions options;
    options.barrierLabel = QStringLiteral("Dismiss");
    return options;
}

QString initialOf(const QString &text, const QString &fallback, bool upperCase) {
    if (text.isEmpty())
        return fallback;
    // A surrogate pair is one character to the user.
    const int length = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    // An emoji outside the basic plane takes two QChars, and cutting after one would leave half a
    // pair that cannot be drawn. With "anna" the length is 1 and the result is "a", or "A" when
    // upper case is asked for.
    const QString first = text.left(length);
    return upperCase ? first.toUpper() : first;
}

QString fileNameOf(const QString &path, bool splitBackslash) {
    QString name = path;
    // When the separator is absent, `lastIndexOf` gives -1 and `mid(0)` keeps the whole name.
    // "C:\docs/a.pdf" becomes "docs/a.pdf" here and "a.pdf" below; without the split it also ends
    // as "a.pdf", but "C:\docs\a.pdf" would stay whole. A path ending in a separator gives an
    // empty name.
    if (splitBackslash)
        name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

QWidget *sectionHeader(const QString &title, const QString &iconName, QWidget *parent) {
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("sectionHeader"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 4);
    column->setSpacing(6);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    if (!iconName.isEmpty()) {
        auto *icon = new QLabel(box);
        icon->setPixmap(AppIcon::pixmap(iconName, AppTheme::primary, 18));
        row->addWidget(icon);
    }
    auto *label = new QLabel(title, box);
    label->setObjectName(QStringLiteral("sectionTitle"));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::primary.name()));
    row->addWidget(label);
    row->addStretch(1);
    column->addLayout(row);
    column->addWidget(divider(box));
    return box;
}

QWidget *panelTopBar(const QString &title, std::function<void()> onClose, QWidget *parent) {
    auto *bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("panelTopBar"));
    // The selector names the bar, so that the background and the bottom border do not spread to
    // the labels inside it, which are frames too.
    bar->setStyleSheet(AppTheme::sheet(QStringLiteral("QFrame#panelTopBar { background: @white;"
                                                      " border-bottom: 1px solid @border; }")));
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 16, 0);
    row->setSpacing(8);
    auto *close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("panelClose"));
    close->setIcon(AppIcon::icon(QStringLiteral("x"), AppTheme::appBarForeground, 22));
    close->setIconSize(QSize(22, 22));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    // A page that is pushed closes on Escape as a panel does.
    Navigator::closeOnEscape(close);
    row->addWidget(close);
    auto *label = new QLabel(title, bar);
    label->setObjectName(QStringLiteral("panelTitle"));
    label->setFont(AppTheme::pixelFont(label->font(), AppTheme::fontSubtitle, QFont::Bold));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::appBarForeground.name()));
    row->addWidget(label, 1);
    // The callback is moved into the connection and lives as long as it does. An empty one is
    // allowed: the click then does nothing, where calling it would throw.
    QObject::connect(close, &QToolButton::clicked, bar, [onClose = std::move(onClose)] {
        if (onClose)
            onClose();
    });
    return bar;
}

QWidget *divider(QWidget *parent, const QColor &colour) {
    // Filled through its palette: a style sheet of its own would be parsed and matched for each
    // line of a page.
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    // Without this the palette's window colour is not painted for a child widget, and the line
    // would show its parent's background.
    line->setAutoFillBackground(true);
    return line;
}

// Painting the shape once into a pixmap spares the label a style sheet, and a later paint just
// draws the picture.
QLabel *colourMark(const QColor &colour, QSize size, qreal radius, QWidget *parent) {
    // The picture is made in device pixels but drawn in logical ones: at a ratio of 2, a 10 by 10
    // mark gets a 20 by 20 pixmap, while the painter still works in 10 by 10. Without a parent the
    // application's ratio stands in for the widget's.
    const qreal ratio = parent ? parent->devicePixelRatioF() : qApp->devicePixelRatio();
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, so the corners outside the rounded shape must be
    // cleared first.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    // Painting ends before the label takes its copy of the picture.
    painter.end();
    auto *mark = new QLabel(parent);
    mark->setFixedSize(size);
    mark->setPixmap(picture);
    return mark;
}

QWidget *flatCard(QWidget *parent) {
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("personCard"));
    // Tied to the object name, so that frames and labels placed in the card do not take on its
    // border. Renaming the card without changing the selector would lose the look.
    card->setStyleSheet(AppTheme::sheet(QStringLiteral("QFrame#personCard { background: @white;"
                                                       " border: 1px solid @cardBorder;"
                                                       " border-radius: 8px; }")));
    return card;
}

ScrollingColumn scrollingColumn(int margin, int spacing, QWidget *parent) {
    return scrollingColumn(margin, margin, margin, margin, spacing, parent);
}

// The three pointers are handed out without ownership: the scroll area belongs to `parent`, or to
// the caller when there is none, and the page belongs to the scroll area. Callers add their
// content to `column`.
ScrollingColumn scrollingColumn(int left, int top, int right, int bottom, int spacing,
                                QWidget *parent) {
    ScrollingColumn parts;
    parts.scroll = new QScrollArea(parent);
    parts.scroll->setFrameShape(QFrame::NoFrame);
    // Lets the page follow the viewport's width and grow with its content; otherwise it would keep
    // a size of its own.
    parts.scroll->setWidgetResizable(true);
    parts.page = new QWidget;
    parts.column = new QVBoxLayout(parts.page);
    parts.column->setContentsMargins(left, top, right, bottom);
    // A negative spacing, the default, leaves the style's own spacing in place; 0 is a real value
    // that closes the gaps.
    if (spacing >= 0)
        parts.column->setSpacing(spacing);
    // The layout is already on the page at this point, as QScrollArea requires. This call also
    // makes the scroll area the page's owner.
    parts.scroll->setWidget(parts.page);
    return parts;
}

QLabel *labelValue(const QString &label, const QString &value, QWidget *parent) {
    auto *text = new QLabel(parent);
    text->setObjectName(QStringLiteral("labelValue"));
    text->setTextFormat(Qt::RichText);
    // Label and value are escaped, so a value such as "A<B" is shown as typed and not read as
    // markup. The four texts go into one `arg` call, which replaces the places in a single pass: a
    // value containing "%1" is left alone, where chained calls could fill it in.
    text->setText(QStringLiteral("<span style=\"color:%1\">%2</span>"
                                 "<span style=\"color:%3; font-weight:600\">%4</span>")
                      .arg(AppTheme::label.name(), label.toHtmlEscaped(),
                           AppTheme::appBarForeground.name(), value.toHtmlEscaped()));
    // Tests and accessibility read the plain line.
    text->setAccessibleName(label + value);
    return text;
}

QWidget *stackedValue(const QString &label, const QString &value, QWidget *parent) {
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("stackedValue"));
    box->setAccessibleName(label);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *caption = new QLabel(label, box);
    caption->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @label; font-size: 12px;")));
    column->addWidget(caption);
    auto *shown = new QLabel(value, box);
    shown->setObjectName(QStringLiteral("stackedValueText"));
    QFont font = shown->font();
    font.setBold(true);
    shown->setFont(font);
    column->addWidget(shown);
    return box;
}

QWidget *infoRow(const QString &label, const QString &value, int labelWidth, QWidget *parent) {
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("infoRow"));
    box->setAccessibleName(label);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    auto *caption = new QLabel(label, box);
    caption->setObjectName(QStringLiteral("infoLabel"));
    // A fixed width lines up the values of rows stacked under each other, provided they are given
    // the same `labelWidth`.
    caption->setFixedWidth(labelWidth);
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::label.name()));
    // Keeps the caption beside the value's first line when the value wraps over several.
    row->addWidget(caption, 0, Qt::AlignTop);
    auto *shown = new QLabel(value, box);
    shown->setObjectName(QStringLiteral("infoValue"));
    shown->setWordWrap(true);
    QFont font = shown->font();
    font.setBold(true);
    shown->setFont(font);
    shown->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::appBarForeground.name()));
    row->addWidget(shown, 1);
    return box;
}

QWidget *spinner(int size, QWidget *parent) {
    auto *ring = new BusyRing(parent);
    ring->setObjectName(QStringLiteral("progressSpinner"));
    ring->setFixedSize(size, size);
    ring->setColor(AppTheme::primary);
    // The ring is already running when it is returned, so callers just place it.
    ring->start();
    return ring;
}

QWidget *centredProgress(QWidget *parent, int size) {
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("centredProgress"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 40, 0, 40);
    // Equal stretches on both sides keep the spinner in the middle whatever the box's width.
    row->addStretch(1);
    row->addWidget(spinner(size, box));
    row->addStretch(1);
    return box;
}

QLabel *centredText(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("centredText"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// The texts are taken by value because the coroutine is suspended while the dialog is open, and a
// reference to a caller's temporary would be dead by the time it resumed.
QCoro::Task<bool> confirmDialog(QWidget *context, ConfirmTexts texts) {
    MessageDialog dialog;
    dialog.objectName = QStringLiteral("confirmDialog");
    dialog.title = texts.title;
    dialog.text = texts.text;
    // The empty result on Cancel also makes `MessageDialog::build` mark that button as the
    // keyboard's starting point, so giving it `false` instead would move the initial focus off it.
    dialog.buttons = {
        {texts.cancel, QStringLiteral("dialogCancel"), AppTheme::ButtonStyle::Text, {}},
        {texts.confirm, QStringLiteral("dialogConfirm"), AppTheme::ButtonStyle::Danger, true},
    };
    // The description is captured by value, so the builder does not depend on this function's
    // local.
    const auto build = [dialog](QWidget *parent) { return dialog.build(parent); };
    DialogOptions options;
    options.cornerRadius = 16;
    // Named arguments: GCC 12 destroys temporaries inside co_await twice.
    const std::function<QWidget *(QWidget *)> builder = build;
    const std::any result = co_await showAppDialog(context, builder, options);
    // The pointer form of `any_cast` gives null for an empty result or one of another type, where
    // the reference form would throw. Cancel, with no result, therefore completes as false, and
    // Delete's `true` as true.
    const bool *confirmed = std::any_cast<bool>(&result);
    co_return confirmed &&*confirmed;
}

QWidget *avatar(const QString &letter, int diameter, const QColor &background,
                const QString &imageUrl, qreal letterPixelSize, QWidget *parent) {
    // The prefix also covers "https" and is case-sensitive. An empty address or a relative path
    // falls through to the letter.
    if (imageUrl.startsWith(QLatin1String("http"))) {
        auto *image = new NetworkImageView(parent);
        image->setObjectName(QStringLiteral("avatarImage"));
        image->setCircular(true);
        image->setFixedSize(diameter, diameter);
        image->setPlaceholderColor(background);
        image->setPlaceholderForeground(AppTheme::primary);
        // The view gets the letter and colours of the other branch, so that its placeholder
        // matches a plain letter avatar.
        image->setPlaceholderText(letter);
        image->setSource(imageUrl);
        return image;
    }
    // The font is set before the letter joins `parent`: under the window's style sheet a font
    // change styles the label at once, and again when it is first shown.
    auto *label = new QLabel(letter);
    label->setObjectName(QStringLiteral("avatarLetter"));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(diameter, diameter);
    // The label has no parent yet and so inherits no font from it; the parent's font is fetched by
    // hand to keep its family and size.
    QFont font = parent ? parent->font() : label->font();
    font.setBold(true);
    // Zero, the default, keeps the inherited size and just makes it bold.
    if (letterPixelSize > 0)
        font = AppTheme::pixelFont(font, letterPixelSize, QFont::Bold);
    label->setFont(font);
    label->setParent(parent);
    // A radius of half the side turns the square into a circle: a diameter of 40 gives 20. The
    // division is whole, so 41 gives 20 as well.
    label->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; border-radius: %3px; }")
            .arg(background.name(), AppTheme::primary.name())
            .arg(diameter / 2));
    return label;
}

QWidget *iconText(const QString &iconName, const QString &text, const QColor &colour,
                  QWidget *parent, const QString &objectName) {
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto *icon = new QLabel(box);
    icon->setPixmap(AppIcon::pixmap(iconName, colour, 14));
    // The icon keeps the size of its picture, which leaves spare width to the text.
    icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(icon);
    auto *label = new QLabel(text, box);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    // The text keeps beside its icon: the room left over goes after it.
    row->addWidget(label, 1);
    return box;
}

QLabel *chip(const QString &text, const QColor &background, const QColor &foreground,
             QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("chip"));
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 4px;"
                                        " padding: 2px 6px; font-size: 11px; font-weight: bold; }")
                             .arg(background.name(), foreground.name()));
    // A maximum policy stops a layout from stretching the chip's coloured background beyond its
    // text and padding; it may still shrink.
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return label;
}

// The values are fixed words kept apart from the displayed texts, so a text can be reworded
// without touching code that compares the value.
QList<PopupMenuItem> editDeleteMenu() {
    PopupMenuItem edit;
    edit.value = QStringLiteral("edit");
    edit.text = QStringLiteral("Edit");
    edit.icon = AppIcon::icon(QStringLiteral("pencil"), AppTheme::primary, 16);
    PopupMenuItem remove;
    remove.value = QStringLiteral("delete");
    remove.text = QStringLiteral("Delete");
    remove.icon = AppIcon::icon(QStringLiteral("trash-2"), AppTheme::error, 16);
    remove.color = AppTheme::error;
    return {edit, remove};
}

} // namespace RecordUi
