#pragma once

#include "core/utils/json.h"
#include "models/extra_system_models.h"

#include <QCoroTask>
#include <QString>
#include <optional>

class ApiClient;

// The light general settings. Neither operation fails towards its caller.
class SettingsService {
public:
    static SettingsService &instance();

    // None when the server does not answer with `status` true and a readable `data` object.
    QCoro::Task<std::optional<GeneralSettingSummary>> getGeneralSettings();
    // True when the server answers with `status` true.
    QCoro::Task<bool> updateGeneralSettings(Json body);

private:
    SettingsService();
    QString address(const QString &path) const;

    ApiClient &m_api;
};
