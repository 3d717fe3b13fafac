#include "models/extra_system_models.h"

#include "core/utils/json_reader.h"

namespace {

GeneralSettingSummary readSummary(const Json &data, bool *ok) {
    *ok = true;
    static const Json kEmpty = Json::object();
    const Json *source = &data;
    if (const Json *settings = JsonReader::find(data, {"settings"})) {
        if (settings->is_object()) {
            source = settings;
        } else {
            *ok = false;
            source = &kEmpty;
        }
    }
    GeneralSettingSummary summary;
    summary.systemName = JsonReader::readText(*source, {"system_name"}, summary.systemName);
    summary.phoneNumber = JsonReader::readText(*source, {"phone_number", "phone"});
    summary.email = JsonReader::readText(*source, {"email"});
    summary.address = JsonReader::readText(*source, {"address"});
    summary.currency = JsonReader::readText(*source, {"currency"}, summary.currency);
    summary.dateFormat = JsonReader::readText(*source, {"date_format"}, summary.dateFormat);
    summary.timezone = JsonReader::readText(*source, {"timezone"}, summary.timezone);
    // The pictures always come from the outer object.
    summary.logoUrl = JsonReader::readOptionalText(data, {"logo_url"});
    summary.coverUrl = JsonReader::readOptionalText(data, {"cover_url"});
    return summary;
}

CustomFieldModel readCustomField(const Json &json, bool *ok) {
    *ok = true;
    CustomFieldModel field;
    field.id = JsonReader::readText(json, {"id"});
    field.formName = JsonReader::readText(json, {"form_name"}, field.formName);
    field.label = JsonReader::readText(json, {"label"}, field.label);
    field.type = JsonReader::readText(json, {"type"}, field.type);

    auto isYes = [&json](const char *key) {
        const Json *value = JsonReader::find(json, {key});
        return value && value->is_string() && value->get_ref<const std::string &>() == "yes";
    };
    const Json *isRequired = JsonReader::find(json, {"is_required"});
    field.isRequired = isYes("always_visable") || isYes("required") ||
                       (isRequired && isRequired->is_boolean() && isRequired->get<bool>());

    // The first option key that holds a value wins, even an empty list.
    if (const Json *options =
            JsonReader::find(json, {"options", "radio_options", "checkbox_options"})) {
        if (options->is_array()) {
            for (const Json &option : *options)
                field.options.append(JsonReader::text(option));
        } else {
            *ok = false;
        }
    }
    return field;
}

Json textList(const QStringList &items) {
    Json list = Json::array();
    for (const QString &item : items)
        list.push_back(JsonReader::toUtf8(item));
    return list;
}

} // namespace

GeneralSettingSummary GeneralSettingSummary::fromJson(const Json &data) {
    bool ok = false;
    return readSummary(data, &ok);
}

std::optional<GeneralSettingSummary> GeneralSettingSummary::tryFromJson(const Json &data) {
    bool ok = false;
    GeneralSettingSummary summary = readSummary(data, &ok);
    return ok ? std::optional<GeneralSettingSummary>(std::move(summary)) : std::nullopt;
}

Json GeneralSettingSummary::toJson() const {
    using JsonReader::toUtf8;
    Json json = Json::object();
    json["system_name"] = toUtf8(systemName);
    json["phone_number"] = toUtf8(phoneNumber);
    json["email"] = toUtf8(email);
    json["address"] = toUtf8(address);
    json["currency"] = toUtf8(currency);
    json["date_format"] = toUtf8(dateFormat);
    json["timezone"] = toUtf8(timezone);
    if (logoUrl)
        json["logo_url"] = toUtf8(*logoUrl);
    if (coverUrl)
        json["cover_url"] = toUtf8(*coverUrl);
    return json;
}

GeneralSettingSummary GeneralSettingSummary::copyWith(QString address, QString currency,
                                                      QString dateFormat, QString email,
                                                      QString phoneNumber,
                                                      QString systemName) const {
    GeneralSettingSummary copy = *this;
    copy.address = std::move(address);
    copy.currency = std::move(currency);
    copy.dateFormat = std::move(dateFormat);
    copy.email = std::move(email);
    copy.phoneNumber = std::move(phoneNumber);
    copy.systemName = std::move(systemName);
    return copy;
}

CustomFieldModel::CustomFieldModel(QString id, QString formName, QString label, QString type,
                                   bool isRequired, QStringList options)
    : id(std::move(id))
    , formName(std::move(formName))
    , label(std::move(label))
    , type(std::move(type))
    , isRequired(isRequired)
    , options(std::move(options)) {}

CustomFieldModel CustomFieldModel::fromJson(const Json &json) {
    bool ok = false;
    return readCustomField(json, &ok);
}

std::optional<CustomFieldModel> CustomFieldModel::tryFromJson(const Json &json) {
    bool ok = false;
    CustomFieldModel field = readCustomField(json, &ok);
    return ok ? std::optional<CustomFieldModel>(std::move(field)) : std::nullopt;
}

Json CustomFieldModel::toJson() const {
    using JsonReader::toUtf8;
    Json json = Json::object();
    json["id"] = toUtf8(id);
    json["form_name"] = toUtf8(formName);
    json["label"] = toUtf8(label);
    json["type"] = toUtf8(type);
    const char *yesNo = isRequired ? "yes" : "no";
    json["always_visable"] = yesNo;
    json["required"] = yesNo;
    // Only these exact, lower-case types carry options.
    if (type == QLatin1String("radio") || type == QLatin1String("checkbox") ||
        type == QLatin1String("dropdown")) {
        json["options"] = textList(options);
        json["c_label"] = textList(options);
    }
    return json;
}

Json RolePermissionModel::toJson() const {
    Json json = Json::object();
    json["module"] = JsonReader::toUtf8(module);
    json["can_view"] = canView;
    json["can_add"] = canAdd;
    json["can_edit"] = canEdit;
    json["can_delete"] = canDelete;
    return json;
}
