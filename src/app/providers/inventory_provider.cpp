#include "providers/inventory_provider.h"

#include "records/store/sent_write.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "records/api/api_client.h"
#include "services/api/inventory_service.h"
#include "services/api/record_news.h"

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

// A purchase's update counts as saved only with the purchase the server sent back, or with no
// word at all (then the list is read again, `updatePurchase`).
QCoro::Task<WriteAnswer<PurchaseModel>> savedPurchase(QString id, Json body) {
    WriteAnswer<PurchaseModel> answer =
        co_await service().updatePurchase(std::move(id), std::move(body));
    answer.confirmed = answer.confirmed && (answer.record || answer.saidNothing);
    co_return answer;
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

// A purchase's number as the form sends it: a create whose outcome is unknown is looked for by it.
QString sentPurchaseNumber(const Json &body) {
    return sentText(body, "purchase_no").value_or(QString()).trimmed();
}

} // namespace

// ---- Stores -------------------------------------------------------------------------------------

// The texts of one inventory list: its loads' log labels (refused by the server, failed
// otherwise) and the text before a failure the server did not answer, its detail's log label,
// and its writes' log labels with the subject of their "Failed to ..." texts (none: no writes).
struct InventoryTexts {
    const char *refused;
    const char *failed;
    const char *loadText;
    const char *detail = nullptr;
    const char *add = nullptr;
    const char *update = nullptr;
    const char *remove = nullptr;
    const char *subject = nullptr;
};

namespace {

const InventoryTexts kProducts{"Products API Error: ",
                               "Products General Error: ",
                               "Could not load products from server: ",
                               "Fetch Product Detail Error: ",
                               "Add Product Error: ",
                               "Update Product Error: ",
                               "Delete Product Error: ",
                               "product"};
const InventoryTexts kSuppliers{"Suppliers API Exception: ",
                                "Suppliers General Error: ",
                                "Could not load suppliers from server: ",
                                "Fetch Supplier Detail Error: ",
                                "Add Supplier Error: ",
                                "Update Supplier Error: ",
                                "Delete Supplier Error: ",
                                "supplier"};
const InventoryTexts kPurchases{"Purchases API Error: ",
                                "Purchases General Error: ",
                                "Could not load purchases from server: ",
                                "Fetch Purchase Detail Error: ",
                                "Add Purchase Error: ",
                                "Update Purchase Error: ",
                                "Delete Purchase Error: ",
                                "purchase"};
// Stock rows are only read here: their levels change through the products' store.
const InventoryTexts kStock{
    "Stock API Error: ", "Stock General Error: ", "Could not load stock from server: "};

} // namespace

// The inventory server's answers, on the store's confirmed preset: an add answers the record, any
// 2xx answer confirming; an update a flag (the held record is merged with what was sent); a delete
// the server's flag. An id no server record can have is refused before anything is sent. A write
// not done and a failed load keep their text as `errorMessage` (a load: the server's text, else
// the list's text and the failure's).
template <typename Record>
typename RecordStore<Record>::Rules InventoryProvider::listRules(const RestCollection &collection,
                                                                 const InventoryTexts &texts) {
    WriteTexts writes;
    if (texts.subject)
        writes = WriteTexts::logging(&lcInventory, texts.add, texts.update, texts.remove)
                     .failing(QLatin1String(texts.subject))
                     .keptIn(&m_error);
    auto rules = RecordStore<Record>::Rules::confirmed(collection, std::move(writes));
    rules.readAnswer = &acceptedWriteAnswer<Record>;
    rules.deleteRule = &InventoryService::isDone;
    rules.showUpdateReply = false;
    rules.refuseLocal = true;
    rules.loadFailedWith = [this, texts](std::exception_ptr error, bool newest) {
        const bool answered = logLoadFailure(&lcInventory, texts.refused, texts.failed, error);
        if (newest)
            m_error = answered ? failureText(error)
                               : QLatin1String(texts.loadText) + failureDescription(error);
    };
    if (texts.detail)
        rules.detailFailed = [label = texts.detail](const QString &description) {
            inventoryLogLine(label, description);
        };
    return rules;
}

RecordStore<ProductModel>::Rules InventoryProvider::productRules() {
    auto rules = listRules<ProductModel>(InventoryService::products(), kProducts);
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
    // The form sends the unit's id under "unit" as well, the key a listed product holds its
    // unit's name under: what the product shows of its body leaves it out.
    rules.sentRecord = [](const Json &fields) {
        Json shown = fields;
        shown.erase("unit");
        return ProductModel::fromJson(shown);
    };
    return rules;
}

RecordStore<SupplierModel>::Rules InventoryProvider::supplierRules() {
    auto rules = listRules<SupplierModel>(InventoryService::suppliers(), kSuppliers);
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
    // The form sends the town's id under "city" as well, the key a listed supplier holds the
    // town's name under: what the supplier shows of its body leaves it out.
    rules.sentRecord = [](const Json &fields) {
        Json shown = fields;
        shown.erase("city");
        return SupplierModel::fromJson(shown);
    };
    return rules;
}

RecordStore<PurchaseModel>::Rules InventoryProvider::purchaseRules() {
    auto rules = listRules<PurchaseModel>(InventoryService::purchases(), kPurchases);
    rules.list = [](RecordStore<PurchaseModel>::PageSink onPage) {
        return service().getPurchases(std::move(onPage));
    };
    // The server's purchase replaces the held one, or comes first when none is held.
    rules.update = [](QString id, Json body, FileEntries) {
        return savedPurchase(std::move(id), std::move(body));
    };
    rules.showUpdateReply = true;
    rules.updateShowsUnheld = true;
    rules.sentNumber = &sentPurchaseNumber;
    rules.heldNumber = [](const PurchaseModel &purchase) { return purchase.purchaseNo.trimmed(); };
    return rules;
}

RecordStore<StockItemModel>::Rules InventoryProvider::stockRules() {
    auto rules = listRules<StockItemModel>(InventoryService::stock(), kStock);
    rules.list = [](RecordStore<StockItemModel>::PageSink onPage) {
        return service().getStockList(std::move(onPage));
    };
    return rules;
}

RecordStore<StockAdjustmentModel>::Rules InventoryProvider::adjustmentRules() {
    // Every entry is kept on this client: nothing is ever sent, and a load keeps what is held.
    auto rules = RecordStore<StockAdjustmentModel>::Rules::keptHere();
    rules.list = [this](RecordStore<StockAdjustmentModel>::PageSink) {
        return heldAdjustments(m_adjustments.records());
    };
    return rules;
}

InventoryProvider::InventoryProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_suppliers(this, RecordNews::telling(supplierRules(), RecordNews::Records::Suppliers, this))
    , m_products(this, RecordNews::telling(productRules(), RecordNews::Records::Products, this))
    , m_purchases(this, RecordNews::telling(purchaseRules(), RecordNews::Records::Purchases, this))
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
    merged.heldCountry = held.heldCountry;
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

QCoro::Task<std::optional<ProductModel>> InventoryProvider::fetchProductDetail(QString productId) {
    return m_products.detail(std::move(productId));
}

QCoro::Task<std::optional<SupplierModel>>
InventoryProvider::fetchSupplierDetail(QString supplierId) {
    return m_suppliers.detail(std::move(supplierId));
}

QCoro::Task<std::optional<PurchaseModel>>
InventoryProvider::fetchPurchaseDetail(QString purchaseId) {
    return m_purchases.detail(std::move(purchaseId));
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
// The stores settle every write (see their rules); a holder's own rules follow.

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
    QPointer<InventoryProvider> self(this);
    const WriteOutcome outcome = co_await m_purchases.add(std::move(body));
    if (self && outcome.ok)
        followPurchasedStock();
    co_return outcome;
}

QCoro::Task<WriteOutcome> InventoryProvider::updatePurchase(QString purchaseId, Json body) {
    QPointer<InventoryProvider> self(this);
    QCoro::Task<WriteOutcome> write = m_purchases.update(std::move(purchaseId), std::move(body));
    const WriteOutcome outcome = co_await std::move(write);
    // Saved without a word: the list says what the server holds now.
    if (self && outcome.ok && !outcome.stored)
        co_await m_purchases.load(RecordStore<PurchaseModel>::LoadOptions{.showLoading = false});
    if (self && outcome.ok)
        followPurchasedStock();
    co_return outcome;
}

QCoro::Task<WriteOutcome> InventoryProvider::deletePurchase(QString purchaseId) {
    QPointer<InventoryProvider> self(this);
    const WriteOutcome outcome = co_await m_purchases.remove(std::move(purchaseId));
    if (self && outcome.ok)
        followPurchasedStock();
    co_return outcome;
}

QCoro::Task<> InventoryProvider::followPurchasedStock() {
    QPointer<InventoryProvider> self(this);
    if (m_products.known())
        co_await m_products.load(
            RecordStore<ProductModel>::LoadOptions{.showLoading = false, .notifyAtEnd = true});
    if (self && m_stock.known())
        co_await m_stock.load(
            RecordStore<StockItemModel>::LoadOptions{.showLoading = false, .notifyAtEnd = true});
}

QCoro::Task<WriteOutcome> InventoryProvider::payForPurchase(QString purchaseId, Json body) {
    QPointer<InventoryProvider> self(this);
    // A payment answers no record and its purchase shows only the sum paid: nothing tells it from
    // another of the same amount, so an unknown outcome is the user's to look for.
    const QString key = QStringLiteral("payment ") + purchaseId + QLatin1Char(' ') +
                        QString::fromStdString(body.dump());
    UnsettledWrites::Send send = [purchaseId, body] {
        return InventoryService::purchasePayments().isServerId(purchaseId)
                   ? sentWrite(service().payForPurchase(purchaseId, body), &flagOutcome)
                   : unsentWrite();
    };
    QCoro::Task<WriteOutcome> write = m_purchases.patchCreate(
        key, std::move(send), {}, {},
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

namespace {

// The catalogues are the product form's choices: their writes go through the products' store, and
// the answer comes once the form's choices show the change (perhaps made, when its outcome is
// unknown).
QCoro::Task<WriteOutcome> withMetadata(QPointer<InventoryProvider> holder,
                                       QCoro::Task<WriteOutcome> write) {
    const WriteOutcome outcome = co_await std::move(write);
    if (holder && (outcome.ok || outcome.unknown))
        co_await holder->fetchMetadata(true);
    co_return outcome;
}

// What a catalogue write not done shows where the server said nothing.
QString catalogueChangeFailed() {
    return QStringLiteral("Failed to save the change");
}

// Whether the catalogue `names` reads from the metadata, read again, holds `name`; none when it
// could not be read.
QCoro::Task<std::optional<UnsettledWrites::Sighting>>
catalogueHolds(QPointer<InventoryProvider> holder,
               QStringList (*names)(const ProductMetadataModel &metadata), QString name) {
    if (!holder)
        co_return std::nullopt;
    co_await holder->fetchMetadata(true);
    if (!holder || holder->metadataFailed() || !holder->metadata())
        co_return std::nullopt;
    const QStringList held = names(*holder->metadata());
    co_return held.contains(name.trimmed(), Qt::CaseInsensitive)
        ? UnsettledWrites::Sighting::Found
        : UnsettledWrites::Sighting::Absent;
}

QStringList colorNames(const ProductMetadataModel &metadata) {
    QStringList names;
    for (const MetadataColorItem &item : metadata.colors)
        names.append(item.color.trimmed());
    return names;
}

QStringList unitNames(const ProductMetadataModel &metadata) {
    QStringList names;
    for (const MetadataUnitItem &item : metadata.units)
        names.append(item.name.trimmed());
    return names;
}

QStringList manufacturerNames(const ProductMetadataModel &metadata) {
    QStringList names;
    for (const MetadataTypeItem &item : metadata.productTypes)
        names.append(item.type.trimmed());
    return names;
}

} // namespace

// A catalogue entry answers no record; its outcome unknown, it is looked for by its name in the
// metadata read again before it is sent again.
QCoro::Task<WriteOutcome> InventoryProvider::addCatalogueEntry(
    QString name, QCoro::Task<bool> (InventoryService::*call)(QString),
    QStringList (*names)(const ProductMetadataModel &), const char *label) {
    const QString key = QLatin1String(label) + name;
    UnsettledWrites::Send send = [call, name] {
        return sentWrite((service().*call)(name), [](bool done) { return WriteOutcome{done}; });
    };
    UnsettledWrites::Look look = [self = QPointer<InventoryProvider>(this), names, name](QString) {
        return catalogueHolds(self, names, name);
    };
    return withMetadata(this, m_products.patchCreate(key, std::move(send), std::move(look), {},
                                                     label, catalogueChangeFailed()));
}

QCoro::Task<WriteOutcome> InventoryProvider::addColor(QString name) {
    return addCatalogueEntry(std::move(name), &InventoryService::addColor, &colorNames,
                             "Add Color Error: ");
}

QCoro::Task<WriteOutcome> InventoryProvider::deleteColor(QString colorId) {
    return withMetadata(this,
                        m_products.patchFlag(RecordWrite::Update, service().deleteColor(colorId),
                                             "Delete Color Error: ", catalogueChangeFailed()));
}

QCoro::Task<WriteOutcome> InventoryProvider::addUnit(QString name) {
    return addCatalogueEntry(std::move(name), &InventoryService::addUnit, &unitNames,
                             "Add Unit Error: ");
}

QCoro::Task<WriteOutcome> InventoryProvider::deleteUnit(QString unitId) {
    return withMetadata(this,
                        m_products.patchFlag(RecordWrite::Update, service().deleteUnit(unitId),
                                             "Delete Unit Error: ", catalogueChangeFailed()));
}

QCoro::Task<WriteOutcome> InventoryProvider::addManufacturer(QString name) {
    return addCatalogueEntry(std::move(name), &InventoryService::addManufacturer,
                             &manufacturerNames, "Add Manufacturer Error: ");
}

QCoro::Task<WriteOutcome> InventoryProvider::deleteManufacturer(QString manufacturerId) {
    return withMetadata(this, m_products.patchFlag(
                                  RecordWrite::Update, service().deleteManufacturer(manufacturerId),
                                  "Delete Manufacturer Error: ", catalogueChangeFailed()));
}
