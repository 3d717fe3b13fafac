#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include "route_answers.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

class RecordStore;

// The vehicle area of the development server: "/vehicles" (paged list, detail payload, writes in
// the program's request keys stored under the keys its lists read), "/vehicles/metadata" (made
// from the catalogue collections on each request) and the catalogues under "/vehicles/types",
// "/brands", "/models", "/colors" and "/fuel-types". Deletes answer `success` true.
class VehicleRoutes {
public:
    explicit VehicleRoutes(RecordStore &store);

    using Answer = RouteAnswer;

    static bool owns(const QStringList &segments);
    // `verb` after any `_method` override; `fields` the request body's fields (file parts already
    // turned into addresses).
    Answer handle(const QByteArray &verb, const QStringList &segments, const QUrlQuery &query,
                  const Json &fields);

private:
    Answer vehicleList(const QUrlQuery &query) const;
    Answer vehicleDetail(const QString &id) const;
    Answer metadata() const;
    Answer writeVehicle(const std::optional<QString> &id, const Json &fields);
    Answer catalogue(const QByteArray &verb, const QString &kind, const QStringList &rest,
                     const Json &fields);
    Json storedVehicle(const Json &fields, const Json &current) const;
    QString nameIn(const QString &collection, const QString &id, const char *key) const;

    RecordStore &m_store;
};

// The vehicle seeds: types, brands with their type, models with their brand, colours with codes,
// fuel types and a dozen vehicles of the seeded customers and branches.
void addVehicleSeeds(Json &seeds);
