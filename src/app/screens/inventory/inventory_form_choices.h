#pragma once

#include "records/forms/held_choice.h"
#include "records/forms/item_row_editor.h"
#include "ui/dropdown_item.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

class AppDropdown;
class AppTextField;
class BranchProvider;
class ChoiceLoadFailure;
class InventoryProvider;
class RecordFormFrame;

// What the purchase and stock entry forms share: their choices from the holders and the parts
// under their fields.
namespace InventoryFormChoices {

// Each branch by its name (else "Branch #" and its id), with its id as value.
QList<DropdownItem> branches(const BranchProvider *holder);

// The product lines' choices: the manufacturers of the product metadata (none while none is
// cached), and every product as its name and its number in parentheses, with its manufacturer,
// purchase price and stock level.
ItemRowEditor::Choices items(const InventoryProvider *holder);

// The branches in `branch` with `branchId` chosen (none while empty), and the products in
// `lines`. While no branch is held, an edited record's own branch (`held`) stands in; `failure`
// (where given) shows while the branches could not be loaded.
void showBranchesAndItems(AppDropdown *branch, const QString &branchId,
                          const BranchProvider *branches, ItemRowEditor *lines,
                          const InventoryProvider *inventory, const HeldChoice &held = {},
                          ChoiceLoadFailure *failure = nullptr);

// A record's branch as it holds it: its id, shown as "Branch #" and the id.
HeldChoice heldBranch(const std::optional<qint64> &id);

// The line under `branch` that says the branches could not be loaded; "Retry" loads them again
// from `holder`.
ChoiceLoadFailure *branchFailureLine(AppDropdown *branch, QPointer<BranchProvider> *holder);

// A clock-based number: `prefix` and the epoch milliseconds in decimal less their first five
// characters (the last eight digits while the count has thirteen).
QString clockNumber(const QString &prefix, qint64 epochMilliseconds);

// The item lines on the frame under a bold `heading`, with a "+" ("addItemButton") that adds a
// line when `growable`.
ItemRowEditor *placeItemLines(RecordFormFrame *frame, const QString &heading,
                              ItemRowEditor::Options options, bool growable);

// The "Add Notes" heading and a three-line "Notes" field named `name`.
AppTextField *placeNotes(RecordFormFrame *frame, const QString &name);

} // namespace InventoryFormChoices
