/*
 * Remembers a wanted value apart from the items and looks the item up by that value whenever it is
 * asked for, so values and items may arrive in either order. The search box, list and empty label
 * exist only once buildPopup() has run, so setters store their setting and pass it on only if the
 * widgets are there. Each row carries its index in m_items, which a click or Enter hands to
 * choose(). Choices and clearing by the user emit valueChanged; setValue() and setItems() do not.
 */
#include "ui/searchable_dropdown.h"

#include "ui/app_icon.h"
#include "ui/picker_popup.h"
#include "ui/ui_theme.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
constexpr QColor dropdownIconColour = UiTheme::fieldIcon;
// Holds a row's index in m_items, which choose() takes.
constexpr int itemIndexRole = Qt::UserRole + 1;
} // namespace

SearchableDropdown::SearchableDropdown(QWidget *parent)
    : SearchableDropdown(QString(), parent) {}

SearchableDropdown::SearchableDropdown(const QString &label, QWidget *parent)
    : PopupField(parent) {
    setObjectName(QStringLiteral("searchableDropdown"));
    setLabel(label);
    setTrailingIcon(QStringLiteral("chevron-down"));
}

SearchableDropdown::~SearchableDropdown() = default;

void SearchableDropdown::setItems(QList<DropdownItem> items) {
    m_items = std::move(items);
    // fillList() needs the list and the search box; before they exist, buildPopup() will fill the
    // list from m_items.
    if (m_list)
        fillList();
    showWanted();
}

// Empty while no item carries the wanted value: after setValue("b") with items "a" and "c" there
// is no value, though "b" stays remembered.
std::optional<QString> SearchableDropdown::value() const {
    const std::optional<DropdownItem> item = selectedItem();
    return item ? std::optional<QString>(item->value) : std::nullopt;
}

std::optional<DropdownItem> SearchableDropdown::selectedItem() const {
    if (!m_wanted)
        return std::nullopt;
    // With duplicate values the first item wins.
    for (const DropdownItem &item : m_items) {
        if (item.value == *m_wanted)
            return item;
    }
    return std::nullopt;
}

void SearchableDropdown::setValue(std::optional<QString> value) {
    m_wanted = std::move(value);
    showWanted();
}

void SearchableDropdown::setSearchHint(const QString &hint) {
    m_searchHint = hint;
    if (m_search)
        m_search->setPlaceholderText(hint);
}

void SearchableDropdown::setEmptyText(const QString &text) {
    m_emptyText = text;
    if (m_empty)
        m_empty->setText(text);
}

void SearchableDropdown::setMaximumMenuHeight(int height) {
    m_menuHeight = height;
    if (popup())
        popup()->setMaximumPopupHeight(height);
}

void SearchableDropdown::reset() {
    // Goes through setValue(), so no valueChanged is emitted.
    clear();
    clearError();
}

QStringList SearchableDropdown::visibleItemTexts() const {
    QStringList texts;
    if (!m_list)
        return texts;
    for (int row = 0; row < m_list->count(); ++row) {
        // Asks for the row's own hidden flag, set by applyFilter(), not whether the row is
        // scrolled into view.
        if (!m_list->item(row)->isHidden())
            texts.append(m_list->item(row)->text());
    }
    return texts;
}

// Creates the menu's widgets as children of the pop-up, which owns them. All three must exist
// before fillList() at the end, since it reads the search box and its filter pass touches the
// label.
void SearchableDropdown::buildPopup(PickerPopup *popup) {
    popup->setObjectName(QStringLiteral("dropdownPopup"));
    popup->setMaximumPopupHeight(m_menuHeight);
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    m_search = new QLineEdit(popup);
    m_search->setObjectName(QStringLiteral("searchBox"));
    m_search->setPlaceholderText(m_searchHint);
    m_search->setClearButtonEnabled(true);
    m_search->addAction(AppIcon::icon(QStringLiteral("search"), dropdownIconColour, 16),
                        QLineEdit::LeadingPosition);
    // Lets eventFilter() turn Up, Down and Enter in the search box into moves and choices in the
    // list.
    m_search->installEventFilter(this);
    layout->addWidget(m_search);

    m_list = new QListWidget(popup);
    m_list->setObjectName(QStringLiteral("itemList"));
    // A click on a row must not take the keyboard away from the search box.
    m_list->setFocusPolicy(Qt::NoFocus);
    // Rows are measured once rather than one by one, which keeps long lists quick.
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_list, 1);

    m_empty = new QLabel(m_emptyText, popup);
    m_empty->setObjectName(QStringLiteral("emptyText"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->hide();
    layout->addWidget(m_empty);

    connect(m_search, &QLineEdit::textChanged, this, &SearchableDropdown::applyFilter);
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { choose(item->data(itemIndexRole).toInt()); });
    fillList();
}

void SearchableDropdown::preparePopup(PickerPopup *) {
    m_search->clear();
    // The list starts on the item chosen, or on the first while none is: never on one lit at an
    // earlier opening whose choice has since been cleared.
    m_list->setCurrentItem(nullptr);
    // Called directly because clear() emits no textChanged when the box was already empty; without
    // it no row would be lit.
    applyFilter(QString());
    const std::optional<DropdownItem> chosen = selectedItem();
    for (int row = 0; chosen && row < m_list->count(); ++row) {
        // fillList() adds rows in the order of m_items, so a row number is also an item index.
        // Sorting the list would break this.
        if (m_items.at(row).value == chosen->value) {
            m_list->setCurrentRow(row);
            m_list->scrollToItem(m_list->item(row));
            break;
        }
    }
    m_search->setFocus(Qt::PopupFocusReason);
}

bool SearchableDropdown::keyOnClosedField(QKeyEvent *key) {
    if (!isEnabled())
        return false;
    // Alt+Down is left alone here.
    const bool plainDown = key->key() == Qt::Key_Down && !(key->modifiers() & Qt::AltModifier);
    const QString typed = key->text();
    // Digits and punctuation count too, and Shift is allowed; a space, a control character or a
    // key giving more than one UTF-16 unit does not.
    const bool letter = typed.size() == 1 && typed.at(0).isPrint() && !typed.at(0).isSpace() &&
                        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!plainDown && !letter)
        return false;
    openPopup();
    // The search box may not exist if the menu did not open. The text is set after opening because
    // preparePopup() empties the box; setting it runs the filter.
    if (letter && isPopupOpen()) {
        m_search->setText(typed);
        m_search->setFocus(Qt::PopupFocusReason);
    }
    return true;
}

void SearchableDropdown::clearValue() {
    m_wanted.reset();
    showWanted();
    // Unlike clear(), this tells listeners.
    emit valueChanged(std::nullopt);
}

// Returning true keeps the key from the line edit, so the arrows move the highlight and not the
// text cursor. Enter is swallowed even when nothing matches.
bool SearchableDropdown::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Down:
            moveCurrent(1);
            return true;
        case Qt::Key_Up:
            moveCurrent(-1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            QListWidgetItem *current = m_list->currentItem();
            if (current && !current->isHidden())
                choose(current->data(itemIndexRole).toInt());
            return true;
        }
        default:
            break;
        }
    }
    return PopupField::eventFilter(watched, event);
}

void SearchableDropdown::fillList() {
    // Deletes the old rows, and with them the current one.
    m_list->clear();
    for (int i = 0; i < m_items.size(); ++i) {
        // Passing the list as parent appends the item and gives the list ownership.
        auto *item = new QListWidgetItem(m_items.at(i).text, m_list);
        item->setData(itemIndexRole, i);
    }
    // Keeps a search in progress applied when the items are replaced while the menu is open.
    applyFilter(m_search->text());
}

// Hides rows rather than removing them, so row numbers stay item indexes. With "Berlin",
// "Hannover" and "Mannheim", the query " an " hides row 0 and lights row 1, unless row 2 was
// current and so stays lit.
void SearchableDropdown::applyFilter(const QString &query) {
    const QString needle = query.trimmed();
    int firstVisible = -1;
    int shown = 0;
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        const bool match = needle.isEmpty() || item->text().contains(needle, Qt::CaseInsensitive);
        item->setHidden(!match);
        if (match) {
            ++shown;
            if (firstVisible < 0)
                firstVisible = row;
        }
    }
    QListWidgetItem *current = m_list->currentItem();
    // The highlight moves only when its row is gone; with no match firstVisible is -1, which
    // leaves no current row for Enter.
    if (!current || current->isHidden())
        m_list->setCurrentRow(firstVisible);
    m_empty->setVisible(shown == 0 && !m_emptyText.isEmpty());
}

void SearchableDropdown::moveCurrent(int step) {
    int row = m_list->currentRow();
    // Steps over hidden rows and stops at the ends without wrapping: at row 0 with rows 1 and 2
    // hidden, Down goes to row 3. With no current row (-1), Down starts at row 0 and Up does
    // nothing.
    for (int next = row + step; next >= 0 && next < m_list->count(); next += step) {
        if (!m_list->item(next)->isHidden()) {
            m_list->setCurrentRow(next);
            m_list->scrollToItem(m_list->item(next));
            return;
        }
    }
}

void SearchableDropdown::choose(int itemIndex) {
    if (itemIndex < 0 || itemIndex >= m_items.size())
        return;
    // A copy, because code run by closePopup() or the signal may replace m_items. The signal comes
    // last, when the field already shows the new choice; choosing the same item again emits too.
    const DropdownItem item = m_items.at(itemIndex);
    m_wanted = item.value;
    closePopup();
    showWanted();
    emit valueChanged(item.value);
}

void SearchableDropdown::showWanted() {
    const std::optional<DropdownItem> item = selectedItem();
    // The field is blank while no item carries the wanted value, which itself is kept.
    setDisplayText(item ? item->text : QString());
}
