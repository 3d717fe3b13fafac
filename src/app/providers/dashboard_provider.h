#pragma once

#include "models/dashboard_model.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <memory>
#include <optional>

template <typename T> class QPromise;

// The dashboard's figures: the last answer of "/dashboard/admin" read successfully, and whether a
// load runs. Made on first lookup, it loads nothing until asked. Data once held is only ever
// replaced by a newer answer; a failed load keeps it and writes a debug line only.
//
// Loads: an unforced call loads when nothing is held; while a load runs it joins that load (no
// second request) and ends with it. A forced call always sends a request; of overlapping loads only
// the latest one's answer is kept, and the loading flag stays on until that one has ended.
class DashboardProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit DashboardProvider(QObject *parent = nullptr);
    ~DashboardProvider() override;

    QCoro::Task<> fetchDashboard(bool forceRefresh = false);

    bool isLoading() const { return m_loading; }
    bool hasData() const { return m_data.has_value(); }
    const std::optional<DashboardData> &dashboardData() const { return m_data; }

    // Each section of the held data; zeros or an empty list while none is held.
    DashboardSummaryCards summaryCards() const;
    DashboardServicesChart servicesChart() const;
    QList<DashboardServiceItem> upcomingServices() const;
    QList<DashboardServiceItem> paidServices() const;
    QList<DashboardCustomerItem> recentCustomers() const;
    QList<DashboardHoliday> holidays() const;
    QList<DashboardBusinessHour> businessHours() const;

private:
    void endLoading();

    bool m_loading = false;
    std::optional<DashboardData> m_data;
    // The newest load's number; an answer of an older one is dropped.
    quint64 m_latestLoad = 0;
    // Finished when the loading flag goes off, so that joined calls end with the load.
    std::shared_ptr<QPromise<void>> m_loadEnded;
};
