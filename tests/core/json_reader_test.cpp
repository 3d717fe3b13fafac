/*
 * Pins how JsonReader turns loosely typed JSON values into numbers, text and flags. Two families
 * stand side by side: _toInt and _toDouble fall back to zero for what they cannot read, while
 * tryParseInt and tryParseReal return an empty optional, so a caller can tell a real 0 from no
 * value. The later tests go up a level, to the readers that try several keys of an object in turn,
 * and to keptKeys, which copies chosen keys.
 */
#include "core/utils/date_input_formatter.h"
#include "core/utils/json_reader.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QTest>

class JsonReaderTest : public QObject {
    Q_OBJECT
private slots:
    void toInt_data() {
        QTest::addColumn<Json>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("null") << Json() << qint64(0);
        QTest::newRow("text abc") << Json("abc") << qint64(0);
        QTest::newRow("empty text") << Json("") << qint64(0);
        QTest::newRow("text 42") << Json("42") << qint64(42);
        QTest::newRow("number 42.0") << Json(42.0) << qint64(42);
        // Truncation, not rounding or floor: 12.9 gives 12 and, in the next row, -3.7 gives -3
        // rather than -4.
        QTest::newRow("real cut toward zero") << Json(12.9) << qint64(12);
        QTest::newRow("negative real cut toward zero") << Json(-3.7) << qint64(-3);
        // Text has to be a whole number as it stands. The number 12.9 is cut to 12, but the text
        // "12.5" is not cut and falls back to 0.
        QTest::newRow("text of a real") << Json("12.5") << qint64(0);
        QTest::newRow("true") << Json(true) << qint64(0);
        QTest::newRow("negative text") << Json("-17") << qint64(-17);
        QTest::newRow("list") << Json::array({1}) << qint64(0);
    }
    void toInt() {
        QFETCH(Json, value);
        QFETCH(qint64, expected);
        QCOMPARE(JsonReader::_toInt(value), expected);
    }

    // Ids and counts read strictly: what is not a whole number is none, never 0.
    void tryParseInt_data() {
        QTest::addColumn<Json>("value");
        QTest::addColumn<qint64>("expected"); // -1: none
        QTest::newRow("number") << Json(42) << qint64(42);
        QTest::newRow("text") << Json("42") << qint64(42);
        QTest::newRow("text with blanks") << Json(" 7 ") << qint64(7);
        // Uses -3 because -1 stands for none in this table; a row expecting a parsed -1 would pass
        // even if nothing had been parsed.
        QTest::newRow("negative text") << Json("-3") << qint64(-3);
        QTest::newRow("text of a real") << Json("12.0") << qint64(-1);
        // Stricter than _toInt, which would cut this to 12: a fraction makes the value no id at
        // all.
        QTest::newRow("real number") << Json(12.5) << qint64(-1);
        QTest::newRow("word") << Json("abc") << qint64(-1);
        QTest::newRow("empty text") << Json("") << qint64(-1);
        QTest::newRow("null") << Json() << qint64(-1);
    }
    void tryParseInt() {
        QFETCH(Json, value);
        QFETCH(qint64, expected);
        const std::optional<qint64> parsed = JsonReader::tryParseInt(value);
        QCOMPARE(parsed.value_or(-1), expected);
    }

    // Null at "a" and the word at "b" are both passed over, so "c" answers with 5 and the 9 at "d"
    // is never reached. When no listed key parses, the result is empty.
    void readParsedIntFallsThroughKeysThatDoNotParse() {
        const Json object = Json::parse(R"({"a":null,"b":"x","c":"5","d":9})");
        QCOMPARE(JsonReader::readParsedInt(object, {"a", "b", "c", "d"}).value_or(-1), 5);
        QVERIFY(!JsonReader::readParsedInt(object, {"a", "b", "missing"}).has_value());
        // An empty optional is written as JSON null, and a held one as its plain value, here
        // quoted text.
        QCOMPARE(QString::fromStdString(JsonReader::nullable(std::optional<qint64>()).dump()),
                 QStringLiteral("null"));
        QCOMPARE(QString::fromStdString(
                     JsonReader::nullable(std::optional<QString>(QStringLiteral("Kochi"))).dump()),
                 QStringLiteral("\"Kochi\""));
    }

    void toDouble_data() {
        QTest::addColumn<Json>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("null") << Json() << 0.0;
        QTest::newRow("whole number") << Json(5) << 5.0;
        QTest::newRow("text 7") << Json("7") << 7.0;
        QTest::newRow("text 12.5") << Json("12.5") << 12.5;
        // The whole text must parse: a comma makes "1,234.5" 0.0, not 1234.5 and not the 1 before
        // the comma.
        QTest::newRow("thousands separator") << Json("1,234.5") << 0.0;
        QTest::newRow("not a number") << Json("abc") << 0.0;
    }
    void toDouble() {
        QFETCH(Json, value);
        QFETCH(double, expected);
        QCOMPARE(JsonReader::_toDouble(value), expected);
    }

    void tryParseReal_data() {
        QTest::addColumn<Json>("value");
        QTest::addColumn<QString>("expected"); // the number, or "none"
        QTest::newRow("whole number") << Json(5) << "5";
        QTest::newRow("real number") << Json(-12.75) << "-12.75";
        QTest::newRow("text with blanks") << Json(" 1850.5 ") << "1850.5";
        QTest::newRow("text with an exponent") << Json("2e3") << "2000";
        QTest::newRow("thousands separator") << Json("1,850") << "none";
        QTest::newRow("word") << Json("abc") << "none";
        // Number parsers commonly accept "inf", but JSON has no way to write an infinite number,
        // so it must count as none.
        QTest::newRow("infinite text") << Json("inf") << "none";
        QTest::newRow("empty text") << Json("") << "none";
        QTest::newRow("null") << Json() << "none";
        QTest::newRow("true") << Json(true) << "none";
        QTest::newRow("list of a number") << Json::array({4}) << "none";
        QTest::newRow("object") << Json::object() << "none";
    }
    void tryParseReal() {
        QFETCH(Json, value);
        QFETCH(QString, expected);
        const std::optional<double> parsed = JsonReader::tryParseReal(value);
        // QString::number keeps six significant digits by default, so a new row needs an expected
        // number that fits in six, as 1850.5 does.
        QCOMPARE(parsed ? QString::number(*parsed) : QStringLiteral("none"), expected);
    }

    void textForms_data() {
        QTest::addColumn<Json>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << Json("Café") << QStringLiteral("Café");
        QTest::newRow("null") << Json() << QString();
        QTest::newRow("int") << Json(42) << QStringLiteral("42");
        QTest::newRow("bool") << Json(false) << QStringLiteral("false");
        // Only a JSON string loses its quotes; lists come out as compact JSON, with the quotes of
        // their inner strings kept.
        QTest::newRow("list") << Json::array({"a", 1}) << QStringLiteral("[\"a\",1]");
    }
    void textForms() {
        QFETCH(Json, value);
        QFETCH(QString, expected);
        QCOMPARE(JsonReader::text(value), expected);
    }

    void readsFirstKeyFormThatHoldsAValue() {
        // The null under first_name counts as no value, so the search goes on to firstName and
        // stops there, before name.
        const Json object = Json::parse(R"({"first_name":null,"firstName":"Asha","name":"X"})");
        QCOMPARE(JsonReader::readText(object, {"first_name", "firstName", "name"}),
                 QStringLiteral("Asha"));
        QCOMPARE(JsonReader::readText(object, {"missing"}, QStringLiteral("-")),
                 QStringLiteral("-"));
        // A list has no keys to look up, so the fallback 7 comes back instead of an error.
        QCOMPARE(JsonReader::readInt(Json::array(), {"id"}, 7), qint64(7));
        QVERIFY(!JsonReader::readOptionalText(object, {"first_name"}).has_value());
        QCOMPARE(JsonReader::readFlag(Json{{"active", "1"}}, {"active"}), true);
        // A stored 0 is a value and beats the fallback of true; the fallback is for a flag with no
        // value.
        QCOMPARE(JsonReader::readFlag(Json{{"active", 0}}, {"active"}, true), false);
    }

    void keptKeysKeepTheObjectsOwnOrder() {
        const Json object =
            Json::parse(R"({"vin":"X1","name":"Asha","notes":[1,2],"id":7,"email":null})");
        // The result follows the object (name, id, email), not the order of the requested list. A
        // null is kept as null, while a requested key the object lacks is not added.
        QCOMPARE(QString::fromStdString(
                     JsonReader::keptKeys(object, {"id", "email", "name", "missing"}).dump()),
                 QStringLiteral(R"({"name":"Asha","id":7,"email":null})"));
        QCOMPARE(QString::fromStdString(JsonReader::keptKeys(Json::array({1}), {"id"}).dump()),
                 QStringLiteral("{}"));
    }
};
KESTROVE_TEST(JsonReaderTest)

#include "json_reader_test.moc"
