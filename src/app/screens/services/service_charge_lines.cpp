/*
 * Turns a service's charge rows into printable lines for two tables, one for observations and one
 * for other charges. Each row's type picks its table, and a row of neither type appears in none.
 * The other table then gains lines for the MOT and wash bay charges, which come from the service
 * itself rather than its rows. Cells are matched to headings by position alone, so headings and
 * cells must change together.
 */
#include "screens/services/service_charge_lines.h"

#include "core/utils/json_reader.h"
#include "core/utils/money_text.h"
#include "models/service_model.h"

namespace {

// The row's `type` as the tables sort it: 0, 1, or -1 for any other.
int serviceChargeType(const Json &row) {
    // at() throws on a missing key, so rows without a type are turned away first.
    if (!row.is_object() || !row.contains("type"))
        return -1;
    // The type may come as a number or as text: 1 and "1" both give 1, while 2, "01", true or 1.0
    // give -1.
    const Json &type = row.at("type");
    if (type.is_number_integer())
        return type.get<qint64>() == 0 ? 0 : type.get<qint64>() == 1 ? 1 : -1;
    if (type.is_string())
        return type == "0" ? 0 : type == "1" ? 1 : -1;
    return -1;
}

// The fallback is used when none of the keys is found; otherwise the value is shown as it came,
// with no money formatting.
QString serviceChargeCell(const Json &row, JsonReader::Keys keys, const QString &fallback) {
    const Json *value = JsonReader::find(row, keys);
    return value ? JsonReader::text(*value) : fallback;
}

// A single amount has no quantity or tax, so price and total show the same figure. The four cells
// follow otherHeadings().
ServiceChargeLine serviceAmountLine(int number, const QString &label, double amount) {
    const QString shown = MoneyText::figures(amount);
    return {QString::number(number), {QString::number(number), label, shown, shown}};
}

} // namespace

const QStringList &ServiceChargeLine::observationHeadings() {
    static const QStringList headings{QStringLiteral("#"),
                                      QStringLiteral("Category"),
                                      QStringLiteral("Observation Point"),
                                      QStringLiteral("Service Charge"),
                                      QStringLiteral("Product Name"),
                                      QStringLiteral("Price (\u20B9)"),
                                      QStringLiteral("Quantity"),
                                      QStringLiteral("Discount(%)"),
                                      QStringLiteral("Tax (%)"),
                                      QStringLiteral("Total Price (\u20B9)")};
    return headings;
}

const QStringList &ServiceChargeLine::otherHeadings() {
    static const QStringList headings{QStringLiteral("#"), QStringLiteral("Charge for"),
                                      QStringLiteral("Price (\u20B9)"),
                                      QStringLiteral("Total Price (\u20B9)")};
    return headings;
}

QList<ServiceChargeLine> ServiceChargeLine::observation(const ServiceDetailDataModel &detail) {
    QList<ServiceChargeLine> lines;
    for (const Json &row : detail.servicePros) {
        if (serviceChargeType(row) != 0)
            continue;
        const QString number = QString::number(lines.size() + 1);
        const QString dash = QStringLiteral("-");
        const QString zero = QStringLiteral("0.00");
        // Ten cells in the order of observationHeadings(). The total is the row's own figure; it
        // is not worked out from price, quantity, discount and tax.
        lines.append({number,
                      {number, serviceChargeCell(row, {"category"}, dash),
                       serviceChargeCell(row, {"category_comments"}, dash),
                       serviceChargeCell(row, {"service_charge"}, zero),
                       serviceChargeCell(row, {"product_name"}, dash),
                       serviceChargeCell(row, {"price"}, zero),
                       serviceChargeCell(row, {"quantity"}, QStringLiteral("1")),
                       serviceChargeCell(row, {"discount"}, QStringLiteral("0")),
                       serviceChargeCell(row, {"tax"}, QStringLiteral("0")),
                       serviceChargeCell(row, {"total_price"}, zero)}});
    }
    return lines;
}

QList<ServiceChargeLine> ServiceChargeLine::other(const ServiceDetailDataModel &detail) {
    QList<ServiceChargeLine> lines;
    const QString zero = QStringLiteral("0.00");
    for (const Json &row : detail.servicePros) {
        if (serviceChargeType(row) != 1)
            continue;
        const QString number = QString::number(lines.size() + 1);
        // Price also names "total_price" as a second key, for rows that carry only a total.
        lines.append({number,
                      {number, serviceChargeCell(row, {"comment"}, QStringLiteral("-")),
                       serviceChargeCell(row, {"price", "total_price"}, zero),
                       serviceChargeCell(row, {"total_price"}, zero)}});
    }
    if (detail.motCharge > 0)
        lines.append(serviceAmountLine(int(lines.size()) + 1, QStringLiteral("MOT Testing Charges"),
                                       detail.motCharge));
    // The wash bay data is optional, so its presence is tested before it is dereferenced.
    if (detail.washbay && detail.washbay->is_object()) {
        const Json *taken = JsonReader::find(*detail.washbay, {"has_washbay"});
        // Only true or the integer 1 counts as taken; any other value leaves the line out.
        const bool washbay = taken && ((taken->is_boolean() && taken->get<bool>()) ||
                                       (taken->is_number_integer() && taken->get<qint64>() == 1));
        const Json *charge = JsonReader::find(*detail.washbay, {"washbay_charge"});
        // A missing charge counts as 0, and the line needs both the flag and an amount above 0, so
        // a wash bay taken free of charge is not listed.
        const double amount = charge ? JsonReader::_toDouble(*charge) : 0;
        if (washbay && amount > 0)
            lines.append(serviceAmountLine(int(lines.size()) + 1,
                                           QStringLiteral("Wash Bay Service"), amount));
    }
    return lines;
}
