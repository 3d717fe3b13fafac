// The workshop scale benchmark (not a test): the program's holders and pages against the
// development backend seeded with N records in every list (50,000 unless told). It signs in,
// opens the customer, vehicle, service and job-card lists and then the dashboard, one after the
// other as a user's day goes (each page closed when the next opens, the holders keeping their
// records), and prints for each opening the UI thread's processor time from the page made until
// its lists are all loaded and painted, and the resident memory after it. The goal: under 600 MB
// resident with all four lists held and opened; it exits with 2 when that is missed.
//
// Usage: bench_workshop_scale [--records N]

#include "list_bench_support.h"
#include "memory_preferences.h"
#include "platform/plugin_registry.h"
#include "providers/dashboard_provider.h"
#include "providers/jobcard_provider.h"
#include "providers/service_provider.h"
#include "providers/user_provider.h"
#include "providers/vehicle_provider.h"
#include "records/api/api_client.h"
#include "records/api/storage_service.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/jobcards/jobcard_list_screen.h"
#include "screens/services/service_list_screen.h"
#include "screens/users/customer_screens.h"
#include "screens/vehicles/vehicle_list_screen.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <cstdio>
#include <ctime>

using namespace ListBench;

namespace {

constexpr double kResidentGoalMb = 600;
constexpr int kLoadLimitMs = 5 * 60 * 1000;
const QString kLogin = QStringLiteral("bench@garage.test");
const QString kPassword = QStringLiteral("bench-scale-password");

double threadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The backend beside the benchmark, seeded with `count` records in every list; its API base, or
// empty (and the reason on stderr) when it did not start or seed in time.
QString startBackend(QProcess &backend, int count) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KESTROVE_DEV_LOGIN"), kLogin);
    environment.insert(QStringLiteral("KESTROVE_DEV_PASSWORD"), kPassword);
    environment.insert(QStringLiteral("KESTROVE_DEV_SEED_COUNT"), QString::number(count));
    backend.setProcessEnvironment(environment);
    backend.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kestrove-devserver"),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--log"),
                   QStringLiteral("/dev/null")});
    static const QRegularExpression startLine(
        QStringLiteral(R"(on (http://127\.0\.0\.1:\d+/api/v1))"));
    const QString seededLine = QStringLiteral("Seeded %1 records in each list").arg(count);
    QString apiBase;
    const QDeadlineTimer deadline(10 * 60 * 1000);
    while (!deadline.hasExpired()) {
        if (!backend.canReadLine() && !backend.waitForReadyRead(1000)) {
            if (backend.state() != QProcess::Running)
                break;
            continue;
        }
        const QString line = QString::fromUtf8(backend.readLine()).trimmed();
        const QRegularExpressionMatch match = startLine.match(line);
        if (match.hasMatch())
            apiBase = match.captured(1);
        if (line == seededLine && !apiBase.isEmpty())
            return apiBase;
    }
    std::fprintf(stderr, "the development backend did not start and seed: %s\n",
                 backend.readAllStandardError().constData());
    return {};
}

struct Opening {
    const char *name;
    std::function<QWidget *(Steps &, ProviderRoot &)> page;
    std::function<bool(ProviderRoot &)> loading;
    // How many records the page's list holds.
    std::function<qsizetype(ProviderRoot &)> held;
};

template <typename Page> QWidget *pageOf(Steps &steps, ProviderRoot &root) {
    return showPage<Page>(steps, root);
}

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(argc, argv,
                {.countOption = "--records", .held = "records in each list", .count = 50000});
    QProcess backend;
    const QString apiBase = startBackend(backend, bench.count());
    if (apiBase.isEmpty())
        return 1;
    ApiClient::instance().setApiBase(apiBase);
    std::printf("development backend seeded with %d records in each list\n", bench.count());

    PluginRegistry::instance().registerPreferences(std::make_unique<MemoryPreferences>());
    try {
        QCoro::waitFor(StorageService::instance().init());
        const Json credentials = {{"login", kLogin.toStdString()},
                                  {"password", kPassword.toStdString()}};
        const Json answer = QCoro::waitFor(
            ApiClient::instance().post(QStringLiteral("/auth/login"), credentials, false));
        QCoro::waitFor(StorageService::instance().saveToken(
            QString::fromStdString(answer.at("data").at("token").get<std::string>())));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "signing in failed: %s\n", error.what());
        return 1;
    }
    std::printf("%-22s %9s %12s\n", "opened", "UI thread", "resident");
    std::printf("%-22s %9s %9.1f MB\n", "signed in", "", trimmedResidentMegabytes());

    ProviderRoot &root = bench.root();
    const QList<Opening> openings = {
        {"customer list", &pageOf<CustomerListScreen>,
         [](ProviderRoot &r) { return r.read<UserProvider>().isLoadingCustomers(); },
         [](ProviderRoot &r) { return r.read<UserProvider>().customers().size(); }},
        {"vehicle list", &pageOf<VehicleListScreen>,
         [](ProviderRoot &r) { return r.read<VehicleProvider>().isLoading(); },
         [](ProviderRoot &r) { return r.read<VehicleProvider>().vehicles().size(); }},
        {"service list", &pageOf<ServiceListScreen>,
         [](ProviderRoot &r) { return r.read<ServiceProvider>().isLoading(); },
         [](ProviderRoot &r) { return r.read<ServiceProvider>().services().size(); }},
        {"job-card list", &pageOf<JobCardListScreen>,
         [](ProviderRoot &r) { return r.read<JobCardProvider>().isLoading(); },
         [](ProviderRoot &r) { return r.read<JobCardProvider>().jobCards().size(); }},
        {"dashboard", &pageOf<DashboardScreen>,
         [](ProviderRoot &r) {
             return r.read<DashboardProvider>().isLoading() ||
                    r.read<ServiceProvider>().isLoading() || r.read<JobCardProvider>().isLoading();
         },
         [](ProviderRoot &r) { return r.read<ServiceProvider>().services().size(); }},
    };
    Figures figures;
    double resident = 0;
    for (const Opening &opening : openings) {
        const double start = threadMs();
        {
            Steps steps(figures, false);
            opening.page(steps, root);
            steps.settle();
            // The page's loads start on its first frame and read every page of the list.
            for (int turn = 0; turn < 20; ++turn)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // Until every record is held (a page that did not ask for its list is seen here),
            // asleep between the server's answers: the wait is the server's time, not the UI
            // thread's.
            settleWhile([&] { return opening.loading(root) || opening.held(root) < bench.count(); },
                        kLoadLimitMs);
            steps.settle();
        }
        const double spent = threadMs() - start;
        resident = trimmedResidentMegabytes();
        std::printf("%-22s %6.0f ms %9.1f MB  (%lld held)\n", opening.name, spent, resident,
                    static_cast<long long>(opening.held(root)));
    }
    const bool met = resident < kResidentGoalMb;
    std::printf("resident with every list held and opened: %.1f MB (goal under %.0f MB: %s)\n",
                resident, kResidentGoalMb, met ? "met" : "MISSED");
    backend.terminate();
    backend.waitForFinished(3000);
    return met ? 0 : 2;
}
