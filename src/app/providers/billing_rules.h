#pragma once

#include "records/store/record_store.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <optional>

// Rules the invoice and quotation holders share: the ids of records made here, a detail that falls
// back on the listed record, and the built-in "next number" texts.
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

// One record read again through the store (which puts it in place of the listed one); when it
// cannot be read, the listed copy, or none.
template <typename Record>
QCoro::Task<std::optional<Record>> detailOrListed(ChangeNotifier *holder,
                                                  RecordStore<Record> &store, QString id) {
    QPointer<ChangeNotifier> owner(holder);
    std::optional<Record> record = co_await store.detail(id);
    if (record || !owner)
        co_return record;
    const Record *listed = store.find(id);
    co_return listed ? std::optional<Record>(*listed) : std::nullopt;
}

// The year in the built-in "next number" texts ("INV-2026-0001").
inline QString firstNumberOfYear(const char *prefix) {
    return QLatin1String(prefix) + QString::number(QDate::currentDate().year()) +
           QStringLiteral("-0001");
}

} // namespace BillingRules
