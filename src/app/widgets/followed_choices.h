#pragma once

#include "records/forms/item_row_editor.h"
#include "ui/dropdown_item.h"

#include <QList>
#include <QString>
#include <optional>

class InventoryProvider;
class UserProvider;

// The choices a form or a filter offers of records a holder keeps (customers, employees,
// vehicles, products, suppliers). The holder's list follows every record added or changed anywhere
// in the program and names a person by the full name, so it comes first; an area's metadata, read
// once and naming people by the first name alone, stands in only while the holder's list is not
// known (not loaded yet, or its last load failed) or holds nothing, and then only for the records
// the holder lacks.
namespace FollowedChoices {

// `held` alone when `known` and not empty, else `held` and then each of `standIns` whose value
// none of `held` has.
QList<DropdownItem> heldFirst(QList<DropdownItem> held, bool known,
                              const QList<DropdownItem> &standIns);

// The held customers (`id`, `fullName`) first, as `heldFirst` says.
QList<DropdownItem> customers(const UserProvider &users, const QList<DropdownItem> &standIns = {});
// The held employees (`id`, `fullName`) first.
QList<DropdownItem> employees(const UserProvider &users, const QList<DropdownItem> &standIns = {});
// The held products (`id`, name) first.
QList<DropdownItem> products(const InventoryProvider &inventory,
                             const QList<DropdownItem> &standIns = {});
// The held products as the choices of a sale's item lines: each by its name, with its manufacturer
// (the product type), its selling price and its stock level, first, as `heldFirst` says. Given a
// `manufacturerId`, only the held products of that manufacturer, and `standIns` are the
// manufacturer's products as the server listed them.
QList<ItemRowEditor::Product>
saleLineProducts(const InventoryProvider &inventory,
                 const QList<ItemRowEditor::Product> &standIns = {},
                 const std::optional<QString> &manufacturerId = std::nullopt);
// The held suppliers (`id`, company name) first.
QList<DropdownItem> suppliers(const InventoryProvider &inventory,
                              const QList<DropdownItem> &standIns = {});

} // namespace FollowedChoices
