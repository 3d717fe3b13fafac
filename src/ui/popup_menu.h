#pragma once

#include <QColor>
#include <QCoroTask>
#include <QIcon>
#include <QList>
#include <QPoint>
#include <QString>
#include <optional>

class QWidget;

// One line of a popup menu.
struct PopupMenuItem {
    QString value;
    QString text;
    QIcon icon;
    // A second, smaller line under the text.
    QString subtitle;
    // A disabled entry is shown but cannot be chosen.
    bool enabled = true;
    bool bold = false;
    // Colours of the text and the subtitle (kept on an entry that cannot be chosen); invalid: the
    // theme's.
    QColor color;
    QColor subtitleColor;
    // A thin line in place of an entry.
    bool divider = false;

    static PopupMenuItem separator();
};

struct PopupMenuOptions {
    // Where the menu's top-left corner goes relative to the anchor's top-left corner; default:
    // just below the anchor. The menu stays inside the window.
    std::optional<QPoint> offset;
    int minWidth = 112;
    int maxWidth = 280;
    int durationMs = 150;
};

// Opens a menu (a box named "popupMenu" whose entries are named "popupMenuItem" and carry their
// value in the property "value") next to `anchor`. Completes with the chosen entry's value, or
// with none when the menu is dismissed (a click beside it, Escape). It opens with the keyboard on
// its first entry that can be chosen; Up and Down move it (the entry under it lit as under the
// pointer), Enter or Space chooses.
QCoro::Task<std::optional<QString>> showPopupMenu(QWidget *anchor, QList<PopupMenuItem> items,
                                                  PopupMenuOptions options = {});
