#pragma once

#include "core/utils/json.h"
#include "ui/dropdown_item.h"

#include <QList>
#include <QString>
#include <optional>

class BranchModel;
class ServiceMetadataModel;
class UserProvider;
class VehicleProvider;

// The choice lists of the service forms, made at each rebuild from the people, vehicle and branch
// holders, the service metadata standing in while a holder's list is not known, and the upkeep of a
// choice among them.
namespace ServiceFormChoices {

// An entry the list lacks but the form must keep (an edited service's own customer, vehicle or
// mechanic): added at the end when no entry has its value.
struct Kept {
    QString value;
    QString label;
};

// The held customers (`fullName`) first, the metadata's (`id`, `name` or "Customer") standing in
// while the holder's list is not known (FollowedChoices); none: "No customers registered" with
// the value "".
QList<DropdownItem> customers(const ServiceMetadataModel &metadata, const UserProvider &users,
                              const std::optional<Kept> &kept = std::nullopt);
// Only vehicles without an owner and the chosen customer's own are offered: the held vehicles'
// brand and model first, the metadata's (`modelname` or "Vehicle") standing in; none: "No
// vehicles available" with the value "".
QList<DropdownItem> vehicles(const ServiceMetadataModel &metadata, const VehicleProvider &held,
                             const QString &customerId,
                             const std::optional<Kept> &kept = std::nullopt);
// The held employees first, the metadata's technicians (`name` or "Mechanic") standing in; none:
// "No technician assigned" with the value "".
QList<DropdownItem> technicians(const ServiceMetadataModel &metadata, const UserProvider &users,
                                const std::optional<Kept> &kept = std::nullopt);
// Each category's `name`, else its `repair_category_name`, else "General Servicing"; each name
// once in first-seen order; none: "General Servicing".
QList<DropdownItem> repairCategories(const ServiceMetadataModel &metadata);
QList<DropdownItem> branches(const QList<BranchModel> &held);

// `current` when an entry has it, else the first entry's value ("" for none).
QString upkeep(const QList<DropdownItem> &items, const QString &current);

// The first object of `list` whose `id` as text is `id`.
const Json *objectWithId(const QList<Json> &list, const QString &id);

} // namespace ServiceFormChoices
