#include "services/api/email_template_service.h"

#include "core/utils/log_categories.h"
#include "services/api/flagged_list.h"

#include <QDebug>

const RestCollection &EmailTemplateService::templates() {
    static const RestCollection collection(QStringLiteral("mail_template"));
    return collection;
}

QCoro::Task<QList<EmailTemplateModel>> EmailTemplateService::getTemplates() {
    const Json answer = co_await templates().getAt(QStringLiteral("/list"));
    qsizetype skipped = 0;
    const QList<Json> items = FlaggedList::objects(answer, "success", &skipped);
    if (skipped > 0)
        qCDebug(lcSettings).noquote()
            << QStringLiteral("EmailTemplateService.getTemplates: skipped %1 entries that are "
                              "not objects")
                   .arg(skipped);
    co_return RestCollection::records<EmailTemplateModel>(items);
}
