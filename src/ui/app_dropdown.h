#pragma once

#include "ui/dropdown_item.h"
#include "ui/form_field.h"

#include <QList>
#include <optional>

class QComboBox;
class QKeyEvent;

// A labelled dropdown of fixed items. The field remembers the value it was given and shows it as
// soon as an item carries it (items often arrive after the value); until then it shows the hint
// and its value is none, which is also what the validator then sees (as empty text). Arrows and
// letters on the closed list open it (a letter moves to an item starting with it); nothing is
// chosen until Enter or a click in the open list. Opened by a key (also Space, F4 or Alt+Down),
// the list starts lit on the item chosen, or on the first while none is.
class AppDropdown : public FormField {
    Q_OBJECT

public:
    explicit AppDropdown(QWidget *parent = nullptr);
    explicit AppDropdown(const QString &label, QWidget *parent = nullptr);
    ~AppDropdown() override;

    QList<DropdownItem> items() const { return m_items; }
    void setItems(QList<DropdownItem> items);

    QString hint() const;
    void setHint(const QString &hint);

    // The value of the item shown, none when no item carries the wanted value.
    std::optional<QString> value() const;
    std::optional<DropdownItem> selectedItem() const;
    void setValue(std::optional<QString> value);

    void clear() { setValue(std::nullopt); }
    void reset() override;

    QComboBox *comboBox() const { return m_combo; }

signals:
    // The user chose an item.
    void valueChanged(std::optional<QString> value);

protected:
    QString validationText() const override { return value().value_or(QString()); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyOnClosedList(const QKeyEvent *key);
    void showWanted();
    int indexOf(const std::optional<QString> &value) const;

    QComboBox *m_combo = nullptr;
    QList<DropdownItem> m_items;
    std::optional<QString> m_wanted;
};
