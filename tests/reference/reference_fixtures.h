#pragma once

#include "core/utils/json.h"
#include "support/test_app.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <optional>

Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(ScriptedResponse)

namespace ReferenceFixtures {

inline Json json(const char *text) {
    return Json::parse(text);
}

inline QString dumped(const Json &value) {
    return QString::fromStdString(value.dump());
}

// The keys of an object in their order.
inline QStringList keysOf(const Json &object) {
    QStringList keys;
    for (const auto &[key, value] : object.items())
        keys.append(QString::fromStdString(key));
    return keys;
}

// An answer that arrives only after the given delay.
inline ScriptedResponse late(const Json &body, int delayMs, int status = 200) {
    ScriptedResponse response = ScriptedResponse::json(body, status);
    response.delayMs = delayMs;
    return response;
}

// The connection is closed without an answer, as when the server cannot be reached.
inline ScriptedResponse unreachable() {
    ScriptedResponse response;
    response.dropConnection = true;
    return response;
}

// Every debug line written while it lives.
class MessageCapture {
public:
    MessageCapture() {
        lines().clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &,
                                               const QString &line) { lines().append(line); });
    }
    ~MessageCapture() { qInstallMessageHandler(m_previous); }
    static QStringList &lines() {
        static QStringList captured;
        return captured;
    }
    bool mentions(const QString &text) const {
        for (const QString &line : lines()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

} // namespace ReferenceFixtures
