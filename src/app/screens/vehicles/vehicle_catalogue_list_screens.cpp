/*
 * Describes four list pages as data for a shared page class. Each screen's constructor passes the
 * result of its static `listKind` to RecordListPage; `listKind` gets the common settings from
 * `catalogue`, then attaches the form for its record type. `catalogue` joins a store accessor,
 * which picks one list of the vehicle holder, with a `rowOf` function that turns a record into the
 * texts of a row. Loading and errors go through the holder as a whole, while the rows come from
 * the single store.
 */
#include "screens/vehicles/vehicle_catalogue_list_screens.h"

#include "core/route_names.h"
#include "providers/vehicle_provider.h"

#include "screens/vehicles/vehicle_brand_form_screen.h"
#include "screens/vehicles/vehicle_color_form_screen.h"
#include "screens/vehicles/vehicle_model_form_screen.h"
#include "screens/vehicles/vehicle_type_form_screen.h"

namespace {

// What every catalogue shares: the texts, the header's add button, no search, the holder's
// catalogue store with its delete, and its form in a side panel.
template <class Model, class Store>
RecordListKind catalogue(const char *route, const char *title, const char *addTooltip,
                         const char *subtitleText, const char *emptyText, Store store,
                         VehicleCatalogueRowView (*row)(const Model &)) {
    RecordListKind kind;
    // The texts arrive as plain C strings and are read as Latin-1, so a character outside that set
    // would come out garbled.
    kind.route = QString::fromLatin1(route);
    kind.title = QString::fromLatin1(title);
    kind.pageName = QStringLiteral("vehicleCatalogueListPage");
    kind.columnName = QStringLiteral("catalogueListColumn");
    // The card stands a little below the header, as on the other list pages with a toolbar.
    kind.gapAboveCard = 8;
    kind.addPlacement = RecordListKind::AddPlacement::InHeader;
    kind.addTooltip = QString::fromLatin1(addTooltip);
    kind.cardTitle = kind.title;
    kind.cardName = QStringLiteral("catalogueCard");
    // The caller's text ends with an open bracket that is closed here: "Manage vehicle categories
    // (" with 3 held gives "Manage vehicle categories (3)". The first number passed in is ignored.
    kind.cardSubtitle = [subtitle = QString::fromLatin1(subtitleText)](int, int held) {
        return subtitle + QString::number(held) + QLatin1Char(')');
    };
    kind.emptyText = QString::fromLatin1(emptyText);
    kind.emptyIconName = QStringLiteral("car");
    kind.delegate = [](QObject *view) -> RecordRowDelegate * {
        return new VehicleCatalogueRowDelegate(view);
    };
    // Start from what the store provides; the assignments below then replace the loading and error
    // parts, so they have to follow this line.
    auto source = RecordListSource<VehicleProvider, Model>::ofStore(store);
    // The four catalogues load together: opening, pulling and a save reload all four, and a
    // failed load is theirs. Nothing shows a loading state.
    source.loading = {};
    source.load = [](VehicleProvider &vehicles) { return vehicles.fetchMasterData(false); };
    source.error = [](const VehicleProvider &vehicles) { return vehicles.error(); };
    source.loadFailure = [](const VehicleProvider &vehicles) {
        return vehicles.catalogueLoadFailure();
    };
    // The source is moved away here, so every change to it must be made above.
    kind.bindRows(std::move(source), row);
    // At once, without a question: the holder takes the row out before the server answers.
    kind.remove.failed = QStringLiteral("Failed to delete");
    kind.remove.failure = RecordListKind::Failure::MessageOrHolderError;
    return kind;
}

} // namespace

// ---- Vehicle types ----

VehicleTypeListScreen::VehicleTypeListScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}

// Static because the constructor calls it while the base class is still being initialised, when no
// member of the screen may be used yet.
RecordListKind VehicleTypeListScreen::listKind() {
    // The accessor takes `auto &` so that it accepts a const or a mutable holder, and returns
    // `auto &` so that the store itself is handed on and not a copy.
    RecordListKind kind = catalogue<VehicleTypeModel>(
        Routes::vehicleTypeList, "Vehicle Types", "Add Vehicle Type", "Manage vehicle categories (",
        "No vehicle types configured", [](auto &holder) -> auto & { return holder.typeStore(); },
        &rowOf);
    kind.formInPanel<VehicleTypeModel, VehicleTypeFormScreen>();
    return kind;
}

// Sets only id and title; the subtitle and swatch keep their defaults.
VehicleCatalogueRowView VehicleTypeListScreen::rowOf(const VehicleTypeModel &type) {
    VehicleCatalogueRowView row;
    row.id = type.id;
    row.title = type.name;
    return row;
}

// ---- Brands ----

VehicleBrandListScreen::VehicleBrandListScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}

// The record type is named explicitly so that `&rowOf` is checked against it; the accessor's type
// is deduced.
RecordListKind VehicleBrandListScreen::listKind() {
    RecordListKind kind = catalogue<VehicleBrand>(
        Routes::vehicleBrandList, "Vehicle Brands", "Add Vehicle Brand",
        "Manage supported car and bike manufacturing brands (", "No vehicle brands configured",
        [](auto &holder) -> auto & { return holder.brandStore(); }, &rowOf);
    kind.formInPanel<VehicleBrand, VehicleBrandFormScreen>();
    return kind;
}

VehicleCatalogueRowView VehicleBrandListScreen::rowOf(const VehicleBrand &brand) {
    VehicleCatalogueRowView row;
    row.id = brand.id;
    row.title = brand.name;
    // The type is shown by the name stored in the brand, for example "Category: Car"; an empty
    // type leaves just the prefix.
    row.subtitle = QStringLiteral("Category: ") + brand.vehicleType;
    return row;
}

// ---- Models ----

VehicleModelListScreen::VehicleModelListScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}

// Differs from the brand list in its texts, store, row function and form; the loading and delete
// settings are the shared ones.
RecordListKind VehicleModelListScreen::listKind() {
    RecordListKind kind = catalogue<VehicleModelItem>(
        Routes::vehicleModelList, "Vehicle Models", "Add Vehicle Model",
        "Manage model names linked to respective brands (", "No vehicle models configured",
        [](auto &holder) -> auto & { return holder.modelStore(); }, &rowOf);
    kind.formInPanel<VehicleModelItem, VehicleModelFormScreen>();
    return kind;
}

VehicleCatalogueRowView VehicleModelListScreen::rowOf(const VehicleModelItem &model) {
    VehicleCatalogueRowView row;
    row.id = model.id;
    row.title = model.modelName;
    // The brand name is read from the model record itself, with no lookup in the brand list, so
    // the row does not depend on the brands being present.
    row.subtitle = QStringLiteral("Brand: ") + model.brandName;
    return row;
}

// ---- Paint colours ----

VehicleColorListScreen::VehicleColorListScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}

RecordListKind VehicleColorListScreen::listKind() {
    RecordListKind kind = catalogue<VehicleColor>(
        Routes::vehicleColorList, "Vehicle Paint Colors", "Add Paint Color",
        "Manage body paint color tags (", "No paint colors configured",
        [](auto &holder) -> auto & { return holder.colorStore(); }, &rowOf);
    kind.formInPanel<VehicleColor, VehicleColorFormScreen>();
    return kind;
}

// Text and swatch both come from `hexCode`, so a row cannot show a code that belongs to another
// colour.
VehicleCatalogueRowView VehicleColorListScreen::rowOf(const VehicleColor &color) {
    VehicleCatalogueRowView row;
    row.id = color.id;
    row.title = color.name;
    // The code as stored, and the swatch it stands for.
    row.subtitle = color.hexCode;
    row.swatch = VehicleCatalogueRowView::swatchColour(color.hexCode);
    return row;
}
