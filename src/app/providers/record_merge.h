#pragma once

// How a write's answer meets the record that was sent. A server that answers a save with a whole
// record has the last word: that record replaces what was sent. One that answers with a few keys
// (`{"id": 90, "invoice_number": "INV-0090"}`) told only those: they are merged over the record
// as it was sent, and every other value stays as the user entered it, so that a new row never
// reads "Valued Customer" and ₹0 because the answer was short.
//
// Whole or partial is told by the record's own description:
// - a record with a field table (`Record::fields()`) is whole when the answer carries every field
//   the table always writes that it also reads (one of its read keys, not null); a partial answer
//   fills just the table fields it gives a value (one an empty object does not read as);
// - a record with only a JSON form (`toJson`) is whole when the answer carries every key of the
//   sent record's form; a partial answer is read over that form;
// - a record with neither is always whole.

#include "core/utils/json.h"
#include "core/utils/json_reader.h"
#include "models/field_table.h"

#include <concepts>
#include <optional>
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

// Whether `data` describes the whole record (else only some of its values).
template <typename Record> bool isWhole(const Record &sent, const Json &data) {
    if (!data.is_object())
        return true;
    if constexpr (HasFieldTable<Record>) {
        for (const FieldTable::Field<Record> &field : Record::fields()) {
            if (field.write != FieldTable::Write::Always || field.readKeys.empty())
                continue;
            bool carried = false;
            for (std::string_view key : field.readKeys)
                carried = carried || JsonReader::find(data, {key}) != nullptr;
            if (!carried)
                return false;
        }
        return true;
    } else if constexpr (HasJsonForm<Record>) {
        const Json form = sent.toJson();
        if (!form.is_object())
            return true;
        for (const auto &[key, value] : form.items())
            if (!data.contains(key))
                return false;
        return true;
    } else {
        return true;
    }
}

// The record to keep once a write was answered with `answered`, read from `data`: `answered`
// when `data` is whole, else `sent` with the values `data` carries.
template <typename Record> Record over(const Record &sent, const Json &data, Record answered) {
    if (isWhole(sent, data))
        return answered;
    if constexpr (HasFieldTable<Record>) {
        // Every table field the answer gave a value (one an empty answer does not read) takes
        // it, also a field the record reads by hand; the rest stay as sent.
        Record merged = sent;
        const Record blank = Record::fromJson(Json::object());
        for (const FieldTable::Field<Record> &field : Record::fields())
            std::visit(
                [&](auto member) {
                    if (!(answered.*member == blank.*member))
                        merged.*member = answered.*member;
                },
                field.member);
        return merged;
    } else if constexpr (HasJsonForm<Record>) {
        Json form = sent.toJson();
        for (const auto &[key, value] : data.items())
            form[key] = value;
        return Record::fromJson(form);
    } else {
        return answered;
    }
}

} // namespace RecordMerge
