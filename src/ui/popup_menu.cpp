/*
 * Shows a list of entries as an overlay next to a widget and returns the value of the chosen one
 * to the coroutine that awaits it. Each entry is a button that closes the overlay with its value
 * as the result; a dismissal closes it with an empty result, which becomes nullopt. The overlay
 * supplies the placing, the fade and the Tab order, while the entries handle the arrow keys among
 * themselves.
 */
#include "ui/popup_menu.h"

#include "ui/overlay_host.h"
#include "ui/overlay_route.h"
#include "ui/ui_theme.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Labels in a button draw with the button's text role unless told otherwise.
void paintText(QLabel *label, const QColor &color) {
    label->setForegroundRole(QPalette::WindowText);
    // With no colour given, the label keeps the one its palette has for window text.
    if (!color.isValid())
        return;
    QPalette palette = label->palette();
    // Set for all three groups, so the colour also holds in an inactive window and on a disabled
    // entry.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, color);
    label->setPalette(palette);
}

constexpr int entryMinHeight = 48;
constexpr int entryIconSize = 20;

// An entry: icon, text and subtitle laid out by labels; the button paints the hover highlight.
class PopupMenuEntry : public QAbstractButton {
public:
    PopupMenuEntry(const PopupMenuItem &item, QWidget *parent)
        : QAbstractButton(parent) {
        setObjectName(QStringLiteral("popupMenuItem"));
        setProperty("value", item.value);
        // The labels draw the words and paintEvent leaves this text out; it still serves text()
        // and accessibility tools.
        setText(item.text);
        setEnabled(item.enabled);
        setAttribute(Qt::WA_Hover);
        setCursor(item.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setMinimumHeight(entryMinHeight);

        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 6, 16, 6);
        row->setSpacing(12);
        if (!item.icon.isNull()) {
            auto *icon = new QLabel(this);
            icon->setObjectName(QStringLiteral("popupMenuItemIcon"));
            icon->setPixmap(item.icon.pixmap(entryIconSize, entryIconSize));
            icon->setFixedSize(entryIconSize, entryIconSize);
            row->addWidget(icon, 0, Qt::AlignVCenter);
        }
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title = new QLabel(item.text, this);
        title->setObjectName(QStringLiteral("popupMenuItemText"));
        QFont font = title->font();
        font.setBold(item.bold);
        title->setFont(font);
        paintText(title, item.color);
        texts->addWidget(title);
        if (!item.subtitle.isEmpty()) {
            auto *subtitle = new QLabel(item.subtitle, this);
            subtitle->setObjectName(QStringLiteral("popupMenuItemSubtitle"));
            QFont small = subtitle->font();
            // The theme's fonts are pixel-sized: the smaller line is computed in pixels too.
            small.setPixelSize(qMax(1, qRound(QFontInfo(small).pixelSize() * 0.85)));
            subtitle->setFont(small);
            paintText(subtitle, item.subtitleColor);
            texts->addWidget(subtitle);
        }
        row->addLayout(texts, 1);
    }

    // Raises a low entry to the minimum: a 20-pixel icon with its margins asks for 32 and gets 48.
    QSize sizeHint() const override { return layout()->sizeHint().expandedTo(minimumSize()); }

protected:
    // Up and Down go round the entries that can be chosen (Home and End to the first and the
    // last); Enter chooses, as Space does.
    void keyPressEvent(QKeyEvent *event) override {
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Holding Enter down clicks once; the repeats are swallowed.
            if (!event->isAutoRepeat())
                click();
            return;
        }
        if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Home && key != Qt::Key_End) {
            QAbstractButton::keyPressEvent(event);
            return;
        }
        // The entries find each other by their shared object name among the list's direct
        // children, which come in the order they were added. Dividers have another name and
        // disabled entries are skipped, so the focus lands only on something that can be chosen.
        QList<QAbstractButton *> entries;
        for (auto *entry : parentWidget()->findChildren<QAbstractButton *>(
                 objectName(), Qt::FindDirectChildrenOnly))
            if (entry->isEnabled())
                entries.append(entry);
        const qsizetype at = entries.indexOf(this);
        if (entries.isEmpty() || at < 0)
            return;
        // Home keeps this 0. Both arrows wrap: among three entries, Up from 0 gives (0 + 2) % 3 =
        // 2 and Down from 2 gives 0.
        qsizetype next = 0;
        if (key == Qt::Key_End)
            next = entries.size() - 1;
        else if (key == Qt::Key_Down)
            next = (at + 1) % entries.size();
        else if (key == Qt::Key_Up)
            next = (at + entries.size() - 1) % entries.size();
        entries.at(next)->setFocus(Qt::TabFocusReason);
    }

    void paintEvent(QPaintEvent *) override {
        // Focus is painted like hover, so keyboard users see where they are; a press is shaded
        // more strongly. The labels are child widgets and draw over the fill.
        if (!isEnabled() || !(underMouse() || isDown() || hasFocus()))
            return;
        QPainter painter(this);
        painter.fillRect(rect(), UiTheme::shade(isDown() ? 20 : 10));
    }
};

QFrame *divider(QWidget *parent) {
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("popupMenuDivider"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    QPalette palette = line->palette();
    // A plain frame line is drawn in the window text colour, hence this role.
    palette.setColor(QPalette::WindowText, UiTheme::divider);
    line->setPalette(palette);
    return line;
}

} // namespace

PopupMenuItem PopupMenuItem::separator() {
    PopupMenuItem item;
    item.divider = true;
    item.enabled = false;
    return item;
}

// Gives nullopt when there is no host or the menu is dismissed. The list and options are taken by
// value because a coroutine outlives the call that starts it, and references to the caller's
// objects could dangle.
QCoro::Task<std::optional<QString>> showPopupMenu(QWidget *anchor, QList<PopupMenuItem> items,
                                                  PopupMenuOptions options) {
    OverlayHost *host = OverlayHost::of(anchor);
    if (!host)
        co_return std::nullopt;

    OverlayOptions overlay;
    overlay.kind = OverlayKind::Menu;
    overlay.placement = OverlayPlacement::Anchored;
    overlay.transition = OverlayTransition::Fade;
    overlay.anchor = anchor;
    overlay.anchorOffset = options.offset;
    overlay.barrierDismissible = true;
    // Nothing is dimmed, but the barrier still lies over the window, and a tap outside the menu
    // dismisses it.
    overlay.barrierOpacity = 0;
    overlay.durationMs = options.durationMs;
    overlay.frameName = QStringLiteral("popupMenu");
    overlay.cornerRadius = 4;
    overlay.borderColor = UiTheme::border;

    const int minWidth = options.minWidth;
    const int maxWidth = options.maxWidth;
    // The builder may hold `items` by reference, since the list lives in this coroutine's frame
    // and not in the caller's.
    OverlayRoute *route = host->open(
        anchor, OverlayHost::ContentBuilder([&items, minWidth, maxWidth](QWidget *parent) {
            auto *list = new QWidget(parent);
            list->setObjectName(QStringLiteral("popupMenuList"));
            auto *column = new QVBoxLayout(list);
            column->setContentsMargins(0, 8, 0, 8);
            column->setSpacing(0);
            for (const PopupMenuItem &item : std::as_const(items)) {
                if (item.divider) {
                    column->addWidget(divider(list));
                    continue;
                }
                auto *entry = new PopupMenuEntry(item, list);
                // Copied into the click handler, which then does not depend on the list.
                const QString value = item.value;
                // The entry serves as the way to find its overlay. It outlives its own handler,
                // because the route is deleted later from the event loop.
                QObject::connect(entry, &QAbstractButton::clicked, entry,
                                 [entry, value] { OverlayHost::close(entry, value); });
                column->addWidget(entry);
            }
            list->setMinimumWidth(minWidth);
            list->setMaximumWidth(maxWidth);
            return list;
        }),
        std::move(overlay));

    // The route deletes itself after closing, so it must not be used past this point.
    const std::any result = co_await route->result();
    // The cast gives null for the empty result of a dismissal. An entry whose value is an empty
    // string still counts as chosen and returns that string.
    if (const auto *value = std::any_cast<QString>(&result))
        co_return *value;
    co_return std::nullopt;
}
