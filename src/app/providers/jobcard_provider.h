#pragma once

#include "models/jobcard_model.h"
#include "records/store/record_store.h"
#include "records/store/write_outcome.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// The job-card queue and the issued gate passes. Made on first lookup, it starts both lists and
// the metadata loading at once. Each list is a `RecordStore`: the newest load wins, a failed load
// keeps the list, is logged and kept as the list's load failure, which the list pages show with a
// retry beside the rows held. A gate-pass delete takes
// the pass out at once and puts only it back at its old index unless the server confirms (`status`
// or `success` true).
class JobCardProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit JobCardProvider(QObject *parent = nullptr);
    ~JobCardProvider() override;

    const QList<JobCardModel> &jobCards() const { return m_jobCards.records(); }
    const QList<GatePassModel> &gatePasses() const { return m_gatePasses.records(); }
    const RecordStore<JobCardModel> &jobCardStore() const { return m_jobCards; }
    RecordStore<JobCardModel> &jobCardStore() { return m_jobCards; }
    const RecordStore<GatePassModel> &gatePassStore() const { return m_gatePasses; }
    RecordStore<GatePassModel> &gatePassStore() { return m_gatePasses; }
    bool isLoading() const { return m_jobCards.loading(); }
    bool isLoadingGatePasses() const { return m_gatePasses.loading(); }

    // Replaces the queue with the server's (all pages; the first shown at once). `silent` leaves
    // the loading flag alone.
    QCoro::Task<> fetchJobCards(bool silent = false);
    QCoro::Task<> fetchGatePasses(bool silent = false);
    // Asks the metadata (nothing keeps it) and tells the listeners; a failure only logs.
    QCoro::Task<> fetchMetadata();

    // Issues a gate pass (`jobcard`: the job card's number, `out_date`); the pass the server sends
    // back goes to the top. One whose outcome is unknown is looked for by its job card's number
    // before it is sent again.
    QCoro::Task<WriteOutcome> issueGatePass(Json body);
    // Completes a job card (its process step); the page that shows the queue reads it again. One
    // whose outcome is unknown is sent again on the next save: it completes the same job card once
    // more.
    QCoro::Task<WriteOutcome> processJobCard(QString jobCardId, Json body);
    // The pass's job card goes back to its state before the pass on the server: once the delete
    // is taken, the job cards are read again.
    QCoro::Task<WriteOutcome> deleteGatePass(QString gatePassId);

private:
    RecordStore<JobCardModel>::Rules jobCardRules();
    RecordStore<GatePassModel>::Rules gatePassRules();

    RecordStore<JobCardModel> m_jobCards;
    RecordStore<GatePassModel> m_gatePasses;
};
