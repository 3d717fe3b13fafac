#pragma once

#include "core/utils/json.h"
#include "models/vehicle_sale_model.h"
#include "services/api/rest_collection.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// The sales endpoints (vehicle sales here; part sales share the class). Writes go through the
// collection; an answer counts as confirmed when its `status` is the JSON value true. Ids go into
// paths as one percent-encoded segment; local ids are never sent.
class SalesService {
public:
    static SalesService &instance();

    // "/vehicle-sales": its records carry local ids "VS-00" and digits while made on this client.
    static const RestCollection &vehicleSales();
    static const QString localVehicleSaleIdPattern;
    static bool isLocalVehicleSaleId(const QString &id);
    // Not empty, not "." or "..", not a local id.
    static bool isServerVehicleSaleId(const QString &id);

    // GET "/vehicle-sales", no query, and the following pages while the answer's paging fields
    // say more follow; each page read off the UI thread and handed to `onPage` as it comes.
    // Items that are not objects are left out with a debug line. Throws when an answer is not
    // confirmed or holds no list (with a debug line "SalesService.getVehicleSales error: " and the
    // error).
    QCoro::Task<QList<VehicleSaleModel>>
    getVehicleSales(RestCollection::RecordSink<VehicleSaleModel> onPage = {});
    // GET "/vehicle-sales/metadata"; none on any failure.
    QCoro::Task<std::optional<VehicleSaleMetadataModel>> getVehicleSalesMetadata();

private:
    SalesService() = default;
    SalesService(const SalesService &) = delete;
    SalesService &operator=(const SalesService &) = delete;
};
