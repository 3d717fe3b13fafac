#include "providers/sales_provider.h"

#include "core/utils/log_categories.h"
#include "services/api/sales_service.h"

#include <QDebug>
#include <QPointer>
#include <utility>

namespace {

void logLine(const char *label, const QString &text) {
    qCDebug(lcVehicles).noquote().nospace() << QLatin1String(label) + text;
}

RecordStore<VehicleSaleModel>::Rules vehicleSaleRules(SalesProvider *holder) {
    RecordStore<VehicleSaleModel>::Rules rules;
    rules.collection = &SalesService::vehicleSales();
    rules.list = [](RecordStore<VehicleSaleModel>::PageSink onPage) {
        return SalesService::instance().getVehicleSales(std::move(onPage));
    };
    rules.newLocalId = [](const RecordStore<VehicleSaleModel> &store) {
        qsizetype number = store.records().size() + 1;
        QString id;
        do {
            id = QStringLiteral("VS-00") + QString::number(number++);
        } while (store.indexOf(id) >= 0 || store.isPending(id));
        return id;
    };
    // The sale as the form sent it stays; the server's copy is not shown.
    rules.showUpdateReply = false;
    rules.reload = [holder] { holder->fetchVehicleSales(); };
    return rules;
}

} // namespace

SalesProvider::SalesProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_vehicleSales(this, vehicleSaleRules(this)) {}

double SalesProvider::totalVehicleSalesAmount() const {
    double total = 0;
    for (const VehicleSaleModel &sale : m_vehicleSales.records())
        total += sale.price;
    return total;
}

QString SalesProvider::newVehicleSaleId() const {
    return m_vehicleSales.newLocalId();
}

// ---- Loads ------------------------------------------------------------------------------------

QCoro::Task<> SalesProvider::fetchVehicleSales() {
    if (const std::optional<QString> failure = co_await m_vehicleSales.load())
        logLine("SalesProvider.fetchVehicleSales error: ", *failure);
}

QCoro::Task<> SalesProvider::fetchVehicleSalesMetadata() {
    QPointer<SalesProvider> self(this);
    std::optional<VehicleSaleMetadataModel> metadata;
    try {
        metadata = co_await SalesService::instance().getVehicleSalesMetadata();
    } catch (...) {
        // The service wrote its line.
    }
    if (self && metadata)
        notifyListeners();
}

// ---- Vehicle-sale writes ----------------------------------------------------------------------

QCoro::Task<WriteOutcome> SalesProvider::addVehicleSale(VehicleSaleModel sale) {
    // The server gives the id; a local one never travels.
    Json body = sale.toJson();
    body.erase("id");
    const WriteOutcome outcome = co_await m_vehicleSales.add(std::move(body), {}, std::move(sale));
    if (!outcome.ok)
        logLine("SalesProvider.addVehicleSale error: ", outcome.description);
    co_return outcome;
}

QCoro::Task<WriteOutcome> SalesProvider::updateVehicleSale(QString id, VehicleSaleModel sale) {
    Json body = sale.toJson();
    const WriteOutcome outcome =
        co_await m_vehicleSales.update(std::move(id), std::move(body), {}, std::move(sale));
    if (!outcome.ok && !outcome.description.isEmpty())
        logLine("SalesProvider.updateVehicleSale error: ", outcome.description);
    co_return outcome;
}

QCoro::Task<WriteOutcome> SalesProvider::deleteVehicleSale(QString id) {
    const WriteOutcome outcome = co_await m_vehicleSales.remove(std::move(id));
    if (!outcome.ok && !outcome.description.isEmpty())
        logLine("SalesProvider.deleteVehicleSale error: ", outcome.description);
    co_return outcome;
}

// ---- Part sales -------------------------------------------------------------------------------

QCoro::Task<> SalesProvider::fetchPartSales() {
    qCDebug(lcInventory).noquote()
        << QStringLiteral("SalesProvider.fetchPartSales(): not built yet");
    notifyListeners();
    co_return;
}
