/*
 * Runs the job card and gate pass requests and reads their answers into models. Gate passes need
 * two collections because listing and deleting use different paths. Steps under one job card share
 * stepPath, which rejects an unusable id before a request is made. A process or invoice step that
 * succeeds tells RecordNews. When a create was answered without a word, seenByJobNo reads the list
 * again through lookForJobNo and getJobCards to learn what became of it.
 */
#include "services/api/jobcard_service.h"

#include "core/utils/log_categories.h"
#include "records/api/api_client.h"
#include "records/api/off_thread.h"
#include "services/api/record_news.h"

#include <QDebug>
#include <stdexcept>

JobCardService &JobCardService::instance() {
    static JobCardService service;
    return service;
}

const RestCollection &JobCardService::jobCards() {
    static const RestCollection collection(QStringLiteral("/jobcards"));
    return collection;
}

const RestCollection &JobCardService::gatePassList() {
    // FirstPage::AsIs sends the first request without paging fields, unlike a collection set to
    // FirstPage::PerPage.
    static const RestCollection collection(QStringLiteral("/gatepass/list"), QString(), 50,
                                           RestCollection::defaultMaxPages, FirstPage::AsIs);
    return collection;
}

const RestCollection &JobCardService::gatePassDeletes() {
    // Serves remove(), which puts the id behind this path: id 7 becomes "/gatepass/delete/7".
    static const RestCollection collection(QStringLiteral("/gatepass/delete"));
    return collection;
}

QString JobCardService::stepPath(const QString &id, const char *step) {
    // With id 7 and step "/process" the result is "/jobcards/7/process". Callers that should
    // answer none for a bad id must test it themselves before coming here.
    if (!jobCards().isServerId(id))
        throw std::invalid_argument("Not a server record");
    return jobCards().recordPath(id) + QLatin1String(step);
}

QCoro::Task<QList<JobCardModel>>
JobCardService::getJobCards(std::function<void(const QList<JobCardModel> &, bool)> onPage) {
    RestCollection::RecordSink<JobCardModel> sink = std::move(onPage);
    QList<JobCardModel> read =
        co_await jobCards().records<JobCardModel>(Json::object(), std::move(sink));
    qCDebug(lcWorkshop).noquote()
        << QStringLiteral("JOBCARD API RESPONSE: %1 job cards").arg(read.size());
    co_return read;
}

QCoro::Task<std::optional<UnsettledWrites::Sighting>> JobCardService::lookForJobNo(QString number) {
    // The local list hides the jobCards() collection inside this function. The whole list is
    // loaded before the comparison starts.
    const QList<JobCardModel> jobCards = co_await instance().getJobCards();
    for (const JobCardModel &jobCard : jobCards) {
        // Only the stored number is trimmed, so the caller must pass one without outer blanks:
        // "JC-7 " in the list matches "JC-7", but a passed "JC-7 " matches nothing.
        if (jobCard.jobNo.trimmed() == number)
            co_return UnsettledWrites::Sighting::Found;
    }
    // This function gives Found or Absent; a failed read leaves it as an exception, and
    // seenByJobNo turns that into an empty value.
    co_return UnsettledWrites::Sighting::Absent;
}

QCoro::Task<WriteOutcome> JobCardService::seenByJobNo(QString number, QString unseenText) {
    // Holds three cases: Found, Absent, and empty when the list could not be read.
    std::optional<UnsettledWrites::Sighting> seen;
    try {
        QCoro::Task<std::optional<UnsettledWrites::Sighting>> look = lookForJobNo(number);
        seen = co_await std::move(look);
    } catch (const std::exception &) {
        seen.reset(); // not read: not known
    }
    // An empty optional never equals Found, so a failed read counts as not ok.
    WriteOutcome outcome{seen == UnsettledWrites::Sighting::Found};
    // Unknown: sent, but no answer told of it.
    outcome.sent = outcome.ok;
    if (!outcome.ok) {
        // Absent and not read both end as unknown rather than as a plain failure; only the text
        // differs, so the user learns whether the list was looked through.
        const QString text = seen ? unseenText : UnsettledWrites::lookFailedText;
        outcome.message = text;
        outcome.description = text;
        outcome.unknown = true;
    }
    co_return outcome;
}

QCoro::Task<std::optional<JobCardMetadataModel>> JobCardService::getMetadata() {
    // Read off the UI thread: the metadata may list many customers and vehicles.
    AnswerBody body = co_await jobCards().getBodyAt(QStringLiteral("/metadata"));
    // The raw body is moved to the reader, so decoding and building the model both happen away
    // from the UI thread.
    QCoro::Task<std::optional<JobCardMetadataModel>> read =
        OffThread::readAnswer(std::move(body), &RestCollection::dataRecord<JobCardMetadataModel>);
    co_return co_await std::move(read);
}

QCoro::Task<std::optional<JobCardModel>> JobCardService::getJobCardDetail(QString id) {
    // Tested here because recordPath is called directly, and a bad id should give none without a
    // request.
    if (!jobCards().isServerId(id))
        co_return std::nullopt;
    // Decoded and read off the UI thread, as the lists are: a job card carries its lines.
    AnswerBody body = co_await ApiClient::instance().getBody(jobCards().recordPath(id));
    QCoro::Task<std::optional<JobCardModel>> read =
        OffThread::readAnswer(std::move(body), &RestCollection::dataRecord<JobCardModel>);
    co_return co_await std::move(read);
}

QCoro::Task<std::optional<Json>> JobCardService::getInvoicePrefill(QString id) {
    // Returning early keeps stepPath from throwing for the same id.
    if (!jobCards().isServerId(id))
        co_return std::nullopt;
    const Json answer = co_await ApiClient::instance().get(stepPath(id, "/create-invoice"));
    co_return RestCollection::recordOf(answer, true);
}

QCoro::Task<bool> JobCardService::processJobCard(QString id, Json body) {
    const QString path = stepPath(id, "/process");
    const Json answer = co_await ApiClient::instance().post(path, std::move(body));
    // An answer without a true flag gives false and tells nobody, although the request itself went
    // through.
    const bool done = DeleteRules::successOrStatusTrue(answer);
    // The job card's service is done too.
    if (done)
        RecordNews::tell(RecordNews::Records::Services);
    co_return done;
}

QCoro::Task<std::optional<Json>> JobCardService::createInvoice(QString id, Json body) {
    // Delegates the POST so that the news is told in one place, once per invoice made.
    const Json answer = co_await createInvoiceAnswer(std::move(id), std::move(body));
    co_return RestCollection::recordOf(answer, true);
}

QCoro::Task<Json> JobCardService::createInvoiceAnswer(QString id, Json body) {
    const QString path = stepPath(id, "/create-invoice");
    const Json answer = co_await ApiClient::instance().post(path, std::move(body));
    // The record is only tested for presence. An answer without one still goes back to the caller,
    // but the invoices are not told.
    if (RestCollection::recordOf(answer, true))
        RecordNews::tell(RecordNews::Records::Invoices);
    co_return answer;
}

QCoro::Task<std::optional<GatePassModel>> JobCardService::createGatePass(Json body) {
    const Json answer =
        co_await ApiClient::instance().post(QStringLiteral("/gatepass/store"), std::move(body));
    // A caller of this form cannot tell a wordless answer from one lacking the record;
    // storeGatePass sends the same POST and keeps that difference.
    const std::optional<Json> data = RestCollection::recordOf(answer, true);
    if (!data)
        co_return std::nullopt;
    co_return GatePassModel::fromJson(*data);
}

QCoro::Task<WriteAnswer<GatePassModel>> JobCardService::storeGatePass(Json body) {
    const Json answer =
        co_await ApiClient::instance().post(QStringLiteral("/gatepass/store"), std::move(body));
    // An answer that says something but carries no record is left unconfirmed.
    co_return madeRecordAnswer<GatePassModel>(answer);
}

QCoro::Task<QList<GatePassModel>>
JobCardService::getGatePasses(std::function<void(const QList<GatePassModel> &, bool)> onPage) {
    RestCollection::RecordSink<GatePassModel> sink = std::move(onPage);
    co_return co_await gatePassList().records<GatePassModel>(Json::object(), std::move(sink));
}

QCoro::Task<DeleteAnswer> JobCardService::deleteGatePass(QString id) {
    // Not a coroutine: the collection's own task is handed back, and the caller awaits it
    // directly.
    return gatePassDeletes().remove(std::move(id), gatePassDeleteRule);
}
