#pragma once

// Multipart requests and scripted answers in the tests of the record areas: a recorded request's
// parts as texts, and an answer given by its status and body.

#include "support/fake_rest_server.h"

#include <QStringList>

// The multipart parts in order: "name=value" for a text field, "name=file:<file name>" for a file.
inline QStringList partTexts(const RecordedRequest &request) {
    QStringList texts;
    for (const MultipartPart &part : request.parts)
        texts.append(
            part.name + QLatin1Char('=') +
            (part.fileName.isEmpty() ? part.text() : QStringLiteral("file:") + part.fileName));
    return texts;
}

// An answer of this status with this body as it is.
inline ScriptedResponse scriptedAnswer(int status, const QByteArray &body) {
    ScriptedResponse response;
    response.status = status;
    response.body = body;
    return response;
}
