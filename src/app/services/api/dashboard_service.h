#pragma once

#include "models/dashboard_model.h"

#include <QCoroTask>

// The admin dashboard's one REST call. It catches nothing: an ApiException or a failed reading
// reaches the caller.
class DashboardService {
public:
    static DashboardService &instance();

    // GET "/dashboard/admin" (no query), read off the UI thread.
    QCoro::Task<DashboardData> getAdminDashboard();

private:
    DashboardService() = default;
    DashboardService(const DashboardService &) = delete;
    DashboardService &operator=(const DashboardService &) = delete;
};
