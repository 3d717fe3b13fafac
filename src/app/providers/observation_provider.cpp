#include "providers/observation_provider.h"

#include "core/utils/log_categories.h"
#include "services/api/observation_service.h"

#include <QDebug>
#include <QHash>
#include <QPointer>

namespace {

void observationLog(const char *label, const QString &text) {
    qCDebug(lcWorkshop).noquote().nospace() << label << text;
}

// The outcome of a write the server answered without saying yes.
WriteOutcome observationRefused() {
    return WriteOutcome(false, QString(), QStringLiteral("The server did not confirm the change."));
}

WriteOutcome observationFailed(const char *label, const std::exception &error) {
    observationLog(label, failureDescription(error));
    WriteOutcome outcome(false, failureText(error), failureDescription(error));
    outcome.failure = std::current_exception();
    return outcome;
}

} // namespace

ObservationProvider::ObservationProvider(QObject *parent)
    : ChangeNotifier(parent) {}

QList<ObservationProvider::Group> ObservationProvider::groupedPoints() const {
    QList<Group> groups;
    // Lookups by name, and each vehicle model's name worked out once.
    QHash<QString, qsizetype> groupAt;
    QList<QHash<QString, qsizetype>> categoryAt;
    QHash<qint64, QString> modelNames;
    for (const ObservationPointModel &point : m_points.records) {
        auto name = modelNames.constFind(point.vehicleModelId);
        if (name == modelNames.constEnd())
            name =
                modelNames.insert(point.vehicleModelId,
                                  ObservationChoices::modelName(m_metadata, point.vehicleModelId));
        qsizetype group = groupAt.value(*name, -1);
        if (group < 0) {
            group = groups.size();
            groupAt.insert(*name, group);
            groups.append(Group{*name, {}});
            categoryAt.append(QHash<QString, qsizetype>());
        }
        QList<Category> &categories = groups[group].categories;
        qsizetype category = categoryAt[group].value(point.categoryName, -1);
        if (category < 0) {
            category = categories.size();
            categoryAt[group].insert(point.categoryName, category);
            categories.append(Category{point.categoryName, {}});
        }
        categories[category].points.append(point);
    }
    return groups;
}

QCoro::Task<> ObservationProvider::fetchMetadata() {
    QPointer<ObservationProvider> self(this);
    std::optional<Json> answer = co_await ObservationService::instance().getMetadata();
    if (!self || !answer)
        co_return;
    m_metadata = std::move(answer);
    notifyListeners();
}

QCoro::Task<> ObservationProvider::fetchPoints() {
    QPointer<ObservationProvider> self(this);
    const auto ticket = m_points.beginLoad();
    notifyListeners();
    std::optional<QList<ObservationPointModel>> answer =
        co_await ObservationService::instance().getPoints();
    if (!self)
        co_return;
    m_points.finishLoad(ticket, std::move(answer));
    notifyListeners();
}

QCoro::Task<WriteOutcome> ObservationProvider::addObservation(QString categoryName,
                                                              QStringList checkpoints,
                                                              QList<qint64> vehicleModelIds) {
    QPointer<ObservationProvider> self(this);
    Json body = Json::object();
    Json ids = Json::array();
    for (qint64 id : vehicleModelIds)
        ids.push_back(id);
    Json names = Json::array();
    for (const QString &name : checkpoints)
        names.push_back(name.toStdString());
    body["veh_name"] = std::move(ids);
    body["checkpoint_name"] = categoryName.toStdString();
    body["checkpoint"] = std::move(names);
    bool created = false;
    try {
        created = co_await ObservationService::instance().createPoint(std::move(body));
    } catch (const std::exception &error) {
        co_return observationFailed("ObservationProvider.addObservation error: ", error);
    }
    if (!created)
        co_return observationRefused();
    if (self)
        co_await fetchPoints();
    co_return WriteOutcome(true);
}

QCoro::Task<WriteOutcome> ObservationProvider::updateObservation(qint64 pointId, QString name,
                                                                 qint64 categoryId) {
    QPointer<ObservationProvider> self(this);
    Json body = Json::object();
    body["checkpoint_name"] = name.toStdString();
    body["o_type_id"] = categoryId;
    body["checkpoint_category_id"] = categoryId;
    bool updated = false;
    try {
        updated = co_await ObservationService::instance().updatePoint(pointId, std::move(body));
    } catch (const std::exception &error) {
        co_return observationFailed("ObservationProvider.updateObservation error: ", error);
    }
    if (!updated)
        co_return observationRefused();
    if (self)
        co_await fetchPoints();
    co_return WriteOutcome(true);
}

QCoro::Task<WriteOutcome> ObservationProvider::deletePoint(qint64 pointId) {
    QPointer<ObservationProvider> self(this);
    DeleteAnswer answer;
    try {
        answer = co_await ObservationService::instance().deletePoint(pointId);
    } catch (const std::exception &error) {
        co_return observationFailed("ObservationProvider.deletePoint error: ", error);
    }
    if (!answer.confirmed)
        co_return WriteOutcome(false, answer.message,
                               QStringLiteral("The server did not confirm the delete."));
    if (self) {
        m_points.takeIf(
            [pointId](const ObservationPointModel &point) { return point.id == pointId; });
        notifyListeners();
    }
    co_return WriteOutcome(true);
}
