#include "widgets/followed_choices.h"

#include "models/product_model.h"
#include "models/supplier_model.h"
#include "models/user_model.h"
#include "providers/inventory_provider.h"
#include "providers/user_provider.h"

#include <algorithm>

namespace {

// `heldFirst` for any choice, each told apart by the text `key` gives.
template <typename Choice, typename Key>
QList<Choice> heldFirstBy(QList<Choice> held, bool known, const QList<Choice> &standIns, Key key) {
    if (known && !held.isEmpty())
        return held;
    const qsizetype heldCount = held.size();
    for (const Choice &standIn : standIns) {
        const auto end = held.cbegin() + heldCount;
        if (std::none_of(held.cbegin(), end,
                         [&](const Choice &item) { return key(item) == key(standIn); }))
            held.append(standIn);
    }
    return held;
}

} // namespace

namespace FollowedChoices {

QList<DropdownItem> heldFirst(QList<DropdownItem> held, bool known,
                              const QList<DropdownItem> &standIns) {
    return heldFirstBy(std::move(held), known, standIns,
                       [](const DropdownItem &item) { return item.value; });
}

QList<DropdownItem> customers(const UserProvider &users, const QList<DropdownItem> &standIns) {
    QList<DropdownItem> held;
    for (const CustomerModel &customer : users.customers())
        held.append({customer.id, customer.fullName()});
    return heldFirst(std::move(held), users.customerStore().known(), standIns);
}

QList<DropdownItem> employees(const UserProvider &users, const QList<DropdownItem> &standIns) {
    QList<DropdownItem> held;
    for (const EmployeeModel &employee : users.employees())
        held.append({employee.id, employee.fullName()});
    return heldFirst(std::move(held), users.employeeStore().known(), standIns);
}

QList<DropdownItem> products(const InventoryProvider &inventory,
                             const QList<DropdownItem> &standIns) {
    QList<DropdownItem> held;
    for (const ProductModel &product : inventory.products())
        held.append({product.id, product.name});
    return heldFirst(std::move(held), inventory.productStore().known(), standIns);
}

QList<ItemRowEditor::Product> saleLineProducts(const InventoryProvider &inventory,
                                               const QList<ItemRowEditor::Product> &standIns,
                                               const std::optional<QString> &manufacturerId) {
    QList<ItemRowEditor::Product> held;
    for (const ProductModel &product : inventory.products()) {
        ItemRowEditor::Product choice;
        choice.id = product.id;
        choice.text = product.name;
        choice.manufacturerId =
            product.productTypeId ? QString::number(*product.productTypeId) : QString();
        choice.price = product.salePrice;
        choice.stock = product.stockQuantity;
        if (!manufacturerId || choice.manufacturerId == *manufacturerId)
            held.append(std::move(choice));
    }
    return heldFirstBy(std::move(held), inventory.productStore().known(), standIns,
                       [](const ItemRowEditor::Product &product) { return product.id; });
}

QList<DropdownItem> suppliers(const InventoryProvider &inventory,
                              const QList<DropdownItem> &standIns) {
    QList<DropdownItem> held;
    for (const SupplierModel &supplier : inventory.suppliers())
        held.append({supplier.id, supplier.companyName});
    return heldFirst(std::move(held), inventory.supplierStore().known(), standIns);
}

} // namespace FollowedChoices
