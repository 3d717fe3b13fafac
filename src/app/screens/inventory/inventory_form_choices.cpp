#include "screens/inventory/inventory_form_choices.h"

#include "providers/branch_provider.h"
#include "providers/inventory_provider.h"

namespace InventoryFormChoices {

QList<DropdownItem> branches(const BranchProvider *holder) {
    QList<DropdownItem> items;
    if (!holder)
        return items;
    for (const BranchModel &branch : holder->branches)
        items.append({branch.id, branch.branchName.isEmpty()
                                     ? QStringLiteral("Branch #") + branch.id
                                     : branch.branchName});
    return items;
}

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
        choice.manufacturerId =
            product.productTypeId ? QString::number(*product.productTypeId) : QString();
        choice.price = product.purchasePrice;
        choice.stock = product.stockQuantity;
        choices.products.append(choice);
    }
    return choices;
}

QString clockNumber(const QString &prefix, qint64 epochMilliseconds) {
    return prefix + QString::number(epochMilliseconds).mid(5);
}

} // namespace InventoryFormChoices
