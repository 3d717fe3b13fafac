// The vehicle list benchmark (not a test): the vehicle list ("/vehicle-list") with 5,000 vehicles
// held against a bare QListView over a QStringListModel of the same 5,000 titles, in the same run,
// headless. It times the UI thread from each step to the window painted: opening the list, one
// search keystroke, one holder notification that leaves the list as it is, and one that changes
// it (a vehicle deleted). Each must stay within 50 ms; it prints the medians, their spread, the
// ratios and the resident memory, and exits with 2 when a median misses the 50 ms.
//
// Usage: bench_vehicle_list [--vehicles N] [--runs N]

#include "core/utils/json.h"
#include "list_bench_support.h"
#include "main.h"
#include "platform/plugin_registry.h"
#include "providers/vehicle_provider.h"
#include "screens/vehicles/vehicle_list_screen.h"
#include "services/api/api_client.h"
#include "ui/app_text_field.h"
#include "ui/provider_root.h"
#include "ui/provider_scope.h"

#include <QApplication>
#include <QCoroTask>
#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStringListModel>

using namespace ListBench;

namespace {

constexpr double kBudgetMs = 50.0;

// The vehicles in the shapes and sizes the development backend sends.
Json vehicles(int count) {
    static const char *const brands[] = {"Maruti Suzuki", "Hyundai", "Honda", "Tata", "Bajaj"};
    static const char *const models[] = {"Swift", "Creta", "Activa", "Nexon", "Pulsar"};
    static const char *const fuels[] = {"Petrol", "Diesel", "CNG", "Electric"};
    Json items = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        items.push_back(Json{{"id", i + 1},
                             {"customer_id", std::to_string(1 + i % 300)},
                             {"customer_name", "Customer " + std::to_string(1 + i % 300)},
                             {"vehicle_type", i % 3 ? "Car" : "Bike"},
                             {"vehicle_brand", brands[i % 5]},
                             {"modelname", models[i % 5]},
                             {"number_plate", "MH12AB" + n},
                             {"chassisno", "MA3CH" + n},
                             {"engineno", "EN" + n},
                             {"fuel_type", fuels[i % 4]},
                             {"color", "Pearl White"},
                             {"modelyear", "2019"},
                             {"odometerreading", "48,210 km"},
                             {"price", 550000.0},
                             {"branch_id", 1},
                             {"branch_name", "Pune Main"},
                             {"last_service_date", "2024-05-15"},
                             {"description", Json::array({"Dent on door", "New tyres"})}});
    }
    return items;
}

struct Figures {
    QList<double> show, keystroke, notification, change;
};

// The bare yardstick: a line edit filtering a QListView over a QStringListModel.
Figures bareRun(const QStringList &titles) {
    Figures figures;
    auto window = topWindow();
    QStringListModel *model = nullptr;
    QSortFilterProxyModel *proxy = nullptr;
    QLineEdit *search = nullptr;
    figures.show << timed([&] {
        search = new QLineEdit(window.get());
        model = new QStringListModel(titles, window.get());
        proxy = new QSortFilterProxyModel(window.get());
        proxy->setSourceModel(model);
        proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
        auto *view = new QListView(window.get());
        view->setUniformItemSizes(true);
        view->setModel(proxy);
        window->layout()->addWidget(search);
        window->layout()->addWidget(view);
        QObject::connect(search, &QLineEdit::textChanged, proxy,
                         &QSortFilterProxyModel::setFilterFixedString);
        window->show();
        settle(window.get());
    });
    search->setFocus();
    figures.keystroke << timed([&] {
        typeKey(search, QStringLiteral("y"));
        settle(window.get());
    });
    search->clear();
    settle(window.get());
    figures.notification << timed([&] {
        emit model->dataChanged(model->index(0), model->index(model->rowCount() - 1));
        settle(window.get());
    });
    figures.change << timed([&] {
        model->removeRows(0, 1);
        settle(window.get());
    });
    return figures;
}

Figures pageRun(ProviderRoot &root) {
    Figures figures;
    VehicleProvider &held = root.read<VehicleProvider>();
    auto window = topWindow();
    VehicleListScreen *page = nullptr;
    figures.show << timed([&] {
        auto *scope = new ProviderScope(&root, window.get());
        page = new VehicleListScreen(scope);
        scope->setChild(page);
        window->layout()->addWidget(scope);
        window->show();
        settle(window.get());
    });
    QLineEdit *search = page->findChild<AppTextField *>(QStringLiteral("searchField"))->lineEdit();
    search->setFocus();
    figures.keystroke << timed([&] {
        typeKey(search, QStringLiteral("y"));
        settle(window.get());
    });
    search->clear();
    settle(window.get());
    figures.notification << timed([&] {
        held.notifyListeners();
        settle(window.get());
    });
    // The holder takes the vehicle out and notifies before the request goes out; the answer is
    // waited for outside the timing.
    const QString first = held.vehicles().constFirst().id;
    QCoro::Task<WriteOutcome> removal;
    figures.change << timed([&] {
        removal = held.deleteVehicle(first);
        settle(window.get());
    });
    QCoro::waitFor(std::move(removal));
    return figures;
}

bool load(VehicleProvider &held, int count) {
    // The holder starts its own loads when made; the last one wins.
    QCoro::waitFor(held.fetchVehicles());
    for (int spin = 0; spin < 1000 && held.isLoading(); ++spin)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return held.vehicles().size() == count;
}

} // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int count = 5000;
    int runs = 7;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--vehicles"))
            count = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--runs"))
            runs = qMax(1, args.at(i + 1).toInt());
    }

    PluginRegistry::instance().registerCredentialStore(std::make_unique<NoCredentials>());
    ListServer server(
        QStringLiteral("/vehicles"),
        QByteArray::fromStdString(Json{{"status", true}, {"data", vehicles(count)}}.dump()));
    ApiClient::instance().setApiBase(
        QStringLiteral("http://127.0.0.1:%1/api/v1").arg(server.serverPort()));

    ProviderRoot root;
    registerStateHolders(root);
    VehicleProvider &held = root.read<VehicleProvider>();
    const double before = residentMegabytes("VmRSS:");
    Figures bare;
    Figures page;
    for (int run = 0; run < runs; ++run) {
        // Each run starts from the whole list (the last run deleted one).
        if (!load(held, count)) {
            std::fprintf(stderr, "the holder holds %d vehicles, not %d\n",
                         int(held.vehicles().size()), count);
            return 1;
        }
        QStringList titles;
        for (const VehicleModel &vehicle : held.vehicles())
            titles << vehicle.brand + QLatin1Char(' ') + vehicle.model;
        // One of each in turn: a change in the machine's load weighs on both sides alike.
        const Figures b = bareRun(titles);
        const Figures p = pageRun(root);
        bare.show << b.show;
        bare.keystroke << b.keystroke;
        bare.notification << b.notification;
        bare.change << b.change;
        page.show << p.show;
        page.keystroke << p.keystroke;
        page.notification << p.notification;
        page.change << p.change;
    }

    std::printf("%d vehicles held, median of %d runs (spread), Release build, offscreen; budget "
                "%.0f ms each\n",
                count, runs, kBudgetMs);
    print("opening the list", page.show, bare.show);
    print("one search keystroke", page.keystroke, bare.keystroke);
    print("one holder notification", page.notification, bare.notification);
    print("one vehicle deleted", page.change, bare.change);
    std::printf("resident memory: %.1f MB with the vehicles held, %.1f MB now, peak %.1f MB\n",
                before, residentMegabytes("VmRSS:"), residentMegabytes("VmHWM:"));
    const bool within = median(page.show) <= kBudgetMs && median(page.keystroke) <= kBudgetMs &&
                        median(page.notification) <= kBudgetMs && median(page.change) <= kBudgetMs;
    std::printf("%s\n", within ? "every step within 50 ms" : "a step misses 50 ms");
    return within ? 0 : 2;
}
