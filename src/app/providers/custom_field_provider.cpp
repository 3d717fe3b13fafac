/*
 * Keeps the custom-field definitions in one RecordStore, whose behaviour is set by the rules built
 * here, and passes loads and writes on to it. Construction starts the first load. Adds and updates
 * meet in save(), which awaits the store's write and, once that is ok, awaits a reload, so a
 * caller that awaits the save resumes after the list has been asked for again. A delete goes
 * straight to the store and starts no reload here.
 */
#include "providers/custom_field_provider.h"

#include "core/utils/log_categories.h"
#include "services/api/custom_field_service.h"

#include <QDebug>
#include <QPointer>

namespace {

void customFieldLog(const char *label, const QString &text) {
    qCDebug(lcSettings).noquote().nospace() << QLatin1String(label) + text;
}

RecordStore<CustomFieldModel>::Rules customFieldRules() {
    auto rules = RecordStore<CustomFieldModel>::Rules::confirmed(
        CustomFieldService::fields(),
        WriteTexts::logging(&lcSettings, "Add field error: ", "Update field error: ",
                            "Delete field error: ", WriteTexts::Logged::Always));
    // The page sink stays unused: the definitions come back as the result of a single call.
    rules.list = [](RecordStore<CustomFieldModel>::PageSink) {
        return CustomFieldService::getCustomFields();
    };
    // Definitions without a server id are never sent.
    rules.refuseLocal = true;
    rules.loadFailed = [](const QString &description, bool) {
        customFieldLog("Error loading custom fields: ", description);
    };
    return rules;
}

} // namespace

CustomFieldProvider::CustomFieldProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_list(this, customFieldRules()) {
    fetchCustomFields();
}

QCoro::Task<> CustomFieldProvider::fetchCustomFields() {
    co_await m_list.load({.showLoading = true, .notifyAtStart = true, .notifyAtEnd = true});
}

QCoro::Task<WriteOutcome> CustomFieldProvider::addCustomField(CustomFieldModel field) {
    return save(std::move(field), true);
}

QCoro::Task<WriteOutcome> CustomFieldProvider::updateCustomField(CustomFieldModel field) {
    return save(std::move(field), false);
}

QCoro::Task<WriteOutcome> CustomFieldProvider::save(CustomFieldModel field, bool adding) {
    // The provider can be destroyed while the write is awaited. `self` is null then, the reload is
    // skipped and the outcome still reaches the caller.
    QPointer<CustomFieldProvider> self(this);
    Json body = field.toJson();
    FileEntries files;
    // Shown until the list below replaces it, when the server sent no record of its own.
    std::optional<CustomFieldModel> shown(field);
    WriteOutcome outcome;
    if (adding)
        outcome = co_await m_list.add(std::move(body), std::move(files), std::move(shown));
    else
        outcome =
            co_await m_list.update(field.id, std::move(body), std::move(files), std::move(shown));
    // The list shows what the server holds now.
    if (outcome.ok && self)
        co_await fetchCustomFields();
    co_return outcome;
}

QCoro::Task<WriteOutcome> CustomFieldProvider::deleteCustomField(QString id) {
    return m_list.remove(std::move(id));
}
