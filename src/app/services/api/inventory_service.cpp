/*
 * Carries the inventory requests over a set of shared collections, each built on first use and
 * kept for the life of the program. The public methods are mostly thin: they pick a collection and
 * a record type and pass them to the templates at the top, which do the request and shape the
 * answer. What counts as success depends on the call: isDone judges field-map updates, deletes,
 * stock changes and payments, acceptedWriteAnswer judges adds and the purchase update, and a
 * catalogue write only needs an answer. The service object itself holds no state.
 */
#include "services/api/inventory_service.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "records/api/api_client.h"
#include "records/api/off_thread.h"

#include <QDebug>
#include <memory>
#include <stdexcept>

namespace {

// One list with its pages, entries that are not objects left out and counted in a debug line.
template <typename Record>
QCoro::Task<QList<Record>> listOf(const RestCollection *collection, const char *what,
                                  RestCollection::RecordSink<Record> onPage) {
    // The counter is shared with the running read and is looked at only after the last page.
    // `collection` and `what` are plain pointers kept across the wait, so they must point to
    // things that outlive it, as the function statics and string literals passed here do.
    auto skipped = std::make_shared<qsizetype>(0);
    QList<Record> read =
        co_await collection->records<Record>(Json::object(), std::move(onPage), skipped);
    if (*skipped > 0)
        qCDebug(lcInventory).noquote()
            << QStringLiteral("%1: left out %2 entries that are not objects")
                   .arg(QLatin1String(what))
                   .arg(*skipped);
    co_return read;
}

// Shapes an update's answer without filling in a record. Since isDone also accepts an answer that
// is not an object, `confirmed` alone does not prove that the server sent a flag, and
// `saidNothing` is reported beside it.
template <typename Record> WriteAnswer<Record> flagAnswer(const Json &answer) {
    WriteAnswer<Record> result;
    result.saidNothing = saidNothing(answer);
    result.confirmed = InventoryService::isDone(answer);
    result.message = JsonReader::readText(answer, {"message"});
    return result;
}

// The values fill Flag by position, so their order must follow its members: done, then message.
InventoryService::Flag flagOf(const Json &answer) {
    return {InventoryService::isDone(answer), JsonReader::readText(answer, {"message"})};
}

// The record type cannot be deduced from the arguments, so callers name it. A missing record
// passes through as none, and fromJson runs only on data that is there.
template <typename Record>
QCoro::Task<std::optional<Record>> detailOf(const RestCollection *collection, QString id) {
    const std::optional<Json> data = co_await collection->detail(std::move(id));
    if (!data)
        co_return std::nullopt;
    co_return Record::fromJson(*data);
}

// Unlike updateFields, this does not apply isDone: the answer goes to acceptedWriteAnswer, which
// also reads the record sent back.
template <typename Record>
QCoro::Task<WriteAnswer<Record>> addFields(const RestCollection *collection, Json fields,
                                           FileEntries files) {
    const Json answer = co_await collection->add(std::move(fields), std::move(files),
                                                 InventoryService::fieldForm());
    co_return acceptedWriteAnswer<Record>(answer);
}

// The object check has to come before the erase, because erasing by key throws on any other kind
// of JSON value. The parameters are taken by value so that they live in the coroutine while the
// request runs.
template <typename Record>
QCoro::Task<WriteAnswer<Record>> updateFields(const RestCollection *collection, QString id,
                                              Json fields, FileEntries files) {
    // The update's own `_method` goes last; one the caller gave would send two.
    if (fields.is_object())
        fields.erase("_method");
    const Json answer = co_await collection->update(
        std::move(id), std::move(fields), std::move(files), InventoryService::fieldForm());
    co_return flagAnswer<Record>(answer);
}

// Every answer of a catalogue write counts as done; only a failure does not.
bool anyAnswer(const Json &) {
    return true;
}

// Adds a catalogue entry: the body its table writes.
template <typename Entry>
QCoro::Task<bool> addCatalogueEntry(const RestCollection *collection, Entry entry) {
    Json body = FieldTable::written(entry, Entry::sentFields());
    // The answer is dropped on purpose of the rule above: a failed request throws out of this
    // wait, so the true below is reached only once the server has answered.
    co_await ApiClient::instance().post(collection->path(), std::move(body));
    co_return true;
}

// Takes the entry's id, whatever the helper's name suggests. The result is `sent`, not a
// confirmation: false means the id was not a server id and no request went out, while a failed
// request throws.
QCoro::Task<bool> removeNamed(const RestCollection *collection, QString id) {
    const DeleteAnswer answer = co_await collection->remove(std::move(id), &anyAnswer);
    co_return answer.sent;
}

} // namespace

InventoryService &InventoryService::instance() {
    static InventoryService service;
    return service;
}

// The last argument is the key to look under when `data` is an object: both {"data": [..]} and
// {"data": {"products": [..]}} give the list. The three collections below differ from this one
// only in path and key.
const RestCollection &InventoryService::products() {
    static const RestCollection collection(QStringLiteral("/inventory/products"), QString(), 50,
                                           RestCollection::defaultMaxPages, FirstPage::PerPage,
                                           ListItems::SkipStrays, "products");
    return collection;
}

const RestCollection &InventoryService::stock() {
    static const RestCollection collection(QStringLiteral("/inventory/stock"), QString(), 50,
                                           RestCollection::defaultMaxPages, FirstPage::PerPage,
                                           ListItems::SkipStrays, "stock");
    return collection;
}

const RestCollection &InventoryService::suppliers() {
    static const RestCollection collection(QStringLiteral("/inventory/suppliers"), QString(), 50,
                                           RestCollection::defaultMaxPages, FirstPage::PerPage,
                                           ListItems::SkipStrays, "suppliers");
    return collection;
}

const RestCollection &InventoryService::purchases() {
    static const RestCollection collection(QStringLiteral("/inventory/purchases"), QString(), 50,
                                           RestCollection::defaultMaxPages, FirstPage::PerPage,
                                           ListItems::SkipStrays, "purchases");
    return collection;
}

// Used here only to check ids and build paths: a purchase with id 12 is paid at
// "/purchases/12/pay", while its record lives at "/inventory/purchases/12".
const RestCollection &InventoryService::purchasePayments() {
    static const RestCollection collection(QStringLiteral("/purchases"));
    return collection;
}

// The catalogues are only added to and deleted from here, never listed, so they need no paging
// settings or list key. Their entries come with the product metadata.
const RestCollection &InventoryService::colors() {
    static const RestCollection collection(QStringLiteral("/vehicles/colors"));
    return collection;
}

const RestCollection &InventoryService::units() {
    static const RestCollection collection(QStringLiteral("/units"));
    return collection;
}

const RestCollection &InventoryService::manufacturers() {
    static const RestCollection collection(QStringLiteral("/manufacturers"));
    return collection;
}

// Either sign is enough, so {"status": false, "code": 200} is done. The types are strict:
// {"status": 1}, {"status": "true"} and {"code": "200"} are not done, and neither is an empty
// object. Each type test must stay ahead of its get, which throws on a value of another type.
// Reading the code as a double lets 200 and 200.0 both match.
bool InventoryService::isDone(const Json &answer) {
    if (!answer.is_object())
        return true;
    const auto status = answer.find("status");
    if (status != answer.end() && status->is_boolean() && status->get<bool>())
        return true;
    const auto code = answer.find("code");
    return code != answer.end() && code->is_number() && code->get<double>() == 200.0;
}

// Adds and updates of products and suppliers share this form, so a field reaches the server in the
// same shape either way. Without the first setting a write that has no files would travel as JSON.
WriteForm InventoryService::fieldForm() {
    WriteForm form;
    form.jsonWithoutFiles = false;
    form.flattenArrays = false;
    return form;
}

// ---- Lists --------------------------------------------------------------------------------------

QCoro::Task<QList<ProductModel>>
InventoryService::getProducts(RestCollection::RecordSink<ProductModel> onPage) {
    QList<ProductModel> read = co_await listOf(&products(), "products", std::move(onPage));
    // Only the count: whole replies are large and carry supplier details.
    qCDebug(lcInventory).noquote()
        << QStringLiteral("PRODUCT API RESPONSE: %1 products").arg(read.size());
    co_return read;
}

QCoro::Task<QList<StockItemModel>>
InventoryService::getStockList(RestCollection::RecordSink<StockItemModel> onPage) {
    QList<StockItemModel> read = co_await listOf(&stock(), "stock", std::move(onPage));
    qCDebug(lcInventory).noquote()
        << QStringLiteral("STOCK API RESPONSE: %1 rows").arg(read.size());
    co_return read;
}

QCoro::Task<QList<SupplierModel>>
InventoryService::getSuppliers(RestCollection::RecordSink<SupplierModel> onPage) {
    // Not a coroutine: it returns the task of listOf directly, so there is one coroutine frame
    // less and errors still surface when the caller awaits. The record type is deduced from the
    // callback's type. getProducts and getStockList await instead, because they log the count
    // afterwards.
    return listOf(&suppliers(), "suppliers", std::move(onPage));
}

QCoro::Task<QList<PurchaseModel>>
InventoryService::getPurchases(RestCollection::RecordSink<PurchaseModel> onPage) {
    return listOf(&purchases(), "purchases", std::move(onPage));
}

// ---- Details ------------------------------------------------------------------------------------

QCoro::Task<std::optional<ProductModel>> InventoryService::getProductDetail(QString id) {
    // The address stays valid after this method returns because the collection is a function
    // static; a pointer to a local would dangle while the request runs.
    return detailOf<ProductModel>(&products(), std::move(id));
}

QCoro::Task<std::optional<SupplierModel>> InventoryService::getSupplierDetail(QString id) {
    return detailOf<SupplierModel>(&suppliers(), std::move(id));
}

QCoro::Task<std::optional<PurchaseModel>> InventoryService::getPurchaseDetail(QString id) {
    return detailOf<PurchaseModel>(&purchases(), std::move(id));
}

// ---- Writes -------------------------------------------------------------------------------------

QCoro::Task<WriteAnswer<ProductModel>> InventoryService::addProduct(Json fields,
                                                                    FileEntries files) {
    return addFields<ProductModel>(&products(), std::move(fields), std::move(files));
}

QCoro::Task<WriteAnswer<SupplierModel>> InventoryService::addSupplier(Json fields,
                                                                      FileEntries files) {
    return addFields<SupplierModel>(&suppliers(), std::move(fields), std::move(files));
}

QCoro::Task<WriteAnswer<PurchaseModel>> InventoryService::addPurchase(Json body) {
    FileEntries files;
    // The default form, not fieldForm(), is what makes a purchase travel as JSON; its file list
    // stays empty.
    const WriteForm form;
    const Json answer = co_await purchases().add(std::move(body), std::move(files), form);
    co_return acceptedWriteAnswer<PurchaseModel>(answer);
}

QCoro::Task<WriteAnswer<PurchaseModel>> InventoryService::updatePurchase(QString id, Json body) {
    // The post below bypasses the collection's own update, so the id has to be checked here before
    // it goes into a path. As this is a coroutine, the exception reaches the caller at its
    // co_await and not at the call.
    if (!purchases().isServerId(id))
        throw std::invalid_argument("Not a server record");
    const Json answer =
        co_await ApiClient::instance().post(purchases().recordPath(id), std::move(body));
    // Judged like an add, not by isDone, so the result can carry the record the server sent back.
    co_return acceptedWriteAnswer<PurchaseModel>(answer);
}

QCoro::Task<WriteAnswer<ProductModel>> InventoryService::updateProduct(QString id, Json fields,
                                                                       FileEntries files) {
    return updateFields<ProductModel>(&products(), std::move(id), std::move(fields),
                                      std::move(files));
}

QCoro::Task<WriteAnswer<SupplierModel>> InventoryService::updateSupplier(QString id, Json fields,
                                                                         FileEntries files) {
    return updateFields<SupplierModel>(&suppliers(), std::move(id), std::move(fields),
                                       std::move(files));
}

// isDone is handed over as the test for the answer, so a delete can be sent and still not be
// confirmed. Callers have to look at both parts of the DeleteAnswer; the catalogue deletes below
// look only at whether it was sent.
QCoro::Task<DeleteAnswer> InventoryService::deleteProduct(QString id) {
    return products().remove(std::move(id), &InventoryService::isDone);
}

QCoro::Task<DeleteAnswer> InventoryService::deleteSupplier(QString id) {
    return suppliers().remove(std::move(id), &InventoryService::isDone);
}

QCoro::Task<DeleteAnswer> InventoryService::deletePurchase(QString id) {
    return purchases().remove(std::move(id), &InventoryService::isDone);
}

// ---- Metadata, stock and payments ---------------------------------------------------------------

QCoro::Task<ProductMetadataModel> InventoryService::getProductMetadata() {
    // Read off the UI thread: the metadata holds every catalogue a product form offers.
    AnswerBody body = co_await products().getBodyAt(QStringLiteral("/metadata"));
    // ProductMetadataModel::fromJson runs off the UI thread, so it must not touch UI objects. The
    // body is moved in and must not be used afterwards.
    QCoro::Task<ProductMetadataModel> read =
        OffThread::readAnswer(std::move(body), &ProductMetadataModel::fromJson);
    co_return co_await std::move(read);
}

// A refusal is a normal result here: an answer such as {"status": false, "message": "Too few"}
// gives a Flag that is not done and holds the text. Only a failed request throws.
QCoro::Task<InventoryService::Flag> InventoryService::manageStock(qint64 productId,
                                                                  qint64 quantity) {
    Json body = StockLevel{productId, quantity}.toJson();
    const Json answer = co_await ApiClient::instance().post(
        stock().path() + QStringLiteral("/manage"), std::move(body));
    co_return flagOf(answer);
}

// None has two causes that the caller cannot tell apart: the id is not a server id and nothing was
// asked, or the answer held no record.
QCoro::Task<std::optional<Json>> InventoryService::getPurchasePayments(QString id) {
    if (!purchasePayments().isServerId(id))
        co_return std::nullopt;
    const Json answer = co_await ApiClient::instance().get(purchasePayments().recordPath(id) +
                                                           QStringLiteral("/payments"));
    co_return RestCollection::recordOf(answer, true);
}

QCoro::Task<InventoryService::Flag> InventoryService::payForPurchase(QString id, Json body) {
    // A default Flag is not done and has an empty message, so a caller that shows the message
    // needs its own text for this case. updatePurchase throws for the same kind of id.
    if (!purchasePayments().isServerId(id))
        co_return Flag{};
    const Json answer = co_await ApiClient::instance().post(
        purchasePayments().recordPath(id) + QStringLiteral("/pay"), std::move(body));
    co_return flagOf(answer);
}

// ---- Catalogues ---------------------------------------------------------------------------------

QCoro::Task<bool> InventoryService::addColor(QString name) {
    // The entry's type decides the body, since addCatalogueEntry writes just the fields that type
    // lists in sentFields(). A change to that list changes what is sent here.
    return addCatalogueEntry(&colors(), MetadataColorItem{0, std::move(name)});
}

QCoro::Task<bool> InventoryService::deleteColor(QString id) {
    return removeNamed(&colors(), std::move(id));
}

QCoro::Task<bool> InventoryService::addUnit(QString name) {
    return addCatalogueEntry(&units(), MetadataUnitItem{0, std::move(name)});
}

QCoro::Task<bool> InventoryService::deleteUnit(QString id) {
    return removeNamed(&units(), std::move(id));
}

QCoro::Task<bool> InventoryService::addManufacturer(QString name) {
    // Manufacturers have no entry type of their own here and go out as MetadataTypeItem, so a
    // change to that type's sent fields changes this request too.
    return addCatalogueEntry(&manufacturers(), MetadataTypeItem{0, std::move(name)});
}

QCoro::Task<bool> InventoryService::deleteManufacturer(QString id) {
    return removeNamed(&manufacturers(), std::move(id));
}
