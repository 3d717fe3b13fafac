#include "widgets/drawer_group.h"

#include "widgets/drawer_entry_button.h"

#include <QApplication>
#include <QVBoxLayout>

DrawerGroup::DrawerGroup(const DrawerMenu::Entry &entry, QWidget *parent)
    : QWidget(parent)
    , m_routes(entry.groupRoutes) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_header =
        new DrawerEntryButton(DrawerEntryButton::Kind::GroupHeader, entry.text, entry.icon, this);
    m_header->setObjectName(QStringLiteral("drawerGroup:") + entry.text);
    column->addWidget(m_header);
    QObject::connect(m_header, &QAbstractButton::clicked, this,
                     [this] { setExpanded(!m_expanded); });

    m_children = new QWidget(this);
    m_children->setObjectName(QStringLiteral("drawerGroupChildren:") + entry.text);
    auto *subColumn = new QVBoxLayout(m_children);
    subColumn->setContentsMargins(16, 0, 0, 2);
    subColumn->setSpacing(2);
    column->addWidget(m_children);
    m_children->setVisible(false);
}

QVBoxLayout *DrawerGroup::childrenLayout() const {
    return static_cast<QVBoxLayout *>(m_children->layout());
}

void DrawerGroup::setExpanded(bool expanded) {
    // The keyboard on a sub-item that is going away stays in the menu, on the header.
    const QWidget *focused = QApplication::focusWidget();
    const bool focusInside = !expanded && focused && m_children->isAncestorOf(focused);
    m_expanded = expanded;
    m_children->setVisible(expanded);
    m_header->setExpanded(expanded);
    if (focusInside)
        m_header->setFocus(Qt::OtherFocusReason);
}
