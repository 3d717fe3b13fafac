/*
 * Reads the account totals out of a JSON answer and writes them back. Reading goes key by key,
 * because several figures are accepted under a second name and the profit can be worked out from
 * the other two. Writing instead walks a table built once, whose last row assembles the months by
 * hand.
 */
#include "models/accounts_summary_model.h"

#include "core/utils/json_reader.h"
#include "core/utils/money_sums.h"

#include <cmath>

namespace {

// A count is a JSON number, a real one cut toward zero; one no whole number can hold fails the
// read like any other value that is no count.
qint64 countOf(const Json &json, JsonReader::Keys keys) {
    const double count = JsonReader::readStrictNumber(json, keys).value_or(0.0);
    // The limit lies just under 2^63, about 9.22e18; converting a larger double to qint64 would be
    // undefined behaviour. Within it, 3.9 becomes 3 and -3.9 becomes -3.
    if (std::fabs(count) >= 9.0e18)
        throw JsonReader::Unreadable("A count is beyond the range of a whole number");
    return qint64(std::trunc(count));
}

} // namespace

AccountsSummaryModel AccountsSummaryModel::fromJson(const Json &json) {
    AccountsSummaryModel summary;
    summary.totalIncome =
        JsonReader::readStrictNumber(json, {"total_income", "income"}).value_or(0.0);
    summary.totalExpense =
        JsonReader::readStrictNumber(json, {"total_expense", "expense"}).value_or(0.0);
    // Must come after both totals, since they feed the fallback: income 500 and expense 200
    // without a profit key give 300.
    summary.netProfit =
        JsonReader::readStrictNumber(json, {"net_profit", "profit"})
            .value_or(MoneySums::difference(summary.totalIncome, summary.totalExpense));
    summary.incomeCount = countOf(json, {"income_count", "total_incomes_count"});
    summary.expenseCount = countOf(json, {"expense_count", "total_expenses_count"});
    summary.monthlyBreakdown = JsonReader::strictObjects(
        JsonReader::find(json, {"monthly_breakdown"}), "monthly_breakdown");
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
             // Starts as an array, so that no months are written as [] and not as null.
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
