#include "services/api/sales_service.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "services/api/api_client.h"

#include <QDebug>
#include <stdexcept>

const QString SalesService::localVehicleSaleIdPattern = QStringLiteral("VS-00[0-9]+");

namespace {

void logFailure(const char *operation, const std::exception &error) {
    qCDebug(lcVehicles).noquote() << QStringLiteral("SalesService.") + QLatin1String(operation) +
                                         QStringLiteral(" error: ") +
                                         QString::fromUtf8(error.what());
}

// Only the id pattern matters for these two checks.
const RestCollection &idRules() {
    static const RestCollection rules(QStringLiteral("/vehicle-sales"),
                                      SalesService::localVehicleSaleIdPattern);
    return rules;
}

} // namespace

SalesService &SalesService::instance() {
    static SalesService service;
    return service;
}

bool SalesService::isLocalVehicleSaleId(const QString &id) {
    return idRules().isLocalId(id);
}

bool SalesService::isServerVehicleSaleId(const QString &id) {
    return idRules().isServerId(id);
}

RestCollection SalesService::vehicleSales() const {
    return RestCollection(ApiClient::instance().apiBase() + QStringLiteral("/vehicle-sales"),
                          localVehicleSaleIdPattern);
}

QCoro::Task<QList<VehicleSaleModel>> SalesService::getVehicleSales() {
    try {
        const Json answer = co_await vehicleSales().getAt(QString());
        qsizetype skipped = 0;
        const QList<Json> items = RestCollection::confirmedObjectItems(answer, &skipped);
        if (skipped > 0)
            qCDebug(lcVehicles).noquote()
                << QStringLiteral("SalesService.getVehicleSales: skipped %1 item(s) that are not "
                                  "objects")
                       .arg(skipped);
        co_return RestCollection::records<VehicleSaleModel>(items);
    } catch (const std::exception &error) {
        logFailure("getVehicleSales", error);
        throw;
    }
}

QCoro::Task<std::optional<VehicleSaleMetadataModel>> SalesService::getVehicleSalesMetadata() {
    try {
        const Json answer = co_await vehicleSales().getAt(QStringLiteral("/metadata"));
        if (const std::optional<Json> data = RestCollection::confirmedData(answer))
            co_return VehicleSaleMetadataModel::fromJson(*data);
    } catch (const std::exception &error) {
        logFailure("getVehicleSalesMetadata", error);
    }
    co_return std::nullopt;
}

QCoro::Task<WriteAnswer<VehicleSaleModel>> SalesService::createVehicleSale(Json body) {
    try {
        const Json answer = co_await vehicleSales().add(std::move(body), {}, WriteForm());
        co_return statusWriteAnswer<VehicleSaleModel>(answer);
    } catch (const std::exception &error) {
        logFailure("createVehicleSale", error);
        throw;
    }
}

QCoro::Task<WriteAnswer<VehicleSaleModel>> SalesService::updateVehicleSale(QString id, Json body) {
    try {
        const Json answer =
            co_await vehicleSales().update(std::move(id), std::move(body), {}, WriteForm());
        co_return statusWriteAnswer<VehicleSaleModel>(answer);
    } catch (const std::exception &error) {
        logFailure("updateVehicleSale", error);
        throw;
    }
}

QCoro::Task<DeleteAnswer> SalesService::deleteVehicleSale(QString id) {
    try {
        co_return co_await vehicleSales().remove(std::move(id), &DeleteRules::statusTrue);
    } catch (const std::exception &error) {
        logFailure("deleteVehicleSale", error);
        throw;
    }
}
