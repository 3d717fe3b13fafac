// The work of reading 5,000 services and 5,000 job cards (two part lines and a labour line each)
// into the workshop holders' lists, as they arrive: 100 pages of 50 of each, each decoded, its
// items read into records and the list state replaced at the end. Beside it, in the same run, a
// bare Qt baseline: QJsonDocument decoding the same pages and reading the same values into plain
// text fields. Prints the median of each and the ratio.
#include "models/jobcard_model.h"
#include "models/service_model.h"
#include "record_load.h"

#include <QCoreApplication>

using namespace RecordLoad;

namespace {

constexpr int kRecords = 5000;
const char *const kStates[] = {"Open", "In Progress", "Completed", "Pending"};

// The records in the shapes and sizes the development backend sends.
Json service(int i) {
    static const char *const categories[] = {"General Servicing", "Oil Change & Chain Lube",
                                             "Brake Overhaul & Suspension", "Engine Diagnostics"};
    const std::string n = std::to_string(i + 1);
    return Json{{"id", i + 1},
                {"job_no", "JOB-2026-" + n},
                {"customer_id", std::to_string(1 + i % 300)},
                {"customer_name", "Customer " + std::to_string(1 + i % 300)},
                {"vehicle_id", n},
                {"modelname", "Maruti Suzuki Swift"},
                {"number_plate", "MH12AB" + n},
                {"service_date", "2026-03-01"},
                {"service_category", categories[i % 4]},
                {"service_type", "paid"},
                {"assign_to", std::to_string(1 + i % 12)},
                {"assignee_name", "Vikram Patil"},
                {"status", kStates[i % 4]},
                {"charge", 1500.0 + i},
                {"branch_id", 1},
                {"kms_run", "48210"},
                {"markers", Json::array({Json{{"x", 120.5}, {"y", 88}, {"number", 1}},
                                         Json{{"x", 310}, {"y", 140.25}, {"number", 2}}})}};
}

Json jobCard(int i) {
    const std::string n = std::to_string(i + 1);
    Json parts = Json::array();
    for (int line = 0; line < 2; ++line)
        parts.push_back(Json{{"product_id", 10 + line},
                             {"product_name", line ? "Brake Pad Set" : "Engine Oil 5W-30"},
                             {"quantity", 1 + line},
                             {"price", line ? 1450.0 : 620.5}});
    return Json{
        {"id", i + 1},
        {"job_no", "JOB-2026-" + n},
        {"customer",
         {{"id", 1 + i % 300},
          {"name", "Customer " + n},
          {"mobile_no", "98460" + std::to_string(10000 + i % 90000)}}},
        {"vehicle",
         {{"id", i + 1}, {"model_name", "Hyundai Creta"}, {"number_plate", "KL07CD" + n}}},
        {"assignee", {{"name", "Anil Kumar"}}},
        {"status", kStates[i % 4]},
        {"service_type", "paid"},
        {"branch_id", 1},
        {"jobcard_details",
         {{"in_date", "2026-12-01 09:30:00"}, {"out_date", nullptr}, {"kms_run", "48210"}}},
        {"products", parts},
        {"laborItems", Json::array({Json{{"description", "Brake bleeding"}, {"charge", 450}}})},
        {"charge", 2500}};
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const std::vector<QByteArray> services = pages(kRecords, std::string(), service);
    const std::vector<QByteArray> jobCards = pages(kRecords, std::string(), jobCard);
    return compare(
        "services and job cards",
        [&] {
            return readIntoHolder<ServiceModel>(services, std::string()) +
                   readIntoHolder<JobCardModel>(jobCards, std::string());
        },
        [&] { return readBare(services, std::string()) + readBare(jobCards, std::string()); });
}
