#pragma once

#include "core/utils/json.h"
#include "core/utils/json_reader.h"

#include <QDateTime>
#include <QString>

// The service form's reading of the loose JSON the service metadata and detail hold, and the id
// it sends back.
struct ServiceJsonText {
    // The text under the first of `keys` present in `object`, else `fallback`.
    static QString text(const Json *object, JsonReader::Keys keys, const QString &fallback);
    // A value the detail stores, "" for none (null, missing or the server's "-").
    static QString stored(const Json *object, JsonReader::Keys keys);
    // A stored expected out date, to the minute or the second, with a blank or a "T".
    static QDateTime storedDate(QString text);
    static QString orElse(const QString &text, const QString &fallback) {
        return text.isEmpty() ? fallback : text;
    }
    // An id as the server keeps it: a whole number when it reads as one.
    static Json idValue(const QString &id);
};
