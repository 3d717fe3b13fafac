#pragma once

// Input as a user gives it, shared by every screen test. Each helper that can fail answers false
// (with a warning) when it could not act; call it inside QVERIFY.

#include "support/loaded_waits.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/searchable_dropdown.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace TestInput {

// Turns the wheel by `angle` (a notch is 120; below 0 scrolls down, or right for its x) with the
// pointer at `at` in `window` and `modifiers` held, as the system does: the widget under the
// pointer gets it first, and while none takes it, it passes to each parent in turn.
inline void turn(QWidget *window, QPoint at, QPoint angle,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget *under = window->childAt(at);
    if (!under)
        under = window;
    QWheelEvent event(QPointF(under->mapFrom(window, at)), QPointF(window->mapToGlobal(at)),
                      QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    // Only a wheel from the system passes on to the parents.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::instance()->notify(under, &event);
}

// A plain wheel turned down or up by `delta`.
inline void wheel(QWidget *window, QPoint at, int delta) {
    turn(window, at, QPoint(0, delta));
}

// A left click at the middle of `widget`.
inline void click(QWidget *widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Types into `input` after giving it the keyboard focus (a line edit, text edit or any widget
// that takes keys).
inline void typeInto(QWidget *input, const QString &text) {
    input->setFocus();
    // Typing goes after what the field holds, as after a click past its end.
    if (auto *edit = qobject_cast<QLineEdit *>(input))
        edit->end(false);
    QTest::keyClicks(input, text);
}

// Types as the user would, so that the field's filters and formatters run.
inline bool type(AppTextField *field, const QString &text) {
    if (!field) {
        qWarning("no such text field");
        return false;
    }
    if (field->lineEdit()) {
        field->lineEdit()->end(false);
        QTest::keyClicks(field->lineEdit(), text);
    } else
        QTest::keyClicks(field->textEdit(), text);
    return true;
}

inline bool retype(AppTextField *field, const QString &text) {
    if (!field)
        return type(field, text);
    field->clear();
    return type(field, text);
}

// Chooses the item with this text as a user would (the combo box reports an activation).
inline bool choose(AppDropdown *dropdown, const QString &text) {
    if (!dropdown) {
        qWarning("no such dropdown");
        return false;
    }
    QComboBox *combo = dropdown->comboBox();
    // The choices may still be on their way (a list loaded after the form, on a busy machine).
    int index = -1;
    if (!TestWait::until([&] { return (index = combo->findText(text)) >= 0; })) {
        qWarning() << "no item" << text;
        return false;
    }
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return true;
}

// Opens the menu and clicks the item with this text.
inline bool choose(SearchableDropdown *dropdown, const QString &text) {
    if (!dropdown) {
        qWarning("no such dropdown");
        return false;
    }
    // The choices may still be on their way (a slow machine): the menu is opened again until the
    // item is there, as a user would, for as long as a loaded machine needs.
    QListWidget *list = nullptr;
    QListWidgetItem *item = nullptr;
    const bool found = TestWait::until([&] {
        if (!dropdown->isPopupOpen()) {
            dropdown->openPopup();
            return false;
        }
        list = dropdown->itemList();
        item = list ? list->findItems(text, Qt::MatchExactly).value(0) : nullptr;
        if (!item)
            dropdown->closePopup();
        return item != nullptr;
    });
    if (!found) {
        qWarning() << "no item" << text;
        return false;
    }
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    return TestWait::until([dropdown] { return !dropdown->isPopupOpen(); });
}

// True when a click at `point` of `widget` reaches it (nothing lies over it there).
inline bool reachable(QWidget *widget, QPoint point) {
    QWidget *window = widget->window();
    QWidget *top = window->childAt(window->mapFromGlobal(widget->mapToGlobal(point)));
    return top == widget || widget->isAncestorOf(top);
}
inline bool reachable(QWidget *widget) {
    return reachable(widget, widget->rect().center());
}

// Clicks, as a user would, the button of that name inside `container`: once the layouts have
// settled, and after scrolling it into view when it sits in a scroll area.
inline bool click(QWidget *container, const QString &name) {
    auto *button = container ? container->findChild<QAbstractButton *>(name) : nullptr;
    if (!button || !button->isVisible()) {
        qWarning() << "no visible button" << name;
        return false;
    }
    if (!TestWait::until([button] { return reachable(button); }, 300)) {
        for (QWidget *up = button->parentWidget(); up; up = up->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(up))
                area->ensureWidgetVisible(button);
        if (!TestWait::until([button] { return reachable(button); })) {
            qWarning() << "button out of reach" << name;
            return false;
        }
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

} // namespace TestInput
