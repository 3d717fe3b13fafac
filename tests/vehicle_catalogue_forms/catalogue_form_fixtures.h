#pragma once

// The catalogue form tests' holder and panel: the answers a fresh vehicle holder's start-up loads
// get, a plain page, and the form of one kind opened over it in a side panel as the catalogue
// lists open it.

#include "core/utils/json.h"
#include "providers/vehicle_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_save.h"
#include "screens/vehicles/vehicle_brand_form_screen.h"
#include "screens/vehicles/vehicle_color_form_screen.h"
#include "screens/vehicles/vehicle_model_form_screen.h"
#include "screens/vehicles/vehicle_type_form_screen.h"
#include "support/fake_rest_server.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "support/test_window.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/side_panel.h"

#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <any>
#include <memory>
#include <optional>

namespace CatalogueFixtures {

enum class Kind { Type, Brand, Model, Color };

// Two types (ids 1 and 3), one brand (4, a "Car" brand), one model (8) and one colour (2).
inline Json types() {
    return Json::parse(R"([{"id": 1, "vehicle_type": "Car"}, {"id": 3, "vehicle_type": "Truck"}])");
}
inline Json brands() {
    return Json::parse(R"([{"id": 4, "vehicle_brand": "Hero", "vehicle_type": "Car"}])");
}
inline Json models() {
    return Json::parse(
        R"([{"id": 8, "brand_id": "4", "brand_name": "Hero", "model_name": "City"}])");
}
inline Json colors() {
    return Json::parse(R"([{"id": 2, "color": "Red", "color_code": "#FF0000"}])");
}

// The records the edit rows open, as the holder holds them.
inline VehicleTypeModel editedType() {
    return {QStringLiteral("3"), QStringLiteral("Truck")};
}
inline VehicleBrand editedBrand() {
    return {QStringLiteral("4"), QStringLiteral("Hero"), QStringLiteral("Car"), std::nullopt};
}
inline VehicleModelItem editedModel() {
    return {QStringLiteral("8"), QStringLiteral("4"), QStringLiteral("Hero"),
            QStringLiteral("City")};
}
inline VehicleColor editedColor() {
    return {QStringLiteral("2"), QStringLiteral("Red"), QStringLiteral("#FF0000")};
}

// The holder's start-up loads, with these catalogues (all four must come for any to apply).
// `typeAnswer`, when given, answers the type list in place of `typeList`.
inline void scriptHolder(TestApp &app, const Json &typeList = types(),
                         const Json &brandList = brands(), const Json &modelList = models(),
                         const Json &colorList = colors(),
                         std::optional<ScriptedResponse> typeAnswer = std::nullopt) {
    app.signIn();
    FakeRestServer &server = app.server();
    server.onJson("GET", "/vehicles", Json{{"data", Json::array()}});
    server.onJson("GET", "/vehicles/metadata", Json{{"data", Json::object()}});
    if (typeAnswer)
        server.on("GET", "/vehicles/types/list", *typeAnswer);
    else
        server.onJson("GET", "/vehicles/types/list", Json{{"data", typeList}});
    server.onJson("GET", "/vehicles/brands/list", Json{{"data", brandList}});
    server.onJson("GET", "/vehicles/models/list", Json{{"data", modelList}});
    server.onJson("GET", "/vehicles/colors/list", Json{{"data", colorList}});
}

using Builder = std::function<QWidget *(QWidget *parent)>;

inline Builder builderOf(Kind kind, bool editing) {
    switch (kind) {
    case Kind::Type:
        return [editing](QWidget *parent) -> QWidget * {
            return new VehicleTypeFormScreen(editing ? std::optional(editedType()) : std::nullopt,
                                             parent);
        };
    case Kind::Brand:
        return [editing](QWidget *parent) -> QWidget * {
            return new VehicleBrandFormScreen(editing ? std::optional(editedBrand()) : std::nullopt,
                                              parent);
        };
    case Kind::Model:
        return [editing](QWidget *parent) -> QWidget * {
            return new VehicleModelFormScreen(editing ? std::optional(editedModel()) : std::nullopt,
                                              parent);
        };
    case Kind::Color:
        return [editing](QWidget *parent) -> QWidget * {
            return new VehicleColorFormScreen(editing ? std::optional(editedColor()) : std::nullopt,
                                              parent);
        };
    }
    return {};
}

// The side panel's outcome: set once it closes (an empty `std::any` for no result).
struct PanelOutcome {
    bool closed = false;
    std::any result;
    bool closedWithTrue() const { return closed && RecordFormSave::wasSaved(result); }
};

inline QCoro::Task<> watchPanel(QCoro::Task<std::any> panel, std::shared_ptr<PanelOutcome> out) {
    std::any result = co_await std::move(panel);
    out->result = std::move(result);
    out->closed = true;
}

// A plain page, and over it the form in the catalogue lists' side panel, once the holder's
// start-up loads have all been answered.
struct OpenForm {
    TestWindow *screen = nullptr;
    QPointer<VehicleCatalogueForm> form;
    std::shared_ptr<PanelOutcome> outcome = std::make_shared<PanelOutcome>();
};

inline OpenForm openForm(TestApp &app, Builder builder) {
    OpenForm open;
    TestWindow &screen = app.show([](QWidget *parent) { return new QWidget(parent); });
    open.screen = &screen;
    watchPanel(showSidePanel(screen.page(), std::move(builder), RecordUi::panelOptions()),
               open.outcome);
    if (!TestWait::until(
            [&] { return screen.window()->findChild<VehicleCatalogueForm *>() != nullptr; }))
        return open;
    open.form = screen.window()->findChild<VehicleCatalogueForm *>();
    // The holder's vehicles, metadata and four catalogues, asked and (unless delayed) answered.
    if (!TestWait::until([&] { return app.server().requests().size() >= 6; }) || !app.fence())
        open.form = nullptr;
    return open;
}

inline QStringList itemTexts(AppDropdown *dropdown) {
    QStringList texts;
    for (const DropdownItem &item : dropdown->items())
        texts << item.text;
    return texts;
}

// The requests of the catalogue writes (anything but the loads).
inline QList<RecordedRequest> writes(TestApp &app) {
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : app.server().requests())
        if (request.method != "GET")
            found << request;
    return found;
}

} // namespace CatalogueFixtures
