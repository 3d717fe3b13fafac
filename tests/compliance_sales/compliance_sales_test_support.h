#pragma once

// Shared helpers of the compliance and vehicle-sale tests.

#include "core/utils/json.h"
#include "support/fake_rest_server.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QtGlobal>

Q_DECLARE_METATYPE(Json)

// QCOMPARE cannot take JSON values: compare and show both sides as JSON text.
#define COMPARE_JSON(actual, expected)                                                             \
    do {                                                                                           \
        const Json actualJson_ = (actual);                                                         \
        const Json expectedJson_ = (expected);                                                     \
        QVERIFY2(actualJson_ == expectedJson_,                                                     \
                 qPrintable(                                                                       \
                     QString::fromStdString(actualJson_.dump() + " != " + expectedJson_.dump()))); \
    } while (false)

namespace SalesTest {

// Collects the debug lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        lines().clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &,
                                               const QString &line) { lines().append(line); });
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    static QStringList &lines() {
        static QStringList captured;
        return captured;
    }
    bool has(const QString &line) const { return lines().contains(line); }
    bool hasStartingWith(const QString &start) const {
        for (const QString &line : lines()) {
            if (line.startsWith(start))
                return true;
        }
        return false;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

inline Json json(const char *text) {
    return Json::parse(text);
}

inline QStringList keysOf(const Json &object) {
    QStringList keys;
    for (const auto &[key, value] : object.items())
        keys.append(QString::fromStdString(key));
    return keys;
}

inline ScriptedResponse delayed(const Json &body, int delayMs, int status = 200) {
    ScriptedResponse response = ScriptedResponse::json(body, status);
    response.delayMs = delayMs;
    return response;
}

template <typename Record> QStringList idsOf(const QList<Record> &records) {
    QStringList ids;
    for (const Record &record : records)
        ids.append(record.id);
    return ids;
}

} // namespace SalesTest
