/*
 * Loads vehicle and part sales through two REST collections, and creates, changes and deletes part
 * sales. List loads and writes log an exception and rethrow it, whereas metadata and product
 * lookups log it and return an empty result. Each confirmed part-sale write also sends news to the
 * holders of invoices before its answer goes back to the caller. Vehicle-sale failures are logged
 * under one category and part-sale failures under another.
 */
#include "services/api/sales_service.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "records/api/off_thread.h"
#include "services/api/record_news.h"

#include <QDebug>
#include <memory>
#include <stdexcept>

// The two zeros belong to the prefix and at least one digit must follow: "VS-001" is a local id,
// "VS-12" is not. The collection that uses the pattern is built on its first call, which should
// not happen from another file's static initialiser, where this text might not be set yet.
const QString SalesService::localVehicleSaleIdPattern = QStringLiteral("VS-00[0-9]+");
// No zeros are required here, unlike the vehicle pattern: "PS-1" and "PS-0042" are both local ids.
const QString SalesService::localPartSaleIdPattern = QStringLiteral("PS-[0-9]+");

namespace {

void salesLogFailure(const char *operation, const std::exception &error) {
    qCDebug(lcVehicles).noquote() << QStringLiteral("SalesService.") + QLatin1String(operation) +
                                         QStringLiteral(" error: ") +
                                         QString::fromUtf8(error.what());
}

// Differs from salesLogFailure only in its log category, so that part-sale failures appear with
// the inventory messages.
void logPartSaleFailure(const char *operation, const std::exception &error) {
    qCDebug(lcInventory).noquote() << QStringLiteral("SalesService.") + QLatin1String(operation) +
                                          QStringLiteral(" error: ") +
                                          QString::fromUtf8(error.what());
}

} // namespace

SalesService &SalesService::instance() {
    static SalesService service;
    return service;
}

const RestCollection &SalesService::vehicleSales() {
    // Built once, on the first call, and shared from then on; the id checks below use the same
    // object, so they agree with what the collection itself treats as local.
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
        // Shared with the load, which counts into it while pages are read, so its value is final
        // only after the await.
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
        salesLogFailure("getVehicleSales", error);
        // A bare `throw` passes on the original exception with its own type; `throw error` would
        // cut it down to std::exception.
        throw;
    }
}

QCoro::Task<std::optional<VehicleSaleMetadataModel>> SalesService::getVehicleSalesMetadata() {
    try {
        // Decoded and read off the UI thread, as the lists are.
        AnswerBody body = co_await vehicleSales().getBodyAt(QStringLiteral("/metadata"));
        // Read with confirmedRecord, whereas the part-sale metadata has a reader of its own that
        // accepts an unconfirmed answer.
        QCoro::Task<std::optional<VehicleSaleMetadataModel>> read = OffThread::readAnswer(
            std::move(body), &RestCollection::confirmedRecord<VehicleSaleMetadataModel>);
        co_return co_await std::move(read);
    } catch (const std::exception &error) {
        salesLogFailure("getVehicleSalesMetadata", error);
    }
    co_return std::nullopt;
}

// ---- Part sales -------------------------------------------------------------------------------

namespace {

// The metadata in `data` when it is an object, confirmed or not; none otherwise.
std::optional<PartSaleMetadataModel> partSaleMetadataOf(const Json &answer) {
    // `status` is deliberately not consulted: {"status": false, "data": {}} still gives a metadata
    // model, built from an empty object.
    const Json *data = JsonReader::find(answer, {"data"});
    if (data && data->is_object())
        return PartSaleMetadataModel::fromJson(*data);
    return std::nullopt;
}

} // namespace

const RestCollection &SalesService::partSales() {
    static const RestCollection collection(QStringLiteral("/sales-part"), localPartSaleIdPattern,
                                           50, RestCollection::defaultMaxPages, FirstPage::AsIs,
                                           ListItems::ConfirmedObjects);
    return collection;
}

QCoro::Task<QList<PartSaleModel>>
SalesService::getPartSales(RestCollection::RecordSink<PartSaleModel> onPage) {
    try {
        auto skipped = std::make_shared<qsizetype>(0);
        // Follows the same steps as getVehicleSales, including the shared count and the rethrow; a
        // change to one usually belongs in the other.
        QList<PartSaleModel> sales =
            co_await partSales().records<PartSaleModel>(Json::object(), std::move(onPage), skipped);
        if (*skipped > 0)
            qCDebug(lcInventory).noquote()
                << QStringLiteral("SalesService.getPartSales: skipped %1 item(s) that are not "
                                  "objects")
                       .arg(*skipped);
        co_return sales;
    } catch (const std::exception &error) {
        logPartSaleFailure("getPartSales", error);
        throw;
    }
}

QCoro::Task<std::optional<PartSaleMetadataModel>> SalesService::getPartSalesMetadata() {
    try {
        // Decoded and read off the UI thread, as the lists are.
        AnswerBody body = co_await partSales().getBodyAt(QStringLiteral("/metadata"));
        QCoro::Task<std::optional<PartSaleMetadataModel>> read =
            OffThread::readAnswer(std::move(body), &partSaleMetadataOf);
        co_return co_await std::move(read);
    } catch (const std::exception &error) {
        logPartSaleFailure("getPartSalesMetadata", error);
    }
    // Returned after a logged failure; an answer without a `data` object gives the same result but
    // no log line.
    co_return std::nullopt;
}

namespace {

// A part sale is billed by an invoice of its own, which the server makes, changes or deletes with
// the sale: the invoice list hears of it.
WriteAnswer<PartSaleModel> partSaleWritten(WriteAnswer<PartSaleModel> answer) {
    // No teller is named, so every follower of invoices rereads. An unconfirmed answer tells
    // nothing, and an exception never gets here, so a write whose outcome is unknown sends no
    // invoice news from this service.
    if (answer.confirmed)
        RecordNews::tell(RecordNews::Records::Invoices);
    return answer;
}

} // namespace

QCoro::Task<WriteAnswer<PartSaleModel>> SalesService::createPartSale(Json body) {
    try {
        // The empty braces mean that no files go along. The body is taken by value and moved on,
        // so it does not depend on the caller's copy while the request is pending.
        const Json answer = co_await partSales().add(std::move(body), {}, WriteForm());
        co_return partSaleWritten(statusWriteAnswer<PartSaleModel>(answer));
    } catch (const std::exception &error) {
        logPartSaleFailure("createPartSale", error);
        throw;
    }
}

QCoro::Task<WriteAnswer<PartSaleModel>> SalesService::updatePartSale(QString id, Json body) {
    try {
        const Json answer =
            co_await partSales().update(std::move(id), std::move(body), {}, WriteForm());
        // The news goes out before `co_return` hands over the answer, so invoice holders may start
        // rereading before the caller has dealt with its own result.
        co_return partSaleWritten(statusWriteAnswer<PartSaleModel>(answer));
    } catch (const std::exception &error) {
        logPartSaleFailure("updatePartSale", error);
        throw;
    }
}

QCoro::Task<DeleteAnswer> SalesService::deletePartSale(QString id) {
    try {
        const DeleteAnswer answer =
            co_await partSales().remove(std::move(id), &DeleteRules::statusTrue);
        // Checked here because partSaleWritten takes a WriteAnswer and a deletion gives a
        // DeleteAnswer; the rule is the same.
        if (answer.confirmed)
            RecordNews::tell(RecordNews::Records::Invoices);
        co_return answer;
    } catch (const std::exception &error) {
        logPartSaleFailure("deletePartSale", error);
        throw;
    }
}

QCoro::Task<QList<Json>> SalesService::getProductsByManufacturer(QString manufacturerId) {
    // Percent-encoding leaves dots as they are, so ".." would remain a parent segment and the
    // address would resolve to the collection instead of a manufacturer's products.
    if (manufacturerId.isEmpty() || manufacturerId == QLatin1String(".") ||
        manufacturerId == QLatin1String(".."))
        co_return QList<Json>();
    try {
        // The id becomes a single segment: "a/b" is sent as "a%2Fb" and cannot add a level to the
        // path.
        const QString path =
            RestCollection::recordPath(QStringLiteral("/products-by-manufacturer"), manufacturerId);
        const Json answer = co_await partSales().getAt(path);
        co_return JsonReader::objectList(answer, {"data"});
    } catch (const std::exception &error) {
        logPartSaleFailure("getProductsByManufacturer", error);
    }
    // To the caller a failure looks the same as a manufacturer without products; the log line is
    // the only difference.
    co_return QList<Json>();
}
