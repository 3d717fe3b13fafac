#include "core/utils/money_text.h"

#include "money/money.h"

#include <QLocale>
#include <cmath>

namespace MoneyText {

namespace {

// To the paisa (or the rupee) by the money rule, from the decimal the amount was written as; an
// amount beyond what the rule counts in paise has no fraction left to round and shows as it is.
double rounded(double amount, int decimals) {
    if (std::fabs(amount) >= 1e15)
        return amount;
    const Money::Paise paise = Money::paise(amount);
    // No "-0" for a small negative amount that rounds away: 0 paise is a plain 0.
    return Money::number(decimals > 0 ? paise : Money::wholeRupees(paise));
}

} // namespace

QString notAFigure() {
    return QStringLiteral("\u2013");
}

QString rupees(double amount, int decimals) {
    if (!std::isfinite(amount))
        return notAFigure();
    decimals = decimals > 0 ? 2 : 0;
    return QStringLiteral("\u20B9") + QString::number(rounded(amount, decimals), 'f', decimals);
}

QString figures(double amount, int decimals) {
    if (!std::isfinite(amount))
        return notAFigure();
    decimals = decimals > 0 ? 2 : 0;
    return QString::number(rounded(amount, decimals), 'f', decimals);
}

QString plain(double amount) {
    if (!std::isfinite(amount))
        return notAFigure();
    if (amount == 0.0)
        return QStringLiteral("0");
    return QString::number(amount, 'f', QLocale::FloatingPointShortest);
}

QString indian(double amount) {
    if (!std::isfinite(amount))
        return notAFigure();
    const double value = rounded(amount, 2);
    const QString digits = QString::number(std::fabs(value), 'f', 2);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString whole = digits.left(point);
    QString grouped = whole.right(3);
    for (qsizetype end = whole.size() - 3; end > 0; end -= 2)
        grouped.prepend(whole.mid(qMax<qsizetype>(0, end - 2), end - qMax<qsizetype>(0, end - 2)) +
                        QLatin1Char(','));
    return (value < 0 ? QStringLiteral("-") : QString()) + grouped + digits.mid(point);
}

} // namespace MoneyText
