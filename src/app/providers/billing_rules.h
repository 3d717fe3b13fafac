#pragma once

#include "providers/record_store.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// Rules the invoice and quotation holders share: the ids of records made here and the built-in
// "next number" texts.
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

// The year in the built-in "next number" texts ("INV-2026-0001").
inline QString firstNumberOfYear(const char *prefix) {
    return QLatin1String(prefix) + QString::number(QDate::currentDate().year()) +
           QStringLiteral("-0001");
}

} // namespace BillingRules
