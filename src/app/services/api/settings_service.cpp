/*
 * Reads and saves the general settings over HTTP, building each address by putting a path behind
 * the client's apiBase(). Both calls judge the reply by the same test, `status` being a JSON true,
 * and log a failure before deciding what the caller gets. A failed read ends as none and a failed
 * save as false, except that an ApiException with outcomeUnknown set is thrown on.
 */
#include "services/api/settings_service.h"
#include "core/utils/log_categories.h"

#include "records/api/api_client.h"

#include <QDebug>
#include <stdexcept>

namespace {

// The type check comes before get<bool>(), which throws on a JSON value of another type: a
// `status` of 1 or "true" counts as not true here.
bool statusIsTrue(const Json &reply) {
    const auto status = reply.find("status");
    return status != reply.end() && status->is_boolean() && status->get<bool>();
}

void logFailure(const char *operation, const std::exception &error) {
    qCDebug(lcApi).noquote() << QLatin1String(operation) + QStringLiteral(" error: ") +
                                    QString::fromUtf8(error.what());
}

} // namespace

SettingsService &SettingsService::instance() {
    static SettingsService service;
    return service;
}

SettingsService::SettingsService()
    : m_api(ApiClient::instance()) {}

QString SettingsService::address(const QString &path) const {
    return m_api.apiBase() + path;
}

QCoro::Task<std::optional<GeneralSettingSummary>> SettingsService::getGeneralSettings() {
    try {
        const Json reply =
            co_await m_api.get(address(QStringLiteral("/setting/general_setting/list")));
        const auto data = reply.find("data");
        if (!statusIsTrue(reply) || data == reply.end() || !data->is_object())
            co_return std::nullopt;
        // An object that tryFromJson cannot read is thrown to the catch below and logged, while a
        // reply without `status` true gives none with no log line.
        std::optional<GeneralSettingSummary> summary = GeneralSettingSummary::tryFromJson(*data);
        if (!summary)
            throw std::runtime_error("settings is not an object");
        co_return summary;
    } catch (const std::exception &error) {
        logFailure("SettingsService.getGeneralSettings", error);
    }
    co_return std::nullopt;
}

QCoro::Task<bool> SettingsService::updateGeneralSettings(Json body) {
    try {
        const Json reply = co_await m_api.post(address(QStringLiteral("/setting/general_setting")),
                                               std::move(body));
        co_return statusIsTrue(reply);
    } catch (const ApiException &error) {
        logFailure("SettingsService.updateGeneralSettings", error);
        // Sent with no whole answer: the caller tells the user that it may have been saved.
        if (error.outcomeUnknown)
            throw;
    } catch (const std::exception &error) {
        logFailure("SettingsService.updateGeneralSettings", error);
    }
    co_return false;
}
