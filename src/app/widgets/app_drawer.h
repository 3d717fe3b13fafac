#pragma once

#include "ui/navigator.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QKeyEvent;
class QScrollArea;
class QVariantAnimation;
class DrawerEntryButton;
class DrawerGroup;

// Slides the widget it holds a few pixels to the right while the pointer is over it, and back when
// the pointer leaves. The held widget keeps that room free on its right, so nothing is clipped.
class HoverFloat : public QWidget {
    Q_OBJECT
public:
    static constexpr int shift = 4;
    static constexpr int durationMs = 180;

    // `child` is taken over.
    explicit HoverFloat(QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    bool isHovered() const { return m_hovered; }
    // Whether the pointer is over it, told by whoever moved it under a still pointer (a scroll).
    void setHovered(bool hovered);
    // The current shift to the right, in pixels (between 0 and `shift`).
    qreal offset() const { return m_offset; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setOffset(qreal offset);

    QWidget *m_child;
    QHBoxLayout *m_layout;
    QVariantAnimation *m_animation;
    bool m_hovered = false;
    qreal m_offset = 0;
};

// The navigation menu of the signed-in shell: the brand block, five titled sections of entries and
// groups, and the logout footer. It highlights the entry of the current inner route (none while
// the page shown has no entry); a tap on an entry makes that entry's page the only page of the
// inner navigator, once the pages it replaces may go (a changed form asks first). Opening a group
// scrolls its entries into view. The list scrolls (between
// the brand block and the footer, clipped at both) so that the current entry always shows.
// By keyboard the list is one tab stop (the current page's entry) and the footer another: Up and
// Down move between the entries that show, Right and Left open and close a group (and go into
// and out of it), Enter or Space opens an entry's page or opens and closes a group; the entry
// with the keyboard wears a ring. A group's arrow points down while it is open.
//
// Object names for tests: "drawerItem:<route>" for items and sub-items (property "highlighted"),
// "drawerGroup:<title>" for group headers (properties "active", "expanded" and, once painted,
// "chevron": "down" or "right"), "drawerLogout" for
// the footer, and in the dialog "logoutDialogCancel", "logoutDialogLogout", "logoutDialogExit".
class AppDrawer : public QWidget {
    Q_OBJECT
public:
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

    static constexpr int dockedWidth = 260;

    // `navigator` is the shell's inner navigator (not owned); the drawer navigates through it while
    // it exists.
    AppDrawer(const QString &currentRoute, bool isDocked, Navigator *navigator,
              QWidget *parent = nullptr);

    // The menu, top to bottom.
    static const QList<Entry> &entries();
    // Every route an item or a sub-item opens, in menu order.
    static QStringList entryRoutes();

    QString currentRoute() const { return m_currentRoute; }
    // Moves the highlight; groups keep whether the user opened or closed them.
    void setCurrentRoute(const QString &route);
    bool isDocked() const { return m_isDocked; }
    Navigator *navigator() const { return m_navigator; }

    // What a tap on an item or a sub-item does (public so the shell's tests can drive it too).
    void openRoute(const QString &route);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildBrand();
    QWidget *buildList();
    QWidget *buildFooter();
    void applyHighlight();
    // Scrolls the list so the current entry (or its closed group's header) shows whole.
    void revealCurrent();
    // Scrolls the list so an opened group's entries show.
    void revealGroup(DrawerGroup *group);
    // The hover looks to whatever is under the pointer now that the list has scrolled.
    void followPointer();
    QCoro::Task<> showLogoutDialog();
    void watchKeys(DrawerEntryButton *entry);
    // The entry Tab comes to: the current page's, else its group's header, else the first.
    DrawerEntryButton *landing() const;
    // The one entry that is a tab stop.
    void setRover(DrawerEntryButton *entry);
    void focusEntry(DrawerEntryButton *entry);
    DrawerGroup *groupOf(const DrawerEntryButton *entry) const;
    bool entryKey(DrawerEntryButton *entry, const QKeyEvent *event);

    QString m_currentRoute;
    bool m_isDocked;
    QPointer<Navigator> m_navigator;
    QScrollArea *m_list = nullptr;
    QList<DrawerEntryButton *> m_routeButtons;
    QList<DrawerGroup *> m_groups;
    // Items, group headers and sub-items, top to bottom: the order of the arrow keys.
    QList<DrawerEntryButton *> m_keyOrder;
    DrawerEntryButton *m_rover = nullptr;
};
