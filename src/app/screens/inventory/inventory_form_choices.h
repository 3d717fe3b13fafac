#pragma once

#include "ui/dropdown_item.h"
#include "widgets/item_row_editor.h"

#include <QList>
#include <QString>

class BranchProvider;
class InventoryProvider;

// What the purchase and stock entry forms offer from the holders.
namespace InventoryFormChoices {

// Each branch by its name (else "Branch #" and its id), with its id as value.
QList<DropdownItem> branches(const BranchProvider *holder);

// The product lines' choices: the manufacturers of the product metadata (none while none is
// cached), and every product as its name and its number in parentheses, with its manufacturer,
// purchase price and stock level.
ItemRowEditor::Choices items(const InventoryProvider *holder);

// A clock-based number: `prefix` and the epoch milliseconds in decimal less their first five
// characters (the last eight digits while the count has thirteen).
QString clockNumber(const QString &prefix, qint64 epochMilliseconds);

} // namespace InventoryFormChoices
