#include "ui/app_dropdown.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {
// However the list opens (a click, Space, F4, Alt+Down or a key the field turns into opening),
// it opens lit on the item chosen, or on the first while none is: what Enter takes is what
// shows, and the first Down moves on from it. Qt's own box opens with nothing lit and then makes
// its first item current unseen as the list takes the focus, so Down went to the second.
class DropdownBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    void showPopup() override {
        QComboBox::showPopup();
        QAbstractItemView *list = view();
        if (!list->model() || !list->selectionModel())
            return;
        const QModelIndex shown =
            list->model()->index(std::max(currentIndex(), 0), modelColumn(), rootModelIndex());
        if (!shown.isValid())
            return;
        list->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect);
        list->scrollTo(shown);
    }
};
} // namespace

AppDropdown::AppDropdown(QWidget *parent)
    : AppDropdown(QString(), parent) {}

AppDropdown::AppDropdown(const QString &label, QWidget *parent)
    : FormField(parent)
    , m_combo(new DropdownBox(this)) {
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
    if (m_combo->view()->isVisible() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QString typed = key->text();
    const bool letter = typed.size() == 1 && typed.at(0).isPrint() && !typed.at(0).isSpace();
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        break;
    default:
        if (!letter)
            return false;
    }
    m_combo->showPopup();
    if (letter)
        m_combo->view()->keyboardSearch(typed);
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
