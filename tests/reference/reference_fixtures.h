#pragma once

#include "core/utils/json.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_json.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <optional>

namespace ReferenceFixtures {

// An answer that arrives only after the given delay.
inline ScriptedResponse late(const Json &body, int delayMs, int status = 200) {
    ScriptedResponse response = ScriptedResponse::json(body, status);
    response.delayMs = delayMs;
    return response;
}

// The connection is closed without an answer, as when the server cannot be reached.
inline ScriptedResponse unreachable() {
    ScriptedResponse response;
    response.dropConnection = true;
    return response;
}

} // namespace ReferenceFixtures
