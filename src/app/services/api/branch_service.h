#pragma once

#include "core/utils/json.h"
#include "models/branch_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class ApiClient;
class RestCollection;

// The server's branch endpoints. The reads fail towards no caller: a failure is logged and gives
// the empty result. Writes go through the collection (POST /branch, PUT /branch/<id>).
class BranchService {
public:
    static BranchService &instance();
    static const RestCollection &branches();

    // The server's list, possibly empty; none when it could not be loaded.
    QCoro::Task<std::optional<QList<BranchModel>>> getBranches();
    // The same list for a store, decoded and read off the UI thread: throws what the request
    // threw, or std::runtime_error for an answer without a list of branch objects.
    QCoro::Task<QList<BranchModel>> loadBranches();
    // A place list, possibly empty; none when it could not be loaded.
    QCoro::Task<std::optional<QList<Json>>> getStates(qint64 countryId);
    QCoro::Task<std::optional<QList<Json>>> getCities(qint64 stateId);
    QCoro::Task<std::optional<BranchMetadataModel>> getMetadata();

private:
    BranchService();

    // A whole address: the API base followed by the path.
    QString address(const QString &path) const;
    QCoro::Task<std::optional<QList<Json>>> getObjectList(QString operation, QString path);

    ApiClient &m_api;
};
