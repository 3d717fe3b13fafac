#pragma once

// The service list answer the service benchmarks serve.

#include "core/utils/json.h"

#include <string>

// The services in the shapes and sizes the development backend sends.
inline Json benchServices(int count) {
    static const char *const categories[] = {"General Servicing", "Oil Change & Chain Lube",
                                             "Brake Overhaul & Suspension", "Engine Diagnostics"};
    static const char *const types[] = {"paid", "free", "repeat"};
    static const char *const states[] = {"Open", "In Progress", "Completed", "Pending"};
    Json items = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        items.push_back(
            Json{{"id", i + 1},
                 {"job_no", "JOB-2026-" + n},
                 {"customer_id", std::to_string(1 + i % 300)},
                 {"customer_name", "Customer " + std::to_string(1 + i % 300)},
                 {"vehicle_id", n},
                 {"modelname", "Maruti Suzuki Swift"},
                 {"number_plate", "MH12AB" + n},
                 {"service_date", "2026-03-01"},
                 {"service_category", categories[i % 4]},
                 {"service_type", types[i % 3]},
                 {"assign_to", std::to_string(1 + i % 12)},
                 {"assignee_name", "Vikram Patil"},
                 {"status", states[i % 4]},
                 {"charge", 1500.0 + i},
                 {"branch_id", 1},
                 {"kms_run", "48210"},
                 {"markers", Json::array({Json{{"x", 120.5}, {"y", 88}, {"number", 1}}})}});
    }
    return items;
}
