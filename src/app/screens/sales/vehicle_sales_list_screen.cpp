/*
 * Describes the vehicle sales list as data for the shared list page, which does the showing,
 * searching and deleting. listKind() gathers the texts, routes, summary band, row painter and
 * loads into one value, and the constructor passes it to the base class. Rows and totals both come
 * from SalesProvider, so the band and the cards speak of the same held sales.
 */
#include "screens/sales/vehicle_sales_list_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "core/utils/money_text.h"
#include "models/vehicle_sale_model.h"
#include "providers/sales_provider.h"
#include "records/lists/summary_band.h"
#include "ui/providers.h"
#include "widgets/vehicle_sale_card_delegate.h"

namespace {

// The band over the search: the realised total at the left, the count in a pill at the right.
QWidget *summaryBand(QWidget *parent) {
    auto *band =
        new SummaryBand(QStringLiteral("Total Realized Vehicle Sales"),
                        {.background = AppTheme::primary,
                         .caption = AppTheme::withAlpha(AppTheme::white, 200 / 255.0),
                         .figure = AppTheme::white,
                         .pillText = AppTheme::white,
                         .pillBackground = AppTheme::withAlpha(AppTheme::white, 46 / 255.0)},
                        parent);
    band->setObjectName(QStringLiteral("salesSummary"));
    return band;
}

// The totals are those of every held sale, whatever the search; with nothing loaded they show no
// figures.
void showTotals(QWidget *band, const ChangeNotifier *holder) {
    // The list page hands both objects over as base types. The casts hold because summaryBand()
    // made the band and the row source below names SalesProvider as its holder; changing either
    // means changing the cast.
    const auto *sales = static_cast<const SalesProvider *>(holder);
    auto *summary = static_cast<SummaryBand *>(band);
    summary->setFigure(sales ? MoneyText::rupees(sales->totalVehicleSalesAmount())
                             : QStringLiteral("–"));
    // Three held sales read "3 Sold".
    summary->setPill(sales ? QString::number(sales->totalVehicleSalesCount()) +
                                 QStringLiteral(" Sold")
                           : QStringLiteral("–"));
}

} // namespace

void VehicleSalesListScreen::search(const VehicleSaleModel &sale, SearchKey &key) {
    key.addAnyCase(sale.billNumber);
    key.addAnyCase(sale.customerName);
    key.addAnyCase(sale.vehicleName);
    key.addAnyCase(sale.vehicleRegNo);
}

// The kind holds plain values and functions and touches no provider itself; holders reach the
// functions as arguments or are looked up from the page when they run.
RecordListKind VehicleSalesListScreen::listKind() {
    RecordListKind k;
    k.route = Routes::salesList;
    k.title = QStringLiteral("Vehicle Sells");
    k.subtitle = QStringLiteral("New & Pre-owned car & bike vehicle sales");
    k.pageName = QStringLiteral("vehicleSalesListScreen");
    k.columnName = QStringLiteral("vehicleSalesColumn");
    k.spacing = 12;
    k.addPlacement = RecordListKind::AddPlacement::InHeader;
    k.searchHint = QStringLiteral("Search sale by bill #, customer, vehicle...");
    k.above = RecordListKind::Part{summaryBand, showTotals};
    // The cards stand on the page.
    k.emptyText = QStringLiteral("No vehicle sales records found.");
    k.emptyMargins = QMargins(0, 24, 0, 24);
    k.delegate = [](QObject *view) -> RecordRowDelegate * {
        return new VehicleSaleCardDelegate(view);
    };
    // Neither load is waited for: the page follows the holder's notifications.
    k.alsoLoad = [](QWidget *page) {
        // A page outside a provider scope gets no root, and the metadata load is then skipped.
        if (ProviderRoot *root = Providers::of(page))
            root->read<SalesProvider>().fetchVehicleSalesMetadata();
    };
    // The explicit reference return makes the page work on the holder's own store; a plain auto
    // would return a copy that later changes do not reach.
    auto source = RecordListSource<SalesProvider, VehicleSaleModel>::ofStore(
        [](auto &holder) -> auto & { return holder.vehicleSaleStore(); });
    // The page shows no loading state.
    source.loading = nullptr;
    source.load = [](SalesProvider &holder) { return holder.fetchVehicleSales(); };
    // The source is moved away here, so its loading and load settings have to be made before this
    // line.
    k.bindRows(std::move(source), &VehicleSaleRowView::of, &VehicleSalesListScreen::search);
    // The pages' results are not used: the holder's list changes in place and the page follows.
    k.routes(Routes::salesAdd, Routes::salesDetail);
    k.reloadAfterSave = false;
    k.remove.title = QStringLiteral("Delete Vehicle Sale");
    // The question names the bill and the vehicle, so that the user can tell which card is meant:
    // Are you sure you want to delete sale "VSL-2025-4" for City?
    k.remove.question = RecordListKind::about<VehicleSaleModel>([](const VehicleSaleModel &sale) {
        return QStringLiteral("Are you sure you want to delete sale \"") + sale.billNumber +
               QStringLiteral("\" for ") + sale.vehicleName + QStringLiteral("?");
    });
    k.remove.confirm = QStringLiteral("Delete");
    // Built from the sale itself, so the message can still name the bill after the deletion.
    k.remove.done = RecordListKind::about<VehicleSaleModel>([](const VehicleSaleModel &sale) {
        return QStringLiteral("Sale ") + sale.billNumber + QStringLiteral(" removed successfully");
    });
    k.remove.doneInGreen = false;
    k.remove.failed = QStringLiteral("Failed to delete vehicle sale");
    return k;
}

VehicleSalesListScreen::VehicleSalesListScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}
