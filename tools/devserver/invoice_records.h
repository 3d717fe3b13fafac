#pragma once

#include <QString>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

class RecordStore;

// What every route that makes or shows an invoice shares (the invoice form's own create, a job
// card's invoice, a payment): money to the paisa, a job card's lines as invoice lines, each
// applied tax's share of the discounted total, and the numbers already taken.
namespace InvoiceRecords {

// An amount to the paisa, halves away from zero.
double paise(double amount);

// A number, or a number sent as text; 0 for anything else.
double amountOf(const Json &value);

// The job card's part and labour lines as invoice lines (`description`, `qty`, `rate`, `amount`,
// and `product_id` of a part), as the program reads a job card; a job card without lines gives
// one line of its charge, under its title.
Json jobCardLines(const Json &jobCard);

// The sum of the lines' amounts.
double linesTotal(const Json &lines);

// The tax-rate ids a client sent (a list of ids as texts or numbers, or one id), as texts.
Json taxIds(const Json &sent);

// Each tax the invoice names under `Tax`, as the invoice detail shows it: `id`, `tax_name`,
// `tax_percent` (the rate as stored) and `tax_amount`, the rate's share of the total after the
// discount (a percentage), to the paisa. Ids no tax rate holds are left out.
Json appliedTaxes(const RecordStore &store, const Json &invoice);

// Whether an invoice other than `exceptId` holds this number.
bool invoiceNumberTaken(const RecordStore &store, const QString &number,
                        const QString &exceptId = QString());

// Whether a payment recorded against any invoice holds this number.
bool paymentNumberTaken(const RecordStore &store, const QString &number);

// The refusal texts of a number already taken.
QString invoiceNumberTakenText(const QString &number);
QString paymentNumberTakenText(const QString &number);

} // namespace InvoiceRecords
