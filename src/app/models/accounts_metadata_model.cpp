#include "models/accounts_metadata_model.h"

#include "core/utils/json_reader.h"

AccountsMetadataModel AccountsMetadataModel::fromJson(const Json &json) {
    AccountsMetadataModel metadata;
    const auto objects = [&json](JsonReader::Keys keys) {
        return JsonReader::strictObjects(JsonReader::find(json, keys), *keys.begin());
    };
    metadata.branches = objects({"branches"});
    // The first key present decides, even when it holds no list.
    metadata.paymentTypes = objects({"payment_types", "payment_methods"});
    metadata.invoices = objects({"invoices"});
    // Not kept, but a list of the form's choices with a stray element is no answer to trust.
    objects({"customers"});
    objects({"main_labels", "labels"});
    return metadata;
}

std::optional<QString> AccountsMetadataModel::branchName(const QString &id) const {
    for (const Json &branch : branches)
        if (JsonReader::readText(branch, {"id"}) == id)
            return JsonReader::readOptionalText(branch, {"branch_name", "name"});
    return std::nullopt;
}
