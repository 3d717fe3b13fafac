#include "providers/setup_wizard_provider.h"
#include "core/utils/log_categories.h"

#include "core/utils/json_reader.h"
#include "records/api/api_client.h"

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

QCoro::Task<bool> SetupWizardProvider::submitStep(QString stepKey, Json fields) {
    QPointer<SetupWizardProvider> self(this);
    isLoading = true;
    error.reset();
    notifyListeners();
    Json reply;
    try {
        reply = co_await m_service.submitStepData(std::move(stepKey), std::move(fields));
    } catch (const std::exception &failure) {
        reply = Json{{"status", false}, {"message", failure.what()}};
    }
    if (!self)
        co_return false;
    co_return co_await runWrite(std::move(reply), QStringLiteral("Failed to submit step"));
}

QCoro::Task<bool> SetupWizardProvider::addSampleData() {
    QPointer<SetupWizardProvider> self(this);
    isLoading = true;
    error.reset();
    notifyListeners();
    Json reply;
    try {
        reply = co_await m_service.addSampleData();
    } catch (const std::exception &failure) {
        reply = Json{{"status", false}, {"message", failure.what()}};
    }
    if (!self)
        co_return false;
    co_return co_await runWrite(std::move(reply), QStringLiteral("Failed to add sample data"));
}

// What a step or sample-data reply means for the holder: reload on acceptance, else keep the
// server's message (or the fallback) as the error.
QCoro::Task<bool> SetupWizardProvider::runWrite(Json reply, QString fallbackMessage) {
    QPointer<SetupWizardProvider> self(this);
    const auto flag = reply.is_object() ? reply.find("status") : reply.end();
    const bool accepted =
        reply.is_object() && flag != reply.end() && flag->is_boolean() && flag->get<bool>();
    if (accepted) {
        isLoading = false;
        co_await fetchStatus(true);
        if (!self)
            co_return true;
        notifyListeners();
        co_return true;
    }
    const Json *message = JsonReader::find(reply, {"message"});
    error = message ? JsonReader::text(*message) : fallbackMessage;
    isLoading = false;
    notifyListeners();
    co_return false;
}
