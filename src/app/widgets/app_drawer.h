#pragma once

#include "ui/navigator.h"
#include "widgets/drawer_menu.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QKeyEvent;
class QScrollArea;
class DrawerEntryButton;
class DrawerGroup;

// The navigation menu of the signed-in shell: the brand block, the five titled sections of entries
// and groups of the menu it is given, and the logout footer (LogoutDialog). It highlights the entry
// of the current inner route (none while the page shown has no entry); a tap on an entry makes that
// entry's page the only page of the inner navigator, once the pages it replaces may go (a changed
// form asks first). Opening a group scrolls its entries into view. The list scrolls (between the
// brand block and the footer, clipped at both) so that the current entry always shows. By keyboard
// the list is one tab stop (the current page's entry) and the footer another: Up and Down move
// between the entries that show, Right and Left open and close a group (and go into and out of it),
// Enter or Space opens an entry's page or opens and closes a group; the entry with the keyboard
// wears a ring. A group's arrow points down while it is open.
//
// Object names for tests: "drawerItem:<route>" for items and sub-items (property "highlighted"),
// "drawerGroup:<title>" for group headers (properties "active", "expanded" and, once painted,
// "chevron": "down" or "right"), "drawerLogout" for
// the footer, and in the dialog "logoutDialogCancel", "logoutDialogLogout", "logoutDialogExit".
class AppDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int dockedWidth = 260;

    // `navigator` is the shell's inner navigator (not owned); the drawer navigates through it while
    // it exists.
    // `entries` is the menu, top to bottom.
    AppDrawer(QList<DrawerMenu::Entry> entries, const QString &currentRoute, bool isDocked,
              Navigator *navigator, QWidget *parent = nullptr);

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
    // The hover looks to whatever is under the pointer now that the list has scrolled or been
    // laid out again under it.
    void followPointer();
    // The hover looks to the entries under `pointer` (global); none: the pointer left the list.
    void hoverAt(std::optional<QPoint> pointer);
    void watchKeys(DrawerEntryButton *entry);
    // The entry Tab comes to: the current page's, else its group's header, else the first.
    DrawerEntryButton *landing() const;
    // The one entry that is a tab stop.
    void setRover(DrawerEntryButton *entry);
    void focusEntry(DrawerEntryButton *entry);
    // Scrolls the list to show the focused `entry` whole, its ring clear of the list's edges.
    void revealFocused(QWidget *entry);
    DrawerGroup *groupOf(const DrawerEntryButton *entry) const;
    bool entryKey(DrawerEntryButton *entry, const QKeyEvent *event);

    QList<DrawerMenu::Entry> m_entries;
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
