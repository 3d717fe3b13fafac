#pragma once

// The development backend's records read and written straight through its API in an e2e walk,
// with the session's token: what the walk compares the screens with, and the requests a peer
// would send. A refusal comes back as its status and message instead of an exception.

#include "records/api/api_client.h"
#include "support/test_app.h"

#include <QString>
#include <cmath>
#include <optional>

namespace E2eApi {

struct Reply {
    int status = 0; // 200 for any answer the client took as done
    Json body;      // the whole answer
    QString message;

    const Json &data() const {
        static const Json none;
        const auto it = body.find("data");
        return it == body.end() ? none : *it;
    }
};

template <typename Request> Reply run(Request request) {
    Reply reply;
    try {
        reply.body = runTask(request());
        reply.status = 200;
    } catch (const ApiException &refusal) {
        reply.status = refusal.statusCode;
        reply.message = refusal.message;
    }
    return reply;
}

inline Reply get(const QString &path, const Json &query = Json()) {
    return run([&] { return ApiClient::instance().get(path, query); });
}

inline Reply post(const QString &path, const Json &body) {
    return run([&] { return ApiClient::instance().post(path, body); });
}

inline Reply put(const QString &path, const Json &body) {
    return run([&] { return ApiClient::instance().put(path, body); });
}

inline Reply remove(const QString &path) {
    return run([&] { return ApiClient::instance().deleteRequest(path); });
}

// A value as compact JSON text, so that checks compare and print it.
inline QString dump(const Json &value) {
    return QString::fromStdString(value.dump());
}

// The record of a list answer (whole or paged) whose `key` holds `value`.
inline std::optional<Json> findIn(const Reply &list, const char *key, const QString &value) {
    const Json &data = list.data();
    const Json &rows = data.is_object() ? data.value("data", Json::array()) : data;
    if (!rows.is_array())
        return std::nullopt;
    for (const Json &row : rows) {
        const auto it = row.find(key);
        if (it != row.end() && it->is_string() && QString::fromStdString(*it) == value)
            return row;
    }
    return std::nullopt;
}

// The whole invoice list, every page at once.
inline std::optional<Json> invoiceNumbered(const QString &number) {
    return findIn(get(QStringLiteral("/invoices"), Json{{"per_page", 1000}}), "invoice_number",
                  number);
}

// A stored amount (a number or numeric text) in paise, so that figures compare exactly.
inline qint64 paiseOf(const Json &value) {
    double amount = 0;
    if (value.is_number())
        amount = value.get<double>();
    else if (value.is_string())
        amount = QString::fromStdString(value.get<std::string>()).toDouble();
    return qint64(std::llround(amount * 100));
}

inline qint64 paiseAt(const Json &record, const char *key) {
    const auto it = record.find(key);
    return it == record.end() ? -1 : paiseOf(*it);
}

// Money as the program's screens write it: Indian grouping, two decimals ("12,34,567.50").
inline QString indian(qint64 paise) {
    const bool negative = paise < 0;
    const qint64 whole = std::llabs(paise) / 100;
    QString digits = QString::number(whole);
    QString grouped = digits.right(3);
    digits.chop(std::min<qsizetype>(3, digits.size()));
    while (!digits.isEmpty()) {
        grouped.prepend(digits.right(2) + QLatin1Char(','));
        digits.chop(std::min<qsizetype>(2, digits.size()));
    }
    return (negative ? QStringLiteral("-") : QString()) + grouped + QLatin1Char('.') +
           QStringLiteral("%1").arg(std::llabs(paise) % 100, 2, 10, QLatin1Char('0'));
}

// The amount as typed into a field: two decimals, no grouping ("4199.20").
inline QString figures(qint64 paise) {
    return (paise < 0 ? QStringLiteral("-") : QString()) +
           QString::number(std::llabs(paise) / 100) + QLatin1Char('.') +
           QStringLiteral("%1").arg(std::llabs(paise) % 100, 2, 10, QLatin1Char('0'));
}

// Money as the documents print it: "Rs. " and two decimals, no grouping.
inline QString rupees(qint64 paise) {
    return QStringLiteral("Rs. ") + figures(paise);
}

} // namespace E2eApi
