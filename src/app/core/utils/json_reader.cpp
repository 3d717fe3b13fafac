/*
 * Turns JSON values of uncertain shape into Qt and C++ values. A read by key goes in two steps:
 * `find` or a loop picks a key with a non-null value, then a converter such as `_toInt` or
 * `strictNumber` turns that value into a result. The lenient converters give 0 or false for what
 * they cannot read, the `tryParse` ones give nothing, and the strict ones throw `Unreadable`. Two
 * pieces of per-thread state change this: the current `SharedTexts`, through which `text` passes
 * strings, and the count of living `OwnValues`, which makes the strict number readers lenient.
 */
#include "core/utils/json_reader.h"

#include "core/utils/shared_texts.h"

#include <cmath>
#include <limits>

// SharedTexts lives here, beside the reader that hands its texts out.

namespace {
// One pointer per thread, so a scope opened on one thread does not affect texts read on another;
// null while no scope is open there.
thread_local SharedTexts *currentTexts = nullptr;
} // namespace

SharedTexts::Scope::Scope(SharedTexts &texts)
    : m_outer(currentTexts) {
    currentTexts = &texts;
}

// Puts back the table that was current before, so scopes nest; they have to end in the reverse
// order of their start and on the same thread.
SharedTexts::Scope::~Scope() {
    currentTexts = m_outer;
}

SharedTexts *SharedTexts::current() {
    return currentTexts;
}

QString SharedTexts::share(const QString &text) {
    if (text.isEmpty() || text.size() > kLongestShared)
        return text;
    const auto held = m_texts.constFind(text);
    // Returning the held copy rather than the argument is what saves memory: equal QStrings then
    // point to one implicitly shared buffer.
    if (held != m_texts.constEnd())
        return *held;
    m_texts.insert(text);
    return text;
}

namespace JsonReader {

QString fromUtf8(const std::string &text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string toUtf8(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QString text(const Json &value) {
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return QString();
    case Json::value_t::string:
        // A list's records read in a scope share the texts they repeat.
        if (SharedTexts *texts = SharedTexts::current())
            return texts->share(fromUtf8(value.get_ref<const std::string &>()));
        return fromUtf8(value.get_ref<const std::string &>());
    case Json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        // Invalid UTF-8 inside a value must never throw here.
        return fromUtf8(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

// The pointer leads into `object` itself: it holds only while that object lives and is not
// changed, so do not keep the result of a call on a temporary.
const Json *find(const Json &object, Keys keys) {
    if (!object.is_object())
        return nullptr;
    for (std::string_view key : keys) {
        const auto it = object.find(std::string(key));
        if (it != object.end() && !it->is_null())
            return &*it;
    }
    return nullptr;
}

QList<Json> objectList(const Json &object, Keys keys) {
    QList<Json> items;
    if (!object.is_object())
        return items;
    for (std::string_view key : keys) {
        const auto it = object.find(std::string(key));
        if (it == object.end() || !it->is_array())
            continue;
        for (const Json &item : *it) {
            if (item.is_object())
                items.append(item);
        }
        // The first list ends the search even when it is empty or holds no objects: with [] under
        // the first key, a full list under the second is not read.
        break;
    }
    return items;
}

Json keptKeys(const Json &object, Keys keys) {
    Json kept = Json::object();
    if (!object.is_object())
        return kept;
    // Walking the object, not the keys, keeps its order; the break copies a member once even if
    // `keys` names it twice. Null members are kept.
    for (const auto &[key, value] : object.items()) {
        for (std::string_view wanted : keys) {
            if (key == wanted) {
                kept[key] = value;
                break;
            }
        }
    }
    return kept;
}

const Json *findPresent(const Json &object, Keys keys) {
    if (!object.is_object())
        return nullptr;
    for (std::string_view key : keys) {
        const auto it = object.find(std::string(key));
        if (it != object.end())
            return &*it;
    }
    return nullptr;
}

QString readText(const Json &object, Keys keys, const QString &fallback) {
    const Json *value = find(object, keys);
    return value ? text(*value) : fallback;
}

std::optional<QString> readOptionalText(const Json &object, Keys keys) {
    const Json *value = find(object, keys);
    if (!value)
        return std::nullopt;
    return text(*value);
}

// The fallback stands in only for an absent or null value. One that is there but does not parse
// goes through `_toInt` and gives 0: "abc" with fallback 5 reads as 0.
qint64 readInt(const Json &object, Keys keys, qint64 fallback) {
    const Json *value = find(object, keys);
    return value ? _toInt(*value) : fallback;
}

std::optional<qint64> readOptionalInt(const Json &object, Keys keys) {
    const Json *value = find(object, keys);
    if (!value)
        return std::nullopt;
    return _toInt(*value);
}

std::optional<qint64> tryParseInt(const Json &value) {
    bool ok = false;
    const qint64 number = text(value).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<qint64> tryParseWhole(const Json &value) {
    if (value.is_number_integer()) {
        // An unsigned value above the signed maximum would turn negative in the conversion below,
        // so it is refused.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // Beyond 2^53 a double no longer tells whole numbers apart.
        if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) > 9.0e15)
            return std::nullopt;
        return qint64(number);
    }
    if (!value.is_string())
        return std::nullopt;
    // Traced: " 12.00 " is trimmed, the point is found at index 2, the zeros after it pass and
    // "12" is parsed. "12.50" stops at the 5, ".0" leaves no digits, and "1e3" has no point and
    // fails in toLongLong.
    QString digits = text(value).trimmed();
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        // Only zeros may follow the point, and digits must come before it.
        for (qsizetype at = point + 1; at < digits.size(); ++at) {
            if (digits.at(at) != QLatin1Char('0'))
                return std::nullopt;
        }
        digits.truncate(point);
        if (digits.isEmpty() || !digits.back().isDigit())
            return std::nullopt;
    }
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<qint64> readParsedInt(const Json &object, Keys keys) {
    for (std::string_view key : keys) {
        // Searching one key at a time lets a failed parse move on: with "abc" under the first key
        // and "7" under the second the result is 7, where `readInt` would stop at the first and
        // give 0.
        if (const Json *value = find(object, {key})) {
            if (const std::optional<qint64> number = tryParseInt(*value))
                return number;
        }
    }
    return std::nullopt;
}

double readDouble(const Json &object, Keys keys, double fallback) {
    const Json *value = find(object, keys);
    return value ? _toDouble(*value) : fallback;
}

std::optional<double> readOptionalDouble(const Json &object, Keys keys) {
    const Json *value = find(object, keys);
    if (!value)
        return std::nullopt;
    return _toDouble(*value);
}

bool readFlag(const Json &object, Keys keys, bool fallback) {
    const Json *value = find(object, keys);
    return value ? toFlag(*value) : fallback;
}

// Text takes another path than numbers: the number 12.7 is cut to 12, but the text "12.7" is no
// whole number and gives 0.
qint64 _toInt(const Json &value) {
    if (value.is_null())
        return 0;
    if (value.is_number_integer())
        return value.is_number_unsigned()
                   ? qint64(std::min<std::uint64_t>(value.get<std::uint64_t>(),
                                                    std::numeric_limits<qint64>::max()))
                   : value.get<qint64>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(number))
            return 0;
        // As a double the maximum rounds up to 2^63, one more than a qint64 holds, so equality has
        // to be caught too; casting such a value is undefined behaviour.
        if (number >= double(std::numeric_limits<qint64>::max()))
            return std::numeric_limits<qint64>::max();
        if (number <= double(std::numeric_limits<qint64>::min()))
            return std::numeric_limits<qint64>::min();
        return qint64(std::trunc(number));
    }
    bool ok = false;
    const qint64 parsed = text(value).trimmed().toLongLong(&ok);
    return ok ? parsed : 0;
}

std::optional<double> tryParseReal(const Json &value) {
    if (value.is_number()) {
        // A number beyond a real's range parses as infinite: no figure to show.
        const double number = value.get<double>();
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    if (!value.is_string())
        return std::nullopt;
    bool ok = false;
    const double number = text(value).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

double _toDouble(const Json &value) {
    // Text such as "inf" or "nan" parses too, and a number beyond a real's range is infinite:
    // neither is a figure, so both read as 0 like any other value that is none.
    const double number = value.is_number() ? value.get<double>()
                          : value.is_null() ? 0.0
                                            : text(value).trimmed().toDouble();
    return std::isfinite(number) ? number : 0.0;
}

namespace {
[[noreturn]] void unreadable(std::string_view key, const char *what) {
    throw Unreadable("The value under \"" + std::string(key) + "\" is " + what);
}
} // namespace

namespace {
// A count rather than a flag, so that when an inner `OwnValues` ends, an outer one on the same
// thread still keeps the readers lenient.
thread_local int ownValuesRead = 0;
} // namespace

OwnValues::OwnValues() {
    ++ownValuesRead;
}

OwnValues::~OwnValues() {
    --ownValuesRead;
}

double strictNumber(const Json &value, std::string_view key) {
    if (ownValuesRead > 0)
        return _toDouble(value);
    if (!value.is_number())
        unreadable(key, "not a number");
    const double number = value.get<double>();
    if (!std::isfinite(number))
        unreadable(key, "beyond the range of a number");
    return number;
}

std::optional<double> readStrictNumber(const Json &object, Keys keys) {
    if (!object.is_object())
        return std::nullopt;
    for (std::string_view key : keys) {
        const auto it = object.find(std::string(key));
        if (it != object.end() && !it->is_null())
            return strictNumber(*it, key);
    }
    return std::nullopt;
}

double strictAmount(const Json &value, std::string_view key) {
    const double number = strictNumber(value, key);
    // The lenient mode skips the bound as well, so an own value of 2e15 comes back as it is.
    if (ownValuesRead > 0)
        return number;
    // The money rule's bound: beyond it no figure is counted to the paisa.
    if (!(std::fabs(number) <= 1e15))
        unreadable(key, "beyond the range of an amount");
    return number;
}

std::optional<double> readStrictAmount(const Json &object, Keys keys) {
    if (!object.is_object())
        return std::nullopt;
    for (std::string_view key : keys) {
        const auto it = object.find(std::string(key));
        if (it != object.end() && !it->is_null())
            return strictAmount(*it, key);
    }
    return std::nullopt;
}

const Json *strictObject(const Json &object, std::string_view key) {
    const Json *value = find(object, {key});
    if (value && !value->is_object())
        unreadable(key, "not an object");
    return value;
}

// A missing or non-list value quietly gives an empty result, but a single element of another kind
// fails the whole list, even while an `OwnValues` lives.
QList<Json> strictObjects(const Json *list, std::string_view key) {
    QList<Json> objects;
    if (!list || !list->is_array())
        return objects;
    objects.reserve(qsizetype(list->size()));
    for (const Json &element : *list) {
        if (!element.is_object())
            unreadable(key, "a list holding an element that is not an object");
        objects.append(element);
    }
    return objects;
}

bool toFlag(const Json &value) {
    if (value.is_boolean())
        return value.get<bool>();
    // Any non-zero number counts, so 0.5 and -1 are true just as 1 is; the text "2", compared
    // below, is not.
    if (value.is_number())
        return value.get<double>() != 0.0;
    if (value.is_string()) {
        const QString lowered = text(value).trimmed().toLower();
        return lowered == QLatin1String("true") || lowered == QLatin1String("1") ||
               lowered == QLatin1String("yes");
    }
    return false;
}

// A default-built Json is null, so an absent value is written as null while an empty text stays an
// empty string.
Json nullable(const std::optional<QString> &value) {
    return value ? Json(toUtf8(*value)) : Json();
}

Json nullable(const std::optional<qint64> &value) {
    return value ? Json(*value) : Json();
}

} // namespace JsonReader
