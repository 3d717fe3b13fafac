#pragma once

// JSON in tests: values written as text, an object's keys in order, the text form of a value,
// record fields as JSON, the fields that differ, and COMPARE_JSON, which QCOMPARE cannot do (the
// conversions of JSON values confuse its overloads). JSON values can be columns of a `_data` table.

#include "core/utils/json.h"
#include "core/utils/json_reader.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <optional>

Q_DECLARE_METATYPE(Json)

inline Json json(const char *text) {
    return Json::parse(text);
}

// The value as JSON text, as it goes over the wire.
inline QString dumped(const Json &value) {
    return QString::fromStdString(value.dump());
}

// The keys of an object in their order.
inline QStringList keysOf(const Json &object) {
    QStringList keys;
    for (const auto &[key, value] : object.items())
        keys.append(QString::fromStdString(key));
    return keys;
}

// The fields of `expected` that differ in `actual` (compared as values), as "field: actual !=
// expected" lines; fields `expected` does not name are not compared.
QStringList mismatches(const Json &actual, const Json &expected);

// Fails the test with every field of `expected` that differs in `actual`.
#define COMPARE_SOME_JSON(actual, expected)                                                        \
    do {                                                                                           \
        const QStringList wrongFields = mismatches((actual), (expected));                          \
        QVERIFY2(wrongFields.isEmpty(), qPrintable(wrongFields.join(QLatin1Char('\n'))));          \
    } while (false)

namespace TestJson {

// A record's field as JSON, for flat views of records in table-driven checks: a field holding
// none shows as null.
inline Json j(const QString &text) {
    return JsonReader::toUtf8(text);
}
inline Json j(const std::optional<QString> &text) {
    return text ? j(*text) : Json();
}
inline Json j(const std::optional<qint64> &number) {
    return number ? Json(*number) : Json();
}
inline Json j(const std::optional<Json> &value) {
    return value ? *value : Json();
}

// Whether the two values have the same JSON text (key order and number forms included); when not,
// fails the test with where they first differ and both sides.
bool compare(const Json &actual, const Json &expected, const char *actualExpression,
             const char *expectedExpression, const char *file, int line);

} // namespace TestJson

// Compares two JSON values as QCOMPARE compares others: the test function ends at a difference.
#define COMPARE_JSON(actual, expected)                                                             \
    do {                                                                                           \
        if (!TestJson::compare((actual), (expected), #actual, #expected, __FILE__, __LINE__))      \
            return;                                                                                \
    } while (false)
