#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QString>
#include <optional>

// One entry of the expense register; read as leniently as an income.
class ExpenseModel {
public:
    QString id;
    QString title = QStringLiteral("Expense");
    QString expenseEntry;
    QString paymentType = QStringLiteral("Cash");
    QString date;
    double amount = 0.0;
    std::optional<QString> branchId;
    std::optional<QString> branchName; // `branch_name`, else the `branch` object's
    std::optional<QString> status;     // `status_text`, else `status`

    static const FieldTable::Table<ExpenseModel> &fields();
    static ExpenseModel fromJson(const Json &json);
    // The table's keys in order; the optional ones only when set.
    Json toJson() const;

    bool operator==(const ExpenseModel &other) const = default;
};
