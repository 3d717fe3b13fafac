#pragma once

#include "models/vehicle_model.h"
#include "records/lists/record_list_page.h"
#include "widgets/vehicle_catalogue_row_delegate.h"

// The four vehicle catalogues the vehicle form offers, each a kind of the list page: types
// ("/vehicle-type-list"), brands ("/vehicle-brand-list"), models ("/vehicle-model-list", reached
// by its route name only) and paint colours ("/vehicle-color-list").
//
// Each has the header's add button and a card that counts what the holder holds and lists it in
// the holder's order, each row with Edit and Delete. Opening the page reloads all four
// catalogues; so do pull-to-refresh, the header's refresh and a form panel that closes with true.
// A delete takes the row out at once, without a question; when the server does not confirm it the
// row is back in its place and a red snack bar tells why.
//
// Object names for tests: "catalogueCard", "cardSubtitle", "centredText" (the empty line),
// "recordListView" (its model gives each row's id and texts by VehicleCatalogueRowView::Role),
// "headerAdd" (the header's add button).

class VehicleTypeListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit VehicleTypeListScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();
    static VehicleCatalogueRowView rowOf(const VehicleTypeModel &type);
};

class VehicleBrandListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit VehicleBrandListScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();
    static VehicleCatalogueRowView rowOf(const VehicleBrand &brand);
};

class VehicleModelListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit VehicleModelListScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();
    static VehicleCatalogueRowView rowOf(const VehicleModelItem &model);
};

class VehicleColorListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit VehicleColorListScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();
    static VehicleCatalogueRowView rowOf(const VehicleColor &color);
};
