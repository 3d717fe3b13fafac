#pragma once

#include "core/utils/json.h"
#include "models/setup_wizard_model.h"
#include "records/store/unsettled_writes.h"
#include "records/store/write_outcome.h"
#include "services/api/setup_wizard_service.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QString>
#include <optional>

// The garage's first-run checklist for the dashboard's set-up card. Sends nothing until asked.
//
// A step or a sample-data request whose answer did not come whole may be stored: it says so
// rather than that it failed. A step sent again sets the same values once more; sample data left
// so is looked for in the checklist read again (it no longer offers sample data once added)
// before it is sent again, so that it is never added twice.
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
    // Done when the server accepted the step; the checklist is then reloaded. Not done: its text
    // is also kept in `error`.
    QCoro::Task<WriteOutcome> submitStep(QString stepKey, Json fields);
    // Done when the server added the sample data (or, its earlier outcome unknown, the checklist
    // shows it added); the checklist is then reloaded.
    QCoro::Task<WriteOutcome> addSampleData();

private:
    void beginWrite();
    QCoro::Task<WriteOutcome> settleWrite(WriteOutcome outcome, QString fallbackMessage);

    SetupWizardService m_service;
    UnsettledWrites m_unsettledSamples;
};
