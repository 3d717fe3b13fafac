#pragma once

// What the record-reading benchmarks share: answers paged as the server pages them, the reading
// of those pages into a holder's list state as the REST client and the store do it, and the bare
// Qt yardstick (QJsonDocument decoding the same pages and taking every value as text), timed in
// the same run, medians printed with their ratio.

#include "core/utils/json_reader.h"
#include "records/api/rest_collection.h"
#include "records/store/list_state.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace RecordLoad {

inline constexpr int kPerPage = 50;
inline constexpr int kRuns = 7;

// Page `number` of `pages`: the list under `data`.`key` (`data`.`data` when `key` is empty).
inline QByteArray page(int number, int pages, const std::string &key, Json items) {
    Json data = Json::object();
    data[key.empty() ? std::string("data") : key] = std::move(items);
    data["current_page"] = number;
    data["last_page"] = pages;
    return QByteArray::fromStdString(Json{{"status", true}, {"data", data}}.dump());
}

// `count` records in pages of kPerPage, each record made by `record` from its index.
inline std::vector<QByteArray> pages(int count, const std::string &key,
                                     const std::function<Json(int index)> &record) {
    std::vector<QByteArray> answers;
    const int last = (count + kPerPage - 1) / kPerPage;
    for (int number = 1; number <= last; ++number) {
        Json items = Json::array();
        for (int i = (number - 1) * kPerPage; i < std::min(count, number * kPerPage); ++i)
            items.push_back(record(i));
        answers.push_back(page(number, last, key, std::move(items)));
    }
    return answers;
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Reads the pages into a list state as the holder's store does.
template <typename Record>
qsizetype readIntoHolder(const std::vector<QByteArray> &answers, const std::string &key) {
    ListState<Record> state;
    const auto load = state.beginLoad();
    QList<Record> read;
    for (const QByteArray &bytes : answers) {
        // As the REST client decodes an answer: text first, then JSON.
        const Json decoded =
            Json::parse(JsonReader::toUtf8(QString::fromUtf8(bytes)), nullptr, false);
        if (const Json *list = RestCollection::keyedListOf(decoded, key)) {
            for (const Json &item : *list) {
                if (item.is_object())
                    read.append(Record::fromJson(item));
            }
        }
        if (read.size() == kPerPage)
            state.showPartial(load, read);
    }
    state.finishLoad(load, read);
    return state.records.size();
}

inline QString textOf(const QJsonValue &value) {
    return value.isString() ? value.toString() : value.toVariant().toString();
}

// Every value of `object` as text, those of nested objects and lists too.
inline void collectTexts(const QJsonValue &value, QStringList &fields) {
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            collectTexts(*it, fields);
    } else if (value.isArray()) {
        for (const QJsonValue &entry : value.toArray())
            collectTexts(entry, fields);
    } else {
        fields.append(textOf(value));
    }
}

// The bare side: every value of each record as text.
inline qsizetype readBare(const std::vector<QByteArray> &answers, const std::string &key) {
    const QString listKey = key.empty() ? QStringLiteral("data") : QString::fromStdString(key);
    QList<QStringList> plain;
    for (const QByteArray &bytes : answers) {
        const QJsonArray items = QJsonDocument::fromJson(bytes)
                                     .object()
                                     .value("data")
                                     .toObject()
                                     .value(listKey)
                                     .toArray();
        for (const QJsonValue &value : items) {
            QStringList fields;
            collectTexts(value, fields);
            plain.append(fields);
        }
    }
    return plain.size();
}

// Times `holder` and `bare` alternately kRuns times and prints both medians and their ratio;
// answers 1 when the two read different numbers of records.
inline int compare(const char *what, const std::function<qsizetype()> &holder,
                   const std::function<qsizetype()> &bare) {
    std::vector<double> holderMs, bareMs;
    qsizetype held = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        held = holder();
        holderMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        const qsizetype plain = bare();
        bareMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (plain != held)
            return 1;
    }
    const double holderMedian = median(holderMs);
    const double bareMedian = median(bareMs);
    std::printf("Reading %lld %s (pages of %d) into the holder: %.1f ms (median of %d)\n",
                static_cast<long long>(held), what, kPerPage, holderMedian, kRuns);
    std::printf("Bare Qt (QJsonDocument, same values as text):     %.1f ms\n", bareMedian);
    std::printf("Ratio: %.2f\n", holderMedian / bareMedian);
    return 0;
}

} // namespace RecordLoad
