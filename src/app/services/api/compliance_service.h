#pragma once

#include "core/utils/json.h"
#include "models/report_model.h"
#include "records/api/rest_collection.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// The registration-tax (RTO) endpoints. Writes go through the collection; an answer counts as
// confirmed when its `status` is the JSON value true. A failed list or metadata read writes a
// debug line ("ComplianceService.<operation> error: " and the error).
class ComplianceService {
public:
    static ComplianceService &instance();

    // "/rto".
    static const RestCollection &rto();

    // The provisional ids the holder gives records while their create runs ("CMP-" and digits);
    // such ids are never sent.
    static const QString localIdPattern;
    // Server records have whole-number ids; anything else is kept on this client only.
    static std::optional<qint64> serverId(const QString &id);
    // The id as it travels: the whole number in decimal.
    static QString serverIdText(const QString &id);

    // GET "/rto", and "/rto/list" when that answer's `status` is not true, each without a query
    // and then the following pages while the answer's paging fields say more follow; each page is
    // read off the UI thread and handed to `onPage` as it comes. Items that are not objects are
    // left out with a debug line. Throws when neither answer is confirmed or holds no list.
    QCoro::Task<QList<ComplianceModel>>
    getCompliances(RestCollection::RecordSink<ComplianceModel> onPage = {});
    // GET "/rto/metadata"; none on any failure.
    QCoro::Task<std::optional<RtoMetadataModel>> getMetadata();

private:
    ComplianceService() = default;
    ComplianceService(const ComplianceService &) = delete;
    ComplianceService &operator=(const ComplianceService &) = delete;
};
