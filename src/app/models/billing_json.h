#pragma once

#include "core/utils/json.h"
#include "core/utils/json_reader.h"

#include <QList>
#include <QString>
#include <optional>

// Readers the invoice and quotation records share: a text key that takes JSON strings alone,
// amounts that accept numeric text, and lists of objects that leave out (and log) any element that
// is not an object, so that one odd element never costs the whole record or list.
namespace BillingJson {

// The first of the keys holding a JSON string; a key holding another kind counts as absent.
std::optional<QString> stringAt(const Json &object, JsonReader::Keys keys);

// The first non-null value under the keys read as a real number (numeric text included); none
// when there is none or it is not a number.
std::optional<double> amountAt(const Json &object, JsonReader::Keys keys);

// The value under the key when it is an object.
std::optional<Json> objectAt(const Json &object, const char *key);

// The objects of a list; other elements are left out with a debug line naming `what`.
QList<Json> objectsOf(const Json &list, const char *what);

// The objects of the list under the key, or none when the key holds no list.
std::optional<QList<Json>> objectListAt(const Json &object, const char *key);

// The objects of the list under the first non-null key; empty when that holds no list.
QList<Json> objectsAt(const Json &object, JsonReader::Keys keys, const char *what);

// A chosen record's id as the whole number a body sends; none when nothing was chosen or the id
// is not a positive whole number (such a body is not sent: no other record stands in for it).
std::optional<Json> chosenId(const std::optional<QString> &id);

// A text a body sends, or `standIn` while there is none.
Json textOr(const std::optional<QString> &text, const QString &standIn);

// Today's local date as "yyyy-MM-dd".
QString today();

// A list of objects as a JSON array, for writing it back.
Json arrayOf(const QList<Json> &objects);

// `copyWith`'s rule: a value given replaces the field, none keeps it.
template <typename Field, typename Value>
void takeIfSet(Field &field, const std::optional<Value> &value) {
    if (value)
        field = *value;
}

} // namespace BillingJson
