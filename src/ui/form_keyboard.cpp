#include "ui/form_keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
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
};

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
    for (qsizetype i = 0; i < stops.size(); ++i) {
        // Tab pressed on any of them puts the order right before Qt moves on.
        stops.at(i)->installEventFilter(this);
        if (i > 0)
            QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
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

bool FormKeyboard::eventFilter(QObject *watched, QEvent *event) {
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
