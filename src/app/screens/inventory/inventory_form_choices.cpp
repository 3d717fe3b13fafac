/*
 * Converts the branches and products held by the providers into dropdown and item-line choices,
 * and builds widgets that the entry forms place on their frame. showBranchesAndItems rebuilds both
 * choice lists from what the providers hold at that moment, so a form can call it again after each
 * change. The placing functions parent their widgets to the frame's card and return the one the
 * form goes on working with.
 */
#include "screens/inventory/inventory_form_choices.h"

#include "core/app_theme.h"
#include "providers/branch_provider.h"
#include "providers/inventory_provider.h"
#include "records/forms/choice_load_failure.h"
#include "records/forms/dropdown_choices.h"
#include "records/forms/record_form_frame.h"
#include "ui/app_dropdown.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace InventoryFormChoices {

QList<DropdownItem> branches(const BranchProvider *holder) {
    QList<DropdownItem> items;
    if (!holder)
        return items;
    for (const BranchModel &branch : holder->branches())
        items.append({branch.id, branch.branchName.isEmpty()
                                     ? QStringLiteral("Branch #") + branch.id
                                     : branch.branchName});
    return items;
}

// A missing holder gives empty choices. Without metadata the products are still listed and only
// the manufacturers are left out.
ItemRowEditor::Choices items(const InventoryProvider *holder) {
    ItemRowEditor::Choices choices;
    if (!holder)
        return choices;
    if (holder->metadata())
        for (const MetadataTypeItem &type : holder->metadata()->productTypes)
            choices.manufacturers.append({QString::number(type.id), type.type});
    for (const ProductModel &product : holder->products()) {
        ItemRowEditor::Product choice;
        choice.id = product.id;
        choice.text = product.name + QStringLiteral(" (") + product.productNo + QLatin1Char(')');
        // A product without a type gets an empty manufacturer id. Otherwise the id is turned into
        // text in the same way as the manufacturers' values above, so that the two can be matched.
        choice.manufacturerId =
            product.productTypeId ? QString::number(*product.productTypeId) : QString();
        choice.price = product.purchasePrice;
        choice.stock = product.stockQuantity;
        choices.products.append(choice);
    }
    return choices;
}

void showBranchesAndItems(AppDropdown *branch, const QString &branchId,
                          const BranchProvider *branches, ItemRowEditor *lines,
                          const InventoryProvider *inventory, const HeldChoice &held,
                          ChoiceLoadFailure *failure) {
    // An empty id is passed as nullopt, so the dropdown is told that nothing is chosen instead of
    // being given an empty value to look for.
    DropdownChoices::show(branch, held.shownItems(InventoryFormChoices::branches(branches), false),
                          branchId.isEmpty() ? std::nullopt : std::optional<QString>(branchId));
    lines->setChoices(items(inventory));
    // A failed load alone is not enough: while branches from an earlier load are still held, the
    // user can choose among them and the line is not needed. A missing provider counts as not
    // failed.
    if (failure)
        failure->setFailed(branches && branches->branchStore().loadFailure() &&
                           branches->branches().isEmpty());
}

// Without an id the result is a default HeldChoice. With id 7 the value is "7" and the name
// "Branch #7".
HeldChoice heldBranch(const std::optional<qint64> &id) {
    HeldChoice held;
    if (id) {
        held.value = QString::number(*id);
        held.name = QStringLiteral("Branch #") + *held.value;
    }
    return held;
}

ChoiceLoadFailure *branchFailureLine(AppDropdown *branch, QPointer<BranchProvider> *holder) {
    ChoiceLoadFailure *line =
        ChoiceLoadFailure::attach(branch, QStringLiteral("The branches could not be loaded."));
    // The lambda keeps the address of the caller's QPointer and reads it at the click, so it
    // reaches the provider held at that time and does nothing when there is none. The QPointer
    // itself must therefore outlive the line.
    if (line)
        QObject::connect(line, &ChoiceLoadFailure::retryClicked, line, [holder] {
            if (*holder)
                (*holder)->fetchBranches();
        });
    return line;
}

QString clockNumber(const QString &prefix, qint64 epochMilliseconds) {
    // With the prefix "ADJ" and 1712345678901 the first five digits, 17123, are dropped and the
    // result is "ADJ45678901".
    return prefix + QString::number(epochMilliseconds).mid(5);
}

ItemRowEditor *placeItemLines(RecordFormFrame *frame, const QString &heading,
                              ItemRowEditor::Options options, bool growable) {
    QWidget *card = frame->card();
    auto *row = new QHBoxLayout;
    auto *title = new QLabel(heading, card);
    title->setObjectName(QStringLiteral("itemLinesHeading"));
    title->setStyleSheet(AppTheme::sheet(
        QStringLiteral("color: @appBarForeground; font-weight: 700; font-size: %1px;")
            .arg(AppTheme::fontBody)));
    // The stretch gives the heading the spare width, which keeps the add button at the far end of
    // the row.
    row->addWidget(title, 1);
    auto *editor = new ItemRowEditor(std::move(options), card);
    if (growable) {
        auto *add = new QToolButton(card);
        add->setObjectName(QStringLiteral("addItemButton"));
        add->setToolTip(QStringLiteral("Add Item"));
        add->setIcon(AppIcon::icon(QStringLiteral("plus"), AppTheme::primary, 18));
        add->setAutoRaise(true);
        add->setIconSize(QSize(20, 20));
        add->setCursor(Qt::PointingHandCursor);
        row->addWidget(add);
        QObject::connect(add, &QToolButton::clicked, editor, &ItemRowEditor::addLine);
    }
    frame->addLayout(row);
    auto *box = new QVBoxLayout;
    box->addWidget(editor);
    frame->addLayout(box);
    return editor;
}

AppTextField *placeNotes(RecordFormFrame *frame, const QString &name) {
    frame->addSection(QStringLiteral("Add Notes"), QString());
    auto *notes = new AppTextField(QStringLiteral("Notes"), frame->card());
    notes->setObjectName(name);
    notes->setMultiLine(3);
    auto *box = new QVBoxLayout;
    box->addWidget(notes);
    frame->addLayout(box);
    return notes;
}

} // namespace InventoryFormChoices
