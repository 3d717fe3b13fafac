#include "composition/global_refresh_helper.h"
#include "core/route_names.h"
#include "core/utils/log_categories.h"

#include "providers/account_provider.h"
#include "providers/branch_provider.h"
#include "providers/compliance_provider.h"
#include "providers/custom_field_provider.h"
#include "providers/dashboard_provider.h"
#include "providers/email_template_provider.h"
#include "providers/inventory_provider.h"
#include "providers/invoice_provider.h"
#include "providers/jobcard_provider.h"
#include "providers/note_provider.h"
#include "providers/observation_provider.h"
#include "providers/quotation_provider.h"
#include "providers/sales_provider.h"
#include "providers/service_provider.h"
#include "providers/setup_wizard_provider.h"
#include "providers/user_provider.h"
#include "providers/vehicle_provider.h"
#include "ui/provider_root.h"
#include "ui/providers.h"

#include <QDebug>
#include <QList>
#include <QPointer>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// A name is in the set exactly while a refresh of it runs; calls with other names run side by side.
QSet<QString> &inFlightRoutes() {
    static QSet<QString> routes;
    return routes;
}

// Starts the route's reload on the holders of `root`; the task ends when the reload has.
using Refresh = std::function<QCoro::Task<>(ProviderRoot *root)>;

struct RefreshRow {
    QStringList routes;
    Refresh refresh;
};

template <class Holder> Refresh call(QCoro::Task<> (Holder::*operation)()) {
    return [operation](ProviderRoot *root) { return (root->read<Holder>().*operation)(); };
}

// For the operations with one flag: `silent` false (the reload shows the loading state) or
// `forceRefresh` true (loaded even when already held).
template <class Holder> Refresh call(QCoro::Task<> (Holder::*operation)(bool), bool flag) {
    return
        [operation, flag](ProviderRoot *root) { return (root->read<Holder>().*operation)(flag); };
}

// The dashboard figures and the set-up status, both forced and both started before either is
// awaited. Each runs to its end even when the other fails; the first failure is passed on.
// Both holders are looked up before anything is awaited.
QCoro::Task<> refreshDashboard(ProviderRoot *root) {
    QCoro::Task<> dashboard = root->read<DashboardProvider>().fetchDashboard(true);
    // The calendar's services and job cards, where it holds them: read again with the figures.
    std::vector<QCoro::Task<>> calendar;
    if (ServiceProvider *services = root->existing<ServiceProvider>())
        calendar.push_back(services->fetchServices(true));
    if (JobCardProvider *jobCards = root->existing<JobCardProvider>())
        calendar.push_back(jobCards->fetchJobCards(true));
    std::exception_ptr failure;
    std::optional<QCoro::Task<>> setup;
    try {
        setup.emplace(root->read<SetupWizardProvider>().fetchStatus(true));
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        co_await std::move(dashboard);
    } catch (...) {
        failure = std::current_exception();
    }
    if (setup) {
        try {
            co_await std::move(*setup);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    // Their loads keep their own failures.
    for (QCoro::Task<> &load : calendar)
        co_await std::move(load);
    if (failure)
        std::rethrow_exception(failure);
}

const QList<RefreshRow> &refreshTable() {
    static const QList<RefreshRow> table{
        {{Routes::dashboard}, refreshDashboard},
        {{Routes::customerList}, call(&UserProvider::fetchCustomers)},
        {{Routes::employeeList}, call(&UserProvider::fetchEmployees)},
        {{Routes::staffList}, call(&UserProvider::fetchSupportStaff)},
        {{Routes::accountantList}, call(&UserProvider::fetchAccountants)},
        {{Routes::branchAdminList}, call(&UserProvider::fetchBranchAdmins)},
        {{Routes::supplierList}, call(&InventoryProvider::fetchSuppliers)},
        {{Routes::productList}, call(&InventoryProvider::fetchProducts)},
        {{Routes::purchaseList}, call(&InventoryProvider::fetchPurchases)},
        {{Routes::stockList, Routes::manageStock}, call(&InventoryProvider::fetchStockList)},
        {{Routes::vehicleList}, call(&VehicleProvider::fetchVehicles, false)},
        {{Routes::vehicleTypeList, Routes::vehicleBrandList, Routes::vehicleModelList,
          Routes::vehicleColorList},
         call(&VehicleProvider::fetchMasterData, false)},
        {{Routes::serviceList}, call(&ServiceProvider::fetchServices, false)},
        {{Routes::jobcardList, Routes::jobcardProcess},
         call(&JobCardProvider::fetchJobCards, false)},
        {{Routes::gatepassList}, call(&JobCardProvider::fetchGatePasses, false)},
        {{Routes::quotationList}, call(&QuotationProvider::fetchQuotations, false)},
        {{Routes::invoiceList}, call(&InvoiceProvider::fetchInvoices, false)},
        {{Routes::incomeList}, call(&AccountProvider::fetchIncomes)},
        {{Routes::expenseList}, call(&AccountProvider::fetchExpenses)},
        {{Routes::taxList}, call(&AccountProvider::fetchTaxRates)},
        {{Routes::paymentMethodList}, call(&AccountProvider::fetchPaymentMethods)},
        {{Routes::paymentList}, call(&AccountProvider::fetchPayments)},
        {{Routes::compliance}, call(&ComplianceProvider::loadCompliances)},
        {{Routes::salesList}, call(&SalesProvider::fetchVehicleSales)},
        {{Routes::salesPart}, call(&SalesProvider::fetchPartSales)},
        {{Routes::branchList}, call(&BranchProvider::fetchBranches)},
        {{Routes::customFields}, call(&CustomFieldProvider::fetchCustomFields)},
        {{Routes::emailTemplates}, call(&EmailTemplateProvider::fetchTemplates)},
        {{Routes::notes}, call(&NoteProvider::fetchNotes)},
        {{Routes::observationLibrary}, call(&ObservationProvider::fetchPoints)},
    };
    return table;
}

const RefreshRow *rowFor(const QString &routeName) {
    for (const RefreshRow &row : refreshTable()) {
        if (row.routes.contains(routeName))
            return &row;
    }
    return nullptr;
}

// Takes the name out of the set and writes the closing line however the refresh ends (the
// coroutine's frame may also be destroyed while it waits).
class InFlightGuard {
public:
    explicit InFlightGuard(QString routeName)
        : m_routeName(std::move(routeName)) {
        inFlightRoutes().insert(m_routeName);
    }
    ~InFlightGuard() {
        inFlightRoutes().remove(m_routeName);
        qCDebug(lcShell).noquote() << QStringLiteral("--- Global Refresh Completed for Route: ") +
                                          m_routeName + QStringLiteral(" ---");
    }
    InFlightGuard(const InFlightGuard &) = delete;
    InFlightGuard &operator=(const InFlightGuard &) = delete;

private:
    QString m_routeName;
};

} // namespace

QCoro::Task<> GlobalRefreshHelper::refreshData(QWidget *context, QString routeName) {
    if (inFlightRoutes().contains(routeName)) {
        qCDebug(lcShell).noquote() << QStringLiteral("--- Global Refresh ignored for Route: ") +
                                          routeName + QStringLiteral(" (already in flight) ---");
        co_return;
    }
    InFlightGuard guard(routeName);
    qCDebug(lcShell).noquote() << QStringLiteral("--- Global Refresh Icon Tapped for Route: ") +
                                      routeName + QStringLiteral(" ---");
    try {
        const RefreshRow *row = rowFor(routeName);
        if (!row) {
            qCDebug(lcShell).noquote()
                << QStringLiteral("No refresh handler defined for route: ") + routeName;
        } else {
            // The holders are found before anything is awaited: the context may be gone later.
            ProviderRoot *root = Providers::of(context);
            if (!root)
                throw std::logic_error("no state holders above the refreshing page");
            co_await row->refresh(root);
        }
    } catch (...) {
        qCDebug(lcShell).noquote() << QStringLiteral("Error during global refresh for ") +
                                          routeName + QStringLiteral(": ") +
                                          failureDescription(std::current_exception());
    }
}

QSet<QString> GlobalRefreshHelper::inFlight() {
    return inFlightRoutes();
}

QStringList GlobalRefreshHelper::refreshableRoutes() {
    QStringList routes;
    for (const RefreshRow &row : refreshTable())
        routes += row.routes;
    return routes;
}
