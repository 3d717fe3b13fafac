#include "providers/inventory_provider.h"

#include "providers/sent_write.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "services/api/api_client.h"
#include "services/api/inventory_service.h"

#include <QDebug>
#include <QPointer>
#include <cmath>

namespace {

void inventoryLogLine(const char *label, const QString &text) {
    qCDebug(lcInventory).noquote().nospace() << label + text;
}

InventoryService &service() {
    return InventoryService::instance();
}

// A purchase's update counts as saved only with the purchase the server sent back.
QCoro::Task<WriteAnswer<PurchaseModel>> savedPurchase(QString id, Json body) {
    WriteAnswer<PurchaseModel> answer =
        co_await service().updatePurchase(std::move(id), std::move(body));
    answer.confirmed = answer.confirmed && answer.record;
    co_return answer;
}

bool isApiFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &) {
        return true;
    } catch (...) {
        return false;
    }
}

// What a flag answer says of a write.
WriteOutcome flagOutcome(const InventoryService::Flag &flag) {
    return WriteOutcome{flag.done, flag.message, flag.message};
}

QCoro::Task<QList<StockAdjustmentModel>> heldAdjustments(QList<StockAdjustmentModel> held) {
    co_return held;
}

std::optional<QString> sentText(const Json &fields, const char *key) {
    if (const Json *value = JsonReader::find(fields, {key}))
        return JsonReader::text(*value);
    return std::nullopt;
}

std::optional<double> sentReal(const Json &fields, const char *key) {
    const std::optional<QString> text = sentText(fields, key);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double number = text->trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

} // namespace

// ---- Stores -------------------------------------------------------------------------------------

template <typename Record>
typename RecordStore<Record>::Rules
InventoryProvider::storeRules(const RestCollection &collection, const char *apiLabel,
                              const char *otherLabel, const char *loadText, WriteTexts writes) {
    typename RecordStore<Record>::Rules rules;
    rules.collection = &collection;
    // Adds answer the record, any 2xx answer confirming; deletes the server's flag.
    rules.readAnswer = &acceptedWriteAnswer<Record>;
    rules.deleteRule = &InventoryService::isDone;
    rules.addMode = WriteMode::Confirmed;
    rules.updateMode = WriteMode::Confirmed;
    rules.removeMode = WriteMode::Confirmed;
    // Updates answer a flag: the held record is merged with what was sent.
    rules.showUpdateReply = false;
    rules.loadFailedWith = [this, apiLabel, otherLabel, loadText](std::exception_ptr error,
                                                                  bool newest) {
        const bool api = isApiFailure(error);
        const QString text =
            api ? failureText(error) : QLatin1String(loadText) + failureDescription(error);
        inventoryLogLine(api ? apiLabel : otherLabel,
                         api ? failureText(error) : failureDescription(error));
        if (newest)
            m_error = text;
    };
    if (!writes.add)
        return rules;
    rules.refuseLocal = true;
    rules.writes = writes;
    return rules;
}

WriteTexts InventoryProvider::writeTexts(const char *add, const char *update, const char *remove,
                                         const char *subject) {
    WriteTexts texts;
    texts.category = &lcInventory;
    texts.add = add;
    texts.update = update;
    texts.remove = remove;
    texts.addFailed = QStringLiteral("Failed to add ") + QLatin1String(subject);
    texts.updateFailed = QStringLiteral("Failed to update ") + QLatin1String(subject);
    texts.removeFailed = QStringLiteral("Failed to delete ") + QLatin1String(subject);
    texts.error = &m_error;
    return texts;
}

RecordStore<ProductModel>::Rules InventoryProvider::productRules() {
    auto rules = storeRules<ProductModel>(
        InventoryService::products(),
        "Products API Error: ", "Products General Error: ", "Could not load products from server: ",
        writeTexts(
            "Add Product Error: ", "Update Product Error: ", "Delete Product Error: ", "product"));
    rules.list = [](RecordStore<ProductModel>::PageSink onPage) {
        return service().getProducts(std::move(onPage));
    };
    rules.form = InventoryService::fieldForm();
    rules.update = [](QString id, Json fields, FileEntries files) {
        return service().updateProduct(std::move(id), std::move(fields), std::move(files));
    };
    rules.merged = [](const ProductModel &held, const Json &fields) -> std::optional<ProductModel> {
        return mergedProduct(held, fields);
    };
    return rules;
}

RecordStore<SupplierModel>::Rules InventoryProvider::supplierRules() {
    auto rules = storeRules<SupplierModel>(
        InventoryService::suppliers(), "Suppliers API Exception: ", "Suppliers General Error: ",
        "Could not load suppliers from server: ",
        writeTexts("Add Supplier Error: ", "Update Supplier Error: ", "Delete Supplier Error: ",
                   "supplier"));
    rules.list = [](RecordStore<SupplierModel>::PageSink onPage) {
        return service().getSuppliers(std::move(onPage));
    };
    rules.form = InventoryService::fieldForm();
    rules.update = [](QString id, Json fields, FileEntries files) {
        return service().updateSupplier(std::move(id), std::move(fields), std::move(files));
    };
    rules.merged = [](const SupplierModel &held,
                      const Json &fields) -> std::optional<SupplierModel> {
        return mergedSupplier(held, held.id, fields);
    };
    return rules;
}

RecordStore<PurchaseModel>::Rules InventoryProvider::purchaseRules() {
    auto rules = storeRules<PurchaseModel>(
        InventoryService::purchases(), "Purchases API Error: ", "Purchases General Error: ",
        "Could not load purchases from server: ",
        writeTexts("Add Purchase Error: ", "Update Purchase Error: ", "Delete Purchase Error: ",
                   "purchase"));
    rules.list = [](RecordStore<PurchaseModel>::PageSink onPage) {
        return service().getPurchases(std::move(onPage));
    };
    // The server's purchase replaces the held one, or comes first when none is held.
    rules.update = [](QString id, Json body, FileEntries) {
        return savedPurchase(std::move(id), std::move(body));
    };
    rules.showUpdateReply = true;
    rules.updateShowsUnheld = true;
    return rules;
}

RecordStore<StockItemModel>::Rules InventoryProvider::stockRules() {
    auto rules = storeRules<StockItemModel>(
        InventoryService::stock(),
        "Stock API Error: ", "Stock General Error: ", "Could not load stock from server: ");
    rules.list = [](RecordStore<StockItemModel>::PageSink onPage) {
        return service().getStockList(std::move(onPage));
    };
    return rules;
}

RecordStore<StockAdjustmentModel>::Rules InventoryProvider::adjustmentRules() {
    RecordStore<StockAdjustmentModel>::Rules rules;
    // Every entry is kept on this client: nothing is ever sent, and a load keeps what is held.
    rules.isServerId = [](const QString &) { return false; };
    rules.list = [this](RecordStore<StockAdjustmentModel>::PageSink) {
        return heldAdjustments(m_adjustments.records());
    };
    return rules;
}

InventoryProvider::InventoryProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_suppliers(this, supplierRules())
    , m_products(this, productRules())
    , m_purchases(this, purchaseRules())
    , m_stock(this, stockRules())
    , m_adjustments(this, adjustmentRules()) {}

InventoryProvider::~InventoryProvider() = default;

// ---- Merges -------------------------------------------------------------------------------------

ProductModel InventoryProvider::mergedProduct(const ProductModel &held, const Json &fields) {
    std::optional<qint64> stock;
    if (const Json *value = JsonReader::find(fields, {"stock_quantity"}))
        stock = JsonReader::tryParseWhole(*value);
    ProductModel merged = held.copyWith(
        stock.value_or(held.stockQuantity), sentText(fields, "name"), sentText(fields, "category"),
        sentText(fields, "unit"), sentReal(fields, "price"), sentReal(fields, "selling_price"));
    // The product form sends the whole product: what the copy leaves out is then taken from what
    // it sent (its taxes, date and choices), so that the product opens again as saved before the
    // list is read again. A partial map leaves them out until then.
    if (!fields.contains("product_no"))
        return merged;
    merged.productDate = held.productDate;
    if (const std::optional<QString> date = sentText(fields, "purchase_date"))
        merged.productDate = date->trimmed();
    const auto sentId = [&fields](const char *key, std::optional<qint64> &id) {
        if (const std::optional<QString> text = sentText(fields, key)) {
            bool whole = false;
            const qint64 value = text->trimmed().toLongLong(&whole);
            id = whole ? std::optional<qint64>(value) : std::nullopt;
        }
    };
    sentId("branch_id", merged.branchId);
    sentId("product_type_id", merged.productTypeId);
    sentId("unit_id", merged.unitId);
    sentId("supplier_id", merged.supplierId);
    sentId("color_id", merged.colorId);
    if (merged.colorId == held.colorId)
        merged.colorName = held.colorName;
    QStringList taxes;
    for (int index = 0;; ++index) {
        const std::optional<QString> tax =
            sentText(fields, ("Tax[" + std::to_string(index) + "]").c_str());
        if (!tax)
            break;
        taxes.append(*tax);
    }
    merged.taxIds = taxes;
    return merged;
}

SupplierModel InventoryProvider::mergedSupplier(const SupplierModel &held, const QString &id,
                                                const Json &fields) {
    SupplierModel merged;
    merged.id = id;
    merged.companyName = sentText(fields, "company_name").value_or(held.companyName);
    const QString contact = (sentText(fields, "firstname").value_or(QString()) + QLatin1Char(' ') +
                             sentText(fields, "lastname").value_or(QString()))
                                .trimmed();
    merged.contactPerson = contact.isEmpty() ? held.contactPerson : contact;
    merged.email = sentText(fields, "email").value_or(held.email);
    merged.mobile = sentText(fields, "mobile").value_or(held.mobile);
    merged.landline = sentText(fields, "landline_no").value_or(held.landline);
    merged.address = sentText(fields, "address").value_or(held.address);
    merged.country = held.country;
    merged.state = held.state;
    merged.city = held.city;
    return merged;
}

// ---- Loads --------------------------------------------------------------------------------------

template <typename Record> QCoro::Task<> InventoryProvider::loadList(RecordStore<Record> &store) {
    m_error.reset();
    // Listeners see the loading state at once and the outcome (list or error text) at the end.
    const typename RecordStore<Record>::LoadOptions options{
        .showLoading = true, .notifyAtStart = true, .notifyAtEnd = true};
    co_await store.load(options);
}

QCoro::Task<> InventoryProvider::fetchProducts() {
    return loadList(m_products);
}

QCoro::Task<> InventoryProvider::fetchSuppliers() {
    return loadList(m_suppliers);
}

QCoro::Task<> InventoryProvider::fetchPurchases() {
    return loadList(m_purchases);
}

QCoro::Task<> InventoryProvider::fetchStockList() {
    return loadList(m_stock);
}

QCoro::Task<> InventoryProvider::fetchMetadata(bool forceRefresh) {
    if (m_metadata && !forceRefresh)
        co_return;
    QPointer<InventoryProvider> self(this);
    const quint64 load = ++m_metadataLoads;
    notifyListeners();
    std::optional<ProductMetadataModel> read;
    try {
        read = co_await service().getProductMetadata();
    } catch (const std::exception &error) {
        if (self)
            inventoryLogLine("Fetch Metadata Error: ", failureDescription(error));
    }
    // An older load's answer never replaces a newer one's.
    if (!self || load != m_metadataLoads)
        co_return;
    m_metadataFailed = !read;
    if (read)
        m_metadata = std::move(read);
    notifyListeners();
}

template <typename Record>
QCoro::Task<std::optional<Record>>
InventoryProvider::detail(RecordStore<Record> &store, QCoro::Task<std::optional<Record>> call,
                          QString id, const char *label) {
    QPointer<InventoryProvider> self(this);
    std::optional<Record> record;
    try {
        record = co_await std::move(call);
    } catch (const std::exception &error) {
        if (self)
            inventoryLogLine(label, failureDescription(error));
    }
    if (!self || !record)
        co_return record;
    if (record->id.isEmpty())
        record->id = id;
    if (store.state().replace(id, *record))
        notifyListeners();
    co_return record;
}

QCoro::Task<std::optional<ProductModel>> InventoryProvider::fetchProductDetail(QString productId) {
    QCoro::Task<std::optional<ProductModel>> call = service().getProductDetail(productId);
    return detail(m_products, std::move(call), std::move(productId),
                  "Fetch Product Detail Error: ");
}

QCoro::Task<std::optional<SupplierModel>>
InventoryProvider::fetchSupplierDetail(QString supplierId) {
    QCoro::Task<std::optional<SupplierModel>> call = service().getSupplierDetail(supplierId);
    return detail(m_suppliers, std::move(call), std::move(supplierId),
                  "Fetch Supplier Detail Error: ");
}

QCoro::Task<std::optional<PurchaseModel>>
InventoryProvider::fetchPurchaseDetail(QString purchaseId) {
    QCoro::Task<std::optional<PurchaseModel>> call = service().getPurchaseDetail(purchaseId);
    return detail(m_purchases, std::move(call), std::move(purchaseId),
                  "Fetch Purchase Detail Error: ");
}

QCoro::Task<std::optional<Json>> InventoryProvider::fetchPurchasePayments(QString purchaseId) {
    QPointer<InventoryProvider> self(this);
    std::optional<Json> history;
    try {
        history = co_await service().getPurchasePayments(std::move(purchaseId));
    } catch (const std::exception &error) {
        if (self) {
            inventoryLogLine("Fetch Purchase Payments Error: ", failureDescription(error));
            m_error = failureText(error);
            notifyListeners();
        }
    }
    co_return history;
}

// ---- Products, suppliers and purchases ----------------------------------------------------------
// The stores settle every write (see storeRules); a holder's own rules follow.

QCoro::Task<WriteOutcome> InventoryProvider::addProduct(Json fields, FileEntries files) {
    return m_products.add(std::move(fields), std::move(files));
}

QCoro::Task<WriteOutcome> InventoryProvider::updateProduct(QString productId, Json fields,
                                                           FileEntries files) {
    return m_products.update(std::move(productId), std::move(fields), std::move(files));
}

QCoro::Task<WriteOutcome> InventoryProvider::deleteProduct(QString productId) {
    QPointer<InventoryProvider> self(this);
    QCoro::Task<WriteOutcome> write = m_products.remove(productId);
    const WriteOutcome outcome = co_await std::move(write);
    if (!self || !outcome.ok)
        co_return outcome;
    // Its stock rows go with it; rows are matched by their product, never by their stock id.
    if (!m_stock.state()
             .takeIf([&productId](const StockItemModel &row) { return row.productId == productId; })
             .isEmpty())
        notifyListeners();
    co_return outcome;
}

QCoro::Task<WriteOutcome> InventoryProvider::addSupplier(Json fields, FileEntries files) {
    return m_suppliers.add(std::move(fields), std::move(files));
}

QCoro::Task<WriteOutcome> InventoryProvider::updateSupplier(QString supplierId, Json fields,
                                                            FileEntries files) {
    return m_suppliers.update(std::move(supplierId), std::move(fields), std::move(files));
}

QCoro::Task<WriteOutcome> InventoryProvider::deleteSupplier(QString supplierId) {
    return m_suppliers.remove(std::move(supplierId));
}

QCoro::Task<WriteOutcome> InventoryProvider::addPurchase(Json body) {
    return m_purchases.add(std::move(body));
}

QCoro::Task<WriteOutcome> InventoryProvider::updatePurchase(QString purchaseId, Json body) {
    return m_purchases.update(std::move(purchaseId), std::move(body));
}

QCoro::Task<WriteOutcome> InventoryProvider::deletePurchase(QString purchaseId) {
    return m_purchases.remove(std::move(purchaseId));
}

QCoro::Task<WriteOutcome> InventoryProvider::payForPurchase(QString purchaseId, Json body) {
    QPointer<InventoryProvider> self(this);
    QCoro::Task<WriteOutcome> sent =
        InventoryService::purchasePayments().isServerId(purchaseId)
            ? sentWrite(service().payForPurchase(std::move(purchaseId), std::move(body)),
                        &flagOutcome)
            : unsentWrite();
    QCoro::Task<WriteOutcome> write =
        m_purchases.patch(RecordWrite::Update, std::move(sent), {},
                          "Pay Purchase Error: ", QStringLiteral("Failed to record the payment"));
    const WriteOutcome outcome = co_await std::move(write);
    if (!self || !outcome.ok)
        co_return outcome;
    // The answer comes once the list shows the payment.
    co_await fetchPurchases();
    co_return outcome;
}

// ---- Stock --------------------------------------------------------------------------------------

QCoro::Task<WriteOutcome> InventoryProvider::updateStock(qint64 newStock, QString productId) {
    bool whole = false;
    const qint64 serverId = productId.trimmed().toLongLong(&whole);
    // Only a server product (a whole-number id) has a stock level on the server.
    QCoro::Task<WriteOutcome> sent =
        whole ? sentWrite(service().manageStock(serverId, newStock), &flagOutcome) : unsentWrite();
    // The product shows its new level, and so does its stock row (found by its product: a stock
    // id is a different number).
    RecordStore<ProductModel>::Patch apply = [this, newStock,
                                              productId](ListState<ProductModel> &products) {
        if (const ProductModel *product = products.find(productId))
            products.replace(productId, product->copyWith(newStock));
        const QList<StockItemModel> &rows = m_stock.records();
        for (qsizetype index = 0; index < rows.size(); ++index) {
            if (rows.at(index).productId == productId) {
                StockItemModel row = rows.at(index);
                row.currentStock = newStock;
                m_stock.state().replaceAt(index, std::move(row));
                break;
            }
        }
        return true;
    };
    return m_products.patch(RecordWrite::Update, std::move(sent), std::move(apply),
                            "Update Stock Error: ", QStringLiteral("Failed to update stock"));
}

void InventoryProvider::addStockAdjustment(StockAdjustmentModel adjustment) {
    if (adjustment.id.isEmpty())
        adjustment.id = QStringLiteral("adjustment-") + QString::number(++m_adjustmentIds);
    m_adjustments.state().prepend(std::move(adjustment));
    notifyListeners();
}

void InventoryProvider::removeStockAdjustment(const QString &reference) {
    // Every entry is looked at (one save books several): references share their prefix and differ
    // at their end, so the last character is compared first, without a call per entry.
    const auto sameReference = [&reference](const StockAdjustmentModel &adjustment) {
        const QString &held = adjustment.reference;
        return held.size() == reference.size() &&
               (held.isEmpty() || held.back() == reference.back()) && held == reference;
    };
    if (!m_adjustments.state().takeIf(sameReference).isEmpty())
        notifyListeners();
}

bool InventoryProvider::replaceStockAdjustment(const QString &id, StockAdjustmentModel adjustment) {
    adjustment.id = id;
    if (id.isEmpty() || !m_adjustments.state().replace(id, std::move(adjustment)))
        return false;
    notifyListeners();
    return true;
}

// ---- Catalogues ---------------------------------------------------------------------------------

// The catalogues are the product form's choices: their writes go through the products' store.
QCoro::Task<WriteOutcome> InventoryProvider::catalogueWrite(CatalogueCall call, QString text,
                                                            const char *label) {
    QPointer<InventoryProvider> self(this);
    QCoro::Task<WriteOutcome> write = m_products.patch(
        RecordWrite::Update,
        sentWrite((service().*call)(std::move(text)), [](bool done) { return WriteOutcome{done}; }),
        {}, label, QStringLiteral("Failed to save the change"));
    const WriteOutcome outcome = co_await std::move(write);
    if (!self || !outcome.ok)
        co_return outcome;
    // The answer comes once the form's choices show the change.
    co_await fetchMetadata(true);
    co_return outcome;
}

QCoro::Task<WriteOutcome> InventoryProvider::addColor(QString name) {
    return catalogueWrite(&InventoryService::addColor, std::move(name), "Add Color Error: ");
}

QCoro::Task<WriteOutcome> InventoryProvider::deleteColor(QString colorId) {
    return catalogueWrite(&InventoryService::deleteColor, std::move(colorId),
                          "Delete Color Error: ");
}

QCoro::Task<WriteOutcome> InventoryProvider::addUnit(QString name) {
    return catalogueWrite(&InventoryService::addUnit, std::move(name), "Add Unit Error: ");
}

QCoro::Task<WriteOutcome> InventoryProvider::deleteUnit(QString unitId) {
    return catalogueWrite(&InventoryService::deleteUnit, std::move(unitId), "Delete Unit Error: ");
}

QCoro::Task<WriteOutcome> InventoryProvider::addManufacturer(QString name) {
    return catalogueWrite(&InventoryService::addManufacturer, std::move(name),
                          "Add Manufacturer Error: ");
}

QCoro::Task<WriteOutcome> InventoryProvider::deleteManufacturer(QString manufacturerId) {
    return catalogueWrite(&InventoryService::deleteManufacturer, std::move(manufacturerId),
                          "Delete Manufacturer Error: ");
}
