#pragma once

#include "core/utils/json.h"
#include "models/branch_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class ApiClient;

// What the server made of a branch write: whether it accepted it (`status` true) and the record
// it sent back, when it sent one.
struct BranchSaveResult {
    bool accepted = false;
    std::optional<BranchModel> branch;
    QString message; // the server's `message`, or the failure's text
};

// The server's branch endpoints. No operation fails towards its caller: a failure is logged and
// gives the empty result.
class BranchService {
public:
    static BranchService &instance();

    // The server's list, possibly empty; none when it could not be loaded.
    QCoro::Task<std::optional<QList<BranchModel>>> getBranches();
    // A place list, possibly empty; none when it could not be loaded.
    QCoro::Task<std::optional<QList<Json>>> getStates(qint64 countryId);
    QCoro::Task<std::optional<QList<Json>>> getCities(qint64 stateId);
    QCoro::Task<std::optional<BranchMetadataModel>> getMetadata();
    QCoro::Task<BranchSaveResult> createBranch(Json body);
    QCoro::Task<BranchSaveResult> updateBranch(qint64 id, Json body);

private:
    BranchService();

    // A whole address: the API base followed by the path.
    QString address(const QString &path) const;
    QCoro::Task<std::optional<QList<Json>>> getObjectList(QString operation, QString path);
    QCoro::Task<BranchSaveResult> save(QString operation, QByteArray verb, QString path, Json body);

    ApiClient &m_api;
};
