/*
 * Turns the raw bytes of a request into fields and files, and then judges them against the fields
 * a route knows. readRequestBody chooses a reader by content type and reports a body it can't read
 * through errorStatus. judgeBody does not look at that status, so a caller has to check it first.
 * It then drops what is unknown, refuses the first value of the wrong kind, and refuses a body
 * with nothing left to save. Form keys keep their brackets all the way through; just the part
 * before the first bracket is matched to a known field.
 */
#include "request_body.h"

#include "money_json.h"

#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace {
QByteArray parameterOf(const QByteArray &headerValue, const QByteArray &name) {
    for (const QByteArray &piece : headerValue.split(';')) {
        const QByteArray trimmed = piece.trimmed();
        // The lower-cased copy serves the comparison alone, so name must be given in lower case,
        // while the value keeps its own case, which matters for a boundary. The '=' keeps a longer
        // parameter name from matching.
        if (trimmed.toLower().startsWith(name + '=')) {
            QByteArray value = trimmed.mid(name.size() + 1);
            // A lone quote both starts and ends with a quote, so the length is checked before one
            // is cut from each end.
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

// parameterOf gives an empty value for a parameter that is absent and for one that is empty. This
// tells them apart: filename="" still marks a file part.
bool hasParameter(const QByteArray &headerValue, const QByteArray &name) {
    for (const QByteArray &piece : headerValue.split(';')) {
        if (piece.trimmed().toLower().startsWith(name + '='))
            return true;
    }
    return false;
}

constexpr int kMaxJsonDepth = 256;

// Whether JSON text nests deeper than maxDepth; brackets inside strings do not count.
bool nestsDeeperThan(const QByteArray &text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (inString) {
            // Skipping the character after a backslash keeps an escaped quote from ending the
            // string, after which brackets in the text would be counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Exactly maxDepth levels pass: with 256, the 257th open bracket is refused. Brackets
            // that don't match are left for the parser to report.
            if (++depth > maxDepth)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Text from the wire becomes valid UTF-8 (invalid bytes replaced), so records always dump.
std::string utf8(const QByteArray &bytes) {
    return QString::fromUtf8(bytes).toStdString();
}

// Returns true just when the closing delimiter is reached. Parts read before a failure stay in
// result, so the caller must go by the returned value and not by what was filled in.
bool readMultipart(const QByteArray &body, const QByteArray &contentType, RequestBody &result) {
    const QByteArray boundary = parameterOf(contentType, "boundary");
    if (boundary.isEmpty())
        return false;
    const QByteArray delimiter = "--" + boundary;
    // Anything before the first delimiter is skipped, and so is whatever follows the closing one.
    qsizetype position = body.indexOf(delimiter);
    if (position < 0)
        return false;
    while (true) {
        // At the top of each round position stands on a delimiter. Two dashes after it end the
        // body, a line break opens another part, and anything else is malformed.
        position += delimiter.size();
        if (body.mid(position, 2) == "--")
            return true;
        if (body.mid(position, 2) != "\r\n")
            return false;
        position += 2;
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", position);
        if (headerEnd < 0)
            return false;
        QByteArray name;
        QByteArray fileName;
        QByteArray partType;
        bool isFile = false;
        // Splitting at the line feed leaves a carriage return on each line, which trimming
        // removes. Lines without a colon are ignored.
        for (const QByteArray &line : body.mid(position, headerEnd - position).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            const qsizetype colon = trimmed.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray header = trimmed.left(colon).trimmed().toLower();
            const QByteArray value = trimmed.mid(colon + 1).trimmed();
            if (header == "content-disposition") {
                name = parameterOf(value, "name");
                fileName = parameterOf(value, "filename");
                isFile = hasParameter(value, "filename");
            } else if (header == "content-type") {
                partType = value;
            }
        }
        const qsizetype dataStart = headerEnd + 4;
        // The line break before a delimiter belongs to the delimiter, not to the data, so a file
        // that ends in a line break of its own keeps it.
        const qsizetype next = body.indexOf("\r\n" + delimiter, dataStart);
        if (next < 0)
            return false;
        const QByteArray data = body.mid(dataStart, next - dataStart);
        // A file input left empty still sends its part: no file name and no bytes. That is no
        // file, and neither is a file of no bytes under any name: neither fills a record nor
        // leaves an address behind.
        const bool noFileChosen = isFile && data.isEmpty();
        if (isFile && !noFileChosen) {
            result.files.append(
                {QString::fromUtf8(name), QString::fromUtf8(fileName), partType, data});
        } else if (!isFile && !name.isEmpty()) {
            // A name sent twice keeps its last value, and a part without a name is dropped. Field
            // texts are made valid UTF-8, while a file's bytes are kept as they came.
            result.fields[utf8(name)] = utf8(data);
        }
        // Steps over the line break, so that the next round starts on the delimiter itself.
        position = next + 2;
    }
}
} // namespace

RequestBody readRequestBody(const QByteArray &contentType, const QByteArray &body) {
    RequestBody result;
    // Just the part before the first ';' is lower-cased for the choice; the full header goes to
    // readMultipart, which needs the boundary as it was sent.
    const QByteArray type = contentType.split(';').constFirst().trimmed().toLower();

    if (type.startsWith("multipart/")) {
        if (!readMultipart(body, contentType, result)) {
            result.errorStatus = 400;
            result.error = QStringLiteral("Malformed multipart body");
        }
        return result;
    }
    if (type == "application/x-www-form-urlencoded") {
        // A plus stands for a space in this format and has to be replaced before decoding, or an
        // encoded plus would be lost too: "a+b%2Bc" becomes "a b+c".
        const QUrlQuery query(QString::fromUtf8(body).replace(QLatin1Char('+'), QLatin1Char(' ')));
        for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded))
            result.fields[name.toStdString()] = value.toStdString();
        return result;
    }
    // An empty body is no error here: it gives no fields, and judgeBody decides whether that will
    // do.
    if (body.trimmed().isEmpty())
        return result;

    // Anything else is read as JSON: the program sends every body as JSON. Deep nesting is
    // refused before parsing, as copying such a value recurses once per level.
    if (nestsDeeperThan(body, kMaxJsonDepth)) {
        result.errorStatus = 400;
        result.error = QStringLiteral("The JSON body is nested too deeply");
        return result;
    }
    // With exceptions off, text that can't be parsed gives a discarded value instead of a throw.
    // That is answered with 400; readable JSON of another shape, such as [1], gets 422.
    const Json parsed = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (parsed.is_discarded()) {
        result.errorStatus = 400;
        result.error = QStringLiteral("Malformed JSON body");
    } else if (!parsed.is_object()) {
        result.errorStatus = 422;
        result.error = QStringLiteral("The request body must be a JSON object.");
    } else {
        result.fields = parsed;
    }
    return result;
}

// 0 and false count as values, while null, blank text and containers with nothing but those do
// not: {"a": [null, " "]} holds nothing.
bool holdsValue(const Json &value) {
    if (value.is_null())
        return false;
    if (value.is_string())
        return !QString::fromStdString(value.get<std::string>()).trimmed().isEmpty();
    if (value.is_array() || value.is_object()) {
        for (const Json &element : value)
            if (holdsValue(element))
                return true;
        return false;
    }
    return true;
}

bool holdsNothing(const RequestBody &body) {
    if (!body.files.isEmpty())
        return false;
    for (const auto &[key, value] : body.fields.items()) {
        // These two keys don't count as content, so a body of just an id still holds nothing.
        if (key != "id" && key != "_method" && holdsValue(value))
            return false;
    }
    return true;
}

namespace {

// The key a form field fills: "notes[0][note_text]" fills "notes", "image[]" fills "image".
std::string baseKey(const std::string &key) {
    const size_t bracket = key.find('[');
    // A key that starts with a bracket has no name before it and is kept whole.
    return bracket == std::string::npos || bracket == 0 ? key : key.substr(0, bracket);
}

// The pointer leads into known, so it is valid no longer than that list.
const KnownField *knownAs(const KnownFields &known, const std::string &key) {
    for (const KnownField &field : known) {
        if (key == field.key)
            return &field;
    }
    return nullptr;
}

bool isBlankText(const Json &value) {
    return value.is_string() &&
           QString::fromStdString(value.get<std::string>()).trimmed().isEmpty();
}

bool readsAsNumber(const Json &value) {
    if (value.is_number())
        return true;
    if (!value.is_string())
        return false;
    bool ok = false;
    const double number = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
    return ok && std::isfinite(number);
}

bool readsAsFlag(const Json &value) {
    if (value.is_boolean())
        return true;
    if (value.is_number())
        return value == 0 || value == 1;
    if (!value.is_string())
        return false;
    const QString text = QString::fromStdString(value.get<std::string>()).trimmed().toLower();
    return text == QLatin1String("0") || text == QLatin1String("1") ||
           text == QLatin1String("true") || text == QLatin1String("false");
}

// Whether a value is an amount to the paisa; a bracketed form field is one element of a list.
bool isAmount(const Json &value) {
    return readsAsNumber(value) && MoneyJson::exact(value).has_value();
}

// Whether every value of a list (or the one value) is an amount, or none.
bool areAmounts(const Json &value) {
    if (value.is_array()) {
        // Goes one level deep: [10, null, ""] passes, [[10]] does not, and an empty list does.
        return std::all_of(value.begin(), value.end(), [](const Json &element) {
            return element.is_null() || isBlankText(element) ||
                   (!element.is_array() && areAmounts(element));
        });
    }
    return isAmount(value);
}

// Whether a value (not null, not blank) is of the kind; a bracketed form field is one text of a
// list or an object.
bool ofKind(const Json &value, FieldKind kind, bool bracketed) {
    // Null and blank text fit every kind, so a form may send a field empty. Whether the body as a
    // whole has content is tested later, in holdsNothing.
    if (value.is_null() || isBlankText(value))
        return true;
    switch (kind) {
    case FieldKind::Text:
        return !bracketed && (value.is_string() || value.is_number());
    case FieldKind::Number:
        return !bracketed && readsAsNumber(value);
    case FieldKind::Money:
        return !bracketed && isAmount(value);
    case FieldKind::Amounts:
        return areAmounts(value);
    case FieldKind::Flag:
        return !bracketed && readsAsFlag(value);
    // A single text or number passes as a list, since a form sends "image[]" as one text for each
    // key.
    case FieldKind::List:
        return !value.is_boolean() && !value.is_object();
    case FieldKind::Object:
        // "address[city]" carries one text of the object, so a plain value is right there; under
        // the bare key "address" the value must be an object itself.
        return bracketed ? !value.is_array() && !value.is_object() : value.is_object();
    case FieldKind::File:
        return !bracketed && value.is_string();
    case FieldKind::Any:
        return true;
    }
    return false;
}

// The wording completes "The ... field must be" in judgeBody, so each text needs its article and
// no full stop.
const char *kindText(FieldKind kind) {
    switch (kind) {
    case FieldKind::Text:
        return "a text";
    case FieldKind::Number:
        return "a number";
    case FieldKind::Money:
    case FieldKind::Amounts:
        return "an amount of at most two decimals";
    case FieldKind::Flag:
        return "true or false";
    case FieldKind::List:
        return "a list";
    case FieldKind::Object:
        return "an object";
    case FieldKind::File:
        return "a file";
    case FieldKind::Any:
        break;
    }
    return "a value";
}

} // namespace

// Builds the kept fields and files aside and puts them into body after every field has passed, so
// a refusal for a wrong kind leaves body as it came.
Judgement judgeBody(RequestBody &body, const KnownFields &known) {
    Json kept = Json::object();
    for (const auto &[key, value] : body.fields.items()) {
        if (key == "id" || key == "_method") {
            kept[key] = value;
            continue;
        }
        const std::string base = baseKey(key);
        const KnownField *field = knownAs(known, base);
        // An unknown field is dropped without an error, whatever its value.
        if (!field)
            continue;
        // The kind is checked on this one value, but the refusal names the base key: a bad
        // "notes[0][note_text]" is reported as "notes". Accepted values are stored under the full
        // key.
        if (!ofKind(value, field->kind, base != key)) {
            Judgement refusal;
            refusal.status = 422;
            refusal.field = QString::fromStdString(base);
            refusal.error = QStringLiteral("The %1 field must be %2.")
                                .arg(refusal.field, QLatin1String(kindText(field->kind)));
            return refusal;
        }
        kept[key] = value;
    }
    QList<UploadedFile> files;
    for (const UploadedFile &file : body.files) {
        const KnownField *field = knownAs(known, baseKey(file.field.toStdString()));
        // An upload under a field of another kind is dropped, just as an unknown field is.
        if (field && (field->kind == FieldKind::File || field->kind == FieldKind::Any))
            files.append(file);
    }
    body.fields = std::move(kept);
    body.files = std::move(files);
    // Must come after the filtering: a body with an id and one unknown field has content as sent,
    // but nothing left to save.
    if (holdsNothing(body)) {
        Judgement refusal;
        refusal.status = 422;
        refusal.error = QStringLiteral("The request holds nothing to save.");
        return refusal;
    }
    return {};
}
