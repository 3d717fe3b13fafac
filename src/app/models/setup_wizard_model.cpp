/*
 * Reads the setup wizard's progress reply strictly: a wrong type under a checked key, or a single
 * unreadable step, turns the whole result into none instead of a default. The status passes each
 * step to the step reader and gives up at the first failure. Missing and null values pass the
 * checks, and the flags and the percentage fall back to false and 0.
 */
#include "models/setup_wizard_model.h"

#include "core/utils/json_reader.h"

namespace {

// Present and not null.
const Json *valueOf(const Json &object, const char *key) {
    return JsonReader::find(object, {key});
}

// The server's flags: true or the number 1; anything else is false.
bool serverFlag(const Json &object, const char *key) {
    const Json *value = valueOf(object, key);
    if (!value)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    // The text "1" and the number 2 are both false; only numeric 1 or 1.0 counts.
    return value->is_number() && value->get<double>() == 1.0;
}

bool isTextOrAbsent(const Json &object, const char *key) {
    const Json *value = valueOf(object, key);
    return !value || value->is_string();
}

bool isWholeNumberOrAbsent(const Json &object, const char *key) {
    // Tests the stored type, not the value: 3 passes, 3.0 does not.
    const Json *value = valueOf(object, key);
    return !value || value->is_number_integer();
}

} // namespace

std::optional<SetupWizardStep> SetupWizardStep::fromJson(const Json &json) {
    if (!json.is_object())
        return std::nullopt;
    // The step number, endpoint and action name are checked but not kept.
    if (!isTextOrAbsent(json, "step_key") || !isTextOrAbsent(json, "title") ||
        !isWholeNumberOrAbsent(json, "step_number") || !isTextOrAbsent(json, "endpoint") ||
        !isTextOrAbsent(json, "action_name"))
        return std::nullopt;
    SetupWizardStep step;
    step.stepKey = JsonReader::readText(json, {"step_key"});
    step.title = JsonReader::readText(json, {"title"});
    step.isCompleted = serverFlag(json, "is_completed");
    return step;
}

std::optional<SetupWizardStatus> SetupWizardStatus::fromJson(const Json &json) {
    if (!json.is_object())
        return std::nullopt;
    if (!isWholeNumberOrAbsent(json, "total_steps") ||
        !isWholeNumberOrAbsent(json, "completed_steps"))
        return std::nullopt;
    // Not kept, but a malformed current step spoils the answer like any other.
    if (const Json *current = valueOf(json, "current_active_step")) {
        if (!SetupWizardStep::fromJson(*current))
            return std::nullopt;
    }

    SetupWizardStatus status;
    if (const Json *steps = valueOf(json, "steps")) {
        if (!steps->is_array())
            return std::nullopt;
        for (const Json &item : *steps) {
            // A null entry fails too, as it is not an object.
            std::optional<SetupWizardStep> step = SetupWizardStep::fromJson(item);
            if (!step)
                return std::nullopt;
            status.steps.append(*step);
        }
    }
    const Json *progress = valueOf(json, "progress_percentage");
    // Taken as sent, with no limit to a range.
    status.progressPercentage = progress && progress->is_number() ? progress->get<double>() : 0.0;
    status.canAddSampleData = serverFlag(json, "can_add_sample_data");
    return status;
}
