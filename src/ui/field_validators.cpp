#include "ui/field_validators.h"

#include "money/money.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

FieldValidator FieldValidators::required(QString message) {
    return [message](const QString &text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return message;
        return std::nullopt;
    };
}

FieldValidator FieldValidators::all(QList<FieldValidator> checks) {
    return [checks](const QString &text) -> std::optional<QString> {
        for (const FieldValidator &check : checks) {
            if (!check)
                continue;
            if (std::optional<QString> error = check(text))
                return error;
        }
        return std::nullopt;
    };
}

namespace {

// Digits grouped in thousands (100,000,000) or in the Indian way (1,00,000), with or without
// decimals after a point.
const QRegularExpression &groupedDigits() {
    static const QRegularExpression grouped(QStringLiteral(
        "^[+-]?([0-9]{1,3}(,[0-9]{3})+|[0-9]{1,2}(,[0-9]{2})*,[0-9]{3})(\\.[0-9]*)?$"));
    return grouped;
}

} // namespace

std::optional<double> FieldValidators::amountOf(const QString &text) {
    QString plain = text.trimmed();
    if (plain.contains(QLatin1Char(','))) {
        if (!groupedDigits().match(plain).hasMatch())
            return std::nullopt;
        plain.remove(QLatin1Char(','));
    }
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok && !std::isinf(value))
        return std::nullopt;
    return value;
}

std::optional<QString> FieldValidators::decimalCommaError(const QString &text) {
    const QString plain = text.trimmed();
    if (!plain.contains(QLatin1Char(',')) || groupedDigits().match(plain).hasMatch())
        return std::nullopt;
    return QStringLiteral("Write decimals with a point, as in 12.5");
}

namespace {

// The amount's text as the money library reads it: blanks and grouping commas away.
std::string plainAmount(const QString &text) {
    QString plain = text.trimmed();
    if (plain.contains(QLatin1Char(',')) && groupedDigits().match(plain).hasMatch())
        plain.remove(QLatin1Char(','));
    return plain.toStdString();
}

} // namespace

std::optional<QString> FieldValidators::decimalsError(const QString &text) {
    if (Money::placesWritten(plainAmount(text)) <= 2)
        return std::nullopt;
    return QStringLiteral("Enter at most 2 decimals (whole paise)");
}

std::optional<qint64> FieldValidators::paiseOf(const QString &text) {
    if (!amountOf(text) || decimalsError(text))
        return std::nullopt;
    const std::optional<Money::Decimal> value = Money::decimal(plainAmount(text));
    if (!value)
        return std::nullopt;
    return Money::exact(*value);
}

FieldValidator FieldValidators::amount(Zero zero, AmountReader read) {
    return [zero, read](const QString &text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return std::nullopt;
        if (std::optional<QString> comma = decimalCommaError(text))
            return comma;
        const std::optional<double> value = read ? read(text) : amountOf(text);
        if (!value)
            return std::nullopt;
        if (std::isnan(*value))
            return QStringLiteral("Enter a valid amount");
        if (std::optional<QString> decimals = decimalsError(text))
            return decimals;
        if (*value < 0)
            return zero == Zero::Refused ? QStringLiteral("Enter an amount above 0")
                                         : QStringLiteral("Enter an amount of 0 or more");
        if (*value == 0 && zero == Zero::Refused)
            return QStringLiteral("Enter an amount above 0");
        if (!(*value < amountLimit))
            return QStringLiteral("Enter an amount below 1,00,00,00,00,000");
        return std::nullopt;
    };
}

FieldValidator FieldValidators::dateWithin(QString format, QDate first, QDate last) {
    return [format, first, last](const QString &text) -> std::optional<QString> {
        const QDate date = QDateTime::fromString(text.trimmed(), format).date();
        if (!date.isValid() || (date >= first && date <= last))
            return std::nullopt;
        return QStringLiteral("Enter a date from %1 to %2")
            .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate));
    };
}

QDate FieldValidators::firstPickedDate() {
    return QDate(2000, 1, 1);
}

QDate FieldValidators::lastPickedDate() {
    return QDate(2100, 1, 1);
}
