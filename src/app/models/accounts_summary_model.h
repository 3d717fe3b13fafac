#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QList>

// The totals of the accounts area, from the server or summed on this client.
class AccountsSummaryModel {
public:
    double totalIncome = 0.0;
    double totalExpense = 0.0;
    double netProfit = 0.0; // without a key of its own: income less expense
    qint64 incomeCount = 0; // a real count is cut toward zero
    qint64 expenseCount = 0;
    QList<Json> monthlyBreakdown; // objects only; held, never read inside

    static AccountsSummaryModel fromJson(const Json &json);
    // The figures `toJson` writes, before the months (by hand); the reader reads by hand: its keys
    // have fallbacks of their own.
    static const FieldTable::Table<AccountsSummaryModel> &writtenFields();
    Json toJson() const;
};
