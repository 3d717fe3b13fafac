#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>
#include <optional>

// One step of the garage's first-run checklist.
class SetupWizardStep {
public:
    // None when a key holds another form than the server's (a list item that is not an object,
    // a number where a text belongs, a text where a whole number belongs).
    static std::optional<SetupWizardStep> fromJson(const Json &json);

    bool operator==(const SetupWizardStep &other) const = default;

    QString stepKey;
    QString title;
    bool isCompleted = false;
};

// The checklist: progress, the steps in server order and whether sample data may be added.
class SetupWizardStatus {
public:
    // None when the answer is not an object or any key, kept or not, has an unexpected form.
    static std::optional<SetupWizardStatus> fromJson(const Json &json);

    bool operator==(const SetupWizardStatus &other) const = default;

    double progressPercentage = 0.0;
    bool canAddSampleData = false;
    QList<SetupWizardStep> steps;
};
