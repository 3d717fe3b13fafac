#pragma once

#include "core/utils/json.h"
#include "models/product_model.h"
#include "models/purchase_model.h"
#include "models/stock_item_model.h"
#include "models/supplier_model.h"
#include "records/api/rest_collection.h"
#include "records/api/write_answer.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// The inventory area's REST calls: products, stock, suppliers, purchases with their payments, the
// product metadata and the three small catalogues the product form edits (colours, units,
// manufacturers).
//
// Lists ask `per_page` 50 and the following pages; the list is `data` itself or the list under
// the collection's key in a `data` object (`products`, `stock`, `suppliers`, `purchases`).
// Entries that are not objects are left out (counted in a debug line); a reply whose `data` is
// neither a list nor an object holding one fails with std::runtime_error. Products and suppliers
// are written as multipart field maps (each value its text form; updates as a POST with
// `_method` "PUT"), purchases and payments as JSON. Ids go into paths as one percent-encoded
// segment; an empty id, "." or ".." is never sent. It catches nothing: an ApiException, an
// unreadable reply or a file that cannot be read reaches the caller.
class InventoryService {
public:
    static InventoryService &instance();

    static const RestCollection &products();
    static const RestCollection &stock();
    static const RestCollection &suppliers();
    static const RestCollection &purchases();
    // "/purchases": the payment paths of a purchase, without the "/inventory" prefix.
    static const RestCollection &purchasePayments();
    static const RestCollection &colors();
    static const RestCollection &units();
    static const RestCollection &manufacturers();

    // What a write of a flag answers: done, and the reply's `message`.
    struct Flag {
        bool done = false;
        QString message;
        explicit operator bool() const { return done; }
    };

    // The flag rule: done when the reply is not an object (the client then wraps it with
    // `status` true), its `status` is the boolean true, or its `code` is the number 200.
    static bool isDone(const Json &answer);
    // How the product and supplier field maps travel: always multipart, each value as its text
    // form, a list as one field.
    static WriteForm fieldForm();

    // Lists. `onPage` sees the records so far as each page arrives.
    QCoro::Task<QList<ProductModel>>
    getProducts(RestCollection::RecordSink<ProductModel> onPage = {});
    QCoro::Task<QList<StockItemModel>>
    getStockList(RestCollection::RecordSink<StockItemModel> onPage = {});
    QCoro::Task<QList<SupplierModel>>
    getSuppliers(RestCollection::RecordSink<SupplierModel> onPage = {});
    QCoro::Task<QList<PurchaseModel>>
    getPurchases(RestCollection::RecordSink<PurchaseModel> onPage = {});

    // Details: the record in `data`, none when the reply has none (a `data` that is not an object
    // fails).
    QCoro::Task<std::optional<ProductModel>> getProductDetail(QString id);
    QCoro::Task<std::optional<SupplierModel>> getSupplierDetail(QString id);
    QCoro::Task<std::optional<PurchaseModel>> getPurchaseDetail(QString id);

    // Adds (and the purchase update): the record the server sent back in `data`, none without
    // one; any 2xx reply confirms.
    QCoro::Task<WriteAnswer<ProductModel>> addProduct(Json fields, FileEntries files);
    QCoro::Task<WriteAnswer<SupplierModel>> addSupplier(Json fields, FileEntries files);
    QCoro::Task<WriteAnswer<PurchaseModel>> addPurchase(Json body);
    // A POST of the JSON body to the purchase's address (never a PUT).
    QCoro::Task<WriteAnswer<PurchaseModel>> updatePurchase(QString id, Json body);

    // Updates of the field maps: confirmed by the flag rule, no record. A `_method` among the
    // fields is replaced by "PUT". A non-server id throws std::invalid_argument.
    QCoro::Task<WriteAnswer<ProductModel>> updateProduct(QString id, Json fields,
                                                         FileEntries files);
    QCoro::Task<WriteAnswer<SupplierModel>> updateSupplier(QString id, Json fields,
                                                           FileEntries files);

    // Deletes: confirmed by the flag rule; nothing is sent for a non-server id.
    QCoro::Task<DeleteAnswer> deleteProduct(QString id);
    QCoro::Task<DeleteAnswer> deleteSupplier(QString id);
    QCoro::Task<DeleteAnswer> deletePurchase(QString id);

    // GET "/inventory/products/metadata"; a reply that is not an object gives four empty lists.
    QCoro::Task<ProductMetadataModel> getProductMetadata();
    // POST "/inventory/stock/manage" with `product_id` and `quantity` as numbers.
    QCoro::Task<Flag> manageStock(qint64 productId, qint64 quantity);
    // GET "/purchases/{id}/payments": the reply's `data` object, none without one.
    QCoro::Task<std::optional<Json>> getPurchasePayments(QString id);
    // POST "/purchases/{id}/pay" with the JSON body; not done, nothing sent, for a non-server id.
    QCoro::Task<Flag> payForPurchase(QString id, Json body);

    // The catalogues: done whenever the server answered (a failure throws); a delete of a
    // non-server id sends nothing and is not done.
    QCoro::Task<bool> addColor(QString name);
    QCoro::Task<bool> deleteColor(QString id);
    QCoro::Task<bool> addUnit(QString name);
    QCoro::Task<bool> deleteUnit(QString id);
    QCoro::Task<bool> addManufacturer(QString name);
    QCoro::Task<bool> deleteManufacturer(QString id);

private:
    InventoryService() = default;
    InventoryService(const InventoryService &) = delete;
    InventoryService &operator=(const InventoryService &) = delete;
};
