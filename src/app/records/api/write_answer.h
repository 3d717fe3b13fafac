#pragma once

#include "core/utils/json_reader.h"
#include "records/api/rest_collection.h"

#include <QString>
#include <optional>

// What the server said to a write of one record: whether it confirmed the write, the record it
// sent back (when it sent one) and its `message`. Failures of the REST layer are not
// answers: they reach the caller as exceptions.
template <typename Record> struct WriteAnswer {
    bool confirmed = false;
    std::optional<Record> record;
    QString message;
    // The object `record` was read from, so that a store can tell a partial record from a whole
    // one (records/store/record_merge.h); none where the reader did not keep it.
    std::optional<Json> data;
    // The server answered nothing at all (no body, or `null`): a create confirmed so is looked
    // for before it counts as saved (records/store/record_store.h).
    bool saidNothing = false;

    explicit operator bool() const { return confirmed; }
    // Reads the record from `object` and keeps the object.
    void take(const Json &object) {
        record = Record::fromJson(object);
        data = object;
    }
};

// Whether a write's answer said nothing at all: no body, or `null`, which the client hands on as
// `status` true with a null `data` (records/api/api_client.h).
inline bool saidNothing(const Json &answer) {
    if (!answer.is_object() || answer.size() != 2)
        return false;
    const auto data = answer.find("data");
    return data != answer.end() && data->is_null() && answer.contains("status");
}

// Whether a write's answer refuses it under `success` (the JSON value false): whatever else it
// holds, the record was not stored.
inline bool successFalse(const Json &answer) {
    const auto flag = answer.is_object() ? answer.find("success") : answer.end();
    return answer.is_object() && flag != answer.end() && flag->is_boolean() && !flag->get<bool>();
}

// The answer to a write that `status` true confirms, with its `message` and, when confirmed, the
// record in `data` (a `data` that is not a record counts as none).
template <typename Record> WriteAnswer<Record> statusWriteAnswer(const Json &answer) {
    WriteAnswer<Record> result;
    result.saidNothing = saidNothing(answer);
    result.confirmed = DeleteRules::statusTrue(answer);
    result.message = JsonReader::readText(answer, {"message"});
    if (result.confirmed) {
        if (const std::optional<Json> data = RestCollection::recordOf(answer, false))
            result.take(*data);
    }
    return result;
}

// The answer to a write that any 2xx answer confirms but one whose `success` is false (a refusal
// under `status` arrives as an ApiException), with its `message` and the record in `data` when
// present. A `data` that is not an object throws
// std::runtime_error.
template <typename Record> WriteAnswer<Record> acceptedWriteAnswer(const Json &answer) {
    WriteAnswer<Record> result;
    result.saidNothing = saidNothing(answer);
    result.message = JsonReader::readText(answer, {"message"});
    if (successFalse(answer))
        return result;
    result.confirmed = true;
    if (const std::optional<Json> data = RestCollection::recordOf(answer, true))
        result.take(*data);
    return result;
}

// As `acceptedWriteAnswer`, but a `data` that is not an object only means no record came back:
// the write stands all the same.
template <typename Record> WriteAnswer<Record> savedWriteAnswer(const Json &answer) {
    WriteAnswer<Record> result;
    result.saidNothing = saidNothing(answer);
    result.message = JsonReader::readText(answer, {"message"});
    if (successFalse(answer))
        return result;
    result.confirmed = true;
    if (const std::optional<Json> data = RestCollection::recordOf(answer, false))
        result.take(*data);
    return result;
}
