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

const FieldTable::Table<GeneralSettingSummary> &GeneralSettingSummary::writtenFields() {
    using S = GeneralSettingSummary;
    using FieldTable::Write;
    static const FieldTable::Table<S> table{
        {&S::systemName, {}, "system_name", Write::Always},
        {&S::phoneNumber, {}, "phone_number", Write::Always},
        {&S::email, {}, "email", Write::Always},
        {&S::address, {}, "address", Write::Always},
        {&S::currency, {}, "currency", Write::Always},
        {&S::dateFormat, {}, "date_format", Write::Always},
        {&S::timezone, {}, "timezone", Write::Always},
        {&S::logoUrl, {}, "logo_url", Write::WhenPresent},
        {&S::coverUrl, {}, "cover_url", Write::WhenPresent},
    };
    return table;
}

Json GeneralSettingSummary::toJson() const {
    return FieldTable::written(*this, writtenFields());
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

namespace {

// Only these exact, lower-case types carry options.
std::optional<Json> optionsOf(const CustomFieldModel &field) {
    if (field.type == QLatin1String("radio") || field.type == QLatin1String("checkbox") ||
        field.type == QLatin1String("dropdown"))
        return textList(field.options);
    return std::nullopt;
}

std::optional<Json> yesOrNo(const CustomFieldModel &field) {
    return Json(field.isRequired ? "yes" : "no");
}

} // namespace

const FieldTable::Table<CustomFieldModel> &CustomFieldModel::writtenFields() {
    using C = CustomFieldModel;
    using FieldTable::Write;
    static const FieldTable::Table<C> table{
        {&C::id, {}, "id", Write::Always},
        {&C::formName, {}, "form_name", Write::Always},
        {&C::label, {}, "label", Write::Always},
        {&C::type, {}, "type", Write::Always},
        {.member = &C::isRequired, .writeKey = "always_visable", .sentValue = yesOrNo},
        {.member = &C::isRequired, .writeKey = "required", .sentValue = yesOrNo},
        {.member = &C::options, .writeKey = "options", .sentValue = optionsOf},
        {.member = &C::options, .writeKey = "c_label", .sentValue = optionsOf},
    };
    return table;
}

Json CustomFieldModel::toJson() const {
    return FieldTable::written(*this, writtenFields());
}

namespace {

// A flag of the grid goes as a JSON boolean, not as the 1 or 0 of a stored flag.
template <bool RolePermissionModel::*flag>
std::optional<Json> sentFlag(const RolePermissionModel &row) {
    return Json(row.*flag);
}

} // namespace

const FieldTable::Table<RolePermissionModel> &RolePermissionModel::fields() {
    using R = RolePermissionModel;
    using FieldTable::Write;
    static const FieldTable::Table<R> table{
        {&R::module, {}, "module", Write::Always},
        {.member = &R::canView, .writeKey = "can_view", .sentValue = sentFlag<&R::canView>},
        {.member = &R::canAdd, .writeKey = "can_add", .sentValue = sentFlag<&R::canAdd>},
        {.member = &R::canEdit, .writeKey = "can_edit", .sentValue = sentFlag<&R::canEdit>},
        {.member = &R::canDelete, .writeKey = "can_delete", .sentValue = sentFlag<&R::canDelete>},
    };
    return table;
}

Json RolePermissionModel::toJson() const {
    return FieldTable::written(*this, fields());
}
