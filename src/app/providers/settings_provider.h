#pragma once

#include "core/utils/json.h"
#include "models/extra_system_models.h"
#include "records/store/write_outcome.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QList>

class SettingsService;

// The garage's identity for the job-card headers and the custom-field definitions of the
// customer form. Sends nothing until a screen asks.
class SettingsProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit SettingsProvider(QObject *parent = nullptr);

    GeneralSettingSummary generalSettings; // local defaults until the server answers
    QList<CustomFieldModel> customFields;  // nothing fills this list

    // Keeps what is held when the load fails.
    QCoro::Task<> fetchGeneralSettings();
    // Shows the body's identity fields at once and sends the body; done when the server took it.
    // On a refusal or failure the identity held before comes back and it is not done; one whose
    // outcome is unknown says so, and saving again sends the same values once more.
    QCoro::Task<WriteOutcome> saveGeneralSettings(Json body);

private:
    void _initFromLocal();

    SettingsService &m_service;
};
