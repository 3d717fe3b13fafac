#pragma once

#include "models/vehicle_model.h"
#include "screens/vehicles/vehicle_catalogue_form.h"

#include <optional>

// Adds a vehicle type, or edits the one it is given: the name alone.
class VehicleTypeFormScreen : public VehicleCatalogueForm {
    Q_OBJECT
public:
    explicit VehicleTypeFormScreen(std::optional<VehicleTypeModel> type, QWidget *parent = nullptr);

    static const VehicleCatalogueFormKind &kind();

protected:
    QCoro::Task<WriteOutcome> write(VehicleProvider &holder, QString name) override;

private:
    std::optional<VehicleTypeModel> m_type;
};
