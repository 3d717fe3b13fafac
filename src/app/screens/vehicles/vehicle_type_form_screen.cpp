#include "screens/vehicles/vehicle_type_form_screen.h"

#include "providers/vehicle_provider.h"

const VehicleCatalogueFormKind &VehicleTypeFormScreen::kind() {
    static const VehicleCatalogueFormKind kind{
        QStringLiteral("Add Vehicle Type"),
        QStringLiteral("Edit Vehicle Type"),
        QStringLiteral("VEHICLE TYPE DETAILS"),
        QString(),
        QStringLiteral("Vehicle Type Name *"),
        QStringLiteral("e.g. Electric Scooter, Heavy Vehicle"),
        QStringLiteral("Vehicle Type saved successfully"),
    };
    return kind;
}

VehicleTypeFormScreen::VehicleTypeFormScreen(std::optional<VehicleTypeModel> type, QWidget *parent)
    : VehicleCatalogueForm(kind(), type.has_value(), type ? type->name : QString(), std::nullopt,
                           parent)
    , m_type(std::move(type)) {
    setObjectName(QStringLiteral("vehicleTypeForm"));
    finish();
}

QCoro::Task<WriteOutcome> VehicleTypeFormScreen::write(VehicleProvider &holder, QString name) {
    if (m_type)
        return holder.updateType(m_type->id, name);
    return holder.addType(name);
}
