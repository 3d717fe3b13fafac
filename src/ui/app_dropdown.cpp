#include "ui/app_dropdown.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>

AppDropdown::AppDropdown(QWidget *parent)
    : AppDropdown(QString(), parent) {}

AppDropdown::AppDropdown(const QString &label, QWidget *parent)
    : FormField(parent)
    , m_combo(new QComboBox(this)) {
    setObjectName(QStringLiteral("appDropdown"));
    setLabel(label);
    connect(this, &AppDropdown::valueChanged, this, &AppDropdown::recheckShownError);
    m_combo->setObjectName(QStringLiteral("input"));
    // A closed list never takes the wheel, chosen or focused alike: the wheel scrolls the page
    // (a value changed by a wheel meant for the page goes unseen); its open list scrolls itself.
    m_combo->setFocusPolicy(Qt::StrongFocus);
    // The list's rows take the theme's looks (height, padding, hover) only through a styled
    // delegate: the combo box's own draws them bare.
    m_combo->setItemDelegate(new QStyledItemDelegate(m_combo));
    m_combo->installEventFilter(this);
    setControl(m_combo);
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= m_items.size())
            return;
        m_wanted = m_items.at(index).value;
        emit valueChanged(m_wanted);
    });
}

AppDropdown::~AppDropdown() = default;

void AppDropdown::setItems(QList<DropdownItem> items) {
    m_items = std::move(items);
    const QSignalBlocker blocker(m_combo);
    m_combo->clear();
    for (const DropdownItem &item : std::as_const(m_items))
        m_combo->addItem(item.text, item.value);
    showWanted();
}

QString AppDropdown::hint() const {
    return m_combo->placeholderText();
}

void AppDropdown::setHint(const QString &hint) {
    m_combo->setPlaceholderText(hint);
}

std::optional<QString> AppDropdown::value() const {
    const int index = m_combo->currentIndex();
    if (index < 0 || index >= m_items.size())
        return std::nullopt;
    return m_items.at(index).value;
}

std::optional<DropdownItem> AppDropdown::selectedItem() const {
    const int index = m_combo->currentIndex();
    if (index < 0 || index >= m_items.size())
        return std::nullopt;
    return m_items.at(index);
}

void AppDropdown::setValue(std::optional<QString> value) {
    m_wanted = std::move(value);
    showWanted();
}

void AppDropdown::reset() {
    clear();
    clearError();
}

bool AppDropdown::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_combo && event->type() == QEvent::Wheel) {
        event->ignore();
        return true;
    }
    if (watched == m_combo && event->type() == QEvent::KeyPress &&
        keyOnClosedList(static_cast<QKeyEvent *>(event)))
        return true;
    return FormField::eventFilter(watched, event);
}

bool AppDropdown::keyOnClosedList(const QKeyEvent *key) {
    // A closed list would choose the next item (or one starting with a letter) at once, and a
    // form may clear what depends on it: the keys open the list instead, where they only move
    // until Enter chooses.
    if (m_combo->view()->isVisible() || (key->modifiers() & Qt::ControlModifier))
        return false;
    const bool alt = key->modifiers() & Qt::AltModifier;
    const QString typed = key->text();
    const bool letter = typed.size() == 1 && typed.at(0).isPrint() && !typed.at(0).isSpace();
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    // Qt's own keys that open the list (Space, F4, Alt+Down) open it here too, lit as below:
    // Qt's box opened it with nothing lit and then made its first item current unseen, so the
    // first Down went to the second.
    case Qt::Key_Space:
    case Qt::Key_F4:
        if (alt)
            return false;
        break;
    default:
        if (!letter || alt)
            return false;
    }
    m_combo->showPopup();
    QAbstractItemView *view = m_combo->view();
    if (letter) {
        view->keyboardSearch(typed);
    } else if (view->model() && view->selectionModel()) {
        // The list opens lit on the item chosen, or on the first while none is: what Enter takes
        // is what shows.
        const QModelIndex shown =
            view->model()->index(std::max(m_combo->currentIndex(), 0), m_combo->modelColumn(),
                                 m_combo->rootModelIndex());
        if (shown.isValid())
            view->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect);
    }
    return true;
}

void AppDropdown::showWanted() {
    const QSignalBlocker blocker(m_combo);
    m_combo->setCurrentIndex(indexOf(m_wanted));
}

int AppDropdown::indexOf(const std::optional<QString> &value) const {
    if (!value)
        return -1;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).value == *value)
            return i;
    }
    return -1;
}
