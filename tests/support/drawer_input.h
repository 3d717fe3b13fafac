#pragma once

#include "widgets/app_drawer.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QScrollArea>
#include <QStringList>
#include <QTest>

namespace DrawerInput {

inline QAbstractButton *drawerButton(QWidget *root, const QString &name) {
    return root->findChild<QAbstractButton *>(name);
}

// The routes of the drawer's lit items and sub-items.
inline QStringList litRoutes(AppDrawer *drawer) {
    QStringList routes;
    for (auto *button : drawer->findChildren<QAbstractButton *>()) {
        if (button->objectName().startsWith(QStringLiteral("drawerItem:")) &&
            button->property("highlighted").toBool())
            routes << button->objectName().mid(QStringLiteral("drawerItem:").size());
    }
    return routes;
}

// Makes the entry of `route` visible (opening its group when it sits in a closed one) and taps
// it as a user would. False when the drawer has no such entry or it cannot be shown.
inline bool tapEntry(AppDrawer *drawer, const QString &route) {
    QAbstractButton *button = drawerButton(drawer, QStringLiteral("drawerItem:") + route);
    if (!button)
        return false;
    // A click lands where the widget shows on screen: scroll to whatever is tapped first.
    auto *scroll = drawer->findChild<QScrollArea *>(QStringLiteral("drawerList"));
    const auto bringIntoView = [scroll](QWidget *widget) {
        // Shown once its group has opened, and placed now rather than at the layout's next pass.
        if (!TestWait::until([widget] { return widget->isVisible(); }))
            return;
        if (scroll && scroll->widget() && scroll->widget()->layout())
            scroll->widget()->layout()->activate();
        if (scroll)
            scroll->ensureWidgetVisible(widget);
    };
    if (!button->isVisible()) {
        for (auto *group : drawer->findChildren<QAbstractButton *>()) {
            if (!group->objectName().startsWith(QStringLiteral("drawerGroup:")))
                continue;
            QWidget *children = drawer->findChild<QWidget *>(
                QStringLiteral("drawerGroupChildren:") + group->text());
            if (children && children->isAncestorOf(button) && !children->isVisible()) {
                bringIntoView(group);
                QTest::mouseClick(group, Qt::LeftButton, {}, group->rect().center());
            }
        }
    }
    bringIntoView(button);
    if (!button->isVisible())
        return false;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    return true;
}

} // namespace DrawerInput
