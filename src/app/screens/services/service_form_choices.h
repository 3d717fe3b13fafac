#pragma once

#include "core/utils/json.h"
#include "ui/dropdown_item.h"

#include <QList>
#include <QString>
#include <optional>

class BranchModel;
class CustomerModel;
class EmployeeModel;
class ServiceMetadataModel;
class VehicleModel;

// The choice lists of the service forms, made at each rebuild from the service metadata first
// and the people, vehicle and branch holders second, and the upkeep of a choice among them.
namespace ServiceFormChoices {

// An entry the list lacks but the form must keep (an edited service's own customer, vehicle or
// mechanic): added at the end when no entry has its value.
struct Kept {
    QString value;
    QString label;
};

// The metadata's customers (`id`, `name` or "Customer"), else the held customers (`fullName`),
// else "No customers registered" with the value "".
QList<DropdownItem> customers(const ServiceMetadataModel &metadata,
                              const QList<CustomerModel> &held,
                              const std::optional<Kept> &kept = std::nullopt);
// Only vehicles without an owner and the chosen customer's own are offered (`modelname` or
// "Vehicle" from the metadata, else the held vehicles' brand and model); none: "No vehicles
// available" with the value "".
QList<DropdownItem> vehicles(const ServiceMetadataModel &metadata, const QList<VehicleModel> &held,
                             const QString &customerId,
                             const std::optional<Kept> &kept = std::nullopt);
// The metadata's technicians (`name` or "Mechanic"), else the held employees, else "No
// technician assigned" with the value "".
QList<DropdownItem> technicians(const ServiceMetadataModel &metadata,
                                const QList<EmployeeModel> &held,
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
