#pragma once

#include "route_answers.h"

#include <QByteArray>
#include <QStringList>
#include <QUrlQuery>

class RecordStore;

// The income and expense registers on the development server:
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
class AccountsRoutes {
public:
    explicit AccountsRoutes(RecordStore &store);

    using Answer = RouteAnswer;

    static bool owns(const QStringList &segments);
    Answer handle(const QByteArray &verb, const QStringList &segments, const QUrlQuery &query,
                  const Json &fields);

    // Three months of incomes and expenses up to today, when none are held.
    static void seed(RecordStore &store);

private:
    Answer entries(const QByteArray &verb, const QString &collection, const QStringList &segments,
                   const Json &fields);
    Json stored(const QString &collection, const Json &fields, const Json &current) const;
    Json paymentMethods() const;
    Json summary() const;
    Json metadata() const;

    RecordStore &m_store;
};
