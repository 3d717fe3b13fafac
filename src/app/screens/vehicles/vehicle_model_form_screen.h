#pragma once

#include "models/vehicle_model.h"

#include <QWidget>
#include <optional>

// STAND-IN until the catalogue forms are built: a panel with the form's title and its close
// button that closes with no result.
class VehicleModelFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit VehicleModelFormScreen(std::optional<VehicleModelItem> model,
                                    QWidget *parent = nullptr);
};
