/*
 * Works out the name, address and phone a document prints for its garage, then hands out a
 * document built with them. from() picks the values; read() first fetches the settings if none are
 * held, and handOut() waits for read() before it binds the result into the build function. The
 * context and the settings provider are held through QPointer, since either may be deleted during
 * a wait.
 */
#include "widgets/documents/document_issuer.h"

#include "core/utils/json_reader.h"
#include "models/general_setting_model.h"
#include "providers/general_setting_provider.h"
#include "ui/providers.h"

namespace {

QString detail(const std::optional<Json> &details, const char *key) {
    if (!details || !details->is_object())
        return {};
    const Json *value = JsonReader::find(*details, {key});
    // A JSON null and blank text both end as an empty string, which from() takes as the cue to use
    // the settings.
    return value && !value->is_null() ? JsonReader::text(*value).trimmed() : QString();
}

QString setting(const std::optional<GeneralSettingModel> &settings,
                std::optional<QString> GeneralSettingModel::*member) {
    if (!settings)
        return {};
    const std::optional<QString> &value = (*settings).*member;
    return value ? value->trimmed() : QString();
}

} // namespace

DocumentIssuer DocumentIssuer::from(const std::optional<GeneralSettingModel> &settings,
                                    const std::optional<Json> &garageDetails) {
    const auto either = [&](const char *key, std::optional<QString> GeneralSettingModel::*member) {
        const QString own = detail(garageDetails, key);
        // Chosen per field: a name from the record can stand beside a phone number from the
        // settings.
        return own.isEmpty() ? setting(settings, member) : own;
    };
    return {either("system_name", &GeneralSettingModel::systemName),
            either("address", &GeneralSettingModel::address),
            either("phone_number", &GeneralSettingModel::phoneNumber)};
}

QCoro::Task<DocumentIssuer> DocumentIssuer::read(QPointer<QWidget> context,
                                                 std::optional<Json> garageDetails) {
    ProviderRoot *root = context ? Providers::of(context.data()) : nullptr;
    if (!root)
        co_return from(std::nullopt, garageDetails);
    QPointer<GeneralSettingProvider> store(&root->read<GeneralSettingProvider>());
    if (!store->settings() && !store->isLoading()) {
        QCoro::Task<> reading = store->fetchSettings();
        co_await std::move(reading);
    }
    // The provider is tested again because it may have gone during the fetch; the record's own
    // details still count then.
    co_return from(store ? store->settings() : std::nullopt, garageDetails);
}

QCoro::Task<bool> DocumentIssuer::handOut(QPointer<QWidget> context, DocumentActions::Handout way,
                                          Build build, QString name,
                                          DocumentActions::HandoutTexts texts,
                                          std::optional<Json> garageDetails) {
    QCoro::Task<DocumentIssuer> reading = read(context, std::move(garageDetails));
    const DocumentIssuer issuer = co_await std::move(reading);
    // Binds the issuer by value, so the build function handed on needs no argument.
    DocumentActions::Build made = [build = std::move(build), issuer] { return build(issuer); };
    QCoro::Task<bool> handing = DocumentActions::handOut(std::move(context), way, std::move(made),
                                                         std::move(name), std::move(texts));
    co_return co_await std::move(handing);
}
