#pragma once

#include "core/utils/json.h"
#include "models/setup_wizard_model.h"

#include <QCoroTask>
#include <QString>
#include <optional>

class ApiClient;

// The first-run checklist on the server. Made by its holder, not shared.
class SetupWizardService {
public:
    explicit SetupWizardService(ApiClient &api);

    // None when the server does not answer `status` true with a readable `data`.
    QCoro::Task<std::optional<SetupWizardStatus>> getSetupWizardStatus();
    // The reply (an empty one as {status: false, message: "Unknown error occurred"}); a failure is
    // logged and reaches the caller, which tells a refusal from an outcome left unknown.
    QCoro::Task<Json> submitStepData(QString stepKey, Json fields);
    QCoro::Task<Json> addSampleData();

private:
    ApiClient &m_api;
};
