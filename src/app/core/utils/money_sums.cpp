/*
 * Converts between the doubles, QStrings and QLists of the application and the integer paise and
 * exact decimals of the Money library, which does the arithmetic. Amounts become paise first, are
 * added or multiplied there, and turn back into a double only at the end, so binary fractions do
 * not pile up.
 */
#include "core/utils/money_sums.h"

#include "money/money.h"

#include <cmath>
#include <limits>

namespace MoneySums {

namespace {

// A number the library gives no decimal for becomes a zero decimal, so a bad rate or quantity
// contributes nothing instead of failing.
Money::Decimal decimalOf(double number) {
    return Money::decimal(number).value_or(Money::Decimal{});
}

} // namespace

qint64 paise(double rupees) {
    return Money::paise(rupees);
}

qint64 paise(const QString &text) {
    return Money::paise(text.toStdString());
}

double rupees(qint64 paise) {
    return Money::number(paise);
}

qint64 percentOf(qint64 paise, double percent) {
    return Money::percentOf(paise, decimalOf(percent));
}

qint64 percentOf(qint64 paise, const QList<double> &percents) {
    std::vector<Money::Decimal> terms;
    terms.reserve(std::size_t(percents.size()));
    for (const double percent : percents)
        terms.push_back(decimalOf(percent));
    const std::optional<Money::Decimal> total = Money::sum(terms);
    // No exact total means no percentage at all: the result is 0, not a part of the sum.
    return total ? Money::percentOf(paise, *total) : 0;
}

Bill bill(double total, double discountPercent, const QList<double> &taxRates) {
    std::vector<Money::Decimal> rates;
    rates.reserve(std::size_t(taxRates.size()));
    for (const double rate : taxRates)
        rates.push_back(decimalOf(rate));
    const Money::Bill figures = Money::bill(paise(total), decimalOf(discountPercent), rates);
    Bill sums;
    sums.total = figures.total;
    sums.discount = figures.discount;
    sums.net = figures.net;
    sums.taxes = QList<qint64>(figures.taxes.begin(), figures.taxes.end());
    sums.taxSum = figures.taxSum;
    sums.grand = figures.grand;
    return sums;
}

qint64 lineAmount(double quantity, double price) {
    return Money::times(paise(price), decimalOf(quantity));
}

QString text(qint64 paise) {
    return QString::fromStdString(Money::text(paise));
}

// Whether an amount can be counted in paise at all: one that is not finite or is beyond the money
// rule's range would silently count as 0 and make a false total.
bool countable(double amount) {
    return std::isfinite(amount) && std::fabs(amount) < 1e15;
}

// 0.3 less 0.1 is 30 - 10 = 20 paise, so exactly the double 0.2, where plain subtraction gives
// 0.19999999999999998.
double difference(double from, double less) {
    if (!countable(from) || !countable(less))
        return std::numeric_limits<double>::quiet_NaN();
    return rupees(paise(from) - paise(less));
}

// One uncountable amount makes the whole sum NaN, so no partial total is returned; an empty list
// gives 0.
double sum(const QList<double> &amounts) {
    qint64 total = 0;
    for (const double amount : amounts) {
        if (!countable(amount))
            return std::numeric_limits<double>::quiet_NaN();
        total += paise(amount);
    }
    return rupees(total);
}

} // namespace MoneySums
