#pragma once

#include "widgets/drawer_menu.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class DrawerEntryButton;
class QVBoxLayout;

// A group of the drawer: its header, which opens and closes it, and its sub-items indented under
// it. Object names "drawerGroup:<title>" (the header), "drawerGroupChildren:<title>".
class DrawerGroup : public QWidget {
public:
    DrawerGroup(const DrawerMenu::Entry &entry, QWidget *parent);

    QWidget *childrenBox() const { return m_children; }
    QVBoxLayout *childrenLayout() const;
    bool contains(const QString &route) const { return m_routes.contains(route); }
    DrawerEntryButton *header() const { return m_header; }
    bool isExpanded() const { return m_expanded; }

    void setExpanded(bool expanded);

private:
    QStringList m_routes;
    DrawerEntryButton *m_header;
    QWidget *m_children;
    bool m_expanded = false;
};
