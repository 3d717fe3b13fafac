#include "widgets/drawer_menu.h"

QStringList DrawerMenu::entryRoutes(const QList<Entry> &entries) {
    QStringList routes;
    for (const Entry &entry : entries) {
        if (entry.kind == Entry::Kind::Item)
            routes << entry.route;
        for (const SubItem &sub : entry.subItems)
            routes << sub.route;
    }
    return routes;
}
