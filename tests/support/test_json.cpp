/*
 * Finds where JSON values differ and words it for a test's failure message. `mismatches` looks up
 * the expected fields and compares them as values, while `compare` goes by the dumped text and
 * lets `firstDifference` descend to the first spot that differs. Both hand their result to the
 * macros in the header, which end the test function.
 */
#include "support/test_json.h"

#include <QTest>

namespace {

// The root's path stays empty while descending, so a child becomes "/a" and not "//a"; it turns
// into "/" just for the message.
QString pointer(const QString &at) {
    return at.isEmpty() ? QStringLiteral("/") : at;
}

// Where two values first differ, as a JSON pointer with what each side has there; empty when
// their texts are the same.
QString firstDifference(const Json &actual, const Json &expected, const QString &at) {
    // Text and not value decides: 1 and 1.0 are equal as values but differ here. Past this line a
    // difference is certain, and the branches below rely on that.
    if (actual.dump() == expected.dump())
        return QString();
    if (actual.is_object() && expected.is_object()) {
        auto a = actual.begin();
        auto e = expected.begin();
        // Walks both by position, without looking keys up: {"a":1,"c":3} against {"a":1,"b":2}
        // gives `/: key "c" where "b" was expected`.
        for (; a != actual.end() && e != expected.end(); ++a, ++e) {
            if (a.key() != e.key())
                return QStringLiteral("%1: key \"%2\" where \"%3\" was expected")
                    .arg(pointer(at), QString::fromStdString(a.key()),
                         QString::fromStdString(e.key()));
            const QString inner =
                firstDifference(a.value(), e.value(), at + '/' + QString::fromStdString(a.key()));
            if (!inner.isEmpty())
                return inner;
        }
        if (a != actual.end())
            return QStringLiteral("%1: key \"%2\" not expected")
                .arg(pointer(at), QString::fromStdString(a.key()));
        // All pairs so far were alike and `actual` has run out, so `expected` must have a key left
        // for `e` to point at.
        return QStringLiteral("%1: key \"%2\" missing")
            .arg(pointer(at), QString::fromStdString(e.key()));
    }
    if (actual.is_array() && expected.is_array()) {
        const std::size_t common = std::min(actual.size(), expected.size());
        // Elements come before length: [1,2] against [1,3,4] reports "/1: 2 where 3 was expected",
        // not the lengths.
        for (std::size_t i = 0; i < common; ++i) {
            const QString inner =
                firstDifference(actual[i], expected[i], at + '/' + QString::number(i));
            if (!inner.isEmpty())
                return inner;
        }
        return QStringLiteral("%1: length %2 where %3 was expected")
            .arg(pointer(at), QString::number(actual.size()), QString::number(expected.size()));
    }
    // Reached by plain values and by values of different kinds, such as null against an object.
    return QStringLiteral("%1: %2 where %3 was expected")
        .arg(pointer(at), dumped(actual), dumped(expected));
}

} // namespace

QStringList mismatches(const Json &actual, const Json &expected) {
    QStringList lines;
    for (const auto &[field, value] : expected.items()) {
        // On a value that is no object `find` gives `end()`, so every expected field is then
        // listed as missing.
        const auto it = actual.find(field);
        if (it == actual.end()) {
            lines << QString::fromStdString(field + ": no such field");
        } else if (*it != value) {
            lines << QString::fromStdString(field + ": " + it->dump() + " != " + value.dump());
        }
    }
    return lines;
}

namespace TestJson {

bool compare(const Json &actual, const Json &expected, const char *actualExpression,
             const char *expectedExpression, const char *file, int line) {
    const QString difference = firstDifference(actual, expected, QString());
    if (difference.isEmpty())
        return true;
    // One `arg` call fills all the places at once, so a "%1" inside the JSON text is not taken for
    // a place marker.
    const QString message =
        QStringLiteral("JSON values differ at %1\n   Actual   (%2): %3\n"
                       "   Expected (%4): %5")
            .arg(difference, QString::fromUtf8(actualExpression), dumped(actual),
                 QString::fromUtf8(expectedExpression), dumped(expected));
    // Records the failure but does not leave the test function; the false below lets COMPARE_JSON
    // do that.
    QTest::qFail(qPrintable(message), file, line);
    return false;
}

} // namespace TestJson
