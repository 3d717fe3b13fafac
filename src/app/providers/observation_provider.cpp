#include "providers/observation_provider.h"

#include "core/utils/log_categories.h"
#include "providers/sent_write.h"
#include "services/api/observation_service.h"

#include <QDebug>
#include <QHash>
#include <QPointer>

namespace {

void observationLog(const char *label, const QString &text) {
    qCDebug(lcWorkshop).noquote().nospace() << label << text;
}

// The outcome of a create or an update: the server answers whether it saved the change.
WriteOutcome observationSaved(bool saved) {
    return saved ? WriteOutcome(true)
                 : WriteOutcome(false, QString(),
                                QStringLiteral("The server did not confirm the change."));
}

WriteOutcome observationDeleted(const DeleteAnswer &answer) {
    return answer.confirmed
               ? WriteOutcome(true)
               : WriteOutcome(false, answer.message,
                              QStringLiteral("The server did not confirm the delete."));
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
    std::optional<QList<ObservationPointModel>> answer;
    std::optional<QString> failure;
    try {
        QCoro::Task<QList<ObservationPointModel>> call =
            ObservationService::instance().loadPoints();
        answer = co_await std::move(call);
    } catch (const std::exception &error) {
        failure = failureText(error);
        observationLog("ObservationService.getPoints error: ", failureDescription(error));
    }
    if (!self)
        co_return;
    if (m_points.isNewest(ticket))
        m_loadFailure = std::move(failure);
    m_points.finishLoad(ticket, std::move(answer));
    notifyListeners();
}

QCoro::Task<WriteOutcome> ObservationProvider::addObservation(QString categoryName,
                                                              QStringList checkpoints,
                                                              QList<qint64> vehicleModelIds) {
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
    QCoro::Task<bool> call = ObservationService::instance().createPoint(std::move(body));
    return reloadedWrite(std::move(call), "ObservationProvider.addObservation error: ");
}

QCoro::Task<WriteOutcome> ObservationProvider::updateObservation(qint64 pointId, QString name,
                                                                 qint64 categoryId) {
    Json body = Json::object();
    body["checkpoint_name"] = name.toStdString();
    body["o_type_id"] = categoryId;
    body["checkpoint_category_id"] = categoryId;
    QCoro::Task<bool> call = ObservationService::instance().updatePoint(pointId, std::move(body));
    return reloadedWrite(std::move(call), "ObservationProvider.updateObservation error: ");
}

QCoro::Task<WriteOutcome> ObservationProvider::reloadedWrite(QCoro::Task<bool> call,
                                                             const char *label) {
    QPointer<ObservationProvider> self(this);
    QCoro::Task<WriteOutcome> write = sentWrite(std::move(call), &observationSaved);
    const WriteOutcome outcome = co_await std::move(write);
    if (outcome.failure)
        observationLog(label, outcome.description);
    if (outcome.ok && self)
        co_await fetchPoints();
    co_return outcome;
}

QCoro::Task<WriteOutcome> ObservationProvider::deletePoint(qint64 pointId) {
    QPointer<ObservationProvider> self(this);
    QCoro::Task<WriteOutcome> write =
        sentWrite(ObservationService::instance().deletePoint(pointId), &observationDeleted);
    const WriteOutcome outcome = co_await std::move(write);
    if (outcome.failure)
        observationLog("ObservationProvider.deletePoint error: ", outcome.description);
    if (outcome.ok && self) {
        m_points.takeIf(
            [pointId](const ObservationPointModel &point) { return point.id == pointId; });
        notifyListeners();
    }
    co_return outcome;
}
