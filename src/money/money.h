#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Money to the paisa: amounts are whole paise, rates and typed amounts exact decimals, and every
// rounding is halves away from zero on the exact value, never on a binary double (4.225 is 4.23,
// -4.225 is -4.23). The application and the development backend both compute money here only.
namespace Money {

using Paise = std::int64_t;

// An exact decimal, digits / 10^places: 3.33 is {333, 2}, 84.50 is {8450, 2}.
struct Decimal {
    std::int64_t digits = 0;
    int places = 0;
};

// The decimal a text writes: an optional sign, digits with an optional point, an optional
// exponent ("1e+16"); spaces around it are allowed. Nothing for any other text, or for a value
// beyond 18 significant digits or 18 decimals.
std::optional<Decimal> decimal(std::string_view text);

// The decimal a number was written as: its shortest text that reads back as the same double
// (3.33 is 333/100, not 3.3300000000000000710...). Nothing for a number that is not finite.
std::optional<Decimal> decimal(double number);

// How many decimals the value a text writes has, its exponent counted ("5000005e-3" has 3,
// "12.340" and "1234e-2" have 2, "1.5e1" none); -1 when it is no decimal.
int placesWritten(std::string_view text);

// The decimal to the paisa, halves away from zero; nothing beyond ±10^15 rupees.
std::optional<Paise> rounded(Decimal amount);
// The decimal as paise when it has no more than two decimals of value (12.340 is 1234 paise,
// 12.345 is nothing); nothing beyond ±10^15 rupees too.
std::optional<Paise> exact(Decimal amount);

// A typed or sent amount in paise, rounded as `rounded`; 0 for a text that is no amount.
Paise paise(std::string_view text);
// A number received as a double (a JSON number) in paise, from the decimal it was written as.
Paise paise(double number);

// `amount` times an exact decimal (a quantity of 1.5), rounded to the paisa.
Paise times(Paise amount, Decimal factor);
// `percent` per cent of an amount, rounded to the paisa on the exact value. A percentage beyond
// ±1000 counts as 0.
Paise percentOf(Paise amount, Decimal percent);

// The exact sum of decimals (two tax rates of 9 and 2.5 are 11.5); nothing beyond 18 decimals
// or a sum beyond 18 digits.
std::optional<Decimal> sum(const std::vector<Decimal> &terms);

// The paise to the nearest whole rupee, halves away from zero (a figure shown without paise).
Paise wholeRupees(Paise amount);

// A bill's figures: the discount is its percentage of the total, the net the total less the
// discount, each tax its rate of the net, the grand total the net plus the taxes, each rounded
// to the paisa. 2450.00 with 3.33 % off and 9 % + 9 %: discount 81.59, net 2368.41, taxes
// 213.16 each, grand total 2794.73.
struct Bill {
    Paise total = 0;
    Paise discount = 0;
    Paise net = 0;
    std::vector<Paise> taxes; // one per rate, in the rates' order
    Paise taxSum = 0;
    Paise grand = 0;
};
Bill bill(Paise total, Decimal discountPercent, const std::vector<Decimal> &taxRates);

// The paise as decimal text with two decimals ("2794.73", "-0.05").
std::string text(Paise amount);
// The paise as a number for a JSON answer or a painted figure, whose shortest text is `text`'s.
double number(Paise amount);

} // namespace Money
