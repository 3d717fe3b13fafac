#pragma once

// What the billing tests share: an error answer of the fake server, and scripted answers as
// columns of a `_data` table.

#include "support/fake_rest_server.h"

#include <QMetaType>

inline ScriptedResponse failingAnswer(int status, const char *message) {
    Json body = Json::object();
    body["message"] = message;
    return ScriptedResponse::json(body, status);
}
