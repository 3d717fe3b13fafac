#include "providers/compliance_provider.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "core/utils/money_sums.h"
#include "services/api/compliance_service.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <cmath>
#include <utility>

namespace {

void complianceLogLine(const char *label, const QString &text) {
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

// A tax record as a create is looked for by: the vehicle and the amounts in paise.
QString taxKey(const QString &vehicle, double rto, double plate, double road) {
    return QStringList{vehicle.trimmed(), QString::number(MoneySums::paise(rto)),
                       QString::number(MoneySums::paise(plate)),
                       QString::number(MoneySums::paise(road))}
        .join(QLatin1Char('|'));
}

// The last five digits of the clock, moved on past any id still in use, so that two adds never
// share an id.
QString provisionalId(const RecordStore<ComplianceModel> &store) {
    qint64 number = QDateTime::currentMSecsSinceEpoch() % 100000;
    for (int tries = 0; tries < 100000; ++tries) {
        const QString id = QStringLiteral("CMP-") + QString::number(number);
        if (store.indexOf(id) < 0 && !store.isPending(id))
            return id;
        number = (number + 1) % 100000;
    }
    return QStringLiteral("CMP-") + QString::number(QDateTime::currentMSecsSinceEpoch());
}

RecordStore<ComplianceModel>::Rules complianceRules(ComplianceProvider *holder) {
    auto rules = RecordStore<ComplianceModel>::Rules::optimistic(
        ComplianceService::rto(),
        WriteTexts::logging(
            &lcVehicles, "ComplianceProvider.addCompliance error: ",
            "ComplianceProvider.updateCompliance error: ",
            "ComplianceProvider.deleteCompliance error: ", WriteTexts::Logged::AddsAndDescribed));
    rules.list = [](RecordStore<ComplianceModel>::PageSink onPage) {
        return ComplianceService::instance().getCompliances(std::move(onPage));
    };
    // Server records have whole-number ids, sent in decimal.
    rules.isServerId = [](const QString &id) {
        return ComplianceService::serverId(id).has_value();
    };
    rules.update = [](QString id, Json body, FileEntries files) {
        return RecordStore<ComplianceModel>::sendUpdate(
            ComplianceService::rto(), ComplianceService::serverIdText(id), std::move(body),
            std::move(files), WriteForm(), &statusWriteAnswer<ComplianceModel>);
    };
    rules.remove = [](QString id) {
        return ComplianceService::rto().remove(ComplianceService::serverIdText(id),
                                               &DeleteRules::statusTrue);
    };
    // A create whose outcome is unknown is found by its vehicle and its three amounts: the
    // record the form makes holds stand-ins (a customer, dates) the server's does not.
    rules.sentContent = [](const Json &body) {
        const QString vehicle = JsonReader::readText(body, {"v_id"});
        if (vehicle.trimmed().isEmpty())
            return QString();
        return taxKey(vehicle, amountOf(body, "rto_tax").value_or(0.0),
                      amountOf(body, "num_plate_tax").value_or(0.0),
                      amountOf(body, "mun_tax").value_or(0.0));
    };
    rules.heldContent = [](const ComplianceModel &record) {
        return taxKey(record.vehicleId.value_or(QString()), record.registrationTax,
                      record.numberPlateCharge, record.municipalRoadTax);
    };
    rules.removeNeedsHeld = true;
    rules.newLocalId = &provisionalId;
    rules.reload = [holder] { holder->loadCompliances(); };
    return rules;
}

} // namespace

ComplianceProvider::ComplianceProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_list(this, complianceRules(this))
    , m_figures(m_list.records(), m_list.state().journal()) {}

// ---- Read-only values -------------------------------------------------------------------------

void ComplianceProvider::Figures::count(const ComplianceModel &record, int sign) {
    if (record.status.compare(QLatin1String("valid"), Qt::CaseInsensitive) == 0)
        valid += sign;
    // "Expiring Soon" and "Expired" alike.
    if (record.status.contains(QLatin1String("expir"), Qt::CaseInsensitive))
        expiring += sign;
    tax = MoneySums::rupees(MoneySums::paise(tax) + sign * MoneySums::paise(record.totalTax));
}

int ComplianceProvider::validCount() const {
    return m_figures.figures().valid;
}

int ComplianceProvider::expiringSoonCount() const {
    return m_figures.figures().expiring;
}

double ComplianceProvider::totalStatutoryTax() const {
    return m_figures.figures().tax;
}

void ComplianceProvider::setSearchQuery(const QString &query) {
    m_searchQuery = query;
    notifyListeners();
}

// ---- Loads ------------------------------------------------------------------------------------

QCoro::Task<> ComplianceProvider::loadCompliances() {
    // The service wrote the failure's line; the held list stays.
    co_await m_list.load({.showLoading = true, .notifyAtStart = true, .notifyAtEnd = true});
}

QCoro::Task<> ComplianceProvider::loadMetadata() {
    QPointer<ComplianceProvider> self(this);
    try {
        std::optional<RtoMetadataModel> metadata =
            co_await ComplianceService::instance().getMetadata();
        if (!self || !metadata)
            co_return;
        m_metadata = std::move(metadata);
        notifyListeners();
    } catch (const std::exception &error) {
        complianceLogLine("ComplianceProvider.loadMetadata error: ",
                          QString::fromUtf8(error.what()));
    }
}

// ---- Writes -----------------------------------------------------------------------------------

QCoro::Task<WriteOutcome> ComplianceProvider::addCompliance(Json body) {
    bool branchValid = true;
    const std::optional<qint64> branch = branchOf(body, &branchValid);
    if (!branchValid) {
        complianceLogLine("ComplianceProvider.addCompliance error: ",
                          QStringLiteral("the branch is not a whole number"));
        co_return WriteOutcome{};
    }

    ComplianceModel record;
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
    record.totalTax =
        MoneySums::sum({record.registrationTax, record.numberPlateCharge, record.municipalRoadTax});
    record.cost = record.totalTax;
    record.branchId = branch;

    QCoro::Task<WriteOutcome> write = m_list.add(std::move(body), {}, std::move(record));
    co_return co_await std::move(write);
}

QCoro::Task<WriteOutcome> ComplianceProvider::updateCompliance(QString id, Json body) {
    bool branchValid = true;
    const std::optional<qint64> branch = branchOf(body, &branchValid);
    if (!branchValid) {
        complianceLogLine("ComplianceProvider.updateCompliance error: ",
                          QStringLiteral("the branch is not a whole number"));
        co_return WriteOutcome{};
    }

    std::optional<ComplianceModel> changed;
    if (const ComplianceModel *held = m_list.find(id)) {
        const double rto = amountOf(body, "rto_tax").value_or(held->registrationTax);
        const double plate = amountOf(body, "num_plate_tax").value_or(held->numberPlateCharge);
        const double road = amountOf(body, "mun_tax").value_or(held->municipalRoadTax);
        const double total = MoneySums::sum({rto, plate, road});
        changed = held->copyWith(rto, plate, road, total, total, branch);
    }
    QCoro::Task<WriteOutcome> write =
        m_list.update(std::move(id), std::move(body), {}, std::move(changed));
    co_return co_await std::move(write);
}

QCoro::Task<WriteOutcome> ComplianceProvider::deleteCompliance(QString id) {
    return m_list.remove(std::move(id));
}
