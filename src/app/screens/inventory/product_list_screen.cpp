/*
 * Describes the product list to the shared list page: its texts, loading hooks, row source, form,
 * detail and delete question all go into one RecordListKind, which the constructor hands to
 * RecordListPage. Products are read from the inventory holder's store and turned into
 * ProductRowView rows, which ProductRowDelegate paints. Records come back to the form and detail
 * callbacks as std::any, so each checks for a ProductModel before using it. The callbacks look the
 * holder up from the page when they run and keep no pointer to it.
 */
#include "screens/inventory/product_list_screen.h"

#include "core/route_names.h"
#include "providers/inventory_provider.h"
#include "records/common/record_ui.h"
#include "screens/inventory/inventory_lists.h"
#include "screens/inventory/product_detail_panel.h"
#include "screens/inventory/product_form_screen.h"
#include "screens/inventory/product_row_delegate.h"
#include "ui/providers.h"
#include "ui/side_panel.h"

namespace {

// The opening asks for the catalogues only when nothing holds them; pull-to-refresh reloads them
// with the products; a save reloads the products alone.
InventoryProvider *productListInventory(QWidget *page) {
    // Null when the page has no provider root; both callers then skip the catalogue fetch.
    ProviderRoot *root = Providers::of(page);
    return root ? &root->read<InventoryProvider>() : nullptr;
}

} // namespace

RecordListKind ProductListScreen::listKind() {
    RecordListKind k;
    k.route = Routes::productList;
    k.title = QStringLiteral("Products");
    k.pageName = QStringLiteral("productListScreen");
    k.columnName = QStringLiteral("productListColumn");
    k.spacing = 12;
    k.searchHint = QStringLiteral("Search parts, oils, filters by name or code...");
    k.addText = QStringLiteral("Add Product");
    k.addIcon = QStringLiteral("plus");
    k.cardTitle = QStringLiteral("Garage Spare Parts & Products");
    k.cardName = QStringLiteral("productCard");
    k.cardSubtitle = [](int shown, int) { return QStringLiteral("Showing %1 items").arg(shown); };
    k.loading = RecordListKind::Loading::CentredWhileEmpty;
    k.emptyText = QStringLiteral("No products found matching criteria.");
    k.emptyIconName = QStringLiteral("package");
    k.delegate = [](QObject *view) -> RecordRowDelegate * { return new ProductRowDelegate(view); };
    k.rowTapViews = true;
    k.opening = RecordListKind::Opening::Load;
    // This fetch is started but not awaited, so the hook returns before the catalogues arrive.
    k.alsoLoad = [](QWidget *page) {
        if (InventoryProvider *inventory = productListInventory(page))
            inventory->fetchMetadata();
    };
    // Awaited, unlike the opening fetch, so this hook finishes only once the forced reload has.
    k.alsoOnPull = [](QWidget *page) -> QCoro::Task<> {
        if (InventoryProvider *inventory = productListInventory(page))
            co_await inventory->fetchMetadata(true);
    };
    auto source = InventoryLists::source<ProductModel>(
        [](auto &holder) -> auto & { return holder.productStore(); },
        &InventoryProvider::fetchProducts);
    // Its stock rows go with it.
    source.remove = [](InventoryProvider &holder, QString id) {
        return holder.deleteProduct(std::move(id));
    };
    k.bindRows(std::move(source), &ProductRowView::of, &ProductRowView::search);
    k.openForm = &ProductListScreen::openProductForm;
    k.openDetail = [](QWidget *page, const std::any &record) {
        // The pointer form of any_cast gives null for a record of another type, so no detail opens
        // and nothing is thrown.
        if (const auto *product = std::any_cast<ProductModel>(&record))
            ProductDetailPanel::show(page, *product);
    };
    k.remove.title = QStringLiteral("Delete Product?");
    k.remove.question = RecordListKind::about<ProductModel>([](const ProductModel &product) {
        return QStringLiteral("Are you sure you want to delete ") + product.name +
               QStringLiteral("?");
    });
    k.remove.confirm = QStringLiteral("Delete");
    k.remove.failed = QStringLiteral("Failed to delete product");
    k.remove.failure = RecordListKind::Failure::MessageOrHolderError;
    return k;
}

ProductListScreen::ProductListScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}

QCoro::Task<std::any> ProductListScreen::openProductForm(QWidget *page,
                                                         std::optional<std::any> record) {
    // Stays empty when no record is given or it holds another type, and the form then opens to add
    // a product.
    std::optional<ProductModel> product;
    if (record)
        if (const auto *found = std::any_cast<ProductModel>(&*record))
            product = *found;
    SidePanelOptions options = RecordUi::panelOptions();
    options.width = [](int windowWidth) { return windowWidth; };
    // The builder holds its own copy of the product and is a local of this coroutine, so both last
    // until the panel's result has come back.
    const std::function<QWidget *(QWidget *)> build = [product](QWidget *parent) -> QWidget * {
        return new ProductFormScreen(product, parent);
    };
    co_return co_await showSidePanel(page, build, std::move(options));
}
