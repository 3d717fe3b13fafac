#include "services/api/custom_field_service.h"

#include "core/utils/log_categories.h"
#include "services/api/flagged_list.h"

#include <QDebug>

const RestCollection &CustomFieldService::fields() {
    static const RestCollection collection(QStringLiteral("custom-fields"));
    return collection;
}

QCoro::Task<QList<CustomFieldModel>> CustomFieldService::getCustomFields() {
    const Json answer = co_await fields().getAt(QStringLiteral("/list"));
    qsizetype skipped = 0;
    const QList<Json> items = FlaggedList::objects(answer, "status", &skipped);
    if (skipped > 0)
        qCDebug(lcSettings).noquote()
            << QStringLiteral("CustomFieldService.getCustomFields: skipped %1 entries that are "
                              "not objects")
                   .arg(skipped);
    co_return RestCollection::records<CustomFieldModel>(items);
}
