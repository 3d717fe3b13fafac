#pragma once

#include "ui/dropdown_item.h"
#include "ui/popup_field.h"

#include <QList>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;

// A dropdown whose pop-up menu has a search box: typing keeps the items whose text contains what
// was typed (ignoring case); a click, or Enter on the highlighted item, chooses. Letters typed on
// the closed field open the menu with them in the search box, and Down opens it too. Like
// AppDropdown it remembers the value it was given and shows it once an item carries it.
class SearchableDropdown : public PopupField {
    Q_OBJECT

public:
    explicit SearchableDropdown(QWidget *parent = nullptr);
    explicit SearchableDropdown(const QString &label, QWidget *parent = nullptr);
    ~SearchableDropdown() override;

    QList<DropdownItem> items() const { return m_items; }
    void setItems(QList<DropdownItem> items);

    std::optional<QString> value() const;
    std::optional<DropdownItem> selectedItem() const;
    void setValue(std::optional<QString> value);

    QString searchHint() const { return m_searchHint; }
    void setSearchHint(const QString &hint);
    // Shown in the menu when no item matches; nothing is shown when empty.
    QString emptyText() const { return m_emptyText; }
    void setEmptyText(const QString &text);
    // The menu's greatest height (350 pixels unless told otherwise).
    void setMaximumMenuHeight(int height);

    void clear() { setValue(std::nullopt); }
    void reset() override;

    QLineEdit *searchBox() const { return m_search; } // null until first opened
    QListWidget *itemList() const { return m_list; }  // null until first opened
    // The texts of the items the menu shows now.
    QStringList visibleItemTexts() const;

signals:
    // The user chose an item, or cleared the field.
    void valueChanged(std::optional<QString> value);

protected:
    QString validationText() const override { return value().value_or(QString()); }
    void buildPopup(PickerPopup *popup) override;
    void preparePopup(PickerPopup *popup) override;
    bool hasValue() const override { return selectedItem().has_value(); }
    void clearValue() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool keyOnClosedField(QKeyEvent *key) override;

private:
    void fillList();
    void applyFilter(const QString &query);
    void moveCurrent(int step);
    void choose(int itemIndex);
    void showWanted();

    QLineEdit *m_search = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_empty = nullptr;
    QList<DropdownItem> m_items;
    std::optional<QString> m_wanted;
    QString m_searchHint;
    QString m_emptyText;
    int m_menuHeight = 350;
};
