/*
 * Fetches the custom-field list in one request, has the body decoded off the calling thread, and
 * logs how many entries were dropped.
 */
#include "services/api/custom_field_service.h"

#include "core/utils/log_categories.h"
#include "records/api/flagged_list.h"

#include <QDebug>

const RestCollection &CustomFieldService::fields() {
    static const RestCollection collection(QStringLiteral("custom-fields"));
    return collection;
}

QCoro::Task<QList<CustomFieldModel>> CustomFieldService::getCustomFields() {
    QString path = fields().path() + QStringLiteral("/list");
    AnswerBody body = co_await ApiClient::instance().getBody(std::move(path));
    FlaggedList::Read<CustomFieldModel> read =
        co_await FlaggedList::recordsOffThread<CustomFieldModel>(std::move(body), "status");
    if (read.skipped > 0)
        qCDebug(lcSettings).noquote()
            << QStringLiteral("CustomFieldService.getCustomFields: skipped %1 entries that are "
                              "not objects")
                   .arg(read.skipped);
    // The list is a member of a local, which a plain co_return would copy, so the move is spelled
    // out.
    co_return std::move(read.records);
}
