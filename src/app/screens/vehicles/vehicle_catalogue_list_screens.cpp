#include "screens/vehicles/vehicle_catalogue_list_screens.h"

#include "screens/vehicles/vehicle_brand_form_screen.h"
#include "screens/vehicles/vehicle_color_form_screen.h"
#include "screens/vehicles/vehicle_model_form_screen.h"
#include "screens/vehicles/vehicle_type_form_screen.h"

namespace {

VehicleCatalogueKind texts(const char *route, const char *title, const char *addTooltip,
                           const char *subtitleText, const char *emptyText) {
    VehicleCatalogueKind kind;
    kind.route = QString::fromLatin1(route);
    kind.title = QString::fromLatin1(title);
    kind.addTooltip = QString::fromLatin1(addTooltip);
    kind.cardTitle = kind.title;
    kind.subtitleText = QString::fromLatin1(subtitleText);
    kind.emptyText = QString::fromLatin1(emptyText);
    return kind;
}

} // namespace

// ---- Vehicle types ----

VehicleTypeListScreen::VehicleTypeListScreen(QWidget *parent)
    : VehicleCatalogueListPage(listKind(), parent) {}

VehicleCatalogueKind VehicleTypeListScreen::listKind() {
    VehicleCatalogueKind kind = texts("/vehicle-type-list", "Vehicle Types", "Add Vehicle Type",
                                      "Manage vehicle categories (", "No vehicle types configured");
    kind.bindList<VehicleTypeModel>(&VehicleProvider::types, &rowOf);
    kind.bindDelete(&VehicleProvider::deleteType);
    kind.bindForm<VehicleTypeModel, VehicleTypeFormScreen>();
    return kind;
}

VehicleCatalogueRowView VehicleTypeListScreen::rowOf(const VehicleTypeModel &type) {
    VehicleCatalogueRowView row;
    row.id = type.id;
    row.title = type.name;
    return row;
}

// ---- Brands ----

VehicleBrandListScreen::VehicleBrandListScreen(QWidget *parent)
    : VehicleCatalogueListPage(listKind(), parent) {}

VehicleCatalogueKind VehicleBrandListScreen::listKind() {
    VehicleCatalogueKind kind = texts("/vehicle-brand-list", "Vehicle Brands", "Add Vehicle Brand",
                                      "Manage supported car and bike manufacturing brands (",
                                      "No vehicle brands configured");
    kind.bindList<VehicleBrand>(&VehicleProvider::brands, &rowOf);
    kind.bindDelete(&VehicleProvider::deleteBrand);
    kind.bindForm<VehicleBrand, VehicleBrandFormScreen>();
    return kind;
}

VehicleCatalogueRowView VehicleBrandListScreen::rowOf(const VehicleBrand &brand) {
    VehicleCatalogueRowView row;
    row.id = brand.id;
    row.title = brand.name;
    row.subtitle = QStringLiteral("Category: ") + brand.vehicleType;
    return row;
}

// ---- Models ----

VehicleModelListScreen::VehicleModelListScreen(QWidget *parent)
    : VehicleCatalogueListPage(listKind(), parent) {}

VehicleCatalogueKind VehicleModelListScreen::listKind() {
    VehicleCatalogueKind kind =
        texts("/vehicle-model-list", "Vehicle Models", "Add Vehicle Model",
              "Manage model names linked to respective brands (", "No vehicle models configured");
    kind.bindList<VehicleModelItem>(&VehicleProvider::models, &rowOf);
    kind.bindDelete(&VehicleProvider::deleteModel);
    kind.bindForm<VehicleModelItem, VehicleModelFormScreen>();
    return kind;
}

VehicleCatalogueRowView VehicleModelListScreen::rowOf(const VehicleModelItem &model) {
    VehicleCatalogueRowView row;
    row.id = model.id;
    row.title = model.modelName;
    row.subtitle = QStringLiteral("Brand: ") + model.brandName;
    return row;
}

// ---- Paint colours ----

VehicleColorListScreen::VehicleColorListScreen(QWidget *parent)
    : VehicleCatalogueListPage(listKind(), parent) {}

VehicleCatalogueKind VehicleColorListScreen::listKind() {
    VehicleCatalogueKind kind =
        texts("/vehicle-color-list", "Vehicle Paint Colors", "Add Paint Color",
              "Manage body paint color tags (", "No paint colors configured");
    kind.bindList<VehicleColor>(&VehicleProvider::colors, &rowOf);
    kind.bindDelete(&VehicleProvider::deleteColor);
    kind.bindForm<VehicleColor, VehicleColorFormScreen>();
    return kind;
}

VehicleCatalogueRowView VehicleColorListScreen::rowOf(const VehicleColor &color) {
    VehicleCatalogueRowView row;
    row.id = color.id;
    row.title = color.name;
    // The code as stored, and the swatch it stands for.
    row.subtitle = color.hexCode;
    row.swatch = VehicleCatalogueRowView::swatchColour(color.hexCode);
    return row;
}
