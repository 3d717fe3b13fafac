#pragma once

// Keys as a user presses them: each goes through the window the focus is in (its shortcuts
// first, then the focused widget), or through an open popup.

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace KeyPresses {

inline QWindow *keyWindow() {
    QWidget *popup = QApplication::activePopupWidget();
    QWidget *focus = popup ? popup : QApplication::focusWidget();
    return focus && focus->window() ? focus->window()->windowHandle() : nullptr;
}

inline bool press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWindow *window = keyWindow();
    if (!window) {
        qWarning("no widget has the focus");
        return false;
    }
    QTest::keyClick(window, key, modifiers);
    return true;
}

inline bool type(const QString &text) {
    QWindow *window = keyWindow();
    if (!window)
        return false;
    for (const QChar letter : text)
        QTest::keyClick(window, letter.toLatin1());
    return true;
}

// Whether the focus is on `target` or inside it.
inline bool focusIn(const QWidget *target) {
    const QWidget *now = QApplication::focusWidget();
    return now && target && (now == target || target->isAncestorOf(now));
}

// Tab (Shift+Tab when `backwards`) until the focus is on `target` or inside it; false after
// `most` presses.
inline bool tabTo(const QWidget *target, int most = 40, bool backwards = false) {
    for (int pressed = 0; !focusIn(target); ++pressed)
        if (pressed == most || !press(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier))
            return false;
    return true;
}

} // namespace KeyPresses
