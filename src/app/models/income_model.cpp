#include "models/income_model.h"

#include "models/finance_fields.h"

using FieldTable::Write;

const FieldTable::Table<IncomeModel> &IncomeModel::fields() {
    using T = IncomeModel;
    static const FieldTable::Table<T> table{
        {&T::id, {"id"}, "id", Write::Always},
        {&T::invoiceNo, {"invoice_no", "invoice_number", "bill_no"}, "invoice_no", Write::Always},
        {&T::title, {"main_label", "title", "label", "income_label"}, "main_label", Write::Always},
        {&T::paymentType, {"payment_type", "payment_method"}, "payment_type", Write::Always},
        {&T::date, {"date", "income_date", "created_at"}, "date", Write::Always},
        {.member = &T::amount,
         .readKeys = {"amount", "total_amount", "paid_amount"},
         .writeKey = "amount",
         .write = Write::Always,
         .numberOnly = true},
        {&T::branchId, {"branch_id"}, "branch_id"},
        {&T::branchName, {"branch_name"}, "branch_name"},
        {&T::customerName, {"customer_name"}, "customer_name"},
        {&T::customerId, {"customer_id"}, "customer_id"},
        {&T::status, {"status"}, "status"},
    };
    return table;
}

std::optional<QString> IncomeModel::labelOf(const Json &object) {
    const Json *label = JsonReader::find(object, {"income_label"});
    if (label && label->is_array())
        label = label->empty() ? nullptr : &label->front();
    if (!label || !label->is_string())
        return std::nullopt;
    return JsonReader::text(*label);
}

IncomeModel IncomeModel::fromJson(const Json &json) {
    IncomeModel income = FieldTable::readRecord<IncomeModel>(json);
    if (!income.branchName)
        income.branchName = FinanceFields::nestedText(json, "branch", {"branch_name", "name"});
    if (!income.customerName)
        income.customerName = FinanceFields::nestedText(json, "customer", {"name"});
    income.label = labelOf(json);
    return income;
}

Json IncomeModel::toJson() const {
    return FieldTable::writeRecord(*this);
}
