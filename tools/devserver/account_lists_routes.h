#pragma once

#include "route_answers.h"

#include <QByteArray>
#include <QStringList>
#include <QUrlQuery>

class RecordStore;

// The accounts area's masters and receipts on the development server:
// - "/tax-rates": the rates in id order ({"status": true, "data": [...]}); a POST or PUT of the
//   tax form's body (`taxrate`, `tax`, `tax_number`) is stored under the keys the list is read by
//   (`taxname`, `tax`, `tax_number`); a blank name or a rate that is not a number from 0 to 100 is
//   refused (422); DELETE removes one;
// - "/payment-methods": the same for the methods ({`payment`}), a blank name refused;
// - "/invoices/payment": every payment recorded against a stored invoice, newest first, with the
//   invoice's number and customer, built on each request so that a new payment shows at once.
class AccountListRoutes {
public:
    explicit AccountListRoutes(RecordStore &store);

    using Answer = RouteAnswer;

    static bool owns(const QStringList &segments);
    Answer handle(const QByteArray &verb, const QStringList &segments, const QUrlQuery &query,
                  const Json &fields);

    // Five tax rates (0, 5, 12, 18 and 28 %) and four payment methods, when none are held.
    static void seed(RecordStore &store);

private:
    Answer master(const QString &collection, const QByteArray &verb, const QStringList &rest,
                  const Json &fields);
    Json payments() const;

    RecordStore &m_store;
};
