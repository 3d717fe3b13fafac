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

} // namespace

SalesProvider::SalesProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_service(SalesService::instance()) {}

double SalesProvider::totalVehicleSalesAmount() const {
    double total = 0;
    for (const VehicleSaleModel &sale : m_vehicleSales.records)
        total += sale.price;
    return total;
}

QString SalesProvider::newVehicleSaleId() const {
    qsizetype number = m_vehicleSales.records.size() + 1;
    QString id;
    do {
        id = QStringLiteral("VS-00") + QString::number(number++);
    } while (m_vehicleSales.indexOf(id) >= 0 || m_pendingCreates.contains(id));
    return id;
}

// ---- Loads ------------------------------------------------------------------------------------

QCoro::Task<> SalesProvider::fetchVehicleSales() {
    const auto load = m_vehicleSales.beginLoad();
    QPointer<SalesProvider> self(this);
    std::optional<QList<VehicleSaleModel>> answer;
    try {
        answer = co_await m_service.getVehicleSales();
    } catch (const std::exception &error) {
        logLine("SalesProvider.fetchVehicleSales error: ", QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    if (m_vehicleSales.finishLoad(load, std::move(answer)))
        notifyListeners();
}

QCoro::Task<> SalesProvider::fetchVehicleSalesMetadata() {
    QPointer<SalesProvider> self(this);
    std::optional<VehicleSaleMetadataModel> metadata;
    try {
        metadata = co_await m_service.getVehicleSalesMetadata();
    } catch (...) {
        // The service wrote its line.
    }
    if (self && metadata)
        notifyListeners();
}

// ---- Vehicle-sale writes ----------------------------------------------------------------------

QCoro::Task<WriteOutcome> SalesProvider::addVehicleSale(VehicleSaleModel sale) {
    if (sale.id.isEmpty() || m_vehicleSales.indexOf(sale.id) >= 0 ||
        m_pendingCreates.contains(sale.id))
        sale.id = newVehicleSaleId();
    const QString localId = sale.id;
    // The server gives the id; a local one never travels.
    Json body = sale.toJson();
    body.erase("id");
    m_vehicleSales.prepend(std::move(sale));
    m_pendingCreates.insert(localId);
    notifyListeners();

    QPointer<SalesProvider> self(this);
    WriteOutcome outcome;
    WriteAnswer<VehicleSaleModel> answer;
    try {
        answer = co_await m_service.createVehicleSale(std::move(body));
        outcome = WriteOutcome{answer.confirmed, answer.message};
        if (!answer.confirmed)
            logLine("SalesProvider.addVehicleSale error: ", answer.message);
    } catch (const std::exception &error) {
        logLine("SalesProvider.addVehicleSale error: ", failureDescription(error));
        outcome = WriteOutcome{false, failureText(error)};
    }
    if (!self)
        co_return outcome;
    m_pendingCreates.remove(localId);

    if (!outcome.ok) {
        if (!m_vehicleSales.take(localId).isEmpty())
            notifyListeners();
    } else if (answer.record) {
        if (m_vehicleSales.replace(localId, std::move(*answer.record)))
            notifyListeners();
    } else {
        // Saved, but the server's sale is unknown: the local one stays until the list says more.
        fetchVehicleSales();
    }
    co_return outcome;
}

QCoro::Task<WriteOutcome> SalesProvider::updateVehicleSale(QString id, VehicleSaleModel sale) {
    std::optional<VehicleSaleModel> old;
    if (const VehicleSaleModel *held = m_vehicleSales.find(id)) {
        old = *held;
        m_vehicleSales.replace(id, sale);
        notifyListeners();
    }
    // A sale the server never saved is changed here only.
    if (!SalesService::isServerVehicleSaleId(id))
        co_return WriteOutcome{old.has_value(), {}};

    QPointer<SalesProvider> self(this);
    WriteOutcome outcome;
    try {
        const WriteAnswer<VehicleSaleModel> answer =
            co_await m_service.updateVehicleSale(id, sale.toJson());
        outcome = WriteOutcome{answer.confirmed, answer.message};
        if (!answer.confirmed)
            logLine("SalesProvider.updateVehicleSale error: ", answer.message);
    } catch (const std::exception &error) {
        logLine("SalesProvider.updateVehicleSale error: ", failureDescription(error));
        outcome = WriteOutcome{false, failureText(error)};
    }
    if (!self)
        co_return outcome;
    if (!outcome.ok && old && m_vehicleSales.replace(id, *old))
        notifyListeners();
    co_return outcome;
}

QCoro::Task<WriteOutcome> SalesProvider::deleteVehicleSale(QString id) {
    const auto removed = m_vehicleSales.take(id);
    if (!removed.isEmpty())
        notifyListeners();
    // A sale the server never saved is deleted here only.
    if (!SalesService::isServerVehicleSaleId(id))
        co_return WriteOutcome{!removed.isEmpty(), {}};

    QPointer<SalesProvider> self(this);
    WriteOutcome outcome;
    try {
        const DeleteAnswer answer = co_await m_service.deleteVehicleSale(id);
        outcome = WriteOutcome{answer.confirmed, answer.message};
        if (!answer.confirmed)
            logLine("SalesProvider.deleteVehicleSale error: ", answer.message);
    } catch (const std::exception &error) {
        logLine("SalesProvider.deleteVehicleSale error: ", failureDescription(error));
        outcome = WriteOutcome{false, failureText(error)};
    }
    if (!self)
        co_return outcome;
    if (!outcome.ok && !removed.isEmpty()) {
        m_vehicleSales.restore(removed);
        notifyListeners();
    }
    co_return outcome;
}

// ---- Part sales -------------------------------------------------------------------------------

QCoro::Task<> SalesProvider::fetchPartSales() {
    qCDebug(lcInventory).noquote()
        << QStringLiteral("SalesProvider.fetchPartSales(): not built yet");
    notifyListeners();
    co_return;
}
