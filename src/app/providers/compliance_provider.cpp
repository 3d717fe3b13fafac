#include "providers/compliance_provider.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "services/api/compliance_service.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <cmath>
#include <utility>

namespace {

void logLine(const char *label, const QString &text) {
    qCDebug(lcVehicles).noquote().nospace() << QLatin1String(label) + text;
}

// An amount of the form's body: a number, or a text that reads as one.
std::optional<double> amountOf(const Json &body, const char *key) {
    const Json *value = JsonReader::find(body, {key});
    if (!value)
        return std::nullopt;
    bool ok = false;
    const double number = JsonReader::text(*value).trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// The body's branch: none when absent; false in `valid` when it is not a whole number.
std::optional<qint64> branchOf(const Json &body, bool *valid) {
    *valid = true;
    const Json *value = JsonReader::find(body, {"branch"});
    if (!value)
        return std::nullopt;
    const std::optional<qint64> number = JsonReader::tryParseInt(*value);
    *valid = number.has_value();
    return number;
}

} // namespace

ComplianceProvider::ComplianceProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_service(ComplianceService::instance()) {}

// ---- Read-only values -------------------------------------------------------------------------

QList<ComplianceModel> ComplianceProvider::filteredCompliances() const {
    if (m_searchQuery.isEmpty())
        return m_list.records;
    const QString query = m_searchQuery.toLower();
    QList<ComplianceModel> matching;
    for (const ComplianceModel &record : m_list.records) {
        if (record.vehicleName.toLower().contains(query) ||
            record.numberPlate.toLower().contains(query) ||
            record.customerName.toLower().contains(query) ||
            record.complianceType.toLower().contains(query))
            matching.append(record);
    }
    return matching;
}

int ComplianceProvider::validCount() const {
    return int(std::count_if(m_list.records.cbegin(), m_list.records.cend(), [](const auto &r) {
        return r.status.toLower() == QLatin1String("valid");
    }));
}

int ComplianceProvider::expiringSoonCount() const {
    // "Expiring Soon" and "Expired" alike.
    return int(std::count_if(m_list.records.cbegin(), m_list.records.cend(), [](const auto &r) {
        return r.status.toLower().contains(QLatin1String("expir"));
    }));
}

double ComplianceProvider::totalStatutoryTax() const {
    double total = 0;
    for (const ComplianceModel &record : m_list.records)
        total += record.totalTax;
    return total;
}

void ComplianceProvider::setSearchQuery(const QString &query) {
    m_searchQuery = query;
    notifyListeners();
}

// ---- Loads ------------------------------------------------------------------------------------

QCoro::Task<> ComplianceProvider::loadCompliances() {
    const auto load = m_list.beginLoad();
    notifyListeners();
    QPointer<ComplianceProvider> self(this);
    std::optional<QList<ComplianceModel>> answer;
    try {
        answer = co_await m_service.getCompliances();
    } catch (...) {
        // The service wrote the failure's line; the held list stays.
    }
    if (!self)
        co_return;
    m_list.finishLoad(load, std::move(answer));
    notifyListeners();
}

QCoro::Task<> ComplianceProvider::loadMetadata() {
    QPointer<ComplianceProvider> self(this);
    try {
        std::optional<RtoMetadataModel> metadata = co_await m_service.getMetadata();
        if (!self || !metadata)
            co_return;
        m_metadata = std::move(metadata);
        notifyListeners();
    } catch (const std::exception &error) {
        logLine("ComplianceProvider.loadMetadata error: ", QString::fromUtf8(error.what()));
    }
}

// ---- Writes -----------------------------------------------------------------------------------

QString ComplianceProvider::provisionalId() const {
    // The last five digits of the clock, moved on past any id still in use, so that two adds
    // never share an id.
    qint64 number = QDateTime::currentMSecsSinceEpoch() % 100000;
    for (int tries = 0; tries < 100000; ++tries) {
        const QString id = QStringLiteral("CMP-") + QString::number(number);
        if (m_list.indexOf(id) < 0 && !m_pendingCreates.contains(id))
            return id;
        number = (number + 1) % 100000;
    }
    return QStringLiteral("CMP-") + QString::number(QDateTime::currentMSecsSinceEpoch());
}

QCoro::Task<WriteOutcome> ComplianceProvider::addCompliance(Json body) {
    bool branchValid = true;
    const std::optional<qint64> branch = branchOf(body, &branchValid);
    if (!branchValid) {
        logLine("ComplianceProvider.addCompliance error: ",
                QStringLiteral("the branch is not a whole number"));
        co_return WriteOutcome{};
    }

    ComplianceModel record;
    record.id = provisionalId();
    record.vehicleId = JsonReader::readText(body, {"v_id"}, QStringLiteral("1"));
    record.vehicleName = QStringLiteral("Vehicle #") + *record.vehicleId;
    if (m_metadata) {
        QList<Json> vehicles = m_metadata->allVehicles + m_metadata->availableVehicles;
        for (const Json &vehicle : vehicles) {
            if (JsonReader::readText(vehicle, {"id"}) != *record.vehicleId)
                continue;
            record.vehicleName =
                JsonReader::readText(vehicle, {"modelname", "model_name"}, record.vehicleName);
            record.numberPlate = JsonReader::readText(vehicle, {"number_plate"});
            break;
        }
    }
    record.customerName = QStringLiteral("Customer");
    record.issueDate = JsonReader::readText(
        body, {"issue_date"}, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    record.expiryDate = JsonReader::readText(body, {"expiry_date"}, record.expiryDate);
    record.registrationTax = amountOf(body, "rto_tax").value_or(0.0);
    record.numberPlateCharge = amountOf(body, "num_plate_tax").value_or(0.0);
    record.municipalRoadTax = amountOf(body, "mun_tax").value_or(0.0);
    record.totalTax = record.registrationTax + record.numberPlateCharge + record.municipalRoadTax;
    record.cost = record.totalTax;
    record.branchId = branch;

    const QString provisional = record.id;
    m_list.prepend(std::move(record));
    m_pendingCreates.insert(provisional);
    notifyListeners();

    QPointer<ComplianceProvider> self(this);
    WriteOutcome outcome;
    WriteAnswer<ComplianceModel> answer;
    try {
        answer = co_await m_service.createCompliance(std::move(body));
        outcome = WriteOutcome{answer.confirmed, answer.message};
        if (!answer.confirmed)
            logLine("ComplianceProvider.addCompliance error: ", answer.message);
    } catch (const std::exception &error) {
        logLine("ComplianceProvider.addCompliance error: ", failureDescription(error));
        outcome = WriteOutcome{false, failureText(error)};
    }
    if (!self)
        co_return outcome;
    m_pendingCreates.remove(provisional);

    if (!outcome.ok) {
        m_list.take(provisional);
        notifyListeners();
    } else if (answer.record) {
        if (m_list.replace(provisional, std::move(*answer.record)))
            notifyListeners();
    } else {
        // Saved, but the server's record is unknown: the row stays until the list says more.
        loadCompliances();
    }
    co_return outcome;
}

QCoro::Task<WriteOutcome> ComplianceProvider::updateCompliance(QString id, Json body) {
    bool branchValid = true;
    const std::optional<qint64> branch = branchOf(body, &branchValid);
    if (!branchValid) {
        logLine("ComplianceProvider.updateCompliance error: ",
                QStringLiteral("the branch is not a whole number"));
        co_return WriteOutcome{};
    }

    std::optional<ComplianceModel> old;
    if (const ComplianceModel *held = m_list.find(id)) {
        old = *held;
        const double rto = amountOf(body, "rto_tax").value_or(held->registrationTax);
        const double plate = amountOf(body, "num_plate_tax").value_or(held->numberPlateCharge);
        const double road = amountOf(body, "mun_tax").value_or(held->municipalRoadTax);
        const double total = rto + plate + road;
        m_list.replace(id, held->copyWith(rto, plate, road, total, total, branch));
        notifyListeners();
    }

    const std::optional<qint64> serverId = ComplianceService::serverId(id);
    if (!serverId)
        co_return WriteOutcome{true, {}};

    QPointer<ComplianceProvider> self(this);
    WriteOutcome outcome;
    WriteAnswer<ComplianceModel> answer;
    try {
        answer = co_await m_service.updateCompliance(*serverId, std::move(body));
        outcome = WriteOutcome{answer.confirmed, answer.message};
        if (!answer.confirmed)
            logLine("ComplianceProvider.updateCompliance error: ", answer.message);
    } catch (const std::exception &error) {
        logLine("ComplianceProvider.updateCompliance error: ", failureDescription(error));
        outcome = WriteOutcome{false, failureText(error)};
    }
    if (!self)
        co_return outcome;

    if (!outcome.ok) {
        if (old && m_list.replace(id, *old))
            notifyListeners();
    } else if (answer.record) {
        if (m_list.replace(id, std::move(*answer.record)))
            notifyListeners();
    }
    co_return outcome;
}

QCoro::Task<WriteOutcome> ComplianceProvider::deleteCompliance(QString id) {
    const auto removed = m_list.take(id);
    if (removed.isEmpty())
        co_return WriteOutcome{};
    notifyListeners();

    const std::optional<qint64> serverId = ComplianceService::serverId(id);
    if (!serverId)
        co_return WriteOutcome{true, {}};

    QPointer<ComplianceProvider> self(this);
    WriteOutcome outcome;
    try {
        const DeleteAnswer answer = co_await m_service.deleteCompliance(*serverId);
        outcome = WriteOutcome{answer.confirmed, answer.message};
        if (!answer.confirmed)
            logLine("ComplianceProvider.deleteCompliance error: ", answer.message);
    } catch (const std::exception &error) {
        logLine("ComplianceProvider.deleteCompliance error: ", failureDescription(error));
        outcome = WriteOutcome{false, failureText(error)};
    }
    if (!self)
        co_return outcome;
    if (!outcome.ok) {
        m_list.restore(removed);
        notifyListeners();
    }
    co_return outcome;
}
