#pragma once

#include "core/utils/json_reader.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cmath>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

// One table per record lists its plain fields once: the member, the keys it is read from (first
// non-null key wins; none present keeps the member's initial value, which is the field's
// default), the key it is written to, and the keys of a sent fields map it is merged from. The
// table drives reading (`read`), writing (`write`, in table order) and merging (`merge`); a
// record's irregular fields (nested objects, lists, cleaned numbers) stay in its own code beside
// its table.
//
// A request body whose keys are not the record's own (a create the server reads under other
// names) is a table of its own, written by `body`: a row may send a value made from the record
// (`sentValue`: an id as a whole number, a code made from a text, a default for a blank), and a
// row the body cannot go without names the text shown instead (`missing`: nothing is sent). The
// same table merges what was sent back into the held record (`sentKeys`, `merge`).
//
// How a member is read, written and merged follows its type:
//   QString, std::optional<QString>: the value's text form (with `textOnly`, JSON strings only);
//   std::optional<qint64>, qint64:    a value whose text form is a whole number (a key whose value
//                                      is not one gives way to the next key);
//   double:                           the first value whose text form is a finite real number
//                                      (with `numberOnly`, the first value, which must be a JSON
//                                      number: an amount sent as anything else fails the read);
//   bool:                             true from JSON true, the number 1 or the text "1", false from
//                                      any other value; written as 1 or 0, as the server keeps it;
//   QStringList, QList<qint64>:        written as a JSON array of texts or numbers; never read
//                                      (a request's repeated values).
namespace FieldTable {

using KeyList = std::vector<std::string_view>;

// When a field is written.
enum class Write {
    Always,       // even when absent (as null)
    WhenPresent,  // only when it holds a value
    WhenNotEmpty, // only when it holds a non-empty text or list
};

template <typename Record>
using Member = std::variant<QString Record::*, std::optional<QString> Record::*,
                            std::optional<qint64> Record::*, qint64 Record::*, double Record::*,
                            bool Record::*, QStringList Record::*, QList<qint64> Record::*>;

template <typename Record> struct Field {
    Member<Record> member;
    KeyList readKeys = {};          // empty: never read
    const char *writeKey = nullptr; // nullptr: never written
    Write write = Write::WhenPresent;
    KeyList sentKeys = {}; // keys a sent fields map fills it from; empty: never merged
    bool local = false;    // also filled into a record made on this client
    bool textOnly = false; // a text member takes only JSON strings; another kind counts as absent
    // A whole-number member also takes a number written with a zero fraction (12.0, "12.00");
    // a real fraction stays unreadable.
    bool zeroFraction = false;
    // Sent as this value made from the record, not as the member; none: left out.
    std::function<std::optional<Json>(const Record &)> sentValue = {};
    // With `sentValue`: the body cannot go without it; the text shown while it gives none.
    const char *missing = nullptr;
    // An amount: only a JSON number is read; any other kind throws JsonReader::Unreadable, so
    // that a record whose figure cannot be read is never shown with another (read only).
    bool numberOnly = false;
    // An amount of money: as `numberOnly`, and within the money rule's range (±10^15 rupees), so
    // that 1e308 fails the read rather than showing as hundreds of digits (read only).
    bool amountOnly = false;
};

template <typename Record> using Table = std::vector<Field<Record>>;

namespace detail {

inline const Json *firstPresent(const Json &object, const KeyList &keys) {
    for (std::string_view key : keys) {
        if (const Json *value = JsonReader::find(object, {key}))
            return value;
    }
    return nullptr;
}

inline std::optional<double> realOf(const Json &value) {
    bool ok = false;
    const double number = JsonReader::text(value).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

inline const Json *firstString(const Json &object, const KeyList &keys) {
    for (std::string_view key : keys) {
        const Json *value = JsonReader::find(object, {key});
        if (value && value->is_string())
            return value;
    }
    return nullptr;
}

// Fills one member from the values under `keys`; untouched when none gives a value.
template <typename Record, typename Value>
void fill(Record &record, Value Record::*member, const Json &object, const KeyList &keys,
          bool textOnly = false, bool zeroFraction = false, bool numberOnly = false,
          bool amountOnly = false) {
    if constexpr (std::is_same_v<Value, double>) {
        if (numberOnly || amountOnly) {
            for (std::string_view key : keys) {
                if (const Json *value = JsonReader::find(object, {key})) {
                    record.*member = amountOnly ? JsonReader::strictAmount(*value, key)
                                                : JsonReader::strictNumber(*value, key);
                    return;
                }
            }
            return;
        }
    }
    if constexpr (std::is_same_v<Value, QString> || std::is_same_v<Value, std::optional<QString>>) {
        if (const Json *value = textOnly ? firstString(object, keys) : firstPresent(object, keys))
            record.*member = JsonReader::text(*value);
    } else if constexpr (std::is_same_v<Value, double>) {
        if (const Json *value = firstPresent(object, keys)) {
            if (const std::optional<double> number = realOf(*value))
                record.*member = *number;
        }
    } else if constexpr (std::is_same_v<Value, bool>) {
        if (const Json *value = firstPresent(object, keys))
            record.*member =
                (value->is_boolean() && value->template get<bool>()) ||
                (value->is_number() && value->template get<double>() == 1) ||
                (value->is_string() && value->template get_ref<const std::string &>() == "1");
    } else if constexpr (std::is_same_v<Value, QStringList> ||
                         std::is_same_v<Value, QList<qint64>>) {
        // Lists are only written (a request's repeated values); no answer is read into one.
    } else {
        for (std::string_view key : keys) {
            const Json *value = JsonReader::find(object, {key});
            if (!value)
                continue;
            const std::optional<qint64> number =
                zeroFraction ? JsonReader::tryParseWhole(*value) : JsonReader::tryParseInt(*value);
            if (number) {
                record.*member = *number;
                return;
            }
        }
    }
}

template <typename Value> bool present(const Value &value) {
    if constexpr (std::is_same_v<Value, std::optional<QString>> ||
                  std::is_same_v<Value, std::optional<qint64>>)
        return value.has_value();
    else
        return true;
}

inline bool empty(const QString &text) {
    return text.isEmpty();
}
inline bool empty(const std::optional<QString> &text) {
    return !text || text->isEmpty();
}
template <typename Entry> bool empty(const QList<Entry> &list) {
    return list.isEmpty();
}
template <typename Value> bool empty(const Value &value) {
    return !present(value);
}

inline Json jsonOf(const QString &text) {
    return JsonReader::toUtf8(text);
}
inline Json jsonOf(const std::optional<QString> &text) {
    return JsonReader::nullable(text);
}
inline Json jsonOf(const std::optional<qint64> &number) {
    return JsonReader::nullable(number);
}
inline Json jsonOf(qint64 number) {
    return number;
}
inline Json jsonOf(double number) {
    return number;
}
inline Json jsonOf(bool flag) {
    return flag ? 1 : 0;
}
inline Json jsonOf(const QStringList &texts) {
    Json list = Json::array();
    for (const QString &text : texts)
        list.push_back(JsonReader::toUtf8(text));
    return list;
}
inline Json jsonOf(const QList<qint64> &numbers) {
    Json list = Json::array();
    for (qint64 number : numbers)
        list.push_back(number);
    return list;
}

} // namespace detail

// Reads every field that has read keys into `record`.
template <typename Record> void read(Record &record, const Table<Record> &table, const Json &json) {
    for (const Field<Record> &field : table) {
        if (field.readKeys.empty())
            continue;
        std::visit(
            [&](auto member) {
                detail::fill(record, member, json, field.readKeys, field.textOnly,
                             field.zeroFraction, field.numberOnly, field.amountOnly);
            },
            field.member);
    }
}

// Writes the fields that have a write key into `out`, in table order.
template <typename Record> void write(const Record &record, const Table<Record> &table, Json &out) {
    for (const Field<Record> &field : table) {
        if (!field.writeKey)
            continue;
        if (field.sentValue) {
            if (std::optional<Json> value = field.sentValue(record))
                out[field.writeKey] = std::move(*value);
            continue;
        }
        std::visit(
            [&](auto member) {
                const auto &value = record.*member;
                if ((field.write == Write::WhenPresent && !detail::present(value)) ||
                    (field.write == Write::WhenNotEmpty && detail::empty(value)))
                    return;
                out[field.writeKey] = detail::jsonOf(value);
            },
            field.member);
    }
}

// A request body as a body table writes it, or, where a row it cannot go without gives no value,
// none and that row's text (the first in table order).
struct Body {
    std::optional<Json> json;
    QString missing;
};
template <typename Record> Body body(const Record &record, const Table<Record> &table) {
    for (const Field<Record> &field : table)
        if (field.missing && field.sentValue && !field.sentValue(record))
            return {std::nullopt, QString::fromUtf8(field.missing)};
    Json out = Json::object();
    write(record, table, out);
    return {std::move(out), QString()};
}

// A record read by its own table (`Record::fields()`), and written by it.
template <typename Record> Record readRecord(const Json &json) {
    Record record;
    read(record, Record::fields(), json);
    return record;
}

template <typename Record> Json writeRecord(const Record &record) {
    Json out = Json::object();
    write(record, Record::fields(), out);
    return out;
}

// The body a table writes for `record` (a table with no row the body cannot go without).
template <typename Record> Json written(const Record &record, const Table<Record> &table) {
    Json out = Json::object();
    write(record, table, out);
    return out;
}

// The record a body that `table` wrote describes: each member its row sends as itself, read
// back from its key (a row sending a value made from the record is left out), so that a create
// sent under keys of its own can be looked for among the records (a store's `sentRecord`).
template <typename Record> Record sentBack(const Table<Record> &table, const Json &body) {
    Record record;
    for (const Field<Record> &field : table) {
        if (!field.writeKey || field.sentValue)
            continue;
        std::visit(
            [&](auto member) {
                detail::fill(record, member, body, {field.writeKey}, false, field.zeroFraction);
            },
            field.member);
    }
    return record;
}

// Fills `record` from a sent fields map: every mergeable field (or, with `localOnly`, every field
// marked local) whose sent key holds a value that reads as the field's kind.
template <typename Record>
void merge(Record &record, const Table<Record> &table, const Json &sent, bool localOnly = false) {
    for (const Field<Record> &field : table) {
        if (field.sentKeys.empty() || (localOnly && !field.local))
            continue;
        std::visit(
            [&](auto member) {
                detail::fill(record, member, sent, field.sentKeys, false, field.zeroFraction);
            },
            field.member);
    }
}

} // namespace FieldTable
