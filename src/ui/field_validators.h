#pragma once

#include "ui/validatable.h"

#include <QDate>
#include <QList>
#include <functional>
#include <optional>

// Ready-made checks for the common cases of the forms.
namespace FieldValidators {
// Reports message when the text is empty once trimmed of blanks.
FieldValidator required(QString message);
// Runs the checks in order and reports the first failure.
FieldValidator all(QList<FieldValidator> checks);

// Amounts of money: below 10^11 rupees a double still holds every paisa exactly.
inline constexpr double amountLimit = 1e11;
// Whether 0 is an amount (a discount, a total worked out) or not (a charge, an entry).
enum class Zero { Allowed, Refused };
// Reads an amount from a form's text; none when it is no number at all.
using AmountReader = std::function<std::optional<double>(const QString &)>;
// The one reading of a typed amount: blanks around it allowed, and commas only where they group
// digits ("1,500", "1,00,000", "100,000,000"); none for a text that is no number or holds a comma
// anywhere else, so "12,5" is never read as 125. An overflow reads as infinite.
std::optional<double> amountOf(const QString &text);
// The message for a comma that groups no digits ("12,5"): it is refused, never dropped.
std::optional<QString> decimalCommaError(const QString &text);
// The message for an amount typed with more than two decimals ("12.345"): money counts in whole
// paise, and a third decimal is refused rather than rounded away unseen.
std::optional<QString> decimalsError(const QString &text);
// A typed amount in whole paise, read as amountOf reads it but from its decimal text (no binary
// rounding); none for a text that is no amount or has more than two decimals.
std::optional<qint64> paiseOf(const QString &text);
// Reports a decimal comma, more than two decimals, then an amount that is not finite, below 0
// ("Enter an amount above 0" where 0 is refused too) or 0 itself when refused, or not below
// amountLimit. An empty text, or one that `read` cannot read (by default amountOf),
// passes: the required and number checks speak of those.
FieldValidator amount(Zero zero, AmountReader read = {});

// Reports a date (with or without a time) typed in `format` that lies outside `first` to `last`
// (both included); an empty or unreadable text passes (the form's own checks speak of those).
FieldValidator dateWithin(QString format, QDate first, QDate last);
// The range of the date pickers: 1 January 2000 to 1 January 2100.
QDate firstPickedDate();
QDate lastPickedDate();
} // namespace FieldValidators
