#pragma once

// What the billing tests share: an error answer of the fake server, scripted answers as columns
// of a `_data` table, an answer that comes after the client stopped waiting, and the other
// answers that leave a write's outcome unknown.

#include "records/api/api_client.h"
#include "support/fake_rest_server.h"

#include <QList>
#include <QMetaType>
#include <chrono>
#include <utility>

// How long after the request a late answer comes (the client waits 200 ms).
inline constexpr int lateAnswerMs = 600;

inline ScriptedResponse failingAnswer(int status, const char *message) {
    Json body = Json::object();
    body["message"] = message;
    return ScriptedResponse::json(body, status);
}

// The answers after which the client cannot know whether the server stored what it was sent, each
// the server's `answer` had it come whole: too late, cut off in its body (the length announced,
// or none), or never begun (the connection closed). Used with `scriptUnknown`.
inline QList<std::pair<const char *, ScriptedResponse>> unknownAnswers(const Json &answer) {
    const ScriptedResponse whole = ScriptedResponse::json(answer);
    ScriptedResponse late = whole;
    late.delayMs = lateAnswerMs;
    ScriptedResponse cut = whole;
    cut.closeAfterBytes = whole.body.size() / 2;
    ScriptedResponse cutUnannounced = whole;
    cutUnannounced.body = whole.body.left(whole.body.size() / 2);
    cutUnannounced.lengthUnannounced = true;
    ScriptedResponse closed;
    closed.dropConnection = true;
    return {{"too late", late},
            {"cut off", cut},
            {"cut off, no length", cutUnannounced},
            {"connection closed", closed}};
}

// `method path` answered with one of `unknownAnswers`, the client waiting 200 ms.
inline void scriptUnknown(FakeRestServer &server, const QByteArray &method, const QString &path,
                          const ScriptedResponse &answer) {
    ApiClient::instance().setTimeout(std::chrono::milliseconds(200));
    server.on(method, path, answer);
}

// After `scriptUnknown`: the script gone and the client's usual wait back, so that the retry is
// not judged by the short wait on a loaded machine.
inline void answerAsUsual(FakeRestServer &server) {
    server.clearScript();
    ApiClient::instance().setTimeout(std::chrono::seconds(25));
}
