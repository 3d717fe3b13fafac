/*
 * Supplies the JSON records, scripted server answers and request formatters that the people screen
 * tests build on. A test first scripts answers on the server owned by its TestApp, then opens a
 * screen, and afterwards turns the recorded requests into string lists it can compare in one step.
 * The ids in the metadata link up: country 101 leads to states 5 and 6, and state 5 to city 50.
 * Nothing is kept here between calls.
 */
#pragma once

// Records and server scripts shared by the people screen tests.

#include "core/utils/json.h"
#include "support/fake_rest_server.h"
#include "support/test_app.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace PeopleFixtures {

// Three people whose names, e-mails and mobile numbers the search tests tell apart.
inline Json person(const QString &id, const QString &first, const QString &last,
                   const QString &email, const QString &mobile) {
    return Json{{"id", id.toStdString()},
                {"firstname", first.toStdString()},
                {"lastname", last.toStdString()},
                {"email", email.toStdString()},
                {"mobile", mobile.toStdString()}};
}

// The mixed-case e-mail and the mobile number that starts with letters are deliberate: they show
// whether a search folds case on both sides. Only the first record has an address and a vehicle
// count.
inline Json threePeople() {
    Json asha = person("A", "Asha", "Rao", "asha@rao.in", "9876500001");
    asha["designation"] = "Painter";
    asha["address"] = "12 MG Road";
    asha["vehicles_count"] = 1;
    Json bala = person("B", "Bala", "Iyer", "Bala@Works.COM", "9123400002");
    bala["designation"] = "Electrician";
    Json chitra = person("C", "Chitra", "Nair", "chitra@nair.in", "ABC4455503");
    chitra["designation"] = "Welder";
    return Json::array({asha, bala, chitra});
}

inline void scriptList(TestApp &app, const QString &path, const Json &records) {
    app.server().onJson("GET", path, Json{{"status", true}, {"data", records}});
}

// People metadata with one country and two branches; the country's states and a state's cities.
inline void scriptMetadata(TestApp &app) {
    app.server().onJson(
        "GET", "/users/metadata",
        Json{{"status", true},
             {"data",
              {{"countries",
                Json::array({{{"id", 101}, {"name", "India"}}, {{"id", 102}, {"name", "Nepal"}}})},
               {"branches", Json::array({{{"id", 1}, {"branch_name", "Main"}},
                                         {{"id", 2}, {"branch_name", "North"}}})}}}});
    app.server().onJson("GET", "/branch/states/101",
                        Json{{"status", true},
                             {"data", Json::array({{{"id", 5}, {"name", "Kerala"}},
                                                   {{"id", 6}, {"name", "Goa"}}})}});
    app.server().onJson(
        "GET", "/branch/cities/5",
        Json{{"status", true}, {"data", Json::array({{{"id", 50}, {"name", "Kochi"}}})}});
}

// A small picture file for uploads.
inline QString imageFile(QTemporaryDir &dir, const QString &name = QStringLiteral("face.png")) {
    // The file lies inside dir, which deletes its contents when destroyed, so dir must outlive
    // every use of the returned path.
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray("\x89PNG\r\n\x1a\n0000", 12));
    return path;
}

// Entries read like "GET /users/metadata" and keep the order of the list passed in.
inline QStringList pathsOf(const QList<RecordedRequest> &requests) {
    QStringList paths;
    for (const RecordedRequest &request : requests)
        paths << QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
    return paths;
}

// The multipart text fields in order, as "name=value".
inline QStringList partsOf(const RecordedRequest &request) {
    QStringList parts;
    for (const MultipartPart &part : request.parts)
        parts << part.name + QLatin1Char('=') +
                     (part.fileName.isEmpty() ? part.text() : QStringLiteral("<file>"));
    return parts;
}

} // namespace PeopleFixtures
