#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The shape of the drawer's menu: sections, items and groups, top to bottom. The menu itself is
// the composition's (AppShell::drawerEntries); the shell hands it to the drawer.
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

    // Every route an item or a sub-item of `entries` opens, in menu order.
    static QStringList entryRoutes(const QList<Entry> &entries);
};
