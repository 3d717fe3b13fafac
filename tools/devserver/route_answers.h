#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <string>

using Json = nlohmann::ordered_json;

// What a route file hands back to the server: the status and the JSON body. The helpers below
// build the answers most route files give alike, once for all of them.
struct RouteAnswer {
    int status = 200;
    Json body;
};

inline RouteAnswer ok(const char *message, const Json *data = nullptr, int status = 200) {
    Json body = Json::object();
    body["status"] = true;
    if (message)
        body["message"] = message;
    if (data)
        body["data"] = *data;
    return {status, body};
}

inline RouteAnswer refused(int status, const char *message) {
    return {status, Json{{"status", false}, {"message", message}}};
}

inline RouteAnswer notFound() {
    return refused(404, "Record not found");
}

inline RouteAnswer notAllowed() {
    return refused(405, "Method not allowed");
}

// A field's value as text: strings as they are, null as empty, anything else as its JSON.
inline QString textOf(const Json &value) {
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null())
        return {};
    return QString::fromStdString(value.dump());
}

inline std::string utf8(const QString &text) {
    return text.toStdString();
}
