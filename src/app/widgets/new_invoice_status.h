#pragma once

class AppDropdown;

// The status of an invoice about to be made (the invoice form's Add, a job card's create-invoice
// dialog): a status the new invoice cannot have (`InvoiceModel::newStatusRefusal`) is refused
// beside the dropdown as soon as it is chosen, and the refusal goes when another is chosen.
namespace NewInvoiceStatus {

void follow(AppDropdown *status);

} // namespace NewInvoiceStatus
