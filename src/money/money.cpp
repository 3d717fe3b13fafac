#include "money.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Money {

namespace {

using Wide = __int128;

constexpr int kMostPlaces = 18;
constexpr int kMostDigits = 18;
// ±10^15 rupees in paise: far beyond any bill, and no product of two amounts overflows.
constexpr Paise kLargest = Paise(100'000'000'000'000'000);

Wide tenTo(int power) {
    Wide value = 1;
    for (int i = 0; i < power; ++i)
        value *= 10;
    return value;
}

Wide magnitude(Wide value) {
    return value < 0 ? -value : value;
}

// numerator / denominator rounded halves away from zero, for denominator > 0.
Wide roundedQuotient(Wide numerator, Wide denominator) {
    const Wide whole = magnitude(numerator);
    const Wide quotient = whole / denominator + (2 * (whole % denominator) >= denominator ? 1 : 0);
    return numerator < 0 ? -quotient : quotient;
}

std::optional<Paise> withinBounds(Wide paise) {
    if (magnitude(paise) > kLargest)
        return std::nullopt;
    return Paise(paise);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<Decimal> decimal(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    Wide digits = 0;
    int significant = 0;
    int places = 0;
    bool anyDigit = false;
    bool point = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!isDigit(c))
            break;
        anyDigit = true;
        if (digits != 0 || c != '0')
            ++significant;
        if (significant > kMostDigits)
            return std::nullopt;
        digits = digits * 10 + (c - '0');
        if (point)
            ++places;
    }
    if (!anyDigit)
        return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        int exponent = 0;
        const char *begin = text.data() + at + 1;
        const char *end = text.data() + text.size();
        if (begin != end && *begin == '+')
            ++begin;
        const auto [stop, error] = std::from_chars(begin, end, exponent);
        if (error != std::errc() || stop == begin)
            return std::nullopt;
        at = std::size_t(stop - text.data());
        if (exponent < -kMostPlaces * 2 || exponent > kMostPlaces * 2)
            return std::nullopt;
        places -= exponent;
    }
    if (at != text.size())
        return std::nullopt;
    // Trailing zeros of the fraction say nothing of the value.
    while (places > 0 && digits != 0 && digits % 10 == 0) {
        digits /= 10;
        --places;
    }
    if (digits == 0)
        places = 0;
    while (places < 0) {
        digits *= 10;
        ++places;
        if (digits > Wide(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
    }
    if (places > kMostPlaces || digits > Wide(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    return Decimal{std::int64_t(negative ? -digits : digits), places};
}

std::optional<Decimal> decimal(double number) {
    if (!std::isfinite(number))
        return std::nullopt;
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    if (error != std::errc())
        return std::nullopt;
    return decimal(std::string_view(buffer, std::size_t(end - buffer)));
}

int placesWritten(std::string_view text) {
    // The decimal's own places: its exponent counted and trailing zeros of the fraction not, so
    // that "5000005e-3" has 3 and "12.340" has 2, as their values do.
    const std::optional<Decimal> value = decimal(text);
    return value ? value->places : -1;
}

std::optional<Paise> rounded(Decimal amount) {
    if (amount.places <= 2)
        return withinBounds(Wide(amount.digits) * tenTo(2 - amount.places));
    return withinBounds(roundedQuotient(amount.digits, tenTo(amount.places - 2)));
}

std::optional<Paise> exact(Decimal amount) {
    if (amount.places > 2)
        return std::nullopt;
    return rounded(amount);
}

Paise paise(std::string_view text) {
    const std::optional<Decimal> amount = decimal(text);
    return amount ? rounded(*amount).value_or(0) : 0;
}

Paise paise(double number) {
    const std::optional<Decimal> amount = decimal(number);
    return amount ? rounded(*amount).value_or(0) : 0;
}

Paise times(Paise amount, Decimal factor) {
    return withinBounds(roundedQuotient(Wide(amount) * factor.digits, tenTo(factor.places)))
        .value_or(0);
}

Paise percentOf(Paise amount, Decimal percent) {
    if (magnitude(percent.digits) > 1000 * tenTo(percent.places))
        return 0;
    return Paise(roundedQuotient(Wide(amount) * percent.digits, 100 * tenTo(percent.places)));
}

std::optional<Decimal> sum(const std::vector<Decimal> &terms) {
    int places = 0;
    for (const Decimal &term : terms) {
        if (term.places < 0 || term.places > kMostPlaces)
            return std::nullopt;
        places = term.places > places ? term.places : places;
    }
    const Wide largest = Wide(std::numeric_limits<std::int64_t>::max());
    Wide digits = 0;
    for (const Decimal &term : terms) {
        digits += Wide(term.digits) * tenTo(places - term.places);
        if (magnitude(digits) > largest)
            return std::nullopt;
    }
    return Decimal{std::int64_t(digits), places};
}

Paise wholeRupees(Paise amount) {
    return Paise(roundedQuotient(amount, 100) * 100);
}

Bill bill(Paise total, Decimal discountPercent, const std::vector<Decimal> &taxRates) {
    Bill sums;
    sums.total = total;
    sums.discount = percentOf(total, discountPercent);
    sums.net = total - sums.discount;
    for (const Decimal &rate : taxRates) {
        const Paise tax = percentOf(sums.net, rate);
        sums.taxes.push_back(tax);
        sums.taxSum += tax;
    }
    sums.grand = sums.net + sums.taxSum;
    return sums;
}

std::string text(Paise amount) {
    const Wide whole = magnitude(amount);
    const auto rupees = std::to_string(std::int64_t(whole / 100));
    const int rest = int(whole % 100);
    std::string out = amount < 0 ? "-" : "";
    out += rupees;
    out += '.';
    out += char('0' + rest / 10);
    out += char('0' + rest % 10);
    return out;
}

double number(Paise amount) {
    // Both are exact doubles and the quotient is rounded once: the double nearest the decimal.
    return double(amount) / 100.0;
}

} // namespace Money
