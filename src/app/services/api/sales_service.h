#pragma once

#include "core/utils/json.h"
#include "models/vehicle_sale_model.h"
#include "services/api/rest_collection.h"
#include "services/api/write_answer.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// The sales endpoints (vehicle sales here; part sales share the class), reached by whole
// addresses (the API base and the path). An answer counts as confirmed when its `status` is the
// JSON value true. Every failure writes a debug line ("SalesService.<operation> error: " and the
// error); the list and the writes then pass it on, so that callers tell a failure from an empty
// list or a refused write. Ids go into paths as one percent-encoded segment; local ids are never
// sent.
class SalesService {
public:
    static SalesService &instance();

    // The ids this client gives vehicle sales it made ("VS-00" and digits).
    static const QString localVehicleSaleIdPattern;
    static bool isLocalVehicleSaleId(const QString &id);
    // Not empty, not "." or "..", not a local id.
    static bool isServerVehicleSaleId(const QString &id);

    // GET "/vehicle-sales", no query. Items that are not objects are left out with a debug line.
    // Throws when the answer is not confirmed or holds no list.
    QCoro::Task<QList<VehicleSaleModel>> getVehicleSales();
    // GET "/vehicle-sales/metadata"; none on any failure.
    QCoro::Task<std::optional<VehicleSaleMetadataModel>> getVehicleSalesMetadata();
    // POST "/vehicle-sales" / PUT "/vehicle-sales/<id>" with the body, unchanged.
    QCoro::Task<WriteAnswer<VehicleSaleModel>> createVehicleSale(Json body);
    QCoro::Task<WriteAnswer<VehicleSaleModel>> updateVehicleSale(QString id, Json body);
    // DELETE "/vehicle-sales/<id>", confirmed by `status` true alone.
    QCoro::Task<DeleteAnswer> deleteVehicleSale(QString id);

private:
    SalesService() = default;
    SalesService(const SalesService &) = delete;
    SalesService &operator=(const SalesService &) = delete;

    // "/vehicle-sales" under the API base as it is now.
    RestCollection vehicleSales() const;
};
