#include "services/api/compliance_service.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"

#include <QDebug>
#include <stdexcept>

const QString ComplianceService::localIdPattern = QStringLiteral("CMP-[0-9]+");

namespace {

void logFailure(const char *operation, const std::exception &error) {
    qCDebug(lcVehicles).noquote() << QStringLiteral("ComplianceService.") +
                                         QLatin1String(operation) + QStringLiteral(" error: ") +
                                         QString::fromUtf8(error.what());
}

} // namespace

ComplianceService &ComplianceService::instance() {
    static ComplianceService service;
    return service;
}

std::optional<qint64> ComplianceService::serverId(const QString &id) {
    bool ok = false;
    const qint64 number = id.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

QString ComplianceService::serverIdText(const QString &id) {
    const std::optional<qint64> number = serverId(id);
    return number ? QString::number(*number) : QString();
}

const RestCollection &ComplianceService::rto() {
    static const RestCollection collection(QStringLiteral("/rto"), localIdPattern);
    return collection;
}

QCoro::Task<QList<ComplianceModel>> ComplianceService::getCompliances() {
    try {
        Json answer = co_await rto().getAt(QString());
        if (!DeleteRules::statusTrue(answer))
            answer = co_await rto().getAt(QStringLiteral("/list"));
        qsizetype skipped = 0;
        const QList<Json> items = RestCollection::confirmedObjectItems(answer, &skipped);
        if (skipped > 0)
            qCDebug(lcVehicles).noquote()
                << QStringLiteral("ComplianceService.getCompliances: skipped %1 item(s) that are "
                                  "not objects")
                       .arg(skipped);
        co_return RestCollection::records<ComplianceModel>(items);
    } catch (const std::exception &error) {
        logFailure("getCompliances", error);
        throw;
    }
}

QCoro::Task<std::optional<RtoMetadataModel>> ComplianceService::getMetadata() {
    try {
        const Json answer = co_await rto().getAt(QStringLiteral("/metadata"));
        if (const std::optional<Json> data = RestCollection::confirmedData(answer))
            co_return RtoMetadataModel::fromJson(*data);
    } catch (const std::exception &error) {
        logFailure("getMetadata", error);
    }
    co_return std::nullopt;
}
