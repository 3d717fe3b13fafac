#pragma once

#include "core/utils/json.h"
#include "models/setup_wizard_model.h"
#include "services/api/setup_wizard_service.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QString>
#include <optional>

// The garage's first-run checklist for the dashboard's set-up card. Sends nothing until asked.
class SetupWizardProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit SetupWizardProvider(QObject *parent = nullptr);

    std::optional<SetupWizardStatus> status; // once loaded, only replaced by a newer checklist
    bool isLoading = false;
    std::optional<QString> error;

    // Without forceRefresh a held checklist is not asked for again; nothing is sent while an
    // operation is running.
    QCoro::Task<> fetchStatus(bool forceRefresh = false);
    // True when the server accepted the step; the checklist is then reloaded.
    QCoro::Task<bool> submitStep(QString stepKey, Json fields);
    // True when the server added the sample data; the checklist is then reloaded.
    QCoro::Task<bool> addSampleData();

private:
    QCoro::Task<bool> runWrite(Json reply, QString fallbackMessage);

    SetupWizardService m_service;
};
