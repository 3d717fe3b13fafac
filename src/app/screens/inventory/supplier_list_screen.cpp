#include "screens/inventory/supplier_list_screen.h"

#include "core/route_names.h"
#include "providers/inventory_provider.h"
#include "records/common/record_ui.h"
#include "screens/inventory/inventory_lists.h"
#include "screens/inventory/supplier_detail_screen.h"
#include "screens/inventory/supplier_form_screen.h"
#include "screens/inventory/supplier_row_delegate.h"
#include "ui/side_panel.h"

RecordListKind SupplierListScreen::listKind() {
    RecordListKind k;
    k.route = Routes::supplierList;
    k.title = QStringLiteral("Suppliers");
    k.pageName = QStringLiteral("supplierListScreen");
    k.columnName = QStringLiteral("supplierListColumn");
    k.spacing = 12;
    k.searchHint = QStringLiteral("Search suppliers by company, person or email...");
    k.addText = QStringLiteral("Add Supplier");
    k.addIcon = QStringLiteral("building-2");
    k.cardTitle = QStringLiteral("Supplier Master List");
    k.cardName = QStringLiteral("supplierCard");
    k.loading = RecordListKind::Loading::CentredWhileEmpty;
    k.emptyText = QStringLiteral("No suppliers found.");
    k.emptyIconName = QStringLiteral("truck");
    k.delegate = [](QObject *view) -> RecordRowDelegate * { return new SupplierRowDelegate(view); };
    k.rowTapViews = true;
    k.opening = RecordListKind::Opening::Load;
    k.bindRows(InventoryLists::source<SupplierModel>(
                   [](auto &holder) -> auto & { return holder.supplierStore(); },
                   &InventoryProvider::fetchSuppliers),
               &SupplierRowView::of, &SupplierRowView::search);
    k.formInPanel<SupplierModel, SupplierFormScreen>();
    k.openDetail = [](QWidget *page, const std::any &record) {
        if (const auto *supplier = std::any_cast<SupplierModel>(&record))
            SupplierDetailScreen::show(page, *supplier);
    };
    k.remove.title = QStringLiteral("Delete Supplier?");
    k.remove.question = RecordListKind::about<SupplierModel>([](const SupplierModel &supplier) {
        // A supplier without a company is named by its contact.
        const QString name =
            supplier.companyName.isEmpty() ? supplier.contactPerson : supplier.companyName;
        return QStringLiteral("Are you sure you want to delete ") + name + QStringLiteral("?");
    });
    k.remove.confirm = QStringLiteral("Delete");
    k.remove.failed = QStringLiteral("Failed to delete supplier");
    k.remove.failure = RecordListKind::Failure::MessageOrHolderError;
    return k;
}

SupplierListScreen::SupplierListScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}
