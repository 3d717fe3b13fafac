#include "screens/services/service_form_choices.h"

#include "core/utils/json_reader.h"
#include "models/branch_model.h"
#include "models/service_model.h"
#include "models/user_model.h"
#include "models/vehicle_model.h"
#include "providers/user_provider.h"
#include "providers/vehicle_provider.h"
#include "widgets/followed_choices.h"

namespace {

// The fallback applies when no key is found; a value that is present is used as its text.
QString serviceChoiceText(const Json &object, JsonReader::Keys keys, const QString &fallback) {
    const Json *value = JsonReader::find(object, keys);
    return value ? JsonReader::text(*value) : fallback;
}

// Makes sure an edited service's own choice can still be selected. A kept value already in the
// list adds nothing, even under another label, so it must run after the list is complete. A list
// holding just the placeholder ends up with the kept entry alone.
void serviceChoiceKeep(QList<DropdownItem> &items,
                       const std::optional<ServiceFormChoices::Kept> &kept) {
    if (!kept || kept->value.isEmpty())
        return;
    for (const DropdownItem &item : std::as_const(items))
        if (item.value == kept->value)
            return;
    // The placeholder of an empty list gives way to the kept entry.
    if (items.size() == 1 && items.constFirst().value.isEmpty())
        items.clear();
    items.append({kept->value, kept->label});
}

} // namespace

namespace ServiceFormChoices {

// The placeholder's value is empty, so choosing it yields no customer id. It goes in before the
// kept entry, which replaces it.
QList<DropdownItem> customers(const ServiceMetadataModel &metadata, const UserProvider &users,
                              const std::optional<Kept> &kept) {
    QList<DropdownItem> standIns;
    for (const Json &customer : metadata.customers)
        standIns.append({serviceChoiceText(customer, {"id"}, QString()),
                         serviceChoiceText(customer, {"name"}, QStringLiteral("Customer"))});
    QList<DropdownItem> items = FollowedChoices::customers(users, standIns);
    if (items.isEmpty())
        items.append({QString(), QStringLiteral("No customers registered")});
    serviceChoiceKeep(items, kept);
    return items;
}

QList<DropdownItem> vehicles(const ServiceMetadataModel &metadata, const VehicleProvider &held,
                             const QString &customerId, const std::optional<Kept> &kept) {
    QList<DropdownItem> standIns;
    for (const Json &vehicle : metadata.vehicles) {
        // A vehicle without an owner passes for any customer. For customer "5", owners "", "5" and
        // "8" leave the first two; with no customer chosen, just the ownerless ones remain.
        const QString owner = serviceChoiceText(vehicle, {"customer_id"}, QString());
        if (!owner.isEmpty() && owner != customerId)
            continue;
        standIns.append({serviceChoiceText(vehicle, {"id"}, QString()),
                         serviceChoiceText(vehicle, {"modelname"}, QStringLiteral("Vehicle"))});
    }
    // The held vehicles go through the same owner rule as the metadata's, so both sources offer
    // the same kind of choice.
    QList<DropdownItem> owned;
    for (const VehicleModel &vehicle : held.vehicles())
        if (vehicle.customerId.isEmpty() || vehicle.customerId == customerId)
            owned.append({vehicle.id, vehicle.brand + QLatin1Char(' ') + vehicle.model});
    // Whether the list is known is passed separately, because an empty "owned" may mean that this
    // customer has no vehicle and not that nothing was loaded.
    QList<DropdownItem> items =
        FollowedChoices::heldFirst(std::move(owned), held.vehicleStore().known(), standIns);
    if (items.isEmpty())
        items.append({QString(), QStringLiteral("No vehicles available")});
    // The kept vehicle is added without the owner test, so it stays even if it belongs to another
    // customer.
    serviceChoiceKeep(items, kept);
    return items;
}

QList<DropdownItem> technicians(const ServiceMetadataModel &metadata, const UserProvider &users,
                                const std::optional<Kept> &kept) {
    QList<DropdownItem> standIns;
    for (const Json &technician : metadata.technicians)
        standIns.append({serviceChoiceText(technician, {"id"}, QString()),
                         serviceChoiceText(technician, {"name"}, QStringLiteral("Mechanic"))});
    QList<DropdownItem> items = FollowedChoices::employees(users, standIns);
    if (items.isEmpty())
        items.append({QString(), QStringLiteral("No technician assigned")});
    serviceChoiceKeep(items, kept);
    return items;
}

// The name serves as both value and label, so two categories of the same name couldn't be told
// apart and the later one is dropped. The result is never empty.
QList<DropdownItem> repairCategories(const ServiceMetadataModel &metadata) {
    QList<DropdownItem> items;
    QStringList seen;
    for (const Json &category : metadata.repairCategories) {
        const QString name = serviceChoiceText(category, {"name", "repair_category_name"},
                                               QStringLiteral("General Servicing"));
        if (seen.contains(name))
            continue;
        seen.append(name);
        items.append({name, name});
    }
    if (items.isEmpty())
        items.append({QStringLiteral("General Servicing"), QStringLiteral("General Servicing")});
    return items;
}

// Adds neither a placeholder nor a kept entry: an empty list stays empty, and upkeep() then gives
// "".
QList<DropdownItem> branches(const QList<BranchModel> &held) {
    QList<DropdownItem> items;
    for (const BranchModel &branch : held)
        items.append({branch.id, branch.branchName});
    return items;
}

// Run this after a rebuild: with entries "3" and "4", a current "4" stays, while a current "9"
// becomes "3". A list with just the placeholder gives "".
QString upkeep(const QList<DropdownItem> &items, const QString &current) {
    for (const DropdownItem &item : items)
        if (item.value == current)
            return current;
    return items.isEmpty() ? QString() : items.constFirst().value;
}

// The result points into the given list, so it holds only while that list lives unchanged; null
// means no match. Entries that aren't objects are passed over.
const Json *objectWithId(const QList<Json> &list, const QString &id) {
    for (const Json &object : list)
        if (object.is_object() && serviceChoiceText(object, {"id"}, QString()) == id)
            return &object;
    return nullptr;
}

} // namespace ServiceFormChoices
