/*
 * Checks the status on each change of the dropdown and shows or clears the error on the dropdown
 * itself.
 */
#include "widgets/new_invoice_status.h"

#include "models/invoice_model.h"
#include "ui/app_dropdown.h"

void NewInvoiceStatus::follow(AppDropdown *status) {
    if (!status)
        return;
    // The dropdown is both sender and context, so the captured pointer is not used after its
    // destruction.
    QObject::connect(status, &AppDropdown::valueChanged, status,
                     [status](const std::optional<QString> &value) {
                         // A cleared choice is checked as an empty string.
                         const std::optional<QString> refusal =
                             InvoiceModel::newStatusRefusal(value.value_or(QString()));
                         if (refusal)
                             status->setErrorText(*refusal);
                         else
                             status->clearError();
                     });
}
