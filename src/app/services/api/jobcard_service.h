#pragma once

#include "core/utils/json.h"
#include "models/jobcard_model.h"
#include "records/api/rest_collection.h"
#include "records/api/write_answer.h"
#include "records/store/unsettled_writes.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The job-card area's REST collections: the job cards ("/jobcards": the queue with all its pages,
// one job card's detail, the metadata, the process step and the invoice made from a job card) and
// the gate passes ("/gatepass/list", "/gatepass/store", "/gatepass/delete/<id>"). It catches
// nothing: an ApiException or an unreadable answer (std::runtime_error) reaches the caller. Ids go
// into paths as one percent-encoded segment; an empty id is never sent (a detail or prefill is
// none, a delete is not sent, a process or invoice step throws std::invalid_argument).
// A step's answer as a write's: done once the server sent the record back (an answer of nothing
// at all is the store's to look for).
template <typename Record> WriteAnswer<Record> madeRecordAnswer(const Json &answer) {
    WriteAnswer<Record> read = savedWriteAnswer<Record>(answer);
    read.confirmed = read.confirmed && (read.record || read.saidNothing);
    return read;
}

class JobCardService {
public:
    static JobCardService &instance();

    static const RestCollection &jobCards();
    // GET of the gate pass list asks no query; the list pages only when its answer says so.
    static const RestCollection &gatePassList();
    static const RestCollection &gatePassDeletes();
    // A gate-pass delete is done when the answer's `status` or `success` is true.
    static constexpr DeleteRule gatePassDeleteRule = &DeleteRules::successOrStatusTrue;

    // GET "/jobcards" with `per_page` 50 and the following pages.
    QCoro::Task<QList<JobCardModel>>
    getJobCards(std::function<void(const QList<JobCardModel> &soFar, bool more)> onPage = {});
    // Whether the job cards, read again, hold the job number: the look before a job card whose
    // create went unanswered (a quotation's conversion, a booking's job card) is sent again.
    static QCoro::Task<std::optional<UnsettledWrites::Sighting>> lookForJobNo(QString number);
    // A job card sent and answered without a word: done once the job cards hold its number, else
    // its outcome is unknown, said with `unseenText` (or that the job cards could not be read).
    static QCoro::Task<WriteOutcome> seenByJobNo(QString number, QString unseenText);
    // GET "/jobcards/metadata"; none when the answer has no `data`.
    QCoro::Task<std::optional<JobCardMetadataModel>> getMetadata();
    // GET "/jobcards/<id>"; none when the answer has no `data`.
    QCoro::Task<std::optional<JobCardModel>> getJobCardDetail(QString id);
    // GET "/jobcards/<id>/create-invoice": the invoice prefill, none without `data`.
    QCoro::Task<std::optional<Json>> getInvoicePrefill(QString id);
    // POST "/jobcards/<id>/process"; true when `status` or `success` is the JSON value true.
    QCoro::Task<bool> processJobCard(QString id, Json body);
    // POST "/jobcards/<id>/create-invoice": the answer's `data` object, none without one.
    QCoro::Task<std::optional<Json>> createInvoice(QString id, Json body);
    // The same POST, its whole answer (the invoices are told when it holds the record).
    QCoro::Task<Json> createInvoiceAnswer(QString id, Json body);
    // POST "/gatepass/store": the gate pass in the answer's `data`, none without one.
    QCoro::Task<std::optional<GatePassModel>> createGatePass(Json body);
    // The same answer as a write's (`madeRecordAnswer`).
    QCoro::Task<WriteAnswer<GatePassModel>> storeGatePass(Json body);
    // GET "/gatepass/list": every gate pass (a stray element fails the load).
    QCoro::Task<QList<GatePassModel>>
    getGatePasses(std::function<void(const QList<GatePassModel> &soFar, bool more)> onPage = {});
    // DELETE "/gatepass/delete/<id>"; nothing is sent for an empty id.
    QCoro::Task<DeleteAnswer> deleteGatePass(QString id);

private:
    JobCardService() = default;
    JobCardService(const JobCardService &) = delete;
    JobCardService &operator=(const JobCardService &) = delete;

    // The path of a step under one job card; throws std::invalid_argument for an id no server
    // record can have.
    static QString stepPath(const QString &id, const char *step);
};
