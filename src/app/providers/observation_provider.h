#pragma once

#include "core/utils/json.h"
#include "models/observation_model.h"
#include "records/store/record_store.h"
#include "records/store/write_outcome.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The inspection checkpoints of the observation library and its metadata (vehicle models and
// categories). Made without loading anything: the observation screens start the loads. A failed
// load keeps what is held (the list and the metadata alike); the points' failure is kept for the
// library to show beside them. The points are a `RecordStore` and every write goes through it,
// confirmed: the list changes only once the server said yes (an add or a rename reloads the list,
// a delete takes the point out). A write not done answers the server's message, else the
// library's own text.
class ObservationProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit ObservationProvider(QObject *parent = nullptr);

    const QList<ObservationPointModel> &points() const { return m_points.records(); }
    bool isLoadingPoints() const { return m_points.loading(); }
    const std::optional<Json> &metadata() const { return m_metadata; }
    // Why the newest load of the points failed; none once one succeeded.
    const std::optional<QString> &loadFailure() const { return m_points.loadFailure(); }

    // The points of one category of one vehicle model group, in list order. They point at the
    // held points, not copies (a library of tens of thousands would copy them all on its first
    // show): a reader that keeps the groups keeps a copy of `points()` with them, which keeps the
    // records where they are whatever the holder does to its list meanwhile.
    struct Category {
        QString name;
        QList<const ObservationPointModel *> points;
    };
    struct Group {
        QString modelName;
        QList<Category> categories;
    };
    // The points grouped by vehicle model name ("General" for none or an unknown one) and then by
    // category name, groups and categories in the order their first points stand.
    QList<Group> groupedPoints() const;

    QCoro::Task<> fetchMetadata();
    QCoro::Task<> fetchPoints();
    // Creates one category's checkpoints in one request, then reloads the list.
    QCoro::Task<WriteOutcome> addObservation(QString categoryName, QStringList checkpoints,
                                             QList<qint64> vehicleModelIds);
    // Renames one checkpoint (its category kept), then reloads the list.
    QCoro::Task<WriteOutcome> updateObservation(qint64 pointId, QString name, qint64 categoryId);
    QCoro::Task<WriteOutcome> deletePoint(qint64 pointId);

private:
    // A create or an update sent through the store: once done, the points are loaded again before
    // the outcome is answered.
    QCoro::Task<WriteOutcome> reloadedWrite(RecordWrite kind, QCoro::Task<bool> call,
                                            const char *label, QString failed);

    RecordStore<ObservationPointModel> m_points;
    std::optional<Json> m_metadata;
};
