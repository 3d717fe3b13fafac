#pragma once

#include "providers/record_store.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// Rules the invoice and quotation holders share: the ids of records made here, the whole-number
// ids a create body needs, and today's date as the server takes it.
namespace BillingRules {

// `prefix` and the clock's milliseconds ("INV-1765843200123"), moved on past any id the store
// holds or is still creating.
template <typename Record>
QString clockId(const RecordStore<Record> &store, const QString &prefix) {
    qint64 number = QDateTime::currentMSecsSinceEpoch();
    QString id;
    do {
        id = prefix + QString::number(number++);
    } while (store.indexOf(id) >= 0 || store.isPending(id));
    return id;
}

// A chosen record's id as the whole number a body sends; none when nothing was chosen or the id
// is not a positive whole number (such a body is not sent: no other record stands in for it).
inline std::optional<qint64> chosenId(const std::optional<QString> &id) {
    if (!id)
        return std::nullopt;
    bool ok = false;
    const qint64 number = id->trimmed().toLongLong(&ok);
    return ok && number > 0 ? std::optional<qint64>(number) : std::nullopt;
}

// Today's local date as "yyyy-MM-dd".
inline QString today() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// The year in the built-in "next number" texts ("INV-2026-0001").
inline QString firstNumberOfYear(const char *prefix) {
    return QLatin1String(prefix) + QString::number(QDate::currentDate().year()) +
           QStringLiteral("-0001");
}

} // namespace BillingRules
