/*
 * Holds the last dashboard answer and hands out its sections. A load runs through fetchDashboard,
 * which numbers each request it sends and lets only the newest one reach endLoading. Calls that
 * join a running load wait on a shared promise, which endLoading or the destructor finishes. News
 * of written records forces another load.
 */
#include "providers/dashboard_provider.h"

#include "core/utils/log_categories.h"
#include "records/api/api_client.h"
#include "services/api/dashboard_service.h"
#include "services/api/record_news.h"

#include <QDebug>
#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <qcoro/qcorofuture.h>

DashboardProvider::DashboardProvider(QObject *parent)
    : ChangeNotifier(parent) {
    // Its counts and lists show these records: a write made anywhere is read again once shown.
    using Records = RecordNews::Records;
    RecordNews::follow(this,
                       {Records::Customers, Records::Employees, Records::Vehicles,
                        Records::Services, Records::JobCards, Records::Invoices, Records::Payments,
                        Records::Suppliers, Records::Products, Records::VehicleSales},
                       [this] {
                           // Before the first load there is nothing to renew, so the news is
                           // ignored. A running load counts as well, because its answer may have
                           // been put together before the write; the forced call outdates it.
                           if (m_data || m_loading)
                               fetchDashboard(true);
                       });
}

DashboardProvider::~DashboardProvider() {
    // Calls that joined a load end now rather than wait for a holder that is gone.
    if (m_loadEnded)
        m_loadEnded->finish();
}

QCoro::Task<> DashboardProvider::fetchDashboard(bool forceRefresh) {
    qCDebug(lcAccounts).noquote() << QStringLiteral("*** FETCHING DASHBOARD API (forceRefresh: ") +
                                         (forceRefresh ? QStringLiteral("true")
                                                       : QStringLiteral("false")) +
                                         QStringLiteral(") ***");
    if (m_loading && !forceRefresh) {
        // m_loading and m_loadEnded are set together, so the promise exists here. Once the wait
        // ends no member is touched, since the destructor may be what finished it.
        QFuture<void> running = m_loadEnded->future();
        co_await running;
        co_return;
    }
    if (m_data && !forceRefresh)
        co_return;

    QPointer<DashboardProvider> self(this);
    // With loads 1 and 2 overlapping, the answer of load 1 finds m_latestLoad at 2 and returns
    // without ending anything; load 2 ends the loading for both.
    const quint64 load = ++m_latestLoad;
    // A forced call during a load keeps the existing promise, so calls that joined earlier go on
    // waiting until the newest load has ended.
    if (!m_loading) {
        m_loading = true;
        m_loadEnded = std::make_shared<QPromise<void>>();
        m_loadEnded->start();
        notifyListeners();
    }
    try {
        DashboardData data = co_await DashboardService::instance().getAdminDashboard();
        // `self` has to be tested first: m_latestLoad may be read only while the provider exists.
        if (!self || load != m_latestLoad)
            co_return;
        m_data = std::move(data);
    } catch (const ApiException &failure) {
        if (!self || load != m_latestLoad)
            co_return;
        qCDebug(lcAccounts).noquote() << QStringLiteral("Dashboard API Error: ") + failure.message;
    } catch (const std::exception &failure) {
        if (!self || load != m_latestLoad)
            co_return;
        qCDebug(lcAccounts).noquote()
            << QStringLiteral("Dashboard General Error: ") + QString::fromUtf8(failure.what());
    }
    endLoading();
}

void DashboardProvider::endLoading() {
    m_loading = false;
    // The promise leaves the member before listeners are told. A listener may start a new load,
    // which puts its own promise there, and the finish below must end the old one.
    std::shared_ptr<QPromise<void>> ended = std::move(m_loadEnded);
    notifyListeners();
    if (ended)
        ended->finish();
}

DashboardSummaryCards DashboardProvider::summaryCards() const {
    return m_data ? m_data->summaryCards : DashboardSummaryCards{};
}

DashboardServicesChart DashboardProvider::servicesChart() const {
    return m_data ? m_data->servicesChart : DashboardServicesChart{};
}

QList<DashboardServiceItem> DashboardProvider::upcomingServices() const {
    return m_data ? m_data->upcomingServices : QList<DashboardServiceItem>{};
}

QList<DashboardServiceItem> DashboardProvider::paidServices() const {
    return m_data ? m_data->paidServices : QList<DashboardServiceItem>{};
}

QList<DashboardCustomerItem> DashboardProvider::recentCustomers() const {
    return m_data ? m_data->recentCustomers : QList<DashboardCustomerItem>{};
}

QList<DashboardHoliday> DashboardProvider::holidays() const {
    return m_data ? m_data->holidays : QList<DashboardHoliday>{};
}

QList<DashboardBusinessHour> DashboardProvider::businessHours() const {
    return m_data ? m_data->businessHours : QList<DashboardBusinessHour>{};
}
