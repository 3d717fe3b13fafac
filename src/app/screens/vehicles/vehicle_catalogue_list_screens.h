#pragma once

#include "models/vehicle_model.h"
#include "screens/vehicles/vehicle_catalogue_list_page.h"

// The four vehicle catalogues the vehicle form offers, each a kind of VehicleCatalogueListPage:
// types ("/vehicle-type-list"), brands ("/vehicle-brand-list"), models ("/vehicle-model-list",
// reached by its route name only) and paint colours ("/vehicle-color-list").

class VehicleTypeListScreen : public VehicleCatalogueListPage {
    Q_OBJECT
public:
    explicit VehicleTypeListScreen(QWidget *parent = nullptr);
    static VehicleCatalogueKind listKind();
    static VehicleCatalogueRowView rowOf(const VehicleTypeModel &type);
};

class VehicleBrandListScreen : public VehicleCatalogueListPage {
    Q_OBJECT
public:
    explicit VehicleBrandListScreen(QWidget *parent = nullptr);
    static VehicleCatalogueKind listKind();
    static VehicleCatalogueRowView rowOf(const VehicleBrand &brand);
};

class VehicleModelListScreen : public VehicleCatalogueListPage {
    Q_OBJECT
public:
    explicit VehicleModelListScreen(QWidget *parent = nullptr);
    static VehicleCatalogueKind listKind();
    static VehicleCatalogueRowView rowOf(const VehicleModelItem &model);
};

class VehicleColorListScreen : public VehicleCatalogueListPage {
    Q_OBJECT
public:
    explicit VehicleColorListScreen(QWidget *parent = nullptr);
    static VehicleCatalogueKind listKind();
    static VehicleCatalogueRowView rowOf(const VehicleColor &color);
};
