#include "ui/enter_presses_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

void EnterPressesButton::install() {
    if (!qApp || qApp->findChild<EnterPressesButton *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new EnterPressesButton(qApp));
}

bool EnterPressesButton::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)))
        return QObject::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    auto *button = qobject_cast<QAbstractButton *>(widget);
    const bool pressable =
        qobject_cast<QPushButton *>(widget) || qobject_cast<QToolButton *>(widget);
    if (!button || !pressable || !button->hasFocus() || !button->isEnabled())
        return QObject::eventFilter(watched, event);
    button->animateClick();
    return true;
}
