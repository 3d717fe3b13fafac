#pragma once

#include <QAbstractButton>
#include <QString>

// An item, a sub-item, a group's header or the footer's logout row of the drawer, drawn by hand so
// that each highlight looks exactly as the menu's rules say. Properties "highlighted" (items,
// sub-items), "active", "expanded" and, once painted, "chevron" (group headers), and
// "displayedText" (the text as it shows, elided where it does not fit).
class DrawerEntryButton : public QAbstractButton {
public:
    enum class Kind { Item, SubItem, GroupHeader, Footer };

    DrawerEntryButton(Kind kind, const QString &text, const QString &icon, QWidget *parent);

    Kind kind() const { return m_kind; }
    QString route() const { return m_route; }
    void setRoute(const QString &route) { m_route = route; }

    bool isLit() const { return m_lit; }
    // Highlighted (item, sub-item) or active (group header).
    void setLit(bool lit);
    void setExpanded(bool expanded);

    // Whether the pointer is over the entry: from its entering and leaving, and from the drawer
    // when the list scrolled under a still pointer (which Qt tells no widget of).
    void setPointerOver(bool over);
    bool isPointerOver() const { return m_pointerOver; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_pointerOver = false;
    Kind m_kind;
    QString m_icon;
    QString m_route;
    bool m_lit = false;
    bool m_keyboardFocus = false;
};
