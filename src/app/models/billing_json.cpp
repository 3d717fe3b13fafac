/*
 * Turns loosely typed JSON into the text, amounts and object lists a billing record needs, and
 * prepares some values for the bodies it sends. Most readers look a key up with JsonReader::find
 * and return none on a mismatch, which leaves the default to the caller. The list readers share
 * one filter, objectsOf, and differ in what they return when there is no list.
 */
#include "models/billing_json.h"

#include "core/utils/log_categories.h"

#include <QDate>
#include <QDebug>

namespace BillingJson {

std::optional<Json> chosenId(const std::optional<QString> &id) {
    if (!id)
        return std::nullopt;
    bool ok = false;
    const qint64 number = id->trimmed().toLongLong(&ok);
    // " 42 " gives 42, while "0", "-3", "4.5", blank text or a number too large for 64 bits gives
    // none.
    return ok && number > 0 ? std::optional<Json>(number) : std::nullopt;
}

Json textOr(const std::optional<QString> &text, const QString &standIn) {
    return JsonReader::toUtf8(text.value_or(standIn));
}

QString today() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<QString> stringAt(const Json &object, JsonReader::Keys keys) {
    for (std::string_view key : keys) {
        // Each key is looked up alone, because one lookup over all the keys would stop at a number
        // under the first and never reach a string under the second.
        const Json *value = JsonReader::find(object, {key});
        if (value && value->is_string())
            return JsonReader::text(*value);
    }
    return std::nullopt;
}

std::optional<double> amountAt(const Json &object, JsonReader::Keys keys) {
    const Json *value = JsonReader::find(object, keys);
    // A single value is tried: non-numeric text under the first key gives none even when the next
    // key holds 12.5.
    return value ? JsonReader::tryParseReal(*value) : std::nullopt;
}

std::optional<Json> objectAt(const Json &object, const char *key) {
    const Json *value = JsonReader::find(object, {key});
    if (value && value->is_object())
        return *value;
    return std::nullopt;
}

QList<Json> objectsOf(const Json &list, const char *what) {
    QList<Json> objects;
    if (!list.is_array())
        return objects;
    objects.reserve(qsizetype(list.size()));
    for (const Json &element : list) {
        if (element.is_object())
            objects.append(element);
        else
            qCDebug(lcBilling).noquote()
                << "Skipped an element of" << what << "that is not an object";
    }
    return objects;
}

std::optional<QList<Json>> objectListAt(const Json &object, const char *key) {
    const Json *value = JsonReader::find(object, {key});
    if (!value || !value->is_array())
        return std::nullopt;
    return objectsOf(*value, key);
}

QList<Json> objectsAt(const Json &object, JsonReader::Keys keys, const char *what) {
    const Json *list = JsonReader::find(object, keys);
    return list ? objectsOf(*list, what) : QList<Json>();
}

Json arrayOf(const QList<Json> &objects) {
    Json out = Json::array();
    for (const Json &object : objects)
        out.push_back(object);
    return out;
}

} // namespace BillingJson
