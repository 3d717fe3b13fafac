#pragma once

#include "core/utils/json.h"
#include "models/part_sale_model.h"
#include "models/vehicle_sale_model.h"
#include "records/api/rest_collection.h"
#include "records/api/write_answer.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// The sales endpoints: vehicle sales and counter sales of parts. Writes go through the
// collection; an answer counts as confirmed when its `status` is the JSON value true. Ids go into
// paths as one percent-encoded segment; local ids are never sent. Loads tell a failure (thrown)
// from an empty list; writes log their failure and pass it on.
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

    // "/sales-part": its records carry local ids "PS-" and digits while made on this client.
    static const RestCollection &partSales();
    static const QString localPartSaleIdPattern;

    // GET "/sales-part", no query (more pages only while the answer's paging says so). Items
    // that are not objects are left out with a debug line. Throws when an answer is not
    // confirmed or holds no list (with the debug line "SalesService.getPartSales error: ").
    QCoro::Task<QList<PartSaleModel>>
    getPartSales(RestCollection::RecordSink<PartSaleModel> onPage = {});
    // GET "/sales-part/metadata"; none on any failure or without a `data` object.
    QCoro::Task<std::optional<PartSaleMetadataModel>> getPartSalesMetadata();
    // POST "/sales-part" with the body as given; PUT "/sales-part/{id}" likewise. Confirmed by
    // `status` true, with the server's sale when `data` holds one.
    QCoro::Task<WriteAnswer<PartSaleModel>> createPartSale(Json body);
    QCoro::Task<WriteAnswer<PartSaleModel>> updatePartSale(QString id, Json body);
    // DELETE "/sales-part/{id}", confirmed by `status` true; nothing is sent for a local id.
    QCoro::Task<DeleteAnswer> deletePartSale(QString id);
    // GET "/sales-part/products-by-manufacturer/{id}": the product objects of `data`; an empty
    // list on any failure, and without asking for an empty id.
    QCoro::Task<QList<Json>> getProductsByManufacturer(QString manufacturerId);

private:
    SalesService() = default;
    SalesService(const SalesService &) = delete;
    SalesService &operator=(const SalesService &) = delete;
};
