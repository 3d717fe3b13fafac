// The writes of the set-up checklist: a step's values and the sample data.

#include "providers/setup_wizard_provider.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "write_outcomes/write_table.h"

#include <functional>

namespace {

using namespace WriteTable;

// The checklist the server answers while it holds `records`: the step done once a step's values
// are held, sample data offered until they are added.
Json checklistOf(const Json &records) {
    // With no records held, this is the answer as it stands: sample data on offer and the second
    // step open. The percentage and counts stay fixed; the loop below changes two flags.
    Json answer = json(R"j({"status": true, "data": {"progress_percentage": 50,
        "can_add_sample_data": true, "total_steps": 2, "completed_steps": 1,
        "is_all_completed": false, "steps": [
          {"step_key": "general", "title": "Garage details", "is_completed": true,
           "step_number": 1},
          {"step_key": "customer", "title": "Add a customer", "is_completed": false,
           "step_number": 2}]}})j");
    // The key present in a record decides its effect: {"sample": true} withdraws the offer, and a
    // record with "step" completes the customer step, at index 1.
    for (const Json &record : records) {
        if (record.contains("sample"))
            answer["data"]["can_add_sample_data"] = false;
        if (record.contains("step"))
            answer["data"]["steps"][1]["is_completed"] = true;
    }
    return answer;
}

// Both parts are needed: a status is missing before the first answer, and it may be present while
// a later read is still under way.
bool checklistSettled(SetupWizardProvider &holder) {
    return holder.status.has_value() && !holder.isLoading;
}

QList<Write> setupWizardWrites() {
    QList<Write> all;
    const auto checklistRead = [](SetupWizardProvider &holder) { return holder.fetchStatus(); };
    // checklistOf is passed as the listing because this path answers with a checklist, not with
    // rows. The stored record must have the "step" key that it looks for.
    all.append(keptInForm(
        Write{"set-up step", "POST", "/setup-wizard", "/setup-wizard", Json::array(),
              json(R"j({"step": "customer", "first_name": "Asha"})j"), true,
              held<SetupWizardProvider>(
                  checklistRead,
                  [](SetupWizardProvider &holder) {
                      Json fields = Json::object();
                      fields["first_name"] = "Asha";
                      return holder.submitStep(QStringLiteral("customer"), std::move(fields));
                  },
                  &checklistSettled),
              &checklistOf}));
    // No step is involved here; the "sample" key in the stored record is what turns the offer off.
    all.append(keptInForm(
        Write{"sample data", "POST", "/setup-wizard/sample-data", "/setup-wizard", Json::array(),
              json(R"j({"sample": true})j"), false,
              held<SetupWizardProvider>(
                  checklistRead, [](SetupWizardProvider &holder) { return holder.addSampleData(); },
                  &checklistSettled),
              &checklistOf}));
    return all;
}

} // namespace

// As a namespace-scope constant this has internal linkage even outside the unnamed namespace.
const int setupWizardContributed = contribute("set-up wizard", &setupWizardWrites);
