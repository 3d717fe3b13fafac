#pragma once

#include "route_answers.h"

#include <QByteArray>
#include <QStringList>
#include <QUrlQuery>

class RecordStore;

// The accounts area on the development server. The registers (accounts_routes.cpp):
// - "/income", "/expense": the entries, newest first ({"status": true, "data": [...]}); a POST of
//   the forms' body (`income_entry` / `expense_entry` and `income_label` / `expense_label` as
//   one-item lists, `status` 2/1/0, `branch`, a payment type id) or of the overview's quick body
//   (`amount`, `invoice_no`, `payment_type` as a name) is stored under the keys the readers read:
//   `amount`, `invoice_no`, `main_label`, `payment_type` and `status` as names, `branch_id` and
//   `branch_name`, `expense_entry`; an entry without a label or with an amount that is no number
//   is refused (422);
// - "/income/{id}", "/expense/{id}": PUT merges the body the same way, DELETE removes the entry;
// - "/accounts/summary": the totals and counts of the stored entries, with a monthly breakdown;
// - "/accounts/metadata": the branches, the stored payment methods ("/payment-methods") and the
//   invoice numbers of "/invoices".
// Its masters and receipts (account_lists_routes.cpp):
// - "/tax-rates": the rates in id order ({"status": true, "data": [...]}); a POST or PUT of the
//   tax form's body (`taxrate`, `tax`, `tax_number`) is stored under the keys the list is read by
//   (`taxname`, `tax`, `tax_number`); a blank name or a rate that is not a number from 0 to 100 is
//   refused (422); DELETE removes one;
// - "/payment-methods": the same for the methods ({`payment`}), a blank name refused;
// - "/invoices/payment": every payment recorded against a stored invoice, newest first, with the
//   invoice's number and customer, built on each request so that a new payment shows at once.
class AccountsRoutes {
public:
    explicit AccountsRoutes(RecordStore &store);

    using Answer = RouteAnswer;

    static bool owns(const QStringList &segments);
    Answer handle(const QByteArray &verb, const QStringList &segments, const QUrlQuery &query,
                  const Json &fields);

    // Five tax rates (0, 5, 12, 18 and 28 %) and four payment methods, then three months of
    // incomes and expenses up to today, each when none are held.
    static void seed(RecordStore &store);

private:
    static bool ownsRegister(const QStringList &segments);
    Answer registers(const QByteArray &verb, const QStringList &segments, const Json &fields);
    static void seedRegisters(RecordStore &store);
    Answer entries(const QByteArray &verb, const QString &collection, const QStringList &segments,
                   const Json &fields);
    Json stored(const QString &collection, const Json &fields, const Json &current) const;
    Json paymentMethods() const;
    Json summary() const;
    Json metadata() const;

    static bool ownsList(const QStringList &segments);
    static void keepLists(RecordStore &store);
    Answer lists(const QByteArray &verb, const QStringList &segments, const Json &fields);
    static void seedLists(RecordStore &store);
    Answer master(const QString &collection, const QByteArray &verb, const QStringList &rest,
                  const Json &fields);
    Json payments() const;

    RecordStore &m_store;
};
