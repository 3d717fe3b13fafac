/*
 * Runs the job cards and the gate passes as two record stores, each set up with rules for how it
 * lists, deletes and logs. The fetch methods go through `load`; writes go through `addThrough`,
 * `patch` and `remove`, each ending in a `WriteOutcome`. The lists meet in one place: a confirmed
 * pass delete reloads the job cards, as does news about them.
 */
#include "providers/jobcard_provider.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "records/store/sent_write.h"
#include "services/api/jobcard_service.h"
#include "services/api/record_news.h"

#include <QDebug>
#include <QPointer>

namespace {

// `label` brings its own colon and space, since `nospace` adds none; `noquote` keeps quotation
// marks and escapes out of the line.
void jobCardLogLine(const char *label, const QString &text) {
    qCDebug(lcWorkshop).noquote().nospace() << label + text;
}

} // namespace

RecordStore<JobCardModel>::Rules JobCardProvider::jobCardRules() {
    auto rules = RecordStore<JobCardModel>::Rules::optimistic(JobCardService::jobCards());
    // The store's sink is handed on to the service, so that pages can be shown as they arrive.
    rules.list = [](RecordStore<JobCardModel>::PageSink onPage) {
        return JobCardService::instance().getJobCards(std::move(onPage));
    };
    rules.loadFailed = [](const QString &failure, bool) {
        jobCardLogLine("JobCardProvider.fetchJobCards error: ", failure);
    };
    return rules;
}

RecordStore<GatePassModel>::Rules JobCardProvider::gatePassRules() {
    // Only the delete has a log label in these rules; `issueGatePass` hands its own to
    // `addThrough`.
    auto rules = RecordStore<GatePassModel>::Rules::optimistic(
        JobCardService::gatePassDeletes(),
        WriteTexts::logging(&lcWorkshop, nullptr, nullptr,
                            "JobCardProvider.deleteGatePass error: "));
    rules.list = [](RecordStore<GatePassModel>::PageSink onPage) {
        return JobCardService::instance().getGatePasses(std::move(onPage));
    };
    rules.deleteRule = JobCardService::gatePassDeleteRule;
    // One pass per job card: a pass whose outcome is unknown is found by its job card's number.
    rules.sentNumber = [](const Json &body) { return JsonReader::readText(body, {"jobcard"}); };
    // Must yield the same value that was sent as `jobcard`, or a pass already issued would not be
    // recognised.
    rules.heldNumber = [](const GatePassModel &pass) { return pass.jobNo; };
    rules.writes.removeFailed = QStringLiteral("Failed to delete gate pass.");
    rules.loadFailed = [](const QString &failure, bool) {
        jobCardLogLine("JobCardProvider.fetchGatePasses error: ", failure);
    };
    return rules;
}

JobCardProvider::JobCardProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_jobCards(this, RecordNews::telling(jobCardRules(), RecordNews::Records::JobCards, this))
    , m_gatePasses(this, gatePassRules()) {
    // An invoice that billed or freed a job card: its Create Invoice step comes or goes.
    RecordNews::follow(this, {RecordNews::Records::JobCards}, [this] { fetchJobCards(true); });
    // The job-card screens find the lists loading already.
    fetchJobCards(true);
    // None of these tasks is awaited: a QCoro task runs from the call on and outlives its dropped
    // handle, so the loads overlap and may finish in any order.
    fetchGatePasses(true);
    fetchMetadata();
}

JobCardProvider::~JobCardProvider() = default;

QCoro::Task<> JobCardProvider::fetchJobCards(bool silent) {
    // With `silent` true both start options are false, yet the end still notifies, so listeners
    // see the new rows.
    const RecordStore<JobCardModel>::LoadOptions options{
        .showLoading = !silent, .notifyAtStart = !silent, .notifyAtEnd = true};
    co_await m_jobCards.load(options);
}

QCoro::Task<> JobCardProvider::fetchGatePasses(bool silent) {
    const RecordStore<GatePassModel>::LoadOptions options{
        .showLoading = !silent, .notifyAtStart = !silent, .notifyAtEnd = true};
    co_await m_gatePasses.load(options);
}

QCoro::Task<> JobCardProvider::fetchMetadata() {
    // The provider may be destroyed while the request is out; the pointer is then null and the
    // notification is skipped.
    QPointer<JobCardProvider> self(this);
    try {
        co_await JobCardService::instance().getMetadata();
    } catch (const std::exception &error) {
        jobCardLogLine("JobCardProvider.fetchMetadata error: ", failureDescription(error));
    }
    if (self)
        notifyListeners();
}

QCoro::Task<WriteOutcome> JobCardProvider::issueGatePass(Json body) {
    // The call holds its own copy of the body, because the store also needs `body` to read the job
    // card's number.
    RecordStore<GatePassModel>::AnswerCall call = [body] {
        return JobCardService::instance().storeGatePass(body);
    };
    return m_gatePasses.addThrough(
        body, std::move(call), "Gate pass error: ", QStringLiteral("Failed to create Gate Pass"));
}

QCoro::Task<WriteOutcome> JobCardProvider::processJobCard(QString jobCardId, Json body) {
    // The service answers with a bare bool; the lambda turns it into the `WriteOutcome` that
    // `patch` works with.
    QCoro::Task<WriteOutcome> sent =
        sentWrite(JobCardService::instance().processJobCard(std::move(jobCardId), std::move(body)),
                  [](bool done) { return WriteOutcome{done}; });
    return m_jobCards.patch(
        RecordWrite::Update, std::move(sent), {},
        "JobCardProcessScreen submit error: ", QStringLiteral("Failed to complete job card"));
}

QCoro::Task<WriteOutcome> JobCardProvider::deleteGatePass(QString gatePassId) {
    QPointer<JobCardProvider> self(this);
    const WriteOutcome outcome = co_await m_gatePasses.remove(std::move(gatePassId));
    // Its job card is back in the state it had before the pass: the queue reads it again.
    if (self && outcome.ok)
        fetchJobCards(true);
    // The outcome lives in the coroutine's frame, so the caller gets it even if the provider is
    // gone, and without waiting for the reload.
    co_return outcome;
}
