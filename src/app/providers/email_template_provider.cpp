#include "providers/email_template_provider.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "services/api/email_template_service.h"

#include <QDebug>
#include <QPointer>

namespace {

void templateLog(const char *label, const QString &text) {
    qCDebug(lcSettings).noquote().nospace() << QLatin1String(label) + text;
}

RecordStore<EmailTemplateModel>::Rules templateRules() {
    RecordStore<EmailTemplateModel>::Rules rules;
    rules.collection = &EmailTemplateService::templates();
    rules.list = [](RecordStore<EmailTemplateModel>::PageSink) {
        return EmailTemplateService::getTemplates();
    };
    rules.loadFailed = [](const QString &description, bool) {
        templateLog("Error loading email templates: ", description);
    };
    return rules;
}

bool templateSuccess(const Json &answer) {
    const auto success = answer.is_object() ? answer.find("success") : answer.end();
    return success != answer.end() && success->is_boolean() && success->get<bool>();
}

} // namespace

EmailTemplateProvider::EmailTemplateProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_list(this, templateRules()) {
    fetchTemplates();
}

QCoro::Task<> EmailTemplateProvider::fetchTemplates() {
    co_await m_list.load({.showLoading = true, .notifyAtStart = true, .notifyAtEnd = true});
}

QCoro::Task<WriteOutcome> EmailTemplateProvider::updateTemplate(QString id, QString subject,
                                                                QString sender, QString body,
                                                                bool isSend) {
    QPointer<EmailTemplateProvider> self(this);
    const RestCollection &templates = EmailTemplateService::templates();
    WriteOutcome outcome;
    try {
        if (!templates.isServerId(id))
            throw std::invalid_argument("The template has no id the server knows");
        Json fields = Json::object();
        fields["subject"] = JsonReader::toUtf8(subject);
        fields["send_from"] = JsonReader::toUtf8(sender);
        fields["notification_text"] = JsonReader::toUtf8(body);
        fields["is_send"] = isSend ? 1 : 0;
        FileEntries files;
        const WriteForm form;
        const Json answer =
            co_await templates.update(std::move(id), std::move(fields), std::move(files), form);
        const QString message = JsonReader::readText(answer, {"message"});
        outcome = WriteOutcome{templateSuccess(answer), message, message};
    } catch (const std::exception &error) {
        outcome = WriteOutcome{false, failureText(error), failureDescription(error)};
        outcome.failure = std::current_exception();
    }
    if (!outcome.ok) {
        templateLog("Update template error: ", outcome.description);
        co_return outcome;
    }
    if (self)
        co_await fetchTemplates();
    co_return outcome;
}
