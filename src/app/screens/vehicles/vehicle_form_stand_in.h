#pragma once

#include "models/vehicle_model.h"

#include <QWidget>
#include <optional>

// STAND-IN: holds the place of the vehicle form in the list's add and edit panel until the form
// itself is built. It shows which vehicle the form would open with and closes with no result, so
// the list never reloads because of it.
//
// Object names for tests: "vehicleFormStandIn", "panelTitle", "panelClose", "standInVehicle".
class VehicleFormStandIn : public QWidget {
    Q_OBJECT
public:
    explicit VehicleFormStandIn(std::optional<VehicleModel> vehicle, QWidget *parent = nullptr);

    const std::optional<VehicleModel> &vehicle() const { return m_vehicle; }

private:
    std::optional<VehicleModel> m_vehicle;
};
