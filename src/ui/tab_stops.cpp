#include "ui/tab_stops.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace {

constexpr const char *kInitialFocusProperty = "initialFocus";

bool isInput(const QWidget *widget) {
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget) ||
        qobject_cast<const QAbstractSpinBox *>(widget))
        return true;
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    return false;
}

bool takesTab(const QWidget *widget) {
    return widget && widget->isVisible() && widget->isEnabled() &&
           (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

} // namespace

namespace TabStops {

void markInitial(QWidget *widget, bool marked) {
    if (widget)
        widget->setProperty(kInitialFocusProperty, marked);
}

bool passesOn(const QWidget *widget) {
    const auto *area = qobject_cast<const QScrollArea *>(widget);
    const QWidget *content = area ? area->widget() : nullptr;
    if (!content)
        return false;
    const QList<QWidget *> inside = content->findChildren<QWidget *>();
    return std::any_of(inside.cbegin(), inside.cend(), [](const QWidget *child) {
        return takesTab(child) && !qobject_cast<const QScrollArea *>(child);
    });
}

bool stopsAt(const QWidget *widget) {
    return takesTab(widget) && !passesOn(widget);
}

QList<QWidget *> chain(QWidget *scope) {
    QList<QWidget *> stops;
    if (!scope)
        return stops;
    // The chain is a ring over the whole window; the part inside `scope` is what Tab walks there.
    for (QWidget *at = scope->nextInFocusChain(); at && at != scope; at = at->nextInFocusChain()) {
        if (scope->isAncestorOf(at) && stopsAt(at) && !stops.contains(at))
            stops.append(at);
    }
    return stops;
}

QWidget *initial(QWidget *scope) {
    const QList<QWidget *> stops = chain(scope);
    for (QWidget *widget : stops)
        if (widget->property(kInitialFocusProperty).toBool())
            return widget;
    for (QWidget *widget : stops)
        if (isInput(widget))
            return widget;
    return nullptr;
}

} // namespace TabStops
