#include "services/api/setup_wizard_service.h"

#include "core/utils/json_reader.h"
#include "services/api/api_client.h"

#include <QDebug>
#include <stdexcept>

namespace {

Json refusal(const QString &message) {
    Json reply = Json::object();
    reply["status"] = false;
    reply["message"] = JsonReader::toUtf8(message);
    return reply;
}

Json orUnknownError(Json reply) {
    if (reply.is_null())
        return refusal(QStringLiteral("Unknown error occurred"));
    return reply;
}

} // namespace

SetupWizardService::SetupWizardService(ApiClient &api)
    : m_api(api) {}

QCoro::Task<std::optional<SetupWizardStatus>> SetupWizardService::getSetupWizardStatus() {
    try {
        const Json reply = co_await m_api.get(QStringLiteral("/setup-wizard"));
        qDebug().noquote() << QStringLiteral("SETUP WIZARD API RESPONSE: ") +
                                  JsonReader::text(reply);
        const auto status = reply.find("status");
        const auto data = reply.find("data");
        if (status == reply.end() || !status->is_boolean() || !status->get<bool>() ||
            data == reply.end() || data->is_null())
            co_return std::nullopt;
        std::optional<SetupWizardStatus> checklist = SetupWizardStatus::fromJson(*data);
        if (!checklist)
            throw std::runtime_error("the checklist has an unexpected form");
        co_return checklist;
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("Error fetching setup wizard status: ") +
                                  QString::fromUtf8(error.what());
    }
    co_return std::nullopt;
}

QCoro::Task<Json> SetupWizardService::submitStepData(QString stepKey, Json fields) {
    try {
        Json body = Json::object();
        body["step"] = JsonReader::toUtf8(stepKey);
        if (fields.is_object()) {
            for (const auto &[key, value] : fields.items())
                body[key] = value;
        }
        co_return orUnknownError(co_await m_api.post(QStringLiteral("/setup-wizard"), body));
    } catch (const std::exception &error) {
        const QString failure = QString::fromUtf8(error.what());
        qDebug().noquote() << QStringLiteral("Error submitting setup wizard step ") + stepKey +
                                  QStringLiteral(": ") + failure;
        co_return refusal(failure);
    }
}

QCoro::Task<Json> SetupWizardService::addSampleData() {
    try {
        co_return orUnknownError(co_await m_api.post(QStringLiteral("/setup-wizard/sample-data")));
    } catch (const std::exception &error) {
        const QString failure = QString::fromUtf8(error.what());
        qDebug().noquote() << QStringLiteral("Error adding setup wizard sample data: ") + failure;
        co_return refusal(failure);
    }
}
