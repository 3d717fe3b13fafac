#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The drawer's menu, top to bottom: every section, item and group the signed-in shell offers.
// A new page gets its entry here (an item, or a sub-item of its group).
struct DrawerMenu {
    struct SubItem {
        QString text;
        QString route;
    };
    // One line of the menu: a section header, an item (one route) or a group (the routes it counts
    // as its own, and its sub-items).
    struct Entry {
        enum class Kind { Section, Item, Group };
        Kind kind;
        QString text;
        QString icon;
        QString route;
        QStringList groupRoutes;
        QList<SubItem> subItems;
    };

    // The menu, top to bottom.
    static const QList<Entry> &entries();
    // Every route an item or a sub-item opens, in menu order.
    static QStringList entryRoutes();
};
