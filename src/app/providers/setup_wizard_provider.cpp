#include "providers/setup_wizard_provider.h"
#include "core/utils/log_categories.h"

#include "core/utils/json_reader.h"
#include "records/api/api_client.h"
#include "records/store/sent_write.h"

#include <QDebug>
#include <QPointer>

SetupWizardProvider::SetupWizardProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_service(ApiClient::instance()) {}

QCoro::Task<> SetupWizardProvider::fetchStatus(bool forceRefresh) {
    qCDebug(lcSetup).noquote() << QStringLiteral("*** FETCHING SETUP WIZARD API (forceRefresh: ") +
                                      (forceRefresh ? QStringLiteral("true")
                                                    : QStringLiteral("false")) +
                                      QStringLiteral(") ***");
    if (isLoading || (status && !forceRefresh))
        co_return;

    QPointer<SetupWizardProvider> self(this);
    isLoading = true;
    error.reset();
    notifyListeners();
    try {
        std::optional<SetupWizardStatus> answer = co_await m_service.getSetupWizardStatus();
        if (!self)
            co_return;
        if (answer)
            status = std::move(answer);
        else
            error = QStringLiteral("Failed to load setup wizard status");
    } catch (const std::exception &failure) {
        if (!self)
            co_return;
        error = QString::fromUtf8(failure.what());
    }
    isLoading = false;
    notifyListeners();
}

namespace {

// What a step's or the sample data's reply says: done when its `status` is the JSON true, else
// the server's message (none: the caller's fallback).
WriteOutcome replyOutcome(const Json &reply) {
    const auto flag = reply.is_object() ? reply.find("status") : reply.end();
    const bool accepted =
        reply.is_object() && flag != reply.end() && flag->is_boolean() && flag->get<bool>();
    WriteOutcome outcome(accepted);
    outcome.sent = true;
    if (!accepted) {
        outcome.message = JsonReader::readText(reply, {"message"});
        outcome.description = outcome.message;
    }
    return outcome;
}

// Sample data has no key of its own: there is one set per garage.
const QString sampleDataKey = QStringLiteral("sample-data");

QCoro::Task<WriteOutcome> sentSampleData() {
    SetupWizardService service(ApiClient::instance());
    QCoro::Task<WriteOutcome> sent = sentWrite(service.addSampleData(), &replyOutcome);
    co_return co_await std::move(sent);
}

// Whether the checklist read again shows the sample data added; none when it could not be read.
QCoro::Task<std::optional<UnsettledWrites::Sighting>> sampleDataSeen(QString) {
    SetupWizardService service(ApiClient::instance());
    const std::optional<SetupWizardStatus> checklist = co_await service.getSetupWizardStatus();
    if (!checklist)
        co_return std::nullopt;
    co_return checklist->canAddSampleData ? UnsettledWrites::Sighting::Absent
                                          : UnsettledWrites::Sighting::Found;
}

} // namespace

void SetupWizardProvider::beginWrite() {
    isLoading = true;
    error.reset();
    notifyListeners();
}

QCoro::Task<WriteOutcome> SetupWizardProvider::submitStep(QString stepKey, Json fields) {
    QPointer<SetupWizardProvider> self(this);
    beginWrite();
    QCoro::Task<WriteOutcome> sent =
        sentWrite(m_service.submitStepData(std::move(stepKey), std::move(fields)), &replyOutcome);
    WriteOutcome outcome = co_await std::move(sent);
    outcome = UnsettledWrites::told(std::move(outcome), RecordWrite::Update);
    if (!self)
        co_return outcome;
    co_return co_await settleWrite(std::move(outcome), QStringLiteral("Failed to submit step"));
}

QCoro::Task<WriteOutcome> SetupWizardProvider::addSampleData() {
    QPointer<SetupWizardProvider> self(this);
    beginWrite();
    QCoro::Task<WriteOutcome> write =
        m_unsettledSamples.run(sampleDataKey, &sampleDataSeen, &sentSampleData);
    WriteOutcome outcome = co_await std::move(write);
    if (!self)
        co_return outcome;
    co_return co_await settleWrite(std::move(outcome), QStringLiteral("Failed to add sample data"));
}

// A write's end for the holder: reload on acceptance, else keep its text (or the fallback) as
// the error.
QCoro::Task<WriteOutcome> SetupWizardProvider::settleWrite(WriteOutcome outcome,
                                                           QString fallbackMessage) {
    QPointer<SetupWizardProvider> self(this);
    if (outcome.ok) {
        isLoading = false;
        co_await fetchStatus(true);
        if (self)
            notifyListeners();
        co_return outcome;
    }
    // A refusal or a failure tells what failed as the client wrote it down; an outcome unknown
    // keeps its own text.
    if (!outcome.unknown && outcome.failure)
        outcome.message = failureDescription(outcome.failure);
    if (outcome.message.isEmpty())
        outcome.message = fallbackMessage;
    error = outcome.message;
    isLoading = false;
    notifyListeners();
    co_return outcome;
}
