#include "screens/sales/vehicle_sales_list_screen.h"

#include "core/app_theme.h"
#include "core/utils/money_text.h"
#include "models/vehicle_sale_model.h"
#include "providers/sales_provider.h"
#include "screens/sales/vehicle_sale_card_delegate.h"
#include "ui/providers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The band over the search: the realised total at the left, the count in a pill at the right.
QWidget *summaryBand(QWidget *parent) {
    auto *band = new QFrame(parent);
    band->setObjectName(QStringLiteral("salesSummary"));
    band->setStyleSheet(
        AppTheme::sheet(
            QStringLiteral(
                "QFrame#salesSummary { background: @primary; border-radius: %1px; }"
                "QLabel#salesSummaryLabel { color: @white/200; font-size: %2px; }"
                "QLabel#salesTotal { color: @white; font-size: %3px; font-weight: 700; }"
                "QLabel#salesCount { color: @white; background: @white/46; border-radius: %1px;"
                " padding: 4px 12px; font-size: %2px; font-weight: 600; }"))
            .arg(AppTheme::radiusLarge)
            .arg(AppTheme::fontSmall)
            .arg(AppTheme::fontDisplay));
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(20, 16, 20, 16);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *label = new QLabel(QStringLiteral("Total Realized Vehicle Sales"), band);
    label->setObjectName(QStringLiteral("salesSummaryLabel"));
    texts->addWidget(label);
    auto *total = new QLabel(band);
    total->setObjectName(QStringLiteral("salesTotal"));
    texts->addWidget(total);
    row->addLayout(texts, 1);
    auto *count = new QLabel(band);
    count->setObjectName(QStringLiteral("salesCount"));
    row->addWidget(count, 0, Qt::AlignVCenter);
    return band;
}

// The totals are those of every held sale, whatever the search; with nothing loaded they show no
// figures.
void showTotals(QWidget *band, const ChangeNotifier *holder) {
    const auto *sales = static_cast<const SalesProvider *>(holder);
    band->findChild<QLabel *>(QStringLiteral("salesTotal"))
        ->setText(sales ? MoneyText::rupees(sales->totalVehicleSalesAmount())
                        : QStringLiteral("–"));
    band->findChild<QLabel *>(QStringLiteral("salesCount"))
        ->setText(sales ? QString::number(sales->totalVehicleSalesCount()) + QStringLiteral(" Sold")
                        : QStringLiteral("–"));
}

} // namespace

void VehicleSalesListScreen::search(const VehicleSaleModel &sale, SearchKey &key) {
    key.addAnyCase(sale.billNumber);
    key.addAnyCase(sale.customerName);
    key.addAnyCase(sale.vehicleName);
    key.addAnyCase(sale.vehicleRegNo);
}

RecordListKind VehicleSalesListScreen::listKind() {
    RecordListKind k;
    k.route = QStringLiteral("/sales-list");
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
        if (ProviderRoot *root = Providers::of(page))
            root->read<SalesProvider>().fetchVehicleSalesMetadata();
    };
    k.bindRows<SalesProvider, VehicleSaleModel>({&SalesProvider::vehicleSales,
                                                 {},
                                                 &SalesProvider::fetchVehicleSales,
                                                 &SalesProvider::deleteVehicleSale,
                                                 {},
                                                 &SalesProvider::vehicleSalesLoadFailure},
                                                &VehicleSaleRowView::of,
                                                &VehicleSalesListScreen::search);
    // The pages' results are not used: the holder's list changes in place and the page follows.
    k.routes(QStringLiteral("/sales-add"), QStringLiteral("/sales-detail"));
    k.reloadAfterSave = false;
    k.remove.title = QStringLiteral("Delete Vehicle Sale");
    k.remove.question = RecordListKind::about<VehicleSaleModel>([](const VehicleSaleModel &sale) {
        return QStringLiteral("Are you sure you want to delete sale \"") + sale.billNumber +
               QStringLiteral("\" for ") + sale.vehicleName + QStringLiteral("?");
    });
    k.remove.confirm = QStringLiteral("Delete");
    k.remove.done = RecordListKind::about<VehicleSaleModel>([](const VehicleSaleModel &sale) {
        return QStringLiteral("Sale ") + sale.billNumber + QStringLiteral(" removed successfully");
    });
    k.remove.doneInGreen = false;
    k.remove.failed = QStringLiteral("Failed to delete vehicle sale");
    return k;
}

VehicleSalesListScreen::VehicleSalesListScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}
