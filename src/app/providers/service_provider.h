#pragma once

#include "core/utils/json.h"
#include "models/service_model.h"
#include "records/store/record_store.h"
#include "records/store/unsettled_writes.h"
#include "records/store/write_outcome.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The workshop's service bookings: the services every service screen, the calendar and the user
// detail page read, the metadata the service forms offer (built-in until the server answers), and
// the booking, update and delete of a service. Made on first lookup, it starts the list and the
// metadata loading at once.
//
// Writes answer the truth: a booking whose create fails is not done (no local record, no job card
// asked for; `errorMessage` holds why). A booking made opens its job card, the step that follows
// its create however it was settled as made (confirmed, found in the services read again, found
// on a retry); a job card the server refused leaves the booking done, and its outcome says the job
// card was not opened and why; a job card whose outcome is unknown leaves the booking made but
// not done: the form stays, and its next save sends no second booking, it looks for the job card
// by its number and sends it only when it is missing. An update that fails changes
// nothing; a delete takes the service out at once and puts only it back at its old index unless
// the server confirms (`success` true). A service kept without the server's record ("SRV-" and the
// epoch milliseconds) is updated and deleted here only, never sent.
class ServiceProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit ServiceProvider(QObject *parent = nullptr);
    ~ServiceProvider() override;

    const QList<ServiceModel> &services() const { return m_services.records(); }
    const ServiceMetadataModel &metadata() const { return m_metadata; }
    bool isLoading() const { return m_services.loading(); }
    bool isSaving() const { return m_saving > 0; }
    const std::optional<QString> &errorMessage() const { return m_error; }
    const RecordStore<ServiceModel> &serviceStore() const { return m_services; }
    RecordStore<ServiceModel> &serviceStore() { return m_services; }

    // Replaces the services with the server's list (all pages; the first shown at once). A failure
    // keeps the list and sets `errorMessage`. `silent` leaves the loading flag alone and does not
    // clear `errorMessage` first.
    QCoro::Task<> fetchServices(bool silent = false);
    // The server's metadata replaces the held one; a failure or an answer without one keeps it.
    // Read again whenever a job number is taken (a booking made here or elsewhere, a job card
    // made elsewhere) and after a booking refused, so that the next job number is the server's.
    QCoro::Task<> fetchMetadata();
    // Whether a read of the metadata has not ended yet.
    bool metadataReading() const { return m_metadataRunning > 0; }
    // None on failure (logged) or for a service never saved on the server.
    QCoro::Task<std::optional<ServiceDetailDataModel>> getServiceDetail(QString serviceId);

    // Books a service (its pictures under "image[]") and opens its job card; the server's record
    // goes to the top, or, when the server answered without one, the one the services read again
    // show, else the given service (its own id, else "SRV-" and the epoch milliseconds), which
    // opens no job card.
    QCoro::Task<WriteOutcome> addService(ServiceModel service, QStringList imagePaths = {});
    // Sends the body; the server's record (else the one the body describes) replaces the held one.
    QCoro::Task<WriteOutcome> updateService(QString serviceId, Json body,
                                            QStringList imagePaths = {});
    QCoro::Task<WriteOutcome> deleteService(QString serviceId);

private:
    RecordStore<ServiceModel>::Rules serviceRules();
    // The job card a booked service opens, the step that follows its create (the store's
    // `followUp`), sent through `m_unsettledJobCards` under its job number, so that one left
    // unanswered is looked for among the job cards before it is sent again.
    QCoro::Task<WriteOutcome> openJobCard(std::optional<ServiceModel> booked, Json sent);
    // A create or update through the store, its saving flag ended when it ends.
    QCoro::Task<WriteOutcome> saved(QCoro::Task<WriteOutcome> call);
    void beginSaving();
    void endSaving();
    void storeChanged();

    // The store's changes reach listeners through here: while a booking or an edit is saved they
    // are told once, with its end, so that a save notifies exactly at its start and its end.
    ChangeNotifier m_storeNotices;
    RecordStore<ServiceModel> m_services;
    UnsettledWrites m_unsettledJobCards;
    ServiceMetadataModel m_metadata;
    std::optional<QString> m_error;
    int m_saving = 0;
    int m_metadataReads = 0;
    int m_metadataRunning = 0;
};
