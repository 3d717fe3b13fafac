#pragma once

// What the billing tests share: an error answer of the fake server, scripted answers as columns
// of a `_data` table, and an answer that comes after the client stopped waiting.

#include "records/api/api_client.h"
#include "support/fake_rest_server.h"

#include <QMetaType>
#include <chrono>

// How long after the request a late answer comes: wait this long before scripting the retry.
inline constexpr int lateAnswerMs = 600;

// The client waits 200 ms; the server answers `method path` with `answer` only after that, so the
// write's outcome stays unknown to the client.
inline void answerTooLate(FakeRestServer &server, const QByteArray &method, const QString &path,
                          const Json &answer) {
    ApiClient::instance().setTimeout(std::chrono::milliseconds(200));
    ScriptedResponse late = ScriptedResponse::json(answer);
    late.delayMs = lateAnswerMs;
    server.on(method, path, late);
}

inline ScriptedResponse failingAnswer(int status, const char *message) {
    Json body = Json::object();
    body["message"] = message;
    return ScriptedResponse::json(body, status);
}
