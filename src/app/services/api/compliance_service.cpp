#include "services/api/compliance_service.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "services/api/api_client.h"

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

RestCollection ComplianceService::collection() const {
    return RestCollection(ApiClient::instance().apiBase() + QStringLiteral("/rto"), localIdPattern);
}

QCoro::Task<QList<ComplianceModel>> ComplianceService::getCompliances() {
    try {
        const RestCollection rto = collection();
        Json answer = co_await rto.getAt(QString());
        if (!DeleteRules::statusTrue(answer))
            answer = co_await rto.getAt(QStringLiteral("/list"));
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
        const Json answer = co_await collection().getAt(QStringLiteral("/metadata"));
        if (const std::optional<Json> data = RestCollection::confirmedData(answer))
            co_return RtoMetadataModel::fromJson(*data);
    } catch (const std::exception &error) {
        logFailure("getMetadata", error);
    }
    co_return std::nullopt;
}

QCoro::Task<WriteAnswer<ComplianceModel>> ComplianceService::createCompliance(Json body) {
    try {
        const Json answer = co_await collection().add(std::move(body), {}, WriteForm());
        co_return statusWriteAnswer<ComplianceModel>(answer);
    } catch (const std::exception &error) {
        logFailure("createCompliance", error);
        throw;
    }
}

QCoro::Task<WriteAnswer<ComplianceModel>> ComplianceService::updateCompliance(qint64 id,
                                                                              Json body) {
    try {
        const Json answer =
            co_await collection().update(QString::number(id), std::move(body), {}, WriteForm());
        co_return statusWriteAnswer<ComplianceModel>(answer);
    } catch (const std::exception &error) {
        logFailure("updateCompliance", error);
        throw;
    }
}

QCoro::Task<DeleteAnswer> ComplianceService::deleteCompliance(qint64 id) {
    try {
        co_return co_await collection().remove(QString::number(id), &DeleteRules::statusTrue);
    } catch (const std::exception &error) {
        logFailure("deleteCompliance", error);
        throw;
    }
}
