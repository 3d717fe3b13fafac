#include "services/api/sales_service.h"

#include "core/utils/log_categories.h"

#include <QDebug>
#include <stdexcept>

const QString SalesService::localVehicleSaleIdPattern = QStringLiteral("VS-00[0-9]+");

namespace {

void logFailure(const char *operation, const std::exception &error) {
    qCDebug(lcVehicles).noquote() << QStringLiteral("SalesService.") + QLatin1String(operation) +
                                         QStringLiteral(" error: ") +
                                         QString::fromUtf8(error.what());
}

} // namespace

SalesService &SalesService::instance() {
    static SalesService service;
    return service;
}

const RestCollection &SalesService::vehicleSales() {
    static const RestCollection collection(QStringLiteral("/vehicle-sales"),
                                           localVehicleSaleIdPattern);
    return collection;
}

bool SalesService::isLocalVehicleSaleId(const QString &id) {
    return vehicleSales().isLocalId(id);
}

bool SalesService::isServerVehicleSaleId(const QString &id) {
    return vehicleSales().isServerId(id);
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
