#pragma once

#include "models/vehicle_model.h"

#include <QWidget>
#include <optional>

// STAND-IN until the catalogue forms are built: a panel with the form's title and its close
// button that closes with no result.
class VehicleBrandFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit VehicleBrandFormScreen(std::optional<VehicleBrand> brand, QWidget *parent = nullptr);
};
