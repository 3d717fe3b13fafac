/*
 * Shows one child at a time in a layout without margins, and carries the root pointer for lookups
 * from below.
 */
#include "ui/provider_scope.h"

#include "ui/provider_root.h"

#include <QVBoxLayout>

ProviderScope::ProviderScope(ProviderRoot *root, QWidget *parent)
    : QWidget(parent)
    , m_root(root) {
    setObjectName(QStringLiteral("providerScope"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void ProviderScope::setChild(QWidget *child) {
    if (child == m_child)
        return;
    if (QWidget *old = m_child) {
        layout()->removeWidget(old);
        old->hide();
        // Deletion waits for the event loop, so the old child's own handler may ask for the swap.
        old->deleteLater();
    }
    m_child = child;
    if (child) {
        layout()->addWidget(child);
        child->setVisible(true);
    }
}
