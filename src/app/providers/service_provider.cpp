#include "providers/service_provider.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "services/api/jobcard_service.h"
#include "services/api/record_news.h"
#include "services/api/service_service.h"

#include <QDebug>
#include <QPointer>
#include <algorithm>

namespace {

void serviceLogLine(const char *label, const QString &text) {
    qCDebug(lcWorkshop).noquote().nospace() << label + text;
}

QStringList pathsOf(const FileEntries &files) {
    QStringList paths;
    for (const auto &[field, path] : files)
        paths.append(path);
    return paths;
}

// Creates the service: confirmed whatever the answer holds (a refusal arrives as an exception),
// with the record the server sent when it sent one. Its job card follows (`openJobCard`).
QCoro::Task<WriteAnswer<ServiceModel>> createdService(Json body, FileEntries files) {
    const ServiceService::Created created =
        co_await ServiceService::instance().createService(std::move(body), pathsOf(files));
    WriteAnswer<ServiceModel> answer;
    answer.confirmed = true;
    answer.record = created.service;
    co_return answer;
}

const QString &notOpenedText() {
    static const QString text =
        QStringLiteral("The service was booked, but its job card was not opened: ");
    return text;
}

// What a booking says whose job card's outcome is unknown: booked, the job card perhaps opened,
// and what saving again does.
QString jobCardUnknownText(const WriteOutcome &outcome) {
    QString cause = outcome.message;
    if (outcome.failure)
        cause = UnsettledWrites::unansweredText(outcome);
    else if (cause == UnsettledWrites::lookFailedText)
        cause = QStringLiteral("The job cards could not be read to look for it.");
    return QStringLiteral("The service was booked, but it is not known whether its job card was "
                          "opened. ") +
           cause +
           QStringLiteral(" Saving again looks for its job card and opens it only if it is "
                          "missing.");
}

// One attempt at a booked service's job card: done when the server's `success` is true, or,
// answered with nothing at all, once the job cards hold its number (else its outcome is unknown).
// A refusal answers the reason it gives.
QCoro::Task<WriteOutcome> sentJobCard(Json body, QString number) {
    WriteOutcome outcome;
    try {
        const Json answer = co_await ServiceService::instance().addJobcardAnswer(std::move(body));
        outcome.sent = true;
        outcome.ok = DeleteRules::successTrue(answer);
        if (!outcome.ok && saidNothing(answer)) {
            QCoro::Task<WriteOutcome> seen = JobCardService::seenByJobNo(
                number, QStringLiteral("The server answered without a word, and the job cards do "
                                       "not show it."));
            outcome = co_await std::move(seen);
        } else if (!outcome.ok) {
            outcome.message = QStringLiteral("the server did not confirm it.");
        }
    } catch (const std::exception &error) {
        serviceLogLine("Failed to add jobcard automatically: ", failureDescription(error));
        outcome = WriteOutcome{false, failureText(error), failureDescription(error)};
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

} // namespace

RecordStore<ServiceModel>::Rules ServiceProvider::serviceRules() {
    // A write not done keeps its failure's description as `errorMessage`.
    WriteTexts writes =
        WriteTexts::logging(&lcWorkshop,
                            "Remote createService failed: ", "Remote updateService failed: ",
                            "ServiceProvider.deleteService error: ")
            .keptIn(&m_error, true);
    writes.removeFailed = QStringLiteral("Failed to delete service booking");
    auto rules = RecordStore<ServiceModel>::Rules::confirmed(ServiceService::services(), writes);
    rules.list = [](RecordStore<ServiceModel>::PageSink onPage) {
        return ServiceService::instance().getServices(std::move(onPage));
    };
    rules.add = [](Json body, FileEntries files) {
        return createdService(std::move(body), std::move(files));
    };
    rules.followUp = [this](std::optional<ServiceModel> booked, Json sent) {
        return openJobCard(std::move(booked), std::move(sent));
    };
    // A booking took its job number: the next one is the server's to say.
    rules.wrote = [this](RecordWrite write) {
        if (write == RecordWrite::Add)
            fetchMetadata();
    };
    rules.deleteRule = ServiceService::deleteRule;
    rules.form = ServiceService::writeForm();
    rules.readAnswer = &acceptedWriteAnswer<ServiceModel>;
    rules.removeMode = WriteMode::Optimistic;
    rules.newLocalId = RecordStore<ServiceModel>::Rules::stampedIds("SRV-");
    rules.loadFailed = [this](const QString &failure, bool newest) {
        serviceLogLine("ServiceProvider.fetchServices error: ", failure);
        if (newest)
            m_error = failure;
    };
    return rules;
}

ServiceProvider::ServiceProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_services(&m_storeNotices,
                 RecordNews::telling(serviceRules(), RecordNews::Records::Services, this))
    , m_metadata(ServiceMetadataModel::defaults()) {
    connect(&m_storeNotices, &ChangeNotifier::changed, this, &ServiceProvider::storeChanged);
    // A job card's step changed its service on the server (processed, it is done): read again.
    RecordNews::follow(this, {RecordNews::Records::Services}, [this] { fetchServices(true); });
    // The next job number follows every job number taken, by a booking or a job card made
    // elsewhere.
    RecordNews::follow(this, {RecordNews::Records::Services, RecordNews::Records::JobCards},
                       [this] { fetchMetadata(); });
    // The service screens find the list and the metadata loading already.
    fetchServices(true);
    fetchMetadata();
}

ServiceProvider::~ServiceProvider() = default;

void ServiceProvider::beginSaving() {
    ++m_saving;
    m_error.reset();
    notifyListeners();
}

void ServiceProvider::endSaving() {
    m_saving = std::max(0, m_saving - 1);
    notifyListeners();
}

void ServiceProvider::storeChanged() {
    // During a save the change is told with the save's end.
    if (m_saving == 0)
        notifyListeners();
}

// ---- Loads --------------------------------------------------------------------------------------

QCoro::Task<> ServiceProvider::fetchServices(bool silent) {
    if (!silent)
        m_error.reset();
    // A failure is logged and kept as `errorMessage` by the store's rule.
    const RecordStore<ServiceModel>::LoadOptions options{
        .showLoading = !silent, .notifyAtStart = !silent, .notifyAtEnd = true};
    co_await m_services.load(options);
}

QCoro::Task<> ServiceProvider::fetchMetadata() {
    QPointer<ServiceProvider> self(this);
    const int read = ++m_metadataReads;
    ++m_metadataRunning;
    std::optional<ServiceMetadataModel> metadata;
    try {
        metadata = co_await ServiceService::instance().getMetadata();
    } catch (const std::exception &error) {
        serviceLogLine("ServiceProvider.fetchMetadata error: ", failureDescription(error));
    }
    if (!self)
        co_return;
    --m_metadataRunning;
    // The newest read wins: an older answer may not know a number taken since.
    if (read != m_metadataReads)
        co_return;
    if (metadata)
        m_metadata = std::move(*metadata);
    notifyListeners();
}

QCoro::Task<std::optional<ServiceDetailDataModel>>
ServiceProvider::getServiceDetail(QString serviceId) {
    std::optional<ServiceDetailDataModel> detail;
    try {
        detail = co_await ServiceService::instance().getServiceDetail(std::move(serviceId));
    } catch (const std::exception &error) {
        serviceLogLine("ServiceProvider.getServiceDetail error: ", failureDescription(error));
    }
    co_return detail;
}

// ---- Writes -------------------------------------------------------------------------------------

QCoro::Task<WriteOutcome> ServiceProvider::saved(QCoro::Task<WriteOutcome> call) {
    QPointer<ServiceProvider> self(this);
    const WriteOutcome outcome = co_await std::move(call);
    if (self)
        endSaving();
    co_return outcome;
}

QCoro::Task<WriteOutcome> ServiceProvider::addService(ServiceModel service,
                                                      QStringList imagePaths) {
    QPointer<ServiceProvider> self(this);
    beginSaving();
    Json body = service.toJson();
    FileEntries files = ServiceService::imageFiles(imagePaths);
    QCoro::Task<WriteOutcome> booking =
        saved(m_services.add(std::move(body), std::move(files), std::move(service)));
    const WriteOutcome outcome = co_await std::move(booking);
    // Refused (its job number taken meanwhile, say): the form offers the server's next one.
    if (self && !outcome.ok && !outcome.unknown && !outcome.unsure)
        fetchMetadata();
    co_return outcome;
}

QCoro::Task<WriteOutcome> ServiceProvider::openJobCard(std::optional<ServiceModel> booked,
                                                       Json sent) {
    if (!booked)
        co_return WriteOutcome{
            true, notOpenedText() +
                      QStringLiteral("the booked service was not found among the services.")};
    Json body = ServiceService::jobCardBody(*booked, sent);
    const QString number = booked->jobNo.trimmed();
    UnsettledWrites::Send send = [body = std::move(body), number]() mutable {
        return sentJobCard(std::move(body), number);
    };
    QCoro::Task<WriteOutcome> write =
        m_unsettledJobCards.run(number, &JobCardService::lookForJobNo, std::move(send));
    WriteOutcome outcome = co_await std::move(write);
    // Opened, or perhaps opened: the job-card queue reads it.
    if (outcome.ok || outcome.unknown)
        RecordNews::tell(RecordNews::Records::JobCards, this);
    if (outcome.ok)
        co_return WriteOutcome{true};
    if (outcome.unknown) {
        // The booking stands; the form stays for the save that finishes it.
        outcome.message = jobCardUnknownText(outcome);
        co_return outcome;
    }
    co_return WriteOutcome{true, notOpenedText() + outcome.message};
}

QCoro::Task<WriteOutcome> ServiceProvider::updateService(QString serviceId, Json body,
                                                         QStringList imagePaths) {
    beginSaving();
    // Without the server's record the service the body describes goes in, under its own id.
    ServiceModel changed = ServiceModel::fromJson(body).copyWith(serviceId);
    return saved(m_services.update(serviceId, std::move(body),
                                   ServiceService::imageFiles(imagePaths), std::move(changed)));
}

QCoro::Task<WriteOutcome> ServiceProvider::deleteService(QString serviceId) {
    return m_services.remove(std::move(serviceId));
}
