/*
 * Lets a widget that takes no presses of its own be pressed from the keyboard, through a child
 * object that filters its events and consumes the key press it acts on.
 */
#include "ui/pressable_by_keys.h"

#include <QKeyEvent>
#include <QWidget>

void PressableByKeys::make(QWidget *widget, const QString &name, std::function<void()> press) {
    if (!widget)
        return;
    widget->setFocusPolicy(Qt::StrongFocus);
    widget->setAccessibleName(name);
    // The widget becomes the filter's parent and deletes it, so the pointer need not be kept.
    new PressableByKeys(widget, std::move(press));
}

PressableByKeys::PressableByKeys(QWidget *widget, std::function<void()> press)
    : QObject(widget)
    , m_press(std::move(press)) {
    widget->installEventFilter(this);
}

bool PressableByKeys::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress || watched != parent())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool pressing =
        key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
    // Enter on the keypad carries KeypadModifier, so that one is masked out; Ctrl+Enter or the
    // repeats of a held key go on to the widget.
    if (!pressing || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
        key->isAutoRepeat())
        return false;
    // The press may close what holds the control: nothing of this object is used after it.
    if (const std::function<void()> press = m_press)
        press();
    return true;
}
