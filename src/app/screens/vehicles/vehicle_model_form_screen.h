#pragma once

#include "models/vehicle_model.h"
#include "screens/vehicles/vehicle_catalogue_form.h"

#include <optional>

// Adds a model name, or edits the one it is given: the brand it belongs to (chosen by id,
// "Default Brand" with the id "1" while the holder has no brands) and the model's name.
class VehicleModelFormScreen : public VehicleCatalogueForm {
    Q_OBJECT
public:
    explicit VehicleModelFormScreen(std::optional<VehicleModelItem> model,
                                    QWidget *parent = nullptr);

    static const VehicleCatalogueFormKind &kind();

protected:
    QList<DropdownItem> choices(const VehicleProvider &holder) const override;
    QCoro::Task<WriteOutcome> write(VehicleProvider &holder, QString name) override;

private:
    std::optional<VehicleModelItem> m_model;
};
