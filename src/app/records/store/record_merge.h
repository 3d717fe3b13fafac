#pragma once

// How a write's answer meets the record that was sent. A server may answer a save with the whole
// record or with a few of its keys (`{"id": 90, "invoice_number": "INV-0090"}`). Either way the
// answer's keys are laid over the record as it was sent: every value the server answered wins,
// and every value it did not answer stays as the user entered it, so that a new row never reads
// "Valued Customer" and ₹0 because the answer was short. A whole answer thus replaces all it
// carries, which is the whole record.
//
// The record's own description tells which values an answer carries:
// - a record with a JSON form (`toJson`) is read from that form with the answer's keys laid over
//   it, so that a value its record reads by hand (a name made of two keys) follows the answer
//   too; where the record also has a field table (`Record::fields()`), a table field the answer
//   carries (one of its read keys, not null) takes the answer's value and every other table field
//   keeps the sent one, also a field the sent form does not write (a name shown beside an id);
// - a record with only a field table keeps the sent record with the table fields the answer
//   carries;
// - a record with neither is the answer's.

#include "core/utils/json.h"
#include "core/utils/json_reader.h"
#include "records/store/field_table.h"

#include <concepts>
#include <string_view>
#include <utility>
#include <variant>

namespace RecordMerge {

template <typename Record>
concept HasFieldTable = requires {
    { Record::fields() } -> std::convertible_to<const FieldTable::Table<Record> &>;
};
template <typename Record>
concept HasJsonForm = requires(const Record &record) {
    { record.toJson() } -> std::convertible_to<Json>;
};

// Whether `data` gives a value under one of `keys`.
inline bool carries(const Json &data, const FieldTable::KeyList &keys) {
    for (std::string_view key : keys)
        if (JsonReader::find(data, {key}))
            return true;
    return false;
}

// The record to keep once a write was answered with `answered`, read from `data`: `sent` with
// every value `data` carries taken from `answered`.
template <typename Record> Record over(const Record &sent, const Json &data, Record answered) {
    if (!data.is_object())
        return answered;
    Record merged = answered;
    if constexpr (HasJsonForm<Record>) {
        Json form = sent.toJson();
        if (form.is_object()) {
            if constexpr (HasFieldTable<Record>) {
                // A key the sent form holds for a field the answer gives under another of its
                // keys must not shadow the answer's.
                for (const FieldTable::Field<Record> &field : Record::fields())
                    if (carries(data, field.readKeys))
                        for (std::string_view key : field.readKeys)
                            form.erase(std::string(key));
            }
            for (const auto &[key, value] : data.items())
                form[key] = value;
            const JsonReader::OwnValues own;
            merged = Record::fromJson(form);
        }
    } else if constexpr (HasFieldTable<Record>) {
        merged = sent;
    } else {
        return answered;
    }
    if constexpr (HasFieldTable<Record>) {
        for (const FieldTable::Field<Record> &field : Record::fields()) {
            if (field.readKeys.empty())
                continue;
            const bool given = carries(data, field.readKeys);
            std::visit(
                [&](auto member) { merged.*member = given ? answered.*member : sent.*member; },
                field.member);
        }
    }
    return merged;
}

} // namespace RecordMerge
