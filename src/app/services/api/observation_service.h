#pragma once

#include "core/utils/json.h"
#include "models/observation_model.h"
#include "records/api/rest_collection.h"
#include "records/api/write_answer.h"

#include <QCoroTask>
#include <QList>
#include <optional>

// The observation library's REST calls under "/observation": the metadata, the list of
// checkpoints, creating one category's checkpoints, renaming and deleting one checkpoint. Reads
// tell a failure from an empty answer (none for a failure, logged here); writes pass their
// failures on (an ApiException, which includes a reply with `status` false).
class ObservationService {
public:
    static ObservationService &instance();
    static const RestCollection &observations();
    // GET "/observation/list" without a query; a confirmed answer's checkpoints.
    static const RestCollection &pointList();

    // GET "/observation/metadata": the `data` object of a confirmed answer; none otherwise.
    QCoro::Task<std::optional<Json>> getMetadata();
    // GET "/observation/list": the checkpoints of a confirmed answer (`data`.`observation_library`
    // or `data` itself); none when the request failed or the answer holds no list.
    QCoro::Task<std::optional<QList<ObservationPointModel>>> getPoints();
    // The same, throwing what the load threw, for a caller that shows why it failed.
    QCoro::Task<QList<ObservationPointModel>> loadPoints();
    // POST "/observation"; confirmed when `status` is the JSON value true.
    QCoro::Task<WriteAnswer<ObservationPointModel>> createPoint(Json body);
    // PUT "/observation/<id>"; true when `status` is the JSON value true.
    QCoro::Task<bool> updatePoint(qint64 id, Json body);
    // DELETE "/observation/<id>"; confirmed when `status` is the JSON value true.
    QCoro::Task<DeleteAnswer> deletePoint(qint64 id);

private:
    ObservationService() = default;
    ObservationService(const ObservationService &) = delete;
    ObservationService &operator=(const ObservationService &) = delete;
};
