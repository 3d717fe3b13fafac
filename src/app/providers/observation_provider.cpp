/*
 * Serves the observation library's checkpoints and metadata to the screens that listen. The points
 * live in one record store, and the grouped view is built anew from it on each call. Writes go
 * through the same store: a create or rename is awaited and, once confirmed, followed by a full
 * reload, while a delete edits the held list itself. The rules handed to the store at construction
 * say how a create is matched with a held point. Coroutines that touch the provider after a wait
 * first check a QPointer to it.
 */
#include "providers/observation_provider.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "records/store/sent_write.h"
#include "services/api/observation_service.h"

#include <QDebug>
#include <QHash>
#include <QPointer>

namespace {

// The outcome of a create or an update: the server answers whether it saved the change.
WriteOutcome observationSaved(bool saved) {
    return WriteOutcome(saved);
}

// The server's message fills both text fields, so what is shown and what is described are the same
// words.
WriteOutcome observationDeleted(const DeleteAnswer &answer) {
    return WriteOutcome(answer.confirmed, answer.message, answer.message);
}

// Sent and held points must both build their key here, or they would never match. Trimming makes
// padding irrelevant and the line breaks keep the parts apart: " Brakes ", "Pads" and 7 give
// "Brakes\nPads\n7".
QString checkpointKey(const QString &category, const QString &name, qint64 vehicleModel) {
    return category.trimmed() + QLatin1Char('\n') + name.trimmed() + QLatin1Char('\n') +
           QString::number(vehicleModel);
}

RecordStore<ObservationPointModel>::Rules observationRules() {
    // Only a failed call logs; a refusal is the library's to show.
    auto rules = RecordStore<ObservationPointModel>::Rules::optimistic(
        ObservationService::pointList(),
        WriteTexts::logging(&lcWorkshop, nullptr, nullptr, nullptr, WriteTexts::Logged::Thrown));
    rules.loadFailed = [](const QString &description, bool) {
        qCDebug(lcWorkshop).noquote().nospace()
            << "ObservationService.getPoints error: " << description;
    };
    // A create whose outcome is unknown is found by its first checkpoint: its category, name and
    // vehicle model.
    rules.sentContent = [](const Json &body) {
        const Json *names = JsonReader::find(body, {"checkpoint"});
        const Json *models = JsonReader::find(body, {"veh_name"});
        // Without a list of names, or with an empty one, there is no first checkpoint to look for,
        // so the content is an empty text. The check also guards `names->front()` below, which
        // needs a non-empty array.
        if (!names || !names->is_array() || names->empty())
            return QString();
        // A request may name several models, but one checkpoint is enough to recognise it, so the
        // first model is paired with the first name. With "checkpoint" ["Pads", "Discs"] and
        // "veh_name" [3, 5] the key is that of "Pads" on model 3; without models it ends in 0.
        const Json model =
            models && models->is_array() && !models->empty() ? models->front() : Json(0);
        return checkpointKey(JsonReader::readText(body, {"checkpoint_name"}),
                             JsonReader::text(names->front()),
                             JsonReader::tryParseInt(model).value_or(0));
    };
    // The parts must stand in the same order as in `sentContent`: category, checkpoint, model.
    rules.heldContent = [](const ObservationPointModel &point) {
        return checkpointKey(point.categoryName, point.checkpointName, point.vehicleModelId);
    };
    return rules;
}

} // namespace

ObservationProvider::ObservationProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_points(this, observationRules()) {}

// Walks the points once and finds each one's group and category through hashes, so the cost grows
// with the number of points and not with points times groups. The hashes hold positions rather
// than pointers, because the lists may move their elements as they grow.
QList<ObservationProvider::Group> ObservationProvider::groupedPoints() const {
    QList<Group> groups;
    // Lookups by name, and each vehicle model's group found once.
    QHash<QString, qsizetype> groupAt;
    // Runs parallel to `groups`: entry i maps the category names of `groups[i]` to their
    // positions, so the two must be appended to together.
    QList<QHash<QString, qsizetype>> categoryAt;
    QHash<qint64, qsizetype> groupOfModel;
    for (const ObservationPointModel &point : m_points.records()) {
        auto known = groupOfModel.constFind(point.vehicleModelId);
        if (known == groupOfModel.constEnd()) {
            const QString name = ObservationChoices::modelName(m_metadata, point.vehicleModelId);
            // Different model ids can carry the same name and then share a group. If models 3 and
            // 8 both resolve to "General", the first opens the group at 0 and the second finds 0
            // here; -1 means the name is new.
            qsizetype at = groupAt.value(name, -1);
            if (at < 0) {
                at = groups.size();
                groupAt.insert(name, at);
                groups.append(Group{name, {}});
                categoryAt.append(QHash<QString, qsizetype>());
            }
            // The iterator is taken anew from the insert, as `known` stood at the end and an
            // insert may rehash.
            known = groupOfModel.insert(point.vehicleModelId, at);
        }
        const qsizetype group = *known;
        // This reference holds for the rest of the pass only because `groups` is not appended to
        // again before the next point.
        QList<Category> &categories = groups[group].categories;
        qsizetype category = categoryAt[group].value(point.categoryName, -1);
        if (category < 0) {
            category = categories.size();
            categoryAt[group].insert(point.categoryName, category);
            categories.append(Category{point.categoryName, {}});
        }
        categories[category].points.append(&point);
    }
    return groups;
}

QCoro::Task<> ObservationProvider::fetchMetadata() {
    QPointer<ObservationProvider> self(this);
    std::optional<Json> answer = co_await ObservationService::instance().getMetadata();
    // Without an answer the held metadata stays and listeners are not told, as nothing changed.
    if (!self || !answer)
        co_return;
    m_metadata = std::move(answer);
    notifyListeners();
}

QCoro::Task<> ObservationProvider::fetchPoints() {
    co_await m_points.load({.showLoading = true, .notifyAtStart = true, .notifyAtEnd = true});
}

QCoro::Task<WriteOutcome> ObservationProvider::addObservation(QString categoryName,
                                                              QStringList checkpoints,
                                                              QList<qint64> vehicleModelIds) {
    const Json body =
        NewCheckpoints{std::move(vehicleModelIds), std::move(categoryName), std::move(checkpoints)}
            .toJson();
    QPointer<ObservationProvider> self(this);
    // The call owns a copy of the body, as the store is handed the same body separately.
    RecordStore<ObservationPointModel>::AnswerCall call = [body] {
        return ObservationService::instance().createPoint(body);
    };
    QCoro::Task<WriteOutcome> write = m_points.addThrough(
        body, std::move(call),
        "ObservationProvider.addObservation error: ", QStringLiteral("Error saving observations"));
    const WriteOutcome outcome = co_await std::move(write);
    // The reload finishes before the outcome is returned, so a caller that resumes on success can
    // read the reloaded list. The reload's own result does not alter the outcome of the write.
    if (outcome.ok && self)
        co_await fetchPoints();
    co_return outcome;
}

QCoro::Task<WriteOutcome> ObservationProvider::updateObservation(qint64 pointId, QString name,
                                                                 qint64 categoryId) {
    // This model only carries the two values to `renameJson`; its other fields keep their defaults
    // and it never enters the list.
    ObservationPointModel renamed;
    renamed.checkpointName = std::move(name);
    renamed.categoryId = categoryId;
    Json body = renamed.renameJson();
    QCoro::Task<bool> call = ObservationService::instance().updatePoint(pointId, std::move(body));
    return reloadedWrite(
        RecordWrite::Update, std::move(call),
        "ObservationProvider.updateObservation error: ", QStringLiteral("Update failed"));
}

// `label` is kept as a bare pointer across the waits, so callers must pass text that outlives the
// coroutine, such as a literal.
QCoro::Task<WriteOutcome> ObservationProvider::reloadedWrite(RecordWrite kind,
                                                             QCoro::Task<bool> call,
                                                             const char *label, QString failed) {
    QPointer<ObservationProvider> self(this);
    // The empty patch leaves the held list alone; the new values come with the reload below.
    QCoro::Task<WriteOutcome> write = m_points.patch(
        kind, sentWrite(std::move(call), &observationSaved), {}, label, std::move(failed));
    const WriteOutcome outcome = co_await std::move(write);
    if (outcome.ok && self)
        co_await fetchPoints();
    co_return outcome;
}

// Hands back the store's task directly and touches nothing of the provider afterwards, so it needs
// no QPointer. The patch captures the number by value because it may run after this method has
// returned.
QCoro::Task<WriteOutcome> ObservationProvider::deletePoint(qint64 pointId) {
    // Points are found by their number; a confirmed delete tells listeners even when none is
    // held.
    RecordStore<ObservationPointModel>::Patch apply =
        [pointId](ListState<ObservationPointModel> &points) {
            points.takeIf(
                [pointId](const ObservationPointModel &point) { return point.id == pointId; });
            return true;
        };
    return m_points.patch(
        RecordWrite::Remove,
        sentWrite(ObservationService::instance().deletePoint(pointId), &observationDeleted),
        std::move(apply), "ObservationProvider.deletePoint error: ",
        QStringLiteral("Failed to delete observation point"));
}
