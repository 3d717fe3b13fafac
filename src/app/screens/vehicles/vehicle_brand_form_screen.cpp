/*
 * Supplies the brand-specific part of the catalogue form: its texts, its dropdown items and its
 * write. The base form checks the fields and calls `write` with the trimmed name; the selected
 * type name is turned into an id only then, against the holder's list at that moment.
 */
#include "screens/vehicles/vehicle_brand_form_screen.h"

#include "providers/vehicle_provider.h"

namespace {

// An empty type counts as no selection, which lets the form preselect its first item.
std::optional<QString> typeOf(const std::optional<VehicleBrand> &brand) {
    if (brand && !brand->vehicleType.isEmpty())
        return brand->vehicleType;
    return std::nullopt;
}

} // namespace

const VehicleCatalogueFormKind &VehicleBrandFormScreen::kind() {
    // Filled by position, so the order must match the struct's fields; the non-empty fourth text
    // is what makes the base build the dropdown.
    static const VehicleCatalogueFormKind kind{
        QStringLiteral("Add Vehicle Brand"),
        QStringLiteral("Edit Vehicle Brand"),
        QStringLiteral("VEHICLE BRAND DETAILS"),
        QStringLiteral("Vehicle Type *"),
        QStringLiteral("Brand Name *"),
        QStringLiteral("e.g. BMW, Royal Enfield"),
        QStringLiteral("Vehicle Brand saved successfully"),
    };
    return kind;
}

VehicleBrandFormScreen::VehicleBrandFormScreen(std::optional<VehicleBrand> brand, QWidget *parent)
    : VehicleCatalogueForm(kind(), brand.has_value(), brand ? brand->name : QString(),
                           typeOf(brand), parent)
    , m_brand(std::move(brand)) {
    setObjectName(QStringLiteral("vehicleBrandForm"));
    // Called here and not in the base constructor, where the virtual `choices` would still resolve
    // to the base's empty list.
    finish();
}

QString VehicleBrandFormScreen::typeIdFor(const QList<VehicleTypeModel> &types,
                                          const QString &typeName) {
    const QString wanted = typeName.toLower();
    for (const VehicleTypeModel &type : types)
        if (type.name.toLower() == wanted)
            return type.id;
    return QStringLiteral("1");
}

QList<DropdownItem> VehicleBrandFormScreen::choices(const VehicleProvider &holder) const {
    QList<DropdownItem> items;
    // Label and value are both the name, since a brand's stored type is compared with item values.
    for (const VehicleTypeModel &type : holder.types())
        items.append({type.name, type.name});
    if (items.isEmpty())
        items = {{QStringLiteral("Car"), QStringLiteral("Car")},
                 {QStringLiteral("Bike"), QStringLiteral("Bike")}};
    return items;
}

QCoro::Task<WriteOutcome> VehicleBrandFormScreen::write(VehicleProvider &holder, QString name) {
    const QString typeId = typeIdFor(holder.types(), choice().value_or(QString()));
    // The brand given at construction decides: with one its id is updated, otherwise a new entry
    // is added.
    if (m_brand)
        return holder.updateBrand(m_brand->id, typeId, name);
    return holder.addBrand(typeId, name);
}
