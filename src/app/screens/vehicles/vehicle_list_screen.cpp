#include "screens/vehicles/vehicle_list_screen.h"

#include "core/route_names.h"
#include "core/utils/log_categories.h"
#include "providers/vehicle_provider.h"
#include "records/common/record_ui.h"
#include "screens/vehicles/vehicle_detail_screen.h"
#include "screens/vehicles/vehicle_form_screen.h"
#include "screens/vehicles/vehicle_row_delegate.h"
#include "ui/app_dialog.h"
#include "ui/overlay_host.h"
#include "ui/providers.h"

#include <exception>

namespace {

QString displayName(const VehicleModel &vehicle) {
    return vehicle.displayName();
}

} // namespace

RecordListKind VehicleListScreen::listKind() {
    RecordListKind k;
    k.route = Routes::vehicleList;
    k.title = QStringLiteral("Vehicles");
    k.pageName = QStringLiteral("vehicleListScreen");
    k.columnName = QStringLiteral("vehicleListColumn");
    k.spacing = 12;
    k.searchHint = QStringLiteral("Search by plate number, model or customer...");
    k.addText = QStringLiteral("Add Vehicle");
    k.addIcon = QStringLiteral("car");
    k.cardTitle = QStringLiteral("Registered Garage Vehicles");
    k.cardName = QStringLiteral("vehicleCard");
    k.cardSubtitle = [](int shown, int) {
        return QStringLiteral("Showing %1 vehicles").arg(shown);
    };
    k.loading = RecordListKind::Loading::SpinnerRow;
    k.emptyText = QStringLiteral("No vehicles found matching your criteria");
    k.emptyIconName = QStringLiteral("car");
    k.emptyIcon = true;
    k.delegate = [](QObject *view) -> RecordRowDelegate * { return new VehicleRowDelegate(view); };
    k.rowTapViews = true;
    // Opening requests nothing: the rows are what the holder holds.
    k.opening = RecordListKind::Opening::Follow;
    auto source = RecordListSource<VehicleProvider, VehicleModel>::ofStore(
        [](auto &holder) -> auto & { return holder.vehicleStore(); });
    source.load = [](VehicleProvider &vehicles) { return vehicles.fetchVehicles(false); };
    source.error = [](const VehicleProvider &vehicles) { return vehicles.error(); };
    k.bindRows(std::move(source), &VehicleRowView::of, &VehicleRowView::search);
    k.openForm = &VehicleListScreen::openVehicleForm;
    k.detailInPanel<VehicleModel, VehicleDetailScreen>();
    k.remove.title = QStringLiteral("Delete Vehicle");
    k.remove.question = RecordListKind::about<VehicleModel>([](const VehicleModel &vehicle) {
        return QStringLiteral("Are you sure you want to delete ") + displayName(vehicle) +
               QStringLiteral("? This cannot be undone.");
    });
    k.remove.confirm = QStringLiteral("Delete");
    k.remove.done = [](const std::any &) { return QStringLiteral("Vehicle deleted successfully"); };
    k.remove.failed = QStringLiteral("Failed to delete vehicle");
    k.remove.failure = RecordListKind::Failure::MessageOrHolderError;
    return k;
}

VehicleListScreen::VehicleListScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}

QCoro::Task<std::any> VehicleListScreen::openVehicleForm(QWidget *page,
                                                         std::optional<std::any> record) {
    std::optional<VehicleModel> vehicle;
    if (record)
        if (const auto *found = std::any_cast<VehicleModel>(&*record))
            vehicle = *found;
    if (vehicle) {
        QPointer<QWidget> self(page);
        ProviderRoot *root = Providers::of(page);
        if (!root)
            co_return std::any();
        QPointer<VehicleProvider> vehicles = &root->read<VehicleProvider>();
        // A centred spinner over the whole window that the user cannot dismiss.
        QPointer<QWidget> progress = RecordUi::centredProgress();
        progress->setObjectName(QStringLiteral("vehicleEditProgress"));
        DialogOptions options;
        options.barrierDismissible = false;
        options.transparentBackground = true;
        showAppDialog(page, progress.data(), options);
        std::optional<VehicleDetailDataModel> detail;
        try {
            detail = co_await vehicles->getVehicleDetail(vehicle->id);
        } catch (const std::exception &error) {
            qCDebug(lcVehicles).noquote() << QStringLiteral("Vehicle detail for editing failed: ") +
                                                 QString::fromUtf8(error.what());
        }
        if (progress)
            OverlayHost::close(progress.data());
        if (!self)
            co_return std::any();
        if (detail)
            vehicle = detail->vehicle;
    }
    const std::function<QWidget *(QWidget *)> build = [vehicle](QWidget *parent) -> QWidget * {
        return new VehicleFormScreen(vehicle, parent);
    };
    co_return co_await RecordListKind::showFormPanel(page, build);
}
