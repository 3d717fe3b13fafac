/*
 * Turns loose JSON values into display text, dates and ids, with a set result for missing or
 * unreadable input.
 */
#include "screens/services/service_json_text.h"

QString ServiceJsonText::text(const Json *object, JsonReader::Keys keys, const QString &fallback) {
    if (!object || !object->is_object())
        return fallback;
    const Json *value = JsonReader::find(*object, keys);
    return value ? JsonReader::text(*value) : fallback;
}

QString ServiceJsonText::stored(const Json *object, JsonReader::Keys keys) {
    const QString value = text(object, keys, QString()).trimmed();
    return value == QLatin1String("-") || value == QLatin1String("null") ? QString() : value;
}

// Cuts the text to the 19 characters of the longer format, so a fraction or zone after the seconds
// is ignored; unreadable text gives an invalid date.
QDateTime ServiceJsonText::storedDate(QString text) {
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm"}) {
        const QDateTime date = QDateTime::fromString(text.left(19), QString::fromLatin1(format));
        if (date.isValid())
            return date;
    }
    return QDateTime();
}

// "42" goes out as the number 42, "A7" or an empty id as text.
Json ServiceJsonText::idValue(const QString &id) {
    bool whole = false;
    const qint64 number = id.toLongLong(&whole);
    return whole ? Json(number) : Json(id.toStdString());
}
