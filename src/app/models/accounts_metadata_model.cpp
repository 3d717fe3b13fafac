#include "models/accounts_metadata_model.h"

#include "core/utils/json_reader.h"
#include "models/finance_fields.h"

AccountsMetadataModel AccountsMetadataModel::fromJson(const Json &json) {
    AccountsMetadataModel metadata;
    metadata.branches = FinanceFields::objectsOf(JsonReader::find(json, {"branches"}));
    // The first key present decides, even when it holds no list.
    metadata.paymentTypes =
        FinanceFields::objectsOf(JsonReader::find(json, {"payment_types", "payment_methods"}));
    metadata.invoices = FinanceFields::objectsOf(JsonReader::find(json, {"invoices"}));
    return metadata;
}

std::optional<QString> AccountsMetadataModel::branchName(const QString &id) const {
    for (const Json &branch : branches)
        if (JsonReader::readText(branch, {"id"}) == id)
            return JsonReader::readOptionalText(branch, {"branch_name", "name"});
    return std::nullopt;
}
