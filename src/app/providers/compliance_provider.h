#pragma once

#include "core/utils/json.h"
#include "models/report_model.h"
#include "records/store/list_tally.h"
#include "records/store/record_store.h"
#include "records/store/write_outcome.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// The registration-tax records of the compliance overview and the tax form's choices. Nothing
// loads at construction. Writes are optimistic: the list changes and notifies before the request
// goes out, and a failed or refused write is undone (an add's provisional record removed, an
// update's old record put back, a deleted record put back at its place). Records with a
// provisional id ("CMP-" and digits) are changed and deleted on this client only.
//
// A write's body is the tax form's map: `v_id` (whole number), `rto_tax`, `num_plate_tax`,
// `mun_tax` (real numbers) and `branch` (whole number), optionally `issue_date` and
// `expiry_date`; it is sent as given.
class ComplianceProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit ComplianceProvider(QObject *parent = nullptr);

    const QList<ComplianceModel> &compliances() const { return m_list.records(); }
    const RecordStore<ComplianceModel> &complianceStore() const { return m_list; }
    RecordStore<ComplianceModel> &complianceStore() { return m_list; }
    const std::optional<RtoMetadataModel> &rtoMetadata() const { return m_metadata; }
    const QString &searchQuery() const { return m_searchQuery; }
    bool isLoading() const { return m_list.loading(); }

    // Over every held record, whatever the search text; kept in step with the list's changes.
    int totalRecords() const { return int(m_list.records().size()); }
    int validCount() const;
    int expiringSoonCount() const;
    double totalStatutoryTax() const;

    // A confirmed list replaces the held one, an empty one included; a failed load keeps it.
    // Notifies when it starts and when it ends; never throws.
    QCoro::Task<> loadCompliances();
    // Keeps the last metadata received; notifies only when new metadata came.
    QCoro::Task<> loadMetadata();

    // The server's record replaces the provisional one; a confirmed answer without a record keeps
    // the provisional row and reloads the list. A body whose `branch` is not a whole number
    // changes nothing.
    QCoro::Task<WriteOutcome> addCompliance(Json body);
    // An absent or unreadable amount keeps the old one; total and cost are the new sum. A record
    // with a provisional id is changed here only (not done when it is not held).
    QCoro::Task<WriteOutcome> updateCompliance(QString id, Json body);
    // Not held: not done, nothing sent.
    QCoro::Task<WriteOutcome> deleteCompliance(QString id);

    void setSearchQuery(const QString &query);

private:
    // What the overview's cards count.
    struct Figures {
        int valid = 0;
        int expiring = 0;
        double tax = 0;
        void count(const ComplianceModel &record, int sign);
    };

    RecordStore<ComplianceModel> m_list;
    ListTally<ComplianceModel, Figures> m_figures;
    std::optional<RtoMetadataModel> m_metadata;
    QString m_searchQuery;
};
