/*
 * Both lookups trim what they read, so a value of blanks counts as missing and the next source is
 * asked. The name never ends up empty, while the address has no built-in fallback and may come
 * back empty.
 */
#include "screens/billing/invoice_garage.h"

#include "core/utils/json_reader.h"
#include "models/general_setting_model.h"
#include "models/invoice_model.h"

namespace {

// A present, non-empty value of the invoice's garage details.
QString garageDetail(const InvoiceModel *invoice, const char *key) {
    // No invoice, unset details or details that are not a JSON object all give an empty string,
    // which sends name() and address() on to the settings.
    if (!invoice || !invoice->garageDetails || !invoice->garageDetails->is_object())
        return {};
    const Json *value = JsonReader::find(*invoice->garageDetails, {key});
    return value ? JsonReader::text(*value).trimmed() : QString();
}

QString setting(const std::optional<QString> &value) {
    return value ? value->trimmed() : QString();
}

} // namespace

namespace InvoiceGarage {

QString defaultName() {
    return QStringLiteral("Quenmoor Garage");
}

QString name(const InvoiceModel *invoice, const std::optional<GeneralSettingModel> &settings) {
    QString found = garageDetail(invoice, "system_name");
    if (found.isEmpty() && settings)
        found = setting(settings->systemName);
    return found.isEmpty() ? defaultName() : found;
}

QString address(const InvoiceModel *invoice, const std::optional<GeneralSettingModel> &settings) {
    QString found = garageDetail(invoice, "address");
    if (found.isEmpty() && settings)
        found = setting(settings->address);
    return found;
}

} // namespace InvoiceGarage
