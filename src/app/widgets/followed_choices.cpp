#include "widgets/followed_choices.h"

#include "models/product_model.h"
#include "models/supplier_model.h"
#include "models/user_model.h"
#include "providers/inventory_provider.h"
#include "providers/user_provider.h"

#include <algorithm>

namespace FollowedChoices {

QList<DropdownItem> heldFirst(QList<DropdownItem> held, bool known,
                              const QList<DropdownItem> &standIns) {
    if (known && !held.isEmpty())
        return held;
    const qsizetype heldCount = held.size();
    for (const DropdownItem &standIn : standIns) {
        const auto end = held.cbegin() + heldCount;
        if (std::none_of(held.cbegin(), end, [&standIn](const DropdownItem &item) {
                return item.value == standIn.value;
            }))
            held.append(standIn);
    }
    return held;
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

QList<DropdownItem> suppliers(const InventoryProvider &inventory,
                              const QList<DropdownItem> &standIns) {
    QList<DropdownItem> held;
    for (const SupplierModel &supplier : inventory.suppliers())
        held.append({supplier.id, supplier.companyName});
    return heldFirst(std::move(held), inventory.supplierStore().known(), standIns);
}

} // namespace FollowedChoices
