#include "ui/form_keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace {

bool isFocusStop(const QWidget *widget) {
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !widget->focusProxy();
}

// The buttons one choice is made among (radio buttons of one group or one parent), with the
// group's key; none for any other widget.
QList<QAbstractButton *> exclusiveGroupOf(QWidget *widget, const QObject **key) {
    auto *button = qobject_cast<QAbstractButton *>(widget);
    if (!button || !button->isCheckable())
        return {};
    if (QButtonGroup *group = button->group()) {
        if (!group->exclusive())
            return {};
        *key = group;
        return group->buttons();
    }
    if (!button->autoExclusive() || !button->parentWidget())
        return {};
    *key = button->parentWidget();
    QList<QAbstractButton *> members;
    for (QAbstractButton *other :
         button->parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
        if (other->autoExclusive() && other->isCheckable() && !other->group())
            members.append(other);
    return members;
}

class StopCollector {
public:
    StopCollector(QWidget *root, const QList<QWidget *> &skipped)
        : m_root(root)
        , m_skipped(skipped) {}

    void visit(QWidget *widget) {
        if ((widget != m_root && widget->isWindow()) || !widget->isVisibleTo(m_root) ||
            m_skipped.contains(widget))
            return;
        // A scroll area is a stop only when nothing inside it is.
        if (auto *area = qobject_cast<QScrollArea *>(widget)) {
            const qsizetype before = stops.size();
            if (area->widget())
                visit(area->widget());
            if (stops.size() == before && isFocusStop(area))
                stops.append(area);
            return;
        }
        // A group of radio buttons is one stop: its chosen button, else its first; the arrow keys
        // move within it. (Qt takes Tab away from the group's other buttons only once one of them
        // had the focus, so their focus policies tell nothing.)
        const QObject *groupKey = nullptr;
        if (const QList<QAbstractButton *> group = exclusiveGroupOf(widget, &groupKey);
            !group.isEmpty()) {
            if (widget->focusPolicy() == Qt::NoFocus || !widget->isEnabled() ||
                m_groups.contains(groupKey))
                return;
            m_groups.insert(groupKey);
            // While none is chosen, the one the arrows last moved to keeps the stop (Qt leaves
            // Tab to it alone).
            QWidget *stop = widget;
            const auto takes = [this](const QAbstractButton *member) {
                return member->isEnabled() && member->isVisibleTo(m_root) &&
                       member->focusPolicy() != Qt::NoFocus;
            };
            const auto holdsTab = [](const QAbstractButton *member) {
                return member->hasFocus() || (member->focusPolicy() & Qt::TabFocus);
            };
            for (QAbstractButton *member : group)
                if (member->hasFocus() && takes(member))
                    stop = member;
            if (stop == widget && !holdsTab(static_cast<QAbstractButton *>(widget)))
                for (QAbstractButton *member : group)
                    if (stop == widget && holdsTab(member) && takes(member))
                        stop = member;
            for (QAbstractButton *member : group)
                if (member->isChecked() && takes(member))
                    stop = member;
            stops.append(stop);
            return;
        }
        // A control with parts of its own (a spin box's edit, a list's viewport) is one stop.
        if (isFocusStop(widget)) {
            stops.append(widget);
            // A field's own buttons (a password's eye) come right after it.
            if (qobject_cast<QLineEdit *>(widget))
                for (QWidget *part : widget->findChildren<QWidget *>())
                    if (isFocusStop(part) && part->isVisibleTo(m_root))
                        stops.append(part);
            return;
        }
        QSet<QWidget *> laidOut;
        if (widget->layout())
            visitLayout(widget->layout(), laidOut);
        // What no layout places, by where it is: top to bottom, then left to right.
        QList<QWidget *> rest;
        for (QObject *child : widget->children())
            if (child->isWidgetType() && !laidOut.contains(static_cast<QWidget *>(child)))
                rest.append(static_cast<QWidget *>(child));
        std::stable_sort(rest.begin(), rest.end(), [](const QWidget *a, const QWidget *b) {
            return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
        });
        for (QWidget *child : std::as_const(rest))
            visit(child);
    }

    QList<QWidget *> stops;

private:
    void visitLayout(QLayout *layout, QSet<QWidget *> &laidOut) {
        for (QLayoutItem *item : itemsInOrder(layout)) {
            if (QWidget *child = item->widget()) {
                laidOut.insert(child);
                visit(child);
            } else if (QLayout *inner = item->layout()) {
                visitLayout(inner, laidOut);
            }
        }
    }

    // A layout's items in the order they show: a grid's and a form's by row, then column; a box
    // laid out backwards, backwards.
    static QList<QLayoutItem *> itemsInOrder(QLayout *layout) {
        struct Placed {
            int row;
            int column;
            QLayoutItem *item;
        };
        QList<Placed> placed;
        auto *grid = qobject_cast<QGridLayout *>(layout);
        auto *form = qobject_cast<QFormLayout *>(layout);
        for (int i = 0; i < layout->count(); ++i) {
            int row = 0;
            int column = i;
            if (grid) {
                int rowSpan = 0;
                int columnSpan = 0;
                grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            } else if (form) {
                QFormLayout::ItemRole role = QFormLayout::LabelRole;
                form->getItemPosition(i, &row, &role);
                column = int(role);
            }
            placed.append({row, column, layout->itemAt(i)});
        }
        std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
            return std::pair(a.row, a.column) < std::pair(b.row, b.column);
        });
        if (auto *box = qobject_cast<QBoxLayout *>(layout);
            box && (box->direction() == QBoxLayout::RightToLeft ||
                    box->direction() == QBoxLayout::BottomToTop))
            std::reverse(placed.begin(), placed.end());
        QList<QLayoutItem *> items;
        for (const Placed &entry : std::as_const(placed))
            items.append(entry.item);
        return items;
    }

    QWidget *m_root;
    const QList<QWidget *> &m_skipped;
    QSet<const QObject *> m_groups;
};

// The widget that stands for `stop` in Qt's focus chain: the outermost one inside `root` whose
// focus goes to `stop` (a labelled field whose focus proxy is its edit), else `stop` itself.
QWidget *focusUnitOf(QWidget *stop, const QWidget *root) {
    QWidget *unit = stop;
    for (QWidget *up = stop->parentWidget(); up && up != root; up = up->parentWidget()) {
        QWidget *proxy = up->focusProxy();
        while (proxy && proxy->focusProxy())
            proxy = proxy->focusProxy();
        if (proxy == stop)
            unit = up;
    }
    return unit;
}

// Puts `second` right after `first` in Qt's focus chain, each with everything between it and its
// focus proxy. A field whose focus proxy is its edit is a stop in Qt's walk wherever it sits in
// the chain: moving the edit alone left the field behind, and Tab reached it there again (out of
// the form's end back into its middle). Qt moves such a field with its parts but refuses a widget
// without a focus policy, so the two take one while they move, and their own policies (which Qt
// hands on to their focus proxies) come back after.
void placeAfter(QWidget *first, QWidget *second) {
    QList<std::pair<QWidget *, Qt::FocusPolicy>> policies;
    for (QWidget *unit : {first, second})
        for (QWidget *at = unit; at; at = at->focusProxy())
            policies.append({at, at->focusPolicy()});
    for (QWidget *unit : {first, second})
        if (unit->focusPolicy() == Qt::NoFocus)
            unit->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(first, second);
    // Outermost first: each hands its policy on to its proxy, which then takes back its own.
    for (const auto &[widget, policy] : std::as_const(policies))
        if (widget->focusPolicy() != policy)
            widget->setFocusPolicy(policy);
}

// The widgets inside `unit` that hand their focus to a control of it that holds them (a
// multi-line field's viewport, whose focus goes to its text box). Qt's Tab passes over them, but
// Shift+Tab stops at one wherever it sits in the chain and puts the focus into its field: left
// behind where the field once was, one took Shift+Tab back to that field from far down the form.
QList<QWidget *> ridersOf(QWidget *unit) {
    QList<QWidget *> riders;
    for (QWidget *child : unit->findChildren<QWidget *>()) {
        QWidget *proxy = child->focusProxy();
        while (proxy && proxy->focusProxy())
            proxy = proxy->focusProxy();
        if (proxy && proxy->isAncestorOf(child) && (proxy == unit || unit->isAncestorOf(proxy)) &&
            child->window() == unit->window())
            riders.append(child);
    }
    return riders;
}

// Tab reaches a group of radio buttons at `stop` only, as Qt does once one of them had the focus
// (until then each of them is a stop of Qt's walk).
void leaveOneStopInGroup(QWidget *stop) {
    const QObject *key = nullptr;
    for (QAbstractButton *member : exclusiveGroupOf(stop, &key)) {
        const Qt::FocusPolicy policy = member->focusPolicy();
        if (policy == Qt::NoFocus)
            continue;
        const auto wanted =
            Qt::FocusPolicy(member == stop ? (policy | Qt::TabFocus) : (policy & ~Qt::TabFocus));
        if (wanted != policy)
            member->setFocusPolicy(wanted);
    }
}

bool isEnterKey(const QKeyEvent *key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
}

} // namespace

FormKeyboard *FormKeyboard::install(QWidget *form, QAbstractButton *submit) {
    return new FormKeyboard(form, submit);
}

FormKeyboard::FormKeyboard(QWidget *form, QAbstractButton *submit)
    : QObject(form)
    , m_form(form)
    , m_submit(submit) {
    setObjectName(QStringLiteral("formKeyboard"));
    form->installEventFilter(this);
    // A control the user clicked into, perhaps one the form added since: the next Tab starts
    // from the order as it is now.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (m_form && now && m_form->isAncestorOf(now))
            applyOrder();
    });
}

void FormKeyboard::addTrailing(QWidget *part) {
    if (part)
        m_trailing.append(part);
}

void FormKeyboard::addTrailingFirst(QWidget *part) {
    if (part)
        m_trailing.prepend(part);
}

QList<QWidget *> FormKeyboard::stopsInOrder(QWidget *root, const QList<QWidget *> &trailing) {
    if (!root)
        return {};
    StopCollector body(root, trailing);
    body.visit(root);
    QList<QWidget *> stops = body.stops;
    const QList<QWidget *> none;
    for (QWidget *part : trailing) {
        if (!part || !root->isAncestorOf(part))
            continue;
        StopCollector end(root, none);
        end.visit(part);
        stops += end.stops;
    }
    return stops;
}

void FormKeyboard::applyOrder() {
    if (!m_form)
        return;
    QList<QWidget *> trailing;
    for (const QPointer<QWidget> &part : std::as_const(m_trailing))
        if (part)
            trailing.append(part);
    const QList<QWidget *> stops = stopsInOrder(m_form, trailing);
    QWidget *previous = nullptr;     // the last widget put in the chain
    QWidget *previousUnit = nullptr; // the last stop's unit
    for (QWidget *stop : stops) {
        // Tab pressed on any of them puts the order right before Qt moves on.
        stop->installEventFilter(this);
        leaveOneStopInGroup(stop);
        QWidget *unit = focusUnitOf(stop, m_form);
        if (previousUnit && previousUnit->isAncestorOf(unit))
            continue; // a field's own button (a password's eye) moves with its field
        if (previous)
            placeAfter(previous, unit);
        previous = previousUnit = unit;
        for (QWidget *rider : ridersOf(unit)) {
            placeAfter(previous, rider);
            previous = rider;
        }
    }
}

bool FormKeyboard::submitByEnter() {
    QWidget *focused = QApplication::focusWidget();
    if (!m_submit || !m_form || !focused || !m_form->isAncestorOf(focused) ||
        QApplication::activePopupWidget())
        return false;
    // A multi-line field keeps its Enter, and so does a field with an Enter of its own (adding a
    // line, say); a button presses itself.
    if (qobject_cast<QTextEdit *>(focused) || qobject_cast<QPlainTextEdit *>(focused))
        return false;
    for (const QWidget *up = focused; up && up != m_form; up = up->parentWidget())
        if (up->property("ownEnter").toBool())
            return false;
    if (qobject_cast<QPushButton *>(focused) || qobject_cast<QToolButton *>(focused))
        return false;
    if (!m_submit->isVisible())
        return false;
    // Saving already: Enter does not send the form twice.
    if (!m_submit->isEnabled())
        return true;
    m_submit->click();
    return true;
}

void FormKeyboard::reveal(QWidget *control) {
    // The control with its label and error line (the field it is the focus of), and room for
    // its ring. Qt's own ensureWidgetVisible shows only a text field's cursor: the top of the
    // field, its bottom and its ring left below the edge.
    QWidget *field = m_form ? focusUnitOf(control, m_form) : control;
    // Innermost first, as far as the form: an outer area then shows the inner one's view.
    for (QWidget *up = control->parentWidget(); up; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(up);
            area && area->widget() && area->widget()->isAncestorOf(control))
            showWhole(area, area->widget()->isAncestorOf(field) ? field : control);
        if (up == m_form)
            break;
    }
}

void FormKeyboard::showWhole(QScrollArea *area, QWidget *shown) {
    constexpr int kRoom = 8;
    const QRect wanted = QRect(shown->mapTo(area->widget(), QPoint(0, 0)), shown->size())
                             .adjusted(-kRoom, -kRoom, kRoom, kRoom);
    // Along one axis: the bar's value that shows [start, end] in a view `length` long, its start
    // first when both ends cannot show.
    const auto along = [](QScrollBar *bar, int start, int end, int length) {
        const int first = bar->value();
        const int last = first + length - 1;
        if (end - start + 1 > length || start < first)
            bar->setValue(start);
        else if (end > last)
            bar->setValue(end - length + 1);
    };
    along(area->verticalScrollBar(), wanted.top(), wanted.bottom(), area->viewport()->height());
    along(area->horizontalScrollBar(), wanted.left(), wanted.right(), area->viewport()->width());
}

bool FormKeyboard::eventFilter(QObject *watched, QEvent *event) {
    // Tab or Shift+Tab may come in from outside the form (the drawer, the page's bar), where no
    // scroll area of the form sees it: the control it lands on is brought into view all the same.
    if (watched != m_form && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            reveal(static_cast<QWidget *>(watched));
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched != m_form && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            applyOrder();
        } else if (watched == m_form && isEnterKey(key) && submitByEnter()) {
            // Reached the form: no control on the way used it.
            key->accept();
            return true;
        }
    } else if (watched == m_form && event->type() == QEvent::Show) {
        applyOrder();
    }
    return QObject::eventFilter(watched, event);
}
