#pragma once

#include "core/utils/json.h"
#include "models/product_model.h"
#include "models/purchase_model.h"
#include "models/stock_adjustment_model.h"
#include "models/stock_item_model.h"
#include "models/supplier_model.h"
#include "records/store/record_store.h"
#include "records/store/write_outcome.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class InventoryService;
struct InventoryTexts;

// The inventory area's state: products, suppliers, purchases and stock rows (each a
// `RecordStore`), the product metadata, and the stock adjustments booked in this run (kept in
// memory only). Nothing loads when it is made; the screens and the header's refresh start the
// loads.
//
// Outcomes tell the truth: every write changes the lists only with what the server confirmed.
// A write that is not done answers not done and sets `errorMessage` (the server's message, else
// the failure's text, else a text of the area's own such as "Failed to delete product"). Updates
// of products and suppliers merge the sent fields into the held record once the server's flag
// says done; deletes remove the record once the server confirmed; a stock change sets the
// product's level and its stock row (found by its product, never by its stock id) once the
// server confirmed; a payment, a stock level and a catalogue entry are confirmed patches of their
// stores (`RecordStore::patch`, `patchCreate`): a catalogue entry whose outcome is unknown is
// looked for by its name before it is sent again, a payment's is the user's to look for first. Ids
// that no server record can have (empty, "." or "..") are never sent. Every list keeps the newest
// load, and a failed load keeps the list.
class InventoryProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit InventoryProvider(QObject *parent = nullptr);
    ~InventoryProvider() override;

    const QList<SupplierModel> &suppliers() const { return m_suppliers.records(); }
    const QList<ProductModel> &products() const { return m_products.records(); }
    const QList<PurchaseModel> &purchases() const { return m_purchases.records(); }
    const QList<StockItemModel> &stockList() const { return m_stock.records(); }
    const QList<StockAdjustmentModel> &stockAdjustments() const { return m_adjustments.records(); }
    const std::optional<ProductMetadataModel> &metadata() const { return m_metadata; }
    // Whether the newest metadata load failed (what was held stays).
    bool metadataFailed() const { return m_metadataFailed; }
    bool isLoadingSuppliers() const { return m_suppliers.loading(); }
    bool isLoadingProducts() const { return m_products.loading(); }
    bool isLoadingPurchases() const { return m_purchases.loading(); }
    bool isLoadingStock() const { return m_stock.loading(); }
    const std::optional<QString> &errorMessage() const { return m_error; }

    // The stores, for the list pages that follow them.
    const RecordStore<ProductModel> &productStore() const { return m_products; }
    RecordStore<ProductModel> &productStore() { return m_products; }
    const RecordStore<SupplierModel> &supplierStore() const { return m_suppliers; }
    RecordStore<SupplierModel> &supplierStore() { return m_suppliers; }
    const RecordStore<PurchaseModel> &purchaseStore() const { return m_purchases; }
    RecordStore<PurchaseModel> &purchaseStore() { return m_purchases; }
    const RecordStore<StockItemModel> &stockStore() const { return m_stock; }
    RecordStore<StockItemModel> &stockStore() { return m_stock; }
    // The stock adjustments' store: its entries live on this client only, never sent.
    const RecordStore<StockAdjustmentModel> &adjustmentStore() const { return m_adjustments; }
    RecordStore<StockAdjustmentModel> &adjustmentStore() { return m_adjustments; }

    // List loads: each clears `errorMessage`, replaces the list with the server's (an empty one
    // included) or keeps it and sets `errorMessage` on failure. Never throw.
    QCoro::Task<> fetchProducts();
    QCoro::Task<> fetchSuppliers();
    QCoro::Task<> fetchPurchases();
    QCoro::Task<> fetchStockList();
    // Loads the metadata when none is held or `forceRefresh`; a failure keeps what was held.
    QCoro::Task<> fetchMetadata(bool forceRefresh = false);

    // Details: the server's record replaces the held one with that id. None on failure (logged).
    QCoro::Task<std::optional<ProductModel>> fetchProductDetail(QString productId);
    QCoro::Task<std::optional<SupplierModel>> fetchSupplierDetail(QString supplierId);
    QCoro::Task<std::optional<PurchaseModel>> fetchPurchaseDetail(QString purchaseId);
    // A purchase's summary and its payments (the reply's `data`); none on failure.
    QCoro::Task<std::optional<Json>> fetchPurchasePayments(QString purchaseId);

    // Adds put the server's record at the top; a reply without one is not done.
    QCoro::Task<WriteOutcome> addProduct(Json fields, FileEntries files = {});
    QCoro::Task<WriteOutcome> updateProduct(QString productId, Json fields, FileEntries files = {});
    // Also removes the product's stock rows.
    QCoro::Task<WriteOutcome> deleteProduct(QString productId);
    QCoro::Task<WriteOutcome> addSupplier(Json fields, FileEntries files = {});
    QCoro::Task<WriteOutcome> updateSupplier(QString supplierId, Json fields,
                                             FileEntries files = {});
    QCoro::Task<WriteOutcome> deleteSupplier(QString supplierId);
    // A purchase moves its products' stock on the server: once one is added, changed or deleted,
    // the product and stock lists read before are read again, silently.
    QCoro::Task<WriteOutcome> addPurchase(Json body);
    // The server's purchase replaces the held one, or goes to the top when none is held.
    QCoro::Task<WriteOutcome> updatePurchase(QString purchaseId, Json body);
    QCoro::Task<WriteOutcome> deletePurchase(QString purchaseId);
    // Once done, the purchases are loaded again before the outcome is answered.
    QCoro::Task<WriteOutcome> payForPurchase(QString purchaseId, Json body);
    // Sets a product's stock level on the server; an id that is not a whole number sends nothing.
    QCoro::Task<WriteOutcome> updateStock(qint64 newStock, QString productId);

    // The stock adjustments of this run, newest first.
    void addStockAdjustment(StockAdjustmentModel adjustment);
    // Removes every adjustment with this reference.
    void removeStockAdjustment(const QString &reference);
    // Puts `adjustment` in place of the held one with this id (an edited entry); false when none
    // is held. An adjustment added without an id gets one of its own.
    bool replaceStockAdjustment(const QString &id, StockAdjustmentModel adjustment);

    // The catalogues: once done, the metadata is loaded again before the outcome is answered.
    QCoro::Task<WriteOutcome> addColor(QString name);
    QCoro::Task<WriteOutcome> deleteColor(QString colorId);
    QCoro::Task<WriteOutcome> addUnit(QString name);
    QCoro::Task<WriteOutcome> deleteUnit(QString unitId);
    QCoro::Task<WriteOutcome> addManufacturer(QString name);
    QCoro::Task<WriteOutcome> deleteManufacturer(QString manufacturerId);

    // The held product merged with a sent field map (`name`, `category`, `unit`, `price`,
    // `selling_price`, `stock_quantity`, the product form's `purchase_date`, choice ids and
    // `Tax[n]`), and the held supplier with one (`company_name`,
    // `firstname` / `lastname`, `email`, `mobile`, `landline_no`, `address`).
    static ProductModel mergedProduct(const ProductModel &held, const Json &fields);
    static SupplierModel mergedSupplier(const SupplierModel &held, const QString &id,
                                        const Json &fields);

private:
    // A list's rules from its texts (inventory_provider.cpp).
    template <typename Record>
    typename RecordStore<Record>::Rules listRules(const RestCollection &collection,
                                                  const InventoryTexts &texts);
    RecordStore<ProductModel>::Rules productRules();
    RecordStore<SupplierModel>::Rules supplierRules();
    RecordStore<PurchaseModel>::Rules purchaseRules();
    RecordStore<StockItemModel>::Rules stockRules();
    RecordStore<StockAdjustmentModel>::Rules adjustmentRules();

    template <typename Record> QCoro::Task<> loadList(RecordStore<Record> &store);
    QCoro::Task<> followPurchasedStock();
    // Adds a catalogue entry through `call`; `names` reads the catalogue's names, by which an
    // entry whose outcome is unknown is looked for before it is sent again.
    QCoro::Task<WriteOutcome>
    addCatalogueEntry(QString name, QCoro::Task<bool> (InventoryService::*call)(QString),
                      QStringList (*names)(const ProductMetadataModel &), const char *label);

    RecordStore<SupplierModel> m_suppliers;
    RecordStore<ProductModel> m_products;
    RecordStore<PurchaseModel> m_purchases;
    RecordStore<StockItemModel> m_stock;
    RecordStore<StockAdjustmentModel> m_adjustments;
    quint64 m_adjustmentIds = 0; // the last id given to an adjustment
    std::optional<ProductMetadataModel> m_metadata;
    quint64 m_metadataLoads = 0; // the newest metadata load's number
    bool m_metadataFailed = false;
    std::optional<QString> m_error;
};
