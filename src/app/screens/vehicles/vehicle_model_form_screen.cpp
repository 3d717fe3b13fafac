#include "screens/vehicles/vehicle_model_form_screen.h"

#include "providers/vehicle_provider.h"

namespace {

std::optional<QString> brandOf(const std::optional<VehicleModelItem> &model) {
    if (model && !model->brandId.isEmpty())
        return model->brandId;
    return std::nullopt;
}

} // namespace

const VehicleCatalogueFormKind &VehicleModelFormScreen::kind() {
    static const VehicleCatalogueFormKind kind{
        QStringLiteral("Add Vehicle Model"),
        QStringLiteral("Edit Vehicle Model"),
        QStringLiteral("VEHICLE MODEL DETAILS"),
        QStringLiteral("Vehicle Brand *"),
        QStringLiteral("Model Name *"),
        QStringLiteral("e.g. Swift Dzire, Classic 350"),
        QStringLiteral("Vehicle Model saved successfully"),
    };
    return kind;
}

VehicleModelFormScreen::VehicleModelFormScreen(std::optional<VehicleModelItem> model,
                                               QWidget *parent)
    : VehicleCatalogueForm(kind(), model.has_value(), model ? model->modelName : QString(),
                           brandOf(model), parent)
    , m_model(std::move(model)) {
    setObjectName(QStringLiteral("vehicleModelForm"));
    finish();
}

QList<DropdownItem> VehicleModelFormScreen::choices(const VehicleProvider &holder) const {
    QList<DropdownItem> items;
    for (const VehicleBrand &brand : holder.brands())
        items.append({brand.id, brand.name});
    if (items.isEmpty())
        items = {{QStringLiteral("1"), QStringLiteral("Default Brand")}};
    return items;
}

QCoro::Task<WriteOutcome> VehicleModelFormScreen::write(VehicleProvider &holder, QString name) {
    const QString brandId = choice().value_or(QString());
    if (m_model)
        return holder.updateModel(m_model->id, brandId, name);
    return holder.addModel(brandId, name);
}
