#pragma once

// Shared helpers of the compliance and vehicle-sale tests.

#include "core/utils/json.h"
#include "support/fake_rest_server.h"
#include "support/log_capture.h"
#include "support/record_ids.h"
#include "support/test_json.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <initializer_list>

namespace SalesTest {

// A list answer holding these records.
inline Json listOf(std::initializer_list<Json> records) {
    return Json{{"status", true}, {"data", Json(records)}};
}

inline ScriptedResponse delayed(const Json &body, int delayMs, int status = 200) {
    ScriptedResponse response = ScriptedResponse::json(body, status);
    response.delayMs = delayMs;
    return response;
}

} // namespace SalesTest
