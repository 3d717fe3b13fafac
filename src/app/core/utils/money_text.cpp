#include "core/utils/money_text.h"

#include <QLocale>
#include <cmath>

namespace MoneyText {

namespace {

// A finite amount rounded; one too large to scale has no fraction left to round.
double rounded(double amount, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = amount * scale;
    const double value = std::isfinite(scaled) ? std::round(scaled) / scale : amount;
    // No "-0" for a small negative amount that rounds away.
    return value == 0.0 ? 0.0 : value;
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
