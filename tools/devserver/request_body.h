#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

// One file part of a multipart request.
struct UploadedFile {
    QString field;
    QString fileName;
    QByteArray contentType;
    QByteArray data;
};

// A request body read as record fields: a JSON object as it comes, the text parts of a
// multipart or url-encoded form as text values, and the file parts apart.
struct RequestBody {
    Json fields = Json::object();
    QList<UploadedFile> files;
    int errorStatus = 0; // 0 when the body could be read
    QString error;
};

RequestBody readRequestBody(const QByteArray &contentType, const QByteArray &body);

// Whether a body read for a create or an update holds nothing to store: no file, and no field
// besides `id` and `_method` with a value (null, blank text and lists or objects of such values
// are none).
bool holdsNothing(const RequestBody &body);
// Whether a field's value is one: not null, not blank text, not a list or object of such values.
bool holdsValue(const Json &value);
