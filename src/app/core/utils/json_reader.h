#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string_view>

// The readers every model shares. None of them throws, odd input giving the fallback, but for the
// strict readers below, whose failure fails the whole record's read.
namespace JsonReader {

using Keys = std::initializer_list<std::string_view>;

// Text form of a value: a string as it is, null as empty text, true/false, numbers in decimal,
// lists and objects as compact JSON.
QString text(const Json &value);

// The value under the first of the keys that holds a non-null value; nullptr when none does or
// when the object is not an object.
const Json *find(const Json &object, Keys keys);

// The value under the first of the keys that is present at all, null included; nullptr otherwise.
const Json *findPresent(const Json &object, Keys keys);

// The objects of the list under the first key that holds a list; anything else in it is left out.
QList<Json> objectList(const Json &object, Keys keys);

// The object with only the given keys, in its own order: what a record keeps of a nested object
// or a choice list's entry it reads a few fields of (a whole vehicle per job card would cost
// kilobytes each). Anything that is not an object gives an empty object.
Json keptKeys(const Json &object, Keys keys);

QString readText(const Json &object, Keys keys, const QString &fallback = QString());
std::optional<QString> readOptionalText(const Json &object, Keys keys);
qint64 readInt(const Json &object, Keys keys, qint64 fallback = 0);
std::optional<qint64> readOptionalInt(const Json &object, Keys keys);
double readDouble(const Json &object, Keys keys, double fallback = 0.0);
std::optional<double> readOptionalDouble(const Json &object, Keys keys);
bool readFlag(const Json &object, Keys keys, bool fallback = false);

// The value's text form read as a whole number, surrounding blanks ignored; none when it is not one
// ("12.0", "abc" and null are not).
std::optional<qint64> tryParseInt(const Json &value);
// A whole number as servers send it: a JSON number or a text with no fractional part (12, 12.0,
// "12.00", " 12 "); none for a real fraction (12.5), an exponent, other text and null.
std::optional<qint64> tryParseWhole(const Json &value);
// A JSON number, or a text that reads as a finite number, surrounding blanks ignored; none for
// anything else (null, true/false, lists, objects, other text).
std::optional<double> tryParseReal(const Json &value);
// The first of the keys whose non-null value reads as a whole number; a key whose value does not
// parse gives way to the next one.
std::optional<qint64> readParsedInt(const Json &object, Keys keys);

// Thrown by the strict readers: a value a record cannot be read with. A list holding such a record
// fails its load as a whole, so that no row shows a figure the server did not send.
struct Unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// While one lives on this thread, the values read are the program's own (a form's body read back
// as a record, a write's answer laid over it), not a list the server sent: `strictNumber` and
// `strictAmount` read them as the lenient readers do (a number's text as its number), since a
// throw there would fail a write over a value no server sent.
class OwnValues {
public:
    OwnValues();
    ~OwnValues();
    OwnValues(const OwnValues &) = delete;
    OwnValues &operator=(const OwnValues &) = delete;
};

// An amount or a count as it must come: a finite JSON number, whole or real. Anything else (a
// number sent as text, true, a list, an object, a number beyond a real's range) throws
// Unreadable naming `key` (read leniently while `OwnValues` lives).
double strictNumber(const Json &value, std::string_view key);
// The first of the keys holding a non-null value, read by `strictNumber`; none when none holds one.
std::optional<double> readStrictNumber(const Json &object, Keys keys);
// An amount of money as it must come: `strictNumber`, and within the money rule's range (±10^15
// rupees); a larger one (1e308) throws Unreadable naming `key`, never shown as hundreds of digits.
double strictAmount(const Json &value, std::string_view key);
// The first of the keys holding a non-null value, read by `strictAmount`; none when none holds one.
std::optional<double> readStrictAmount(const Json &object, Keys keys);
// The object under the key; nullptr when it is absent or null; any other kind throws Unreadable.
const Json *strictObject(const Json &object, std::string_view key);
// The elements of a list value, each of which must be an object (else Unreadable naming `key`);
// nullptr or a value that is no list gives none.
QList<Json> strictObjects(const Json *list, std::string_view key);

// Lenient whole number: null gives 0, a number is cut toward zero, anything else is read as text
// and parsed, 0 when that fails.
qint64 _toInt(const Json &value);
// Lenient real number, same rules; a value that is not finite ("inf", "nan", 1e999) gives 0.
double _toDouble(const Json &value);
// Lenient flag: true, a non-zero number, or the texts "true", "1" and "yes" in any case.
bool toFlag(const Json &value);

// Conversions between the JSON library's UTF-8 strings and Qt text.
QString fromUtf8(const std::string &text);
std::string toUtf8(const QString &text);

// For writing records back: the value, or null when there is none.
Json nullable(const std::optional<QString> &value);
Json nullable(const std::optional<qint64> &value);

} // namespace JsonReader
