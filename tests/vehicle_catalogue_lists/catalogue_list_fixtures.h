#pragma once

// The catalogue list tests' catalogues: the answers a fresh vehicle holder's start-up loads get,
// each list page by its kind's name, and the page opened over them.

#include "core/utils/json.h"
#include "providers/vehicle_provider.h"
#include "screens/vehicles/vehicle_catalogue_list_screens.h"
#include "support/fake_rest_server.h"
#include "support/list_rows.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "support/test_window.h"

#include <QTest>
#include <functional>

namespace CatalogueFixtures {

// Two entries of each catalogue, in the server's order.
inline Json types() {
    return Json::parse(R"({"data": [{"id": 1, "vehicle_type": "Car"},
                                    {"id": 2, "vehicle_type": "Bike"}]})");
}
inline Json brands() {
    // The second names no type: it falls in "Car".
    return Json::parse(R"({"data": [
        {"id": 11, "vehicle_brand": "Honda", "vehicle_type": "Bike", "vehicle_type_id": 2},
        {"id": 12, "vehicle_brand": "Hyundai"}]})");
}
inline Json models() {
    return Json::parse(R"({"data": [
        {"id": 21, "brand_id": 11, "brand_name": "Honda", "model_name": "Activa 6G"},
        {"id": 22, "brand_id": 12, "vehicle_brand": "Hyundai", "model_name": "Creta"}]})");
}
inline Json colors() {
    // The second code comes without its "#": it is held with one.
    return Json::parse(R"({"data": [
        {"id": 31, "color": "Pearl White", "color_code": "#F5F5F0"},
        {"id": 32, "color": "Ocean Blue", "color_code": "1E5AA8"}]})");
}
inline Json none() {
    return Json{{"data", Json::array()}};
}

struct Catalogues {
    Json types = CatalogueFixtures::types();
    Json brands = CatalogueFixtures::brands();
    Json models = CatalogueFixtures::models();
    Json colors = CatalogueFixtures::colors();
};

// The holder's start-up loads (no vehicles, a metadata bundle without catalogues) and the four
// catalogue lists.
inline void scriptHolder(TestApp &app, const Catalogues &catalogues = {}) {
    app.signIn();
    FakeRestServer &server = app.server();
    server.onJson("GET", "/vehicles", none());
    server.onJson("GET", "/vehicles/metadata", Json{{"data", Json::object()}});
    server.onJson("GET", "/vehicles/types/list", catalogues.types);
    server.onJson("GET", "/vehicles/brands/list", catalogues.brands);
    server.onJson("GET", "/vehicles/models/list", catalogues.models);
    server.onJson("GET", "/vehicles/colors/list", catalogues.colors);
}

// One catalogue list by its name in the test tables: "types", "brands", "models", "colors".
struct Kind {
    std::function<QWidget *(QWidget *parent)> build;
    QString path;     // the catalogue's collection
    const char *form; // the class of its form
};

inline Kind kindNamed(const QString &name) {
    if (name == QLatin1String("types"))
        return {[](QWidget *parent) { return new VehicleTypeListScreen(parent); },
                QStringLiteral("/vehicles/types"), "VehicleTypeFormScreen"};
    if (name == QLatin1String("brands"))
        return {[](QWidget *parent) { return new VehicleBrandListScreen(parent); },
                QStringLiteral("/vehicles/brands"), "VehicleBrandFormScreen"};
    if (name == QLatin1String("models"))
        return {[](QWidget *parent) { return new VehicleModelListScreen(parent); },
                QStringLiteral("/vehicles/models"), "VehicleModelFormScreen"};
    return {[](QWidget *parent) { return new VehicleColorListScreen(parent); },
            QStringLiteral("/vehicles/colors"), "VehicleColorFormScreen"};
}

inline const QStringList &catalogueLists() {
    static const QStringList paths{
        QStringLiteral("/vehicles/types/list"), QStringLiteral("/vehicles/brands/list"),
        QStringLiteral("/vehicles/models/list"), QStringLiteral("/vehicles/colors/list")};
    return paths;
}

// How many times each of the four catalogues was asked for, in the order types, brands, models,
// colours.
inline QList<int> catalogueLoads(TestApp &app) {
    QList<int> counts;
    for (const QString &path : catalogueLists())
        counts << int(app.server().requestsTo("GET", path).size());
    return counts;
}

inline int rowCount(TestWindow &screen) {
    return ListRows::count(screen.listView());
}

inline QStringList shownIds(TestWindow &screen) {
    return ListRows::texts(screen.listView(), RecordListModelBase::IdRole);
}

// The list page of `kind`, once it shows `rows` rows and both the holder's start-up loads and
// the page's own reload have been answered.
inline TestWindow *openList(TestApp &app, const QString &kind, int rows,
                            const Catalogues &catalogues = {}, QSize size = QSize(1280, 800)) {
    scriptHolder(app, catalogues);
    TestWindow &screen = app.show(kindNamed(kind).build, size);
    if (!TestWait::until([&] {
            return rowCount(screen) == rows && catalogueLoads(app) == QList<int>{2, 2, 2, 2} &&
                   app.server().requests().size() >= 10 && ListRows::laidOut(screen.window());
        }))
        return nullptr;
    return &screen;
}

inline QString cardSubtitle(TestWindow &screen) {
    return screen.cardSubtitle();
}

// The form the top side panel holds (null when none is open).
inline QWidget *panelForm(TestWindow &screen) {
    QWidget *panel = screen.topPanel();
    if (!panel)
        return nullptr;
    for (QWidget *child : panel->findChildren<QWidget *>()) {
        if (child->property("recordId").isValid())
            return child;
    }
    return nullptr;
}

} // namespace CatalogueFixtures
