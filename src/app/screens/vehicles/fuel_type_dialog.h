#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <optional>

class AppTextField;

// The small dialog that asks for a new fuel type's name: the title "Add Fuel Type", one field
// "Fuel Name", "Cancel" (closes with nothing) and "Add" (closes with the field's text, trimmed;
// Enter in the field does the same).
//
// Object names for tests: "fuelTypeDialog", "dialogTitle", "fuelNameField", "dialogCancel",
// "dialogConfirm".
class FuelTypeDialog : public QWidget {
    Q_OBJECT
public:
    explicit FuelTypeDialog(QWidget *parent = nullptr);

    AppTextField *nameField() const { return m_name; }

    // Shows the dialog over `context`'s window; the trimmed name, or none when cancelled.
    static QCoro::Task<std::optional<QString>> ask(QWidget *context);

private:
    AppTextField *m_name = nullptr;
};
