#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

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

// What a route keeps under a key of a create or an update.
enum class FieldKind {
    Text,    // a text; a number is taken as its text
    Number,  // a number, or a text that reads as one (a form's fields are texts); blank is none
    Money,   // an amount: a number as above with at most two decimals of value (12.340, not 12.345)
    Amounts, // a list of amounts, or one amount; from a form, bracketed fields ("amount[0]")
    Flag,    // true or false, 0 or 1, or their texts
    List,    // a list, or one value of it; from a form, bracketed fields ("notes[0][note_text]")
    Object,  // an object; from a form, bracketed fields ("address[city]")
    File,    // an uploaded file (its part, or "<key>[]" for several)
    Any,     // whatever the route reads itself
};

struct KnownField {
    const char *key;
    FieldKind kind;
};

// The keys a create or an update of one route keeps, each with its kind.
using KnownFields = std::vector<KnownField>;

// Judges a create's or an update's body by the route's known fields: keys and files the route
// does not know are dropped first (so that they never make a record), then a known key holding a
// value of another kind is refused (422: a true or an object where a text or a number is meant is
// never stored as its text, an amount of a third decimal is never rounded nor kept as sent), and
// so is a body in which no known field holds a value. `id` is left
// to the store, which never takes it from a body, and `_method` to the server. Answers 0 when the
// body may be stored.
struct Judgement {
    int status = 0;
    QString error;
    QString field; // the field refused, when one was
};
Judgement judgeBody(RequestBody &body, const KnownFields &known);
