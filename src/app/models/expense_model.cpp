/*
 * Reads and writes expense records through a single field table, with one extra step on reading
 * that looks for the branch name in a nested place when the flat key gave none.
 */
#include "models/expense_model.h"

#include "models/finance_fields.h"

using FieldTable::Write;

const FieldTable::Table<ExpenseModel> &ExpenseModel::fields() {
    using T = ExpenseModel;
    // Read keys are listed in order of preference, as the server names some fields in several
    // ways. Writing uses one fixed key: a title read from "label" goes back as "main_label", and a
    // status read from "status_text" as "status".
    static const FieldTable::Table<T> table{
        {&T::id, {"id"}, "id", Write::Always},
        {&T::title, {"main_label", "title", "label"}, "main_label", Write::Always},
        {&T::expenseEntry,
         {"expense_entry", "expense_no", "entry"},
         "expense_entry",
         Write::Always},
        {&T::paymentType, {"payment_type", "payment_method"}, "payment_type", Write::Always},
        {&T::date, {"date", "expense_date", "created_at"}, "date", Write::Always},
        {.member = &T::amount,
         .readKeys = {"amount", "total_amount"},
         .writeKey = "amount",
         .write = Write::Always,
         .numberOnly = true},
        {&T::branchId, {"branch_id"}, "branch_id"},
        {&T::branchName, {"branch_name"}, "branch_name"},
        {&T::status, {"status_text", "status"}, "status"},
    };
    return table;
}

ExpenseModel ExpenseModel::fromJson(const Json &json) {
    ExpenseModel expense = FieldTable::readRecord<ExpenseModel>(json);
    // This must follow readRecord, which fills `branchName` from the flat key; a name found there
    // is kept over the one under `branch`.
    if (!expense.branchName)
        expense.branchName = FinanceFields::nestedText(json, "branch", {"branch_name", "name"});
    return expense;
}

Json ExpenseModel::toJson() const {
    return FieldTable::writeRecord(*this);
}
