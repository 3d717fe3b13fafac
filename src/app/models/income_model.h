#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QString>
#include <optional>

// One entry of the income register. Amounts sent as numeric text read as their number; any other
// odd value takes the field's default, so one bad entry never spoils a whole register.
class IncomeModel {
public:
    QString id;
    QString invoiceNo;
    QString title = QStringLiteral("Income");
    QString paymentType = QStringLiteral("Cash");
    QString date;
    double amount = 0.0;
    std::optional<QString> branchId;
    std::optional<QString> branchName;   // `branch_name`, else the `branch` object's
    std::optional<QString> customerName; // `customer_name`, else the `customer` object's `name`
    std::optional<QString> customerId;
    std::optional<QString> status;
    // The income's own label (`income_label`, a text or a list whose first element is one); not
    // the invoice it belongs to.
    std::optional<QString> label;

    static const FieldTable::Table<IncomeModel> &fields();
    static IncomeModel fromJson(const Json &json);
    // The label under `income_label` as the server or a form sends it; none when absent.
    static std::optional<QString> labelOf(const Json &object);
    // The table's keys in order; the optional ones only when set.
    Json toJson() const;

    bool operator==(const IncomeModel &other) const = default;
};
