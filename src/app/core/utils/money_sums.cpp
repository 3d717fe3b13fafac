#include "core/utils/money_sums.h"

#include <cmath>
#include <cstdlib>

namespace MoneySums {

namespace {

// A percentage counts in ten-thousandths of a per cent: 100 % of x is x * 1e6 / 1e6.
constexpr qint64 percentScale = 10000;
constexpr qint64 wholeScale = 100 * percentScale;
constexpr double largest = 1e15;

// a / b rounded halves away from zero, for a >= 0 and b > 0.
qint64 roundedQuotient(qint64 a, qint64 b) {
    return a / b + (2 * (a % b) >= b ? 1 : 0);
}

} // namespace

qint64 paise(double rupees) {
    if (!std::isfinite(rupees) || std::fabs(rupees) > largest)
        return 0;
    // The nearest paise first, so that 0.1 + 0.2 and 0.3 give alike; then halves away from zero.
    return std::llround(std::round(rupees * 1000.0) / 10.0);
}

double rupees(qint64 paise) {
    return double(paise) / 100.0;
}

qint64 percentOf(qint64 paise, double percent) {
    if (!std::isfinite(percent) || std::fabs(percent) > 1000.0)
        return 0;
    const qint64 rate = std::llround(percent * double(percentScale));
    const bool negative = (paise < 0) != (rate < 0);
    const qint64 amount = std::llabs(paise);
    const qint64 scaled = std::llabs(rate);
    // amount * scaled / wholeScale without overflow: the whole millions and the rest apart.
    const qint64 high = amount / wholeScale;
    const qint64 low = amount % wholeScale;
    const qint64 result = high * scaled + roundedQuotient(low * scaled, wholeScale);
    return negative ? -result : result;
}

Bill bill(double total, double discountPercent, const QList<double> &taxRates) {
    Bill sums;
    sums.total = paise(total);
    sums.discount = percentOf(sums.total, discountPercent);
    sums.net = sums.total - sums.discount;
    for (const double rate : taxRates) {
        const qint64 tax = percentOf(sums.net, rate);
        sums.taxes.append(tax);
        sums.taxSum += tax;
    }
    sums.grand = sums.net + sums.taxSum;
    return sums;
}

} // namespace MoneySums
