/*
 * Describes the purchase list to a generic list page: listKind() fills one RecordListKind with
 * texts, a row source, a delegate and callbacks, and the constructor hands it to RecordListPage.
 * The row callbacks lead into the coroutines of the unnamed namespace, which open a menu, a panel
 * or a dialog for one purchase. Records travel as std::any and are cast back to PurchaseModel
 * where they are used. The coroutines hold the page in a QPointer, because it can be destroyed
 * while they are suspended, and they end quietly on a std::exception.
 */
#include "screens/inventory/purchase_list_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "models/purchase_model.h"
#include "providers/inventory_provider.h"
#include "records/common/record_ui.h"
#include "screens/inventory/inventory_lists.h"
#include "screens/inventory/purchase_detail_panel.h"
#include "screens/inventory/purchase_form_screen.h"
#include "screens/inventory/purchase_payment_form.h"
#include "screens/inventory/purchase_payment_history_dialog.h"
#include "screens/inventory/purchase_row_delegate.h"
#include "ui/app_dialog.h"
#include "ui/app_icon.h"
#include "ui/popup_menu.h"
#include "ui/providers.h"
#include "ui/record_list_view.h"
#include "ui/side_panel.h"

#include <exception>

namespace {

// The form and payment panels: 700 pixels on windows wider than 800, else 90 per cent.
SidePanelOptions purchasePanelOptions() {
    SidePanelOptions options = RecordUi::panelOptions();
    options.width = [](int windowWidth) { return sidePanelWidth(windowWidth, 700); };
    options.barrierLabel = QStringLiteral("Close");
    options.barrierOpacity = 0.5;
    return options;
}

// The pointer form of any_cast gives null instead of throwing when the record is empty or holds
// another type, so callers must test the result. The pointer aims into the std::any and is valid
// only as long as that record is.
const PurchaseModel *purchaseOf(const std::any &record) {
    return std::any_cast<PurchaseModel>(&record);
}

// View and Edit work on the purchase as the server has it now.
QCoro::Task<> openLoadedPurchase(QPointer<RecordListPage> page, QString id, bool editing) {
    try {
        // The page can be null from the start, for instance when the qobject_cast in openDetail
        // finds another class; nothing is fetched then.
        ProviderRoot *root = page ? Providers::of(page) : nullptr;
        if (!root)
            co_return;
        const std::optional<PurchaseModel> loaded =
            co_await root->read<InventoryProvider>().fetchPurchaseDetail(id);
        // The page may have been closed while the fetch was suspended, so it is tested again
        // before anything uses it as a parent.
        if (!page)
            co_return;
        if (!loaded) {
            RecordUi::showFailure(page, QStringLiteral("Could not load purchase"));
            co_return;
        }
        if (editing) {
            // Wrapped as a PurchaseModel, the type purchaseOf looks for; with any other type
            // inside, the form would open as if for a new purchase.
            co_await page->openForm(std::any(*loaded));
            co_return;
        }
        SidePanelOptions options = purchasePanelOptions();
        // The detail panel brings its own width rule; the barrier and its label stay the same as
        // for the forms.
        options.width = &PurchaseDetailPanel::widthFor;
        const PurchaseModel shown = *loaded;
        std::function<QWidget *(QWidget *)> build = [shown](QWidget *parent) -> QWidget * {
            return new PurchaseDetailPanel(shown, parent);
        };
        co_await showSidePanel(page.data(), std::move(build), std::move(options));
    } catch (const std::exception &) {
    }
}

// Opens the payment panel for the purchase as listed and reloads the page after a recorded
// payment. The builder owns a copy of the purchase, so it needs nothing from the row.
QCoro::Task<> payPurchase(QPointer<RecordListPage> page, PurchaseModel purchase) {
    try {
        std::function<QWidget *(QWidget *)> build = [purchase](QWidget *parent) -> QWidget * {
            return new PurchasePaymentForm(purchase, parent);
        };
        const std::any result =
            co_await showSidePanel(page.data(), std::move(build), purchasePanelOptions());
        // Only a result holding a bool that is true counts as paid. An empty result or one of
        // another type makes this pointer null, and the list is left as it is.
        const bool *paid = std::any_cast<bool>(&result);
        if (page && paid && *paid)
            co_await page->reload();
    } catch (const std::exception &) {
    }
}

// No result is read here, since looking at the history changes nothing in the list.
void showPaymentHistory(QWidget *page, const PurchaseModel &purchase) {
    std::function<QWidget *(QWidget *)> build = [purchase](QWidget *parent) -> QWidget * {
        return new PurchasePaymentHistoryDialog(purchase, parent);
    };
    showAppDialog(page, std::move(build));
}

// The value is the key openPurchaseMenu compares the choice with, while the text is only shown, so
// a value changed here must be changed there too. The icon takes whichever colour is given;
// item.color is set only for the error colour, which Delete alone uses.
PopupMenuItem purchaseMenuItem(const char *value, const char *text, const char *icon,
                               const QColor &colour) {
    PopupMenuItem item;
    item.value = QString::fromLatin1(value);
    item.text = QString::fromLatin1(text);
    item.icon = AppIcon::icon(QString::fromLatin1(icon), colour, 16);
    if (colour == AppTheme::error)
        item.color = colour;
    return item;
}

// The row's menu under its button.
QCoro::Task<> openPurchaseMenu(QPointer<RecordListPage> page, std::any record, QRect button) {
    try {
        // The record was passed by value and lives in the coroutine's frame, so this pointer stays
        // good while the menu is open, even if the list changes meanwhile.
        const PurchaseModel *purchase = purchaseOf(record);
        if (!page || !purchase || !page->listView())
            co_return;
        QList<PopupMenuItem> items{purchaseMenuItem("view", "View", "eye", AppTheme::primary),
                                   purchaseMenuItem("edit", "Edit", "pencil", AppTheme::primary)};
        // Case does not matter: "Paid" and "PAID" both leave Pay Amount out.
        if (purchase->paymentStatus.toLower() != QLatin1String("paid"))
            items.append(purchaseMenuItem("pay_amount", "Pay Amount", "wallet", AppTheme::primary));
        items.append(
            purchaseMenuItem("payment_history", "Payment History", "clock", AppTheme::primary));
        items.append(purchaseMenuItem("delete", "Delete", "trash-2", AppTheme::error));
        PopupMenuOptions options;
        options.minWidth = 180;
        // Lines the menu up with the button's right edge: with button.right() at 900 the x offset
        // is 900 - 180 = 720, so a menu of the minimum width ends at 900.
        options.offset = QPoint(button.right() - options.minWidth, button.bottom());
        const std::optional<QString> chosen =
            co_await showPopupMenu(page->listView()->viewport(), std::move(items), options);
        // Nothing chosen means the menu was dismissed; the page is tested again because it may
        // have gone while the menu was open.
        if (!page || !chosen)
            co_return;
        // A copy of its own, because the delete branch moves the record away and the purchase
        // pointer must not be read after that.
        const PurchaseModel listed = *purchase;
        // View and Edit pass on just the id and fetch the rest, while Pay Amount and Payment
        // History work from the listed copy.
        if (*chosen == QLatin1String("view") || *chosen == QLatin1String("edit"))
            co_await openLoadedPurchase(page, listed.id, *chosen == QLatin1String("edit"));
        else if (*chosen == QLatin1String("pay_amount"))
            co_await payPurchase(page, listed);
        else if (*chosen == QLatin1String("payment_history"))
            showPaymentHistory(page, listed);
        else if (*chosen == QLatin1String("delete"))
            co_await page->deleteRecord(std::move(record));
    } catch (const std::exception &) {
    }
}

} // namespace

// Returns the panel's task without awaiting it, so the caller receives the result by awaiting this
// one. The builder keeps its own copy of the optional, empty or not.
QCoro::Task<std::any> PurchaseListScreen::showPurchaseForm(QWidget *context,
                                                           std::optional<PurchaseModel> purchase) {
    std::function<QWidget *(QWidget *)> build = [purchase](QWidget *parent) -> QWidget * {
        return new PurchaseFormScreen(purchase, parent);
    };
    return showSidePanel(context, std::move(build), purchasePanelOptions());
}

// Builds a fresh kind on each call. The lambdas capture nothing and get their page or view as an
// argument, so the kind is not tied to one page.
RecordListKind PurchaseListScreen::listKind() {
    RecordListKind k;
    k.route = Routes::purchaseList;
    k.title = QStringLiteral("Purchases");
    k.pageName = QStringLiteral("purchaseListScreen");
    k.columnName = QStringLiteral("purchaseColumn");
    k.columnMargins = QMargins(0, 12, 0, 16);
    k.addPlacement = RecordListKind::AddPlacement::InHeader;
    k.addTooltip = QStringLiteral("Add Purchase Order");
    k.cardTitle = QStringLiteral("Purchase Orders");
    k.cardName = QStringLiteral("purchaseCard");
    k.cardSubtitle = [](int, int) {
        return QStringLiteral("Procurement history for spare parts and oils");
    };
    k.loading = RecordListKind::Loading::CentredWhileEmpty;
    k.emptyText = QStringLiteral("No purchase orders recorded yet.");
    k.emptyIconName = QStringLiteral("shopping-cart");
    k.delegate = [](QObject *view) -> RecordRowDelegate * { return new PurchaseRowDelegate(view); };
    k.rowTapViews = true;
    k.rowMenu = [](RecordListPage *page, const std::any &record, QRect button) {
        // Nothing awaits this task, which is why openPurchaseMenu catches exceptions itself.
        openPurchaseMenu(page, record, button);
    };
    k.alsoLoad = [](QWidget *page) {
        // Both fetches are started without waiting for either; a page with no provider root skips
        // them.
        if (ProviderRoot *root = Providers::of(page)) {
            root->read<InventoryProvider>().fetchSuppliers();
            root->read<InventoryProvider>().fetchProducts();
        }
    };
    // Ties three parts together: the store the rows are read from, the fetch that fills it, and
    // the conversion of each purchase into the view the delegate paints.
    k.bindRows(InventoryLists::source<PurchaseModel>(
                   [](auto &holder) -> auto & { return holder.purchaseStore(); },
                   &InventoryProvider::fetchPurchases),
               &PurchaseRowView::of);
    k.openForm = [](QWidget *page, std::optional<std::any> record) {
        // Stays empty when there is no record or it is not a purchase, and the form then opens for
        // adding.
        std::optional<PurchaseModel> purchase;
        if (record)
            if (const PurchaseModel *found = purchaseOf(*record))
                purchase = *found;
        return showPurchaseForm(page, std::move(purchase));
    };
    k.openDetail = [](QWidget *page, const std::any &record) {
        // A tap takes the same path as the menu's View: only the id is used and the detail is
        // fetched first.
        if (const PurchaseModel *purchase = purchaseOf(record))
            openLoadedPurchase(qobject_cast<RecordListPage *>(page), purchase->id, false);
    };
    k.remove.title = QStringLiteral("Delete Purchase Order?");
    k.remove.question = RecordListKind::about<PurchaseModel>([](const PurchaseModel &purchase) {
        return QStringLiteral("Are you sure you want to delete purchase #") + purchase.purchaseNo +
               QStringLiteral("?");
    });
    k.remove.confirm = QStringLiteral("Delete");
    k.remove.failed = QStringLiteral("Failed to delete purchase");
    k.remove.failure = RecordListKind::Failure::MessageOrHolderError;
    return k;
}

PurchaseListScreen::PurchaseListScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}
