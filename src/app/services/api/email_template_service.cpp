/*
 * Fetches the e-mail template list in one request, has the body decoded off the calling thread,
 * and logs how many entries were dropped.
 */
#include "services/api/email_template_service.h"

#include "core/utils/log_categories.h"
#include "records/api/flagged_list.h"

#include <QDebug>

const RestCollection &EmailTemplateService::templates() {
    static const RestCollection collection(QStringLiteral("mail_template"));
    return collection;
}

QCoro::Task<QList<EmailTemplateModel>> EmailTemplateService::getTemplates() {
    QString path = templates().path() + QStringLiteral("/list");
    AnswerBody body = co_await ApiClient::instance().getBody(std::move(path));
    // The flag is `success` here, so an answer that only sets `status` is not confirmed.
    FlaggedList::Read<EmailTemplateModel> read =
        co_await FlaggedList::recordsOffThread<EmailTemplateModel>(std::move(body), "success");
    if (read.skipped > 0)
        qCDebug(lcSettings).noquote()
            << QStringLiteral("EmailTemplateService.getTemplates: skipped %1 entries that are "
                              "not objects")
                   .arg(read.skipped);
    co_return std::move(read.records);
}
