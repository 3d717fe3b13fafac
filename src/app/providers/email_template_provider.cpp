/*
 * Keeps the e-mail templates in a RecordStore and saves changes to a template through it. The
 * rules supply the list call and the reading of a save's answer. Construction starts the first
 * load. updateTemplate builds a body from the edited values, awaits the store's update and, when
 * it is ok, awaits a reload before returning the outcome.
 */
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

// A save is done when `success` is true, or when the server took it without a word; the list is
// loaded again afterwards.
WriteAnswer<EmailTemplateModel> templateAnswer(const Json &answer) {
    WriteAnswer<EmailTemplateModel> result;
    // Kept apart from `confirmed`, so that the store can tell a silent answer from one with
    // `success` true. Either confirms the save; an answer that says something else does not, and
    // its `message` is passed on.
    result.saidNothing = saidNothing(answer);
    result.confirmed = DeleteRules::successTrue(answer) || result.saidNothing;
    result.message = JsonReader::readText(answer, {"message"});
    return result;
}

RecordStore<EmailTemplateModel>::Rules templateRules() {
    auto rules = RecordStore<EmailTemplateModel>::Rules::optimistic(
        EmailTemplateService::templates(),
        WriteTexts::logging(&lcSettings, nullptr, "Update template error: ", nullptr,
                            WriteTexts::Logged::Always));
    rules.list = [](RecordStore<EmailTemplateModel>::PageSink) {
        return EmailTemplateService::getTemplates();
    };
    rules.readAnswer = &templateAnswer;
    // The optimistic preset is the starting point, but an update has to wait for the server, so
    // its mode is replaced here.
    rules.updateMode = WriteMode::Confirmed;
    // Templates without a server id are never sent.
    rules.refuseLocal = true;
    rules.loadFailed = [](const QString &description, bool) {
        templateLog("Error loading email templates: ", description);
    };
    return rules;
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
    // Only the four edited values are filled in, and the other members keep their defaults. The id
    // is no part of this model; it goes to the store as an argument of its own.
    EmailTemplateModel sent;
    sent.subject = std::move(subject);
    sent.sendFrom = std::move(sender);
    sent.body = std::move(body);
    sent.isSend = isSend;
    Json fields = sent.toJson();
    FileEntries files;
    std::optional<EmailTemplateModel> kept; // the list is loaded again instead
    const WriteOutcome outcome =
        co_await m_list.update(std::move(id), std::move(fields), std::move(files), std::move(kept));
    // The list shows what the server holds now.
    if (outcome.ok && self)
        co_await fetchTemplates();
    co_return outcome;
}
