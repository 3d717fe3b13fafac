/*
 * Describes the services list to the shared record list page and opens its booking and edit forms.
 * listKind() fills one description with the texts, the data source, the row view and the actions,
 * and the constructor hands it to RecordListPage. openServiceForm() is one of those actions: it
 * waits for the form to close and then fetches the services again where needed, as the page's own
 * reload after a save is turned off.
 */
#include "screens/services/service_list_screen.h"

#include "core/route_names.h"
#include "models/service_model.h"
#include "providers/service_provider.h"
#include "screens/services/service_detail_panel.h"
#include "screens/services/service_form_screen.h"
#include "screens/services/service_row_delegate.h"
#include "ui/navigator.h"
#include "ui/providers.h"

#include <QPointer>

RecordListKind ServiceListScreen::listKind() {
    RecordListKind k;
    k.route = Routes::serviceList;
    k.title = QStringLiteral("Services");
    k.pageName = QStringLiteral("serviceListScreen");
    k.columnName = QStringLiteral("serviceListColumn");
    k.spacing = 12;
    k.searchHint = QStringLiteral("Search by job number, customer, or vehicle...");
    k.addText = QStringLiteral("Book Service");
    k.addIcon = QStringLiteral("file-plus");
    k.cardTitle = QStringLiteral("Garage Services Log");
    k.cardName = QStringLiteral("serviceCard");
    // Only the first of the two counts is used, so the subtitle follows the rows shown.
    k.cardSubtitle = [](int shown, int) {
        return QStringLiteral("Showing %1 booked services").arg(shown);
    };
    k.loading = RecordListKind::Loading::SpinnerRow;
    k.emptyText = QStringLiteral("No service bookings found matching criteria");
    k.emptyIconName = QStringLiteral("wrench");
    k.emptyIcon = true;
    k.delegate = [](QObject *view) -> RecordRowDelegate * { return new ServiceRowDelegate(view); };
    k.rowTapViews = true;
    // The holder loads when it is made; the page shows what it holds.
    k.opening = RecordListKind::Opening::Follow;
    auto source = RecordListSource<ServiceProvider, ServiceModel>::ofStore(
        [](auto &holder) -> auto & { return holder.serviceStore(); });
    source.load = [](ServiceProvider &services) { return services.fetchServices(false); };
    source.error = [](const ServiceProvider &services) { return services.errorMessage(); };
    k.bindRows(std::move(source), &ServiceRowView::of, &ServiceRowView::search);
    k.chipsOnRows<ServiceRowView>({QStringLiteral("All Services"), QStringLiteral("Paid Services"),
                                   QStringLiteral("Free Services")},
                                  QStringLiteral("serviceTypeChip"), &ServiceRowView::passesChip);
    k.openForm = &ServiceListScreen::openServiceForm;
    // The page reloads by itself: after a booking that saved, and after every edit.
    k.reloadAfterSave = false;
    k.openDetail = [](QWidget *page, const std::any &record) {
        // The pointer form of any_cast yields null for a record of another type, and the tap then
        // opens nothing.
        if (const auto *service = std::any_cast<ServiceModel>(&record))
            RecordListKind::showDetailPanel(page, [id = service->id](QWidget *parent) -> QWidget * {
                // The id is copied into the lambda, so the panel can be made without the record
                // still being there.
                return new ServiceDetailViewPanel(id, parent);
            });
    };
    k.remove.title = QStringLiteral("Delete Service Booking");
    k.remove.question = RecordListKind::about<ServiceModel>([](const ServiceModel &service) {
        return QStringLiteral("Are you sure you want to delete service #") + service.jobNo +
               QStringLiteral("? This cannot be undone.");
    });
    k.remove.confirm = QStringLiteral("Delete");
    k.remove.done = [](const std::any &) { return QStringLiteral("Service booking deleted"); };
    k.remove.failed = QStringLiteral("Failed to delete service booking");
    k.remove.failure = RecordListKind::Failure::Message;
    return k;
}

ServiceListScreen::ServiceListScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}

// A record holding a service opens its edit page; no record, or one of another type, opens a new
// booking. Without a navigator nothing opens and the result is empty.
QCoro::Task<std::any> ServiceListScreen::openServiceForm(QWidget *page,
                                                         std::optional<std::any> record) {
    QPointer<QWidget> self(page);
    Navigator *navigator = Navigator::of(page);
    if (!navigator)
        co_return std::any();
    const ServiceModel *service = record ? std::any_cast<ServiceModel>(&*record) : nullptr;
    const bool editing = service != nullptr;
    QCoro::Task<std::any> pushed = editing ? ServiceFormScreen::openForEditing(page, *service)
                                           : navigator->pushNamed(Routes::serviceAdd, std::any());
    std::any result = co_await std::move(pushed);
    // The list page may have gone while the form was open, so it is checked before its providers
    // are looked up.
    if (!self)
        co_return result;
    // Null when the form closed without a bool result, which counts as not saved.
    const bool *saved = std::any_cast<bool>(&result);
    // An edit fetches again even when it was closed without saving; a booking does so only after
    // true.
    if (editing || (saved && *saved))
        if (ProviderRoot *root = Providers::of(self.data()))
            root->read<ServiceProvider>().fetchServices(false);
    co_return result;
}
