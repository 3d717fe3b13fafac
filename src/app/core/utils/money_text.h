#pragma once

#include <QString>

// Amounts in rupees as the pages show them: "₹" and the digits, without digit grouping. A value
// that is not finite (a sum that overflowed) is no amount: every form here shows it as
// `notAFigure`, never as "inf", "nan" or a 0 it is not.
namespace MoneyText {

// What stands for a value that is not finite.
QString notAFigure();

// "₹" and the amount rounded half away from zero to `decimals` places (0 or 2): 1500.75 gives
// "₹1501" or "₹1500.75", -50 with two places "₹-50.00".
QString rupees(double amount, int decimals = 0);

// The figures of `rupees` without the sign: 1249.6 with two places gives "1249.60".
QString figures(double amount, int decimals = 2);

// The amount exactly as an edit field shows it, without sign or grouping and without trailing
// zeros: 1500.75 gives "1500.75", 100000 gives "100000".
QString plain(double amount);

// Two decimals with Indian digit grouping (the last three digits, then pairs), "-" below zero and
// no currency sign: 1234567.5 gives "12,34,567.50", -1500.25 gives "-1,500.25".
QString indian(double amount);

} // namespace MoneyText
