#pragma once

#include "core/utils/json.h"

#include <QCoroTask>
#include <QWidget>

class AppDropdown;
class AppForm;
class AppTextField;
class BusyButton;
class QLabel;

// The accounts overview's "Add Income Entry" and "Add Expense Entry" dialogs. The label is
// required and the amount must read as a number ("1,200" reads as 1200); the save button is busy
// and cannot be pressed again while the holder's add runs. A saved entry closes the dialog; one
// not saved keeps it open with everything typed and the server's message (else "Failed to save
// income" / "Failed to save expense") in red.
//
// Object names for tests: "quickEntryDialog", "quickLabel", "quickDescription", "quickAmount",
// "quickReference", "quickPaymentMode", "quickSave", "dialogCancel", "quickError".
class QuickEntryDialog : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Income, Expense };
    explicit QuickEntryDialog(Kind kind, QWidget *parent = nullptr);

    // The body sent, keys in the server's order (valid input only).
    Json body() const;
    QCoro::Task<> save();

private:
    Kind m_kind;
    AppForm *m_form = nullptr;
    AppTextField *m_label = nullptr;
    AppTextField *m_description = nullptr;
    AppTextField *m_amount = nullptr;
    AppTextField *m_reference = nullptr;
    AppDropdown *m_mode = nullptr;
    BusyButton *m_save = nullptr;
    QLabel *m_error = nullptr;
    bool m_saving = false;
};
