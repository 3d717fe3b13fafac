#include "widgets/restart_widget.h"

#include "ui/overlay_host.h"
#include "ui/overlay_route.h"
#include "ui/snack_bar_host.h"

#include <QMetaObject>
#include <QVBoxLayout>

RestartWidget::RestartWidget(ChildBuilder builder, QWidget *parent)
    : QWidget(parent)
    , m_builder(std::move(builder)) {
    setObjectName(QStringLiteral("restartWidget"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildChild();
}

RestartWidget::~RestartWidget() {
    // The tree goes before the builder it may still refer to.
    delete m_child;
}

RestartWidget *RestartWidget::of(QWidget *context) {
    for (QWidget *widget = context; widget; widget = OverlayRoute::logicalParent(widget)) {
        if (auto *restartWidget = qobject_cast<RestartWidget *>(widget))
            return restartWidget;
    }
    // Overlay content whose opener is gone (or the window's own overlays and snack bars) still
    // belongs to the application of its window.
    if (context && context->window())
        return context->window()->findChild<RestartWidget *>();
    return nullptr;
}

void RestartWidget::restartApp(QWidget *context) {
    if (RestartWidget *root = of(context))
        root->restart();
}

void RestartWidget::restart() {
    if (m_restartPending)
        return;
    m_restartPending = true;
    QMetaObject::invokeMethod(this, &RestartWidget::rebuild, Qt::QueuedConnection);
}

void RestartWidget::rebuild() {
    m_restartPending = false;
    // Overlays and the snack bar belong to the window, not to the tree: whatever the old tree
    // showed there goes with it.
    if (QWidget *host = window()) {
        OverlayHost::of(host)->closeAll();
        if (SnackBarHost *snackBars = SnackBarHost::of(host))
            snackBars->hideCurrent();
    }
    // Deleted now, not later: nothing of the old tree (holders included) may outlive the rebuild.
    delete m_child;
    buildChild();
    emit restarted();
}

void RestartWidget::buildChild() {
    ++m_key;
    QWidget *child = m_builder ? m_builder(this) : nullptr;
    if (!child)
        child = new QWidget(this);
    child->setParent(this);
    layout()->addWidget(child);
    child->show();
    m_child = child;
}
