#include "services/api/sales_service.h"

#include "core/utils/log_categories.h"

#include <QDebug>
#include <memory>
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
    static const RestCollection collection(
        QStringLiteral("/vehicle-sales"), localVehicleSaleIdPattern, 50,
        RestCollection::defaultMaxPages, FirstPage::AsIs, ListItems::ConfirmedObjects);
    return collection;
}

bool SalesService::isLocalVehicleSaleId(const QString &id) {
    return vehicleSales().isLocalId(id);
}

bool SalesService::isServerVehicleSaleId(const QString &id) {
    return vehicleSales().isServerId(id);
}

QCoro::Task<QList<VehicleSaleModel>>
SalesService::getVehicleSales(RestCollection::RecordSink<VehicleSaleModel> onPage) {
    try {
        auto skipped = std::make_shared<qsizetype>(0);
        QList<VehicleSaleModel> sales = co_await vehicleSales().records<VehicleSaleModel>(
            Json::object(), std::move(onPage), skipped);
        if (*skipped > 0)
            qCDebug(lcVehicles).noquote()
                << QStringLiteral("SalesService.getVehicleSales: skipped %1 item(s) that are not "
                                  "objects")
                       .arg(*skipped);
        co_return sales;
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
