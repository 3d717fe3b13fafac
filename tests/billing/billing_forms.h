/*
 * Builds one filled quotation and one filled invoice from fixed values, so that tests can share
 * the same input. Both functions return a new object by value, so a caller may change its own
 * without affecting another's. Neither sets an id or any lines.
 */
#pragma once

// A quotation and an invoice as their forms make them, for the billing tests and the write table.

#include "models/invoice_model.h"
#include "models/quotation_model.h"

namespace BillingForms {

inline QuotationModel quotation() {
    QuotationModel q;
    q.quotationNo = QStringLiteral("QUO-0040");
    q.customerId = QStringLiteral("12");
    q.customerName = QStringLiteral("Asha");
    q.vehicleId = QStringLiteral("4");
    q.branchId = QStringLiteral("1");
    q.date = QStringLiteral("2026-12-10");
    q.grandTotal = 2500;
    q.status = QStringLiteral("Sent");
    q.serviceType = QStringLiteral("Paid");
    q.serviceCategory = QStringLiteral("Brake Overhaul");
    q.detail = QStringLiteral("Brake pads and discs");
    return q;
}

inline InvoiceModel invoice() {
    InvoiceModel invoice;
    invoice.invoiceNumber = QStringLiteral("INV-0100");
    invoice.customerId = QStringLiteral("12");
    invoice.customerName = QStringLiteral("Ravi");
    invoice.branchId = QStringLiteral("2");
    invoice.jobNumber = QStringLiteral("JOB-5");
    invoice.date = QStringLiteral("2026-12-10");
    // The figures fit together with the discount as a percentage: 1000 less 10 % is 900, and the
    // grand total of 1062 leaves 162 for tax.
    invoice.totalAmount = 1000;
    invoice.discount = 10;
    invoice.grandTotal = 1062;
    invoice.paidAmount = 100;
    invoice.paymentStatus = QStringLiteral("Unpaid");
    invoice.paymentMethod = QStringLiteral("UPI");
    invoice.paymentNumber = QStringLiteral("P123");
    return invoice;
}

} // namespace BillingForms
