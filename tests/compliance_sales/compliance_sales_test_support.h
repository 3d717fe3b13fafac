#pragma once

// Shared helpers of the compliance and vehicle-sale tests.

#include "core/utils/json.h"
#include "support/fake_rest_server.h"
#include "support/log_capture.h"
#include "support/test_json.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace SalesTest {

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
