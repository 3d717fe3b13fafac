/*
 * Works out the set-up checklist from a fixed table of steps and from two sources of progress: the
 * record collections and the set of submitted step keys. status() asks isCompleted() about each
 * step and derives the totals and the current step from the answers. submitStep() and
 * addSampleData() change what the next status() finds, either through m_submitted or by adding
 * records. The submissions and the sample flag are members, so they last as long as the object.
 */
#include "setup_checklist.h"

#include "documents.h"
#include "record_store.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {
// The key is what a client submits and what m_submitted holds, so it must be unique in the table.
// The collection doubles as the endpoint that status() reports.
struct Step {
    const char *key;
    const char *title;
    const char *collection; // none for a step that only a submission completes
};

// In the order the checklist shows them.
const Step kSteps[] = {
    {"settings", "Garage Settings", nullptr},
    {"customer", "Add Customer", "/users/customers"},
    {"employee", "Add Employee", "/users/employees"},
    {"supplier", "Add Supplier", "/inventory/suppliers"},
    {"vehicle", "Add Vehicle", "/vehicles"},
    {"product", "Add Product", "/inventory/products"},
    {"purchase", "Add Purchase", "/inventory/purchases"},
    {"observation_library", "Observation Checkpoints", "/observation"},
    {"job_card", "First Job Card", "/jobcards"},
};

// Each top-level key is a collection path that addSampleData() passes to the record store
// unchanged, so it must match the path in kSteps for its records to complete a step.
const char *const kSampleData = R"json(
{
  "/inventory/suppliers": [
    {"firstname": "Manoj", "lastname": "Pillai", "company_name": "Malabar Auto Spares",
     "email": "sales@malabar-spares.test", "mobile": "9847011111", "country_id": 101,
     "state_id": 1, "city_id": 1, "address": "Banerji Road, Kochi"}
  ],
  "/inventory/products": [
    {"name": "Engine Oil 5W-30 (1 L)", "product_no": "PRD-0001", "price": 650,
     "selling_price": 780, "stock_quantity": 24, "unit_name": "Litre",
     "supplier_name": "Malabar Auto Spares"},
    {"name": "Oil Filter", "product_no": "PRD-0002", "price": 280, "selling_price": 350,
     "stock_quantity": 15, "unit_name": "Pcs", "supplier_name": "Malabar Auto Spares"}
  ],
  "/vehicles": [
    {"customer_id": 1, "customer_name": "Aarav Sharma", "vehicle_type": "Car",
     "vehicle_brand": "Maruti Suzuki", "modelname": "Swift", "number_plate": "KL07AB1234",
     "chassisno": "MA3EWDE1S00123456", "engineno": "K12MN1234567", "fuel_type": "Petrol",
     "color": "White", "modelyear": "2021", "odometerreading": 18250}
  ]
}
)json";
} // namespace

SetupChecklist::SetupChecklist(RecordStore &records, DocumentStore &documents)
    : m_records(records)
    , m_documents(documents) {}

// A submission counts for good, while completion through records can be undone: deleting the last
// vehicle reopens "vehicle" unless that step was submitted. The null test keeps a step without a
// collection from being looked up.
bool SetupChecklist::isCompleted(const char *stepKey, const char *collection) const {
    if (m_submitted.contains(QLatin1String(stepKey)))
        return true;
    return collection && !m_records.list(QLatin1String(collection)).isEmpty();
}

Json SetupChecklist::status() const {
    Json steps = Json::array();
    Json currentStep = nullptr;
    int completed = 0;
    int number = 0;
    for (const Step &step : kSteps) {
        const bool done = isCompleted(step.key, step.collection);
        Json item = Json::object();
        item["step_number"] = ++number;
        item["step_key"] = step.key;
        item["title"] = step.title;
        item["is_completed"] = done;
        // A step without a collection points to the general settings, where its submission is
        // written.
        item["endpoint"] =
            step.collection ? step.collection : kGeneralSettingsDocument.toStdString();
        item["action_name"] = nullptr;
        if (done)
            ++completed;
        else if (currentStep.is_null())
            currentStep = item;
        steps.push_back(item);
    }
    // Counted from the table, so a new step is included by itself. The factor 10000 keeps two
    // decimals through the rounding: 4 of 9 gives 4444.4, rounded to 4444, then 44.44.
    const int total = static_cast<int>(std::size(kSteps));
    // Two decimals are plenty for a progress bar.
    const double percentage = std::round(10000.0 * completed / total) / 100.0;

    Json status = Json::object();
    status["progress_percentage"] = percentage;
    status["total_steps"] = total;
    status["completed_steps"] = completed;
    status["is_all_completed"] = completed == total;
    status["current_active_step"] = currentStep;
    status["can_add_sample_data"] = !m_sampleDataAdded;
    status["steps"] = steps;
    return status;
}

// Unknown keys are turned away first, so m_submitted holds only keys from the table. Submitting a
// step again adds nothing to the set, but "settings" merges its fields each time.
bool SetupChecklist::submitStep(const QString &stepKey, const Json &fields) {
    const auto known = std::find_if(std::begin(kSteps), std::end(kSteps), [&](const Step &step) {
        return stepKey == QLatin1String(step.key);
    });
    if (known == std::end(kSteps))
        return false;
    if (stepKey == QLatin1String("settings")) {
        // The keys that steer the request are stripped from a copy, or they would end up among the
        // general settings.
        Json settings = fields;
        for (const char *key : {"step", "step_key", "_method"})
            settings.erase(key);
        m_documents.merge(kGeneralSettingsDocument, settings);
    }
    m_submitted.insert(stepKey);
    return true;
}

// The flag alone guards against a second load; deleting the sample records does not make them
// available again.
bool SetupChecklist::addSampleData() {
    if (m_sampleDataAdded)
        return false;
    const Json samples = Json::parse(kSampleData);
    for (auto it = samples.begin(); it != samples.end(); ++it) {
        for (const Json &record : it.value())
            m_records.create(QString::fromStdString(it.key()), record);
    }
    m_sampleDataAdded = true;
    return true;
}
