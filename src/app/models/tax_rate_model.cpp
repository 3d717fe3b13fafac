/*
 * Reads and writes tax rates through one key table and builds the label under which a rate is
 * shown. Both static label overloads end in the text one, so a number and its written form give
 * the same label.
 */
#include "models/tax_rate_model.h"

#include <QRegularExpression>

using FieldTable::Write;

const FieldTable::Table<TaxRateModel> &TaxRateModel::fields() {
    using T = TaxRateModel;
    static const FieldTable::Table<T> table{
        {&T::id, {"id"}, "id", Write::Always},
        {&T::name, {"taxname", "name", "tax_name"}, "name", Write::Always},
        {&T::rate, {"tax", "rate", "tax_rate", "percentage"}, "rate", Write::Always},
        {&T::taxNumber, {"tax_number"}, "tax_number"},
    };
    return table;
}

TaxRateModel TaxRateModel::fromJson(const Json &json) {
    return FieldTable::readRecord<TaxRateModel>(json);
}

Json TaxRateModel::toJson() const {
    return FieldTable::writeRecord(*this);
}

QString TaxRateModel::choiceText(const QString &name, double rate) {
    return choiceText(name, QString::number(rate, 'g', 15));
}

QString TaxRateModel::choiceText(const QString &name, const QString &rate) {
    // The rate as a number reads the same however it was written ("18", "18.00").
    bool number = false;
    // Rewriting with up to 15 significant digits drops trailing zeros, so "12.50" becomes "12.5";
    // a rate that is not a number is used as typed, only trimmed.
    const double value = rate.trimmed().toDouble(&number);
    const QString figure = number ? QString::number(value, 'g', 15) : rate.trimmed();
    const QString shown = figure + QLatin1Char('%');
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return shown;
    if (figure.isEmpty())
        return trimmed;
    // The same figure, not part of a longer number, followed by a per cent sign.
    const QRegularExpression stated(QStringLiteral("(^|[^0-9.])") +
                                    QRegularExpression::escape(figure) +
                                    QStringLiteral("(\\.0+)?\\s*%"));
    // At 18, "GST 18.00 %" matches and stays as it is, while "GST 118%" does not, because a digit
    // stands before the 18.
    if (stated.match(trimmed).hasMatch())
        return trimmed;
    return trimmed + QLatin1Char(' ') + shown;
}
