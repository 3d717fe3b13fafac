#pragma once

#include "models/vehicle_model.h"
#include "screens/vehicles/vehicle_catalogue_form.h"

#include <optional>

// Adds a brand, or edits the one it is given: the vehicle type it belongs to (chosen by name,
// "Car" and "Bike" while the holder has no types) and its name. The type's id is looked up when
// saving: the first type whose name matches ignoring capitals, else "1".
class VehicleBrandFormScreen : public VehicleCatalogueForm {
    Q_OBJECT
public:
    explicit VehicleBrandFormScreen(std::optional<VehicleBrand> brand, QWidget *parent = nullptr);

    static const VehicleCatalogueFormKind &kind();
    static QString typeIdFor(const QList<VehicleTypeModel> &types, const QString &typeName);

protected:
    QList<DropdownItem> choices(const VehicleProvider &holder) const override;
    QCoro::Task<WriteOutcome> write(VehicleProvider &holder, QString name) override;

private:
    std::optional<VehicleBrand> m_brand;
};
