#include "models/accounts_summary_model.h"

#include "core/utils/json_reader.h"
#include "models/finance_fields.h"

#include <cmath>

namespace {

qint64 countOf(const Json &json, JsonReader::Keys keys) {
    const std::optional<double> count = JsonReader::readOptionalDouble(json, keys);
    return count && std::isfinite(*count) ? qint64(std::trunc(*count)) : 0;
}

} // namespace

AccountsSummaryModel AccountsSummaryModel::fromJson(const Json &json) {
    AccountsSummaryModel summary;
    summary.totalIncome = JsonReader::readDouble(json, {"total_income", "income"});
    summary.totalExpense = JsonReader::readDouble(json, {"total_expense", "expense"});
    summary.netProfit = JsonReader::readDouble(json, {"net_profit", "profit"},
                                               summary.totalIncome - summary.totalExpense);
    summary.incomeCount = countOf(json, {"income_count", "total_incomes_count"});
    summary.expenseCount = countOf(json, {"expense_count", "total_expenses_count"});
    summary.monthlyBreakdown =
        FinanceFields::objectsOf(JsonReader::find(json, {"monthly_breakdown"}));
    return summary;
}

const FieldTable::Table<AccountsSummaryModel> &AccountsSummaryModel::writtenFields() {
    using S = AccountsSummaryModel;
    using FieldTable::Write;
    static const FieldTable::Table<S> table{
        {&S::totalIncome, {}, "total_income", Write::Always},
        {&S::totalExpense, {}, "total_expense", Write::Always},
        {&S::netProfit, {}, "net_profit", Write::Always},
        {&S::incomeCount, {}, "income_count", Write::Always},
        {&S::expenseCount, {}, "expense_count", Write::Always},
        {.member = {},
         .writeKey = "monthly_breakdown",
         .sentValue = [](const S &s) -> std::optional<Json> {
             Json months = Json::array();
             for (const Json &month : s.monthlyBreakdown)
                 months.push_back(month);
             return months;
         }},
    };
    return table;
}

Json AccountsSummaryModel::toJson() const {
    return FieldTable::written(*this, writtenFields());
}
