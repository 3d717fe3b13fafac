// The dashboard benchmark (not a test): the start page with 5,000 services and 5,000 job cards
// held (dated around today, so that the calendar's month is full), a full dashboard answer and
// the set-up card's checklist part-way done, against a bare page of the same texts: a scroll area
// holding a QCalendarWidget and plain labels, in the same run, headless. It times the first show
// (the lists loaded again before it, so that the calendar gathers them; until its entries are
// shown, a gathering on a worker included), the page opened again over the same lists, one
// notification of the services' holder that changed nothing, a switch of the calendar from month to
// week to day, and a scroll of the page to its end, each until the window has painted. Each must
// stay within 50 ms and twice its bare figure: it prints the medians, their spread, the ratios and
// the resident memory, and exits with 2 when a median misses.
//
// Usage: bench_dashboard [--records N] [--runs N]

#include "list_bench_support.h"
#include "providers/dashboard_provider.h"
#include "providers/jobcard_provider.h"
#include "providers/service_provider.h"
#include "providers/setup_wizard_provider.h"
#include "screens/dashboard/dashboard_screen.h"
#include "ui/refreshable_scroll_area.h"
#include "widgets/dashboard_calendar_widget.h"

#include <QCalendarWidget>
#include <QCoroTask>
#include <QDate>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace ListBench;

namespace {

const QString kShow = QStringLiteral("first show of the dashboard");
const QString kSwitch = QStringLiteral("month to week to day");
const QString kAgain = QStringLiteral("the dashboard opened again");

std::string dayAround(int i) {
    return QDate::currentDate().addDays(i % 90 - 45).toString(Qt::ISODate).toStdString();
}

Json services(int count) {
    static const char *const categories[] = {"General Servicing", "Oil Change & Chain Lube",
                                             "Brake Overhaul & Suspension", "Engine Diagnostics"};
    Json items = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        items.push_back(Json{{"id", i + 1},
                             {"job_no", "JOB-2026-" + n},
                             {"customer_name", "Customer " + std::to_string(1 + i % 300)},
                             {"modelname", "Maruti Suzuki Swift"},
                             {"number_plate", "MH12AB" + n},
                             {"service_date", dayAround(i)},
                             {"service_category", categories[i % 4]},
                             {"service_type", i % 3 ? "paid" : "free"},
                             {"status", i % 4 ? "Open" : "Completed"}});
    }
    return items;
}

Json jobCards(int count) {
    Json items = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        items.push_back(Json{{"id", i + 1},
                             {"job_no", "JC-" + n},
                             {"customer_name", "Priya Nair"},
                             {"vehicle_name", "Hyundai i20"},
                             {"number_plate", "KA01MN" + n},
                             {"service_date", dayAround(i * 7)},
                             {"observation_notes", "Brake noise at low speed"},
                             {"status", i % 5 ? "In Progress" : "Completed"}});
    }
    return items;
}

Json dashboardAnswer() {
    Json data = Json::parse(R"({
        "summary_cards": {"employees": 12, "customers": 300, "suppliers": 25, "products": 840,
                          "vehicle_sell": 14, "services": 5000, "total_vehicles": 5000},
        "services_chart": {"total_services": 5000, "free_services": 1667, "paid_services": 3333}})");
    for (const char *list : {"upcoming_services", "paid_services"}) {
        data[list] = Json::array();
        for (int i = 0; i < 10; ++i)
            data[list].push_back({{"id", i + 1},
                                  {"job_no", "JOB-2026-" + std::to_string(i + 1)},
                                  {"customer_name", "Aarav Sharma"},
                                  {"vehicle_name", "Maruti Suzuki Swift (MH12AB1234)"},
                                  {"service_date", dayAround(i)},
                                  {"assigned_to", "Vikram Patil"}});
    }
    data["recently_joined_customers"] = Json::array();
    for (int i = 0; i < 10; ++i)
        data["recently_joined_customers"].push_back({{"name", "Customer " + std::to_string(i)},
                                                     {"email", "customer@example.com"},
                                                     {"join_date", dayAround(i)}});
    data["business_hours"] = Json::parse(R"([{"day": "Monday", "from": "09:00 AM",
        "to": "06:00 PM"}, {"day": "Tuesday", "from": "09:00 AM", "to": "06:00 PM"}])");
    data["holidays"] = Json::parse(R"([{"title": "Republic Day", "date": "2027-01-26"}])");
    return Json{{"status", true}, {"data", data}};
}

// A workshop part-way through its set-up: the card shows its checklist.
Json setupChecklist() {
    const char *const steps[][2] = {
        {"settings", "Garage Settings"}, {"customer", "Add Customer"},
        {"employee", "Add Employee"},    {"supplier", "Add Supplier"},
        {"vehicle", "Add Vehicle"},      {"product", "Add Product"},
        {"purchase", "Add Purchase"},    {"job_card", "First Job Card"}};
    Json list = Json::array();
    int number = 0;
    for (const auto &step : steps) {
        ++number;
        list.push_back({{"step_number", number},
                        {"step_key", step[0]},
                        {"title", step[1]},
                        {"is_completed", number <= 3}});
    }
    return Json{{"status", true},
                {"data",
                 {{"progress_percentage", 37.5},
                  {"total_steps", number},
                  {"completed_steps", 3},
                  {"steps", list}}}};
}

// The bare page: the same texts in plain labels over a QCalendarWidget, in a scroll area.
QScrollArea *barePage(const DashboardProvider &held, const SetupWizardStatus &checklist) {
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->addWidget(new QLabel(QString::number(checklist.progressPercentage) + QLatin1Char('%')));
    for (const SetupWizardStep &step : checklist.steps)
        layout->addWidget(new QLabel(step.title, column));
    const DashboardSummaryCards cards = held.summaryCards();
    for (qint64 value : {cards.employees, cards.customers, cards.suppliers, cards.products,
                         cards.totalVehicles, cards.services, cards.vehicleSell})
        layout->addWidget(new QLabel(QString::number(value), column));
    for (const DashboardServiceItem &item : held.upcomingServices())
        layout->addWidget(new QLabel(item.jobText() + QStringLiteral(" | ") + item.vehicleName));
    for (const DashboardServiceItem &item : held.paidServices())
        layout->addWidget(new QLabel(item.jobText() + QStringLiteral(" | ") + item.customerName));
    for (const DashboardCustomerItem &customer : held.recentCustomers())
        layout->addWidget(new QLabel(customer.name + QLatin1Char(' ') + customer.email));
    auto *calendar = new QCalendarWidget(column);
    calendar->setObjectName(QStringLiteral("bareCalendar"));
    calendar->setMinimumHeight(700);
    layout->addWidget(calendar);
    scroll->setWidget(column);
    return scroll;
}

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(
        argc, argv,
        {.countOption = "--records", .held = "services and job cards", .runs = 5, .budgetMs = 50});
    bench.serveAlso(QStringLiteral("/jobcards"),
                    Json{{"status", true}, {"data", jobCards(bench.count())}});
    bench.serveAlso(QStringLiteral("/dashboard/admin"), dashboardAnswer());
    bench.serveAlso(QStringLiteral("/setup-wizard"), setupChecklist());
    bench.serve(QStringLiteral("/services"), services(bench.count()));
    ServiceProvider &services = bench.root().read<ServiceProvider>();
    JobCardProvider &jobCards = bench.root().read<JobCardProvider>();
    DashboardProvider &dashboard = bench.root().read<DashboardProvider>();
    SetupWizardProvider &setup = bench.root().read<SetupWizardProvider>();
    QCoro::waitFor(services.fetchServices());
    QCoro::waitFor(jobCards.fetchJobCards());
    QCoro::waitFor(dashboard.fetchDashboard());
    QCoro::waitFor(setup.fetchStatus(false));
    settleWhile([&] { return services.isLoading() || jobCards.isLoading(); });
    if (!bench.holdsAll(services.services().size()) || !bench.holdsAll(jobCards.jobCards().size()))
        return 1;
    if (!setup.status) {
        std::fprintf(stderr, "the set-up card's checklist was not read\n");
        return 1;
    }

    const auto bare = [&](Steps &steps) {
        QScrollArea *page = nullptr;
        steps.time(kShow, [&] {
            page = barePage(dashboard, *setup.status);
            steps.show(page);
        });
        steps.time(kAgain, [&] {
            delete page;
            page = barePage(dashboard, *setup.status);
            steps.show(page);
        });
        auto *calendar = page->findChild<QCalendarWidget *>(QStringLiteral("bareCalendar"));
        steps.time(kNotificationStep, [&] {
            for (QLabel *label : page->findChildren<QLabel *>())
                label->setText(label->text() + QLatin1Char(' '));
        });
        steps.time(kSwitch, [&] {
            calendar->showNextMonth();
            calendar->showPreviousMonth();
            calendar->setSelectedDate(QDate::currentDate().addDays(1));
        });
        steps.scrollToEnd(kScrollStep, page->verticalScrollBar());
    };
    const auto page = [&](Steps &steps) {
        // The lists as a new day's load leaves them: the first show gathers the calendar's month.
        QCoro::waitFor(services.fetchServices(true));
        QCoro::waitFor(jobCards.fetchJobCards(true));
        steps.settle();
        DashboardScreen *screen = nullptr;
        // Until the calendar shows its entries: a gathering on a worker arrives within the step,
        // and what the UI thread does to take it counts.
        const auto gathered = [&screen] { return screen->calendar()->isGathering(); };
        steps.time(kShow, [&] {
            screen = showPage<DashboardScreen>(steps, bench.root());
            settleWhile(gathered);
        });
        steps.time(kAgain, [&] {
            delete screen->parentWidget();
            screen = showPage<DashboardScreen>(steps, bench.root());
        });
        steps.time(kNotificationStep, [&] { services.notifyListeners(); });
        DashboardCalendarWidget *calendar = screen->calendar();
        steps.time(kSwitch, [&] {
            calendar->setViewType(CalendarViewType::Week);
            calendar->setViewType(CalendarViewType::Day);
        });
        calendar->setViewType(CalendarViewType::Month);
        steps.settle();
        steps.scrollToEnd(kScrollStep, screen->scrollArea()->verticalScrollBar());
    };
    bench.measure(bare, page);
    return bench.report();
}
