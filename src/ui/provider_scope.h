#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/provider_root.h"

// The widget that makes a ProviderRoot reachable from everything inside it (overlays opened from
// inside it included): Providers::of walks up to the nearest scope. It shows one child, filling it.
class ProviderScope : public QWidget {
    Q_OBJECT
public:
    // The root is not owned.
    explicit ProviderScope(ProviderRoot *root, QWidget *parent = nullptr);

    ProviderRoot *root() const { return m_root; }

    QWidget *child() const { return m_child; }
    // Shows `child` (taken over) in place of the current one, which is deleted.
    void setChild(QWidget *child);

private:
    QPointer<ProviderRoot> m_root;
    QPointer<QWidget> m_child;
};
