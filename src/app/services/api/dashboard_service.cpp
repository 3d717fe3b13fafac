/*
 * Fetches the admin dashboard and hands the undecoded body to a reader off the UI thread.
 */
#include "services/api/dashboard_service.h"

#include "records/api/api_client.h"
#include "records/api/off_thread.h"

DashboardService &DashboardService::instance() {
    static DashboardService service;
    return service;
}

QCoro::Task<DashboardData> DashboardService::getAdminDashboard() {
    AnswerBody body = co_await ApiClient::instance().getBody(QStringLiteral("/dashboard/admin"));
    // DashboardData::fromJson runs off the UI thread, so it must not touch UI objects.
    QCoro::Task<DashboardData> reading =
        OffThread::readAnswer<DashboardData>(std::move(body), &DashboardData::fromJson);
    co_return co_await std::move(reading);
}
