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
    RecordStore<CustomFieldModel>::Rules rules;
    rules.collection = &CustomFieldService::fields();
    rules.list = [](RecordStore<CustomFieldModel>::PageSink) {
        return CustomFieldService::getCustomFields();
    };
    rules.addMode = WriteMode::Confirmed;
    rules.updateMode = WriteMode::Confirmed;
    rules.removeMode = WriteMode::Confirmed;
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
    QPointer<CustomFieldProvider> self(this);
    const RestCollection &fields = CustomFieldService::fields();
    WriteOutcome outcome;
    try {
        if (!adding && !fields.isServerId(field.id))
            throw std::invalid_argument("The custom field has no id the server knows");
        Json body = field.toJson();
        FileEntries files;
        const WriteForm form;
        Json answer;
        if (adding)
            answer = co_await fields.add(std::move(body), std::move(files), form);
        else
            answer = co_await fields.update(field.id, std::move(body), std::move(files), form);
        outcome =
            WriteOutcome{DeleteRules::statusTrue(answer), JsonReader::readText(answer, {"message"}),
                         JsonReader::readText(answer, {"message"})};
    } catch (const std::exception &error) {
        outcome = WriteOutcome{false, failureText(error), failureDescription(error)};
        outcome.failure = std::current_exception();
    }
    if (!outcome.ok) {
        customFieldLog(adding ? "Add field error: " : "Update field error: ", outcome.description);
        co_return outcome;
    }
    // The list shows what the server holds now.
    if (self)
        co_await fetchCustomFields();
    co_return outcome;
}

QCoro::Task<WriteOutcome> CustomFieldProvider::deleteCustomField(QString id) {
    const WriteOutcome outcome = co_await m_list.remove(std::move(id));
    if (!outcome.ok)
        customFieldLog("Delete field error: ", outcome.description);
    co_return outcome;
}
