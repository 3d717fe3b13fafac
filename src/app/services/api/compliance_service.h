#pragma once

#include "core/utils/json.h"
#include "models/report_model.h"
#include "services/api/rest_collection.h"
#include "services/api/write_answer.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// The registration-tax (RTO) endpoints, reached by whole addresses (the API base and the path).
// An answer counts as confirmed when its `status` is the JSON value true. Every failure writes a
// debug line ("ComplianceService.<operation> error: " and the error); the list and the writes then
// pass it on, so that callers tell a failure from an empty list or a refused write.
class ComplianceService {
public:
    static ComplianceService &instance();

    // The provisional ids the holder gives records while their create runs ("CMP-" and digits);
    // such ids are never sent.
    static const QString localIdPattern;
    // Server records have whole-number ids; anything else is kept on this client only.
    static std::optional<qint64> serverId(const QString &id);

    // GET "/rto", and "/rto/list" when that answer's `status` is not true. Items that are not
    // objects are left out with a debug line. Throws when neither answer is confirmed or holds
    // no list.
    QCoro::Task<QList<ComplianceModel>> getCompliances();
    // GET "/rto/metadata"; none on any failure.
    QCoro::Task<std::optional<RtoMetadataModel>> getMetadata();
    // POST "/rto" / PUT "/rto/<id>" with the form's body, unchanged.
    QCoro::Task<WriteAnswer<ComplianceModel>> createCompliance(Json body);
    QCoro::Task<WriteAnswer<ComplianceModel>> updateCompliance(qint64 id, Json body);
    // DELETE "/rto/<id>", confirmed by `status` true alone.
    QCoro::Task<DeleteAnswer> deleteCompliance(qint64 id);

private:
    ComplianceService() = default;
    ComplianceService(const ComplianceService &) = delete;
    ComplianceService &operator=(const ComplianceService &) = delete;

    // "/rto" under the API base as it is now.
    RestCollection collection() const;
};
