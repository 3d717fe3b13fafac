/*
 * Lays out the dashboard page once as a scrolling column and refreshes its contents from the
 * dashboard provider. The constructor first builds from whatever is at hand, then, after the first
 * frame, rebuilds and asks for a load. rebuild() updates the progress bar and tiles on each call
 * but remakes the cards only when the data differs from m_shown. rebuildCards() makes the cards in
 * a fixed order, which arrange() relies on to place them in one or two columns by window width.
 * Tab order is set afterwards, from the finished layout.
 */
#include "screens/dashboard/dashboard_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "providers/dashboard_provider.h"
#include "providers/setup_wizard_provider.h"
#include "records/common/load_after_first_frame.h"
#include "records/lists/record_list_parts.h"
#include "screens/dashboard/dashboard_banner.h"
#include "screens/dashboard/dashboard_cards.h"
#include "screens/dashboard/dashboard_tile_grid.h"
#include "ui/providers.h"
#include "ui/refreshable_scroll_area.h"
#include "ui/tab_stops.h"
#include "widgets/dashboard_calendar_widget.h"
#include "widgets/setup_wizard_widget.h"

#include <QGridLayout>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

DashboardScreen::DashboardScreen(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("dashboardScreen"));
    // The callbacks below hold this guarded pointer instead of a bare one, so they can tell when
    // the screen is gone.
    QPointer<DashboardScreen> self(this);
    AppScaffold::Fields fields;
    fields.currentRoute = Routes::dashboard;
    fields.title = QStringLiteral("Dashboard : Admin");
    AppScaffold *scaffold = RecordListParts::frame(this, std::move(fields));
    RecordListParts::ScrollColumn parts =
        RecordListParts::scrollColumn(scaffold->body(), QStringLiteral("dashboardColumn"), cardGap,
                                      [self]() { return reload(self); });
    m_scroll = parts.scroll;
    // The calendar changes height with its view at the foot of the page: only what that uncovers
    // is painted again, not every card above it.
    parts.column->setAttribute(Qt::WA_StaticContents);
    // The scaffold under the scroll already paints the page's background: the viewport and the
    // column filling it again cost two more fills of the window on every paint.
    m_scroll->viewport()->setAutoFillBackground(false);
    parts.column->setAutoFillBackground(false);
    parts.columnLayout->setContentsMargins(18, 20, 18, 20);

    m_progress = new QProgressBar(parts.column);
    m_progress->setObjectName(QStringLiteral("dashboardProgress"));
    // An equal minimum and maximum make Qt show a moving busy bar, as there is no known share of
    // the work to report.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    m_progress->hide();
    parts.columnLayout->addWidget(m_progress);
    parts.columnLayout->addWidget(new DashboardBanner(parts.column));
    m_setup = new SetupWizardWidget(parts.column);
    parts.columnLayout->addWidget(m_setup);
    m_tiles = new DashboardTileGrid(parts.column);
    parts.columnLayout->addWidget(m_tiles);

    m_cardsArea = new QWidget(parts.column);
    m_cardsArea->setObjectName(QStringLiteral("dashboardCards"));
    m_cards = new QGridLayout(m_cardsArea);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(cardGap);
    parts.columnLayout->addWidget(m_cardsArea);

    m_calendar = new DashboardCalendarWidget(parts.column);
    parts.columnLayout->addWidget(m_calendar);
    parts.columnLayout->addSpacing(30);
    parts.columnLayout->addStretch(1);

    // Runs before any load so the page has its tiles and cards from the start, with empty states
    // if no provider can be reached yet.
    rebuild();
    // The set-up card is made, and its steps change, when its status arrives.
    loadAfterFirstFrame(this, [self] {
        ProviderRoot *root = self ? Providers::of(self) : nullptr;
        if (!root || !root->isRegistered<SetupWizardProvider>())
            return false;
        // The screen is the receiver, so Qt drops this connection when the screen is destroyed.
        connect(&root->read<SetupWizardProvider>(), &ChangeNotifier::changed, self.data(),
                &DashboardScreen::orderTabStopsSoon);
        self->orderTabStopsSoon();
        return true;
    });
    loadAfterFirstFrame(this, [self] {
        DashboardProvider *figures = self ? self->holder() : nullptr;
        if (!figures)
            return false;
        // What is held shows at once; a load is asked for only when nothing is held.
        self->rebuild();
        figures->fetchDashboard(false);
        return true;
    });
}

DashboardScreen::~DashboardScreen() = default;

// Returns null while no provider root is found or the provider is not registered, so callers must
// check. The root is looked up only as long as m_holder is unset; rebuild is passed along as the
// method that answers the holder's changes.
DashboardProvider *DashboardScreen::holder() {
    ProviderRoot *root = m_holder ? nullptr : Providers::of(this);
    if (!m_holder && (!root || !root->isRegistered<DashboardProvider>()))
        return nullptr;
    return RecordListParts::followHolder(this, m_holder, &DashboardScreen::rebuild);
}

// Works on a guarded pointer rather than a member's this: the screen may be closed while the loads
// run, and nothing of it is used after the first co_await. Both providers must be there, or
// neither load is started.
QCoro::Task<> DashboardScreen::reload(QPointer<DashboardScreen> screen) {
    DashboardProvider *figures = screen ? screen->holder() : nullptr;
    ProviderRoot *root = screen ? Providers::of(screen) : nullptr;
    if (!figures || !root || !root->isRegistered<SetupWizardProvider>())
        co_return;
    // Both start before either is awaited; each keeps its own failures.
    QCoro::Task<> dashboard = figures->fetchDashboard(true);
    QCoro::Task<> setup = root->read<SetupWizardProvider>().fetchStatus(true);
    co_await std::move(dashboard);
    co_await std::move(setup);
}

void DashboardScreen::rebuild() {
    DashboardProvider *figures = holder();
    const bool hasData = figures && figures->hasData();
    // The bar is for a load with nothing to show yet. A refresh over held data leaves the cards up
    // without it.
    m_progress->setVisible(figures && figures->isLoading() && !hasData);
    const DashboardSummaryCards counts =
        figures ? figures->summaryCards() : DashboardSummaryCards{};
    m_tiles->setTiles({
        {QStringLiteral("Employees"), counts.employees, Routes::employeeList},
        {QStringLiteral("Customers"), counts.customers, Routes::customerList},
        {QStringLiteral("Suppliers"), counts.suppliers, Routes::supplierList},
        {QStringLiteral("Products"), counts.products, Routes::productList},
        {QStringLiteral("Vehicles"), counts.totalVehicles, Routes::vehicleList},
        {QStringLiteral("Services"), counts.services, Routes::serviceList},
        // The vehicle list: vehicle sales have no list of their own here.
        {QStringLiteral("Vehicle Sell"), counts.vehicleSell, Routes::vehicleList},
    });
    orderTabStopsSoon();
    std::optional<DashboardData> data = figures ? figures->dashboardData() : std::nullopt;
    // m_shown is an optional within an optional: the outer one is empty until cards have been
    // built, the inner one when they were built without data. So the first call builds the empty
    // cards even with no data, and later calls with equal data leave the cards alone.
    if (m_shown && *m_shown == data)
        return;
    m_shown = std::move(data);
    rebuildCards();
}

// Several requests in one turn of the event loop lead to a single ordering. The zero timer lets
// the current changes finish first, and having the screen as its context keeps it from firing on a
// destroyed one.
void DashboardScreen::orderTabStopsSoon() {
    if (m_orderPending)
        return;
    m_orderPending = true;
    QTimer::singleShot(0, this, [this] {
        m_orderPending = false;
        // The cards in the order they read (a tall card beside two short ones before the lower
        // of them), not the order they were made in.
        QList<QWidget *> sections;
        for (QWidget *part : TabStops::laidOut(m_scroll->widget()->layout())) {
            // The cards' container is replaced by the cards themselves, so each takes its own
            // place in the order.
            if (part == m_cardsArea)
                sections += TabStops::laidOut(m_cards);
            else
                sections.append(part);
        }
        TabStops::orderAfter(m_scroll, sections);
    });
}

// Needs m_shown to be set, as rebuild() does just before the call.
void DashboardScreen::rebuildCards() {
    for (QWidget *card : std::as_const(m_cardWidgets)) {
        m_cards->removeWidget(card);
        // Deletion waits for the event loop, so a card whose own event led here is not destroyed
        // under it. Hiding takes it off the page at once, before the new cards appear.
        card->deleteLater();
        card->hide();
    }
    m_cardWidgets.clear();
    const std::optional<DashboardData> &data = *m_shown;
    const DashboardData empty;
    // Without data the cards are built from a default DashboardData; servicesOverview is also told
    // so through its flag.
    const DashboardData &shown = data ? *data : empty;
    m_cardWidgets << DashboardCards::servicesOverview(shown.servicesChart, data.has_value(),
                                                      m_cardsArea)
                  << DashboardCards::recentCustomers(shown.recentCustomers, m_cardsArea)
                  << DashboardCards::hoursAndHolidays(shown.businessHours, shown.holidays,
                                                      m_cardsArea)
                  << DashboardCards::upcomingServices(shown.upcomingServices, m_cardsArea)
                  << DashboardCards::paidServices(shown.paidServices, m_cardsArea);
    // The old cards have left the grid, so its count differs from the new list and arrange()
    // places them even though the width mode is unchanged.
    arrange();
}

void DashboardScreen::arrange() {
    const bool wide = !window() || window()->width() >= wideWindow;
    // Resizing calls this often; there is work to do only when the mode flips or some card is not
    // in the grid yet.
    if (wide == m_wide && m_cards->count() == m_cardWidgets.size())
        return;
    m_wide = wide;
    for (QWidget *card : std::as_const(m_cardWidgets))
        m_cards->removeWidget(card);
    // The cards are read by position below, so all five must exist.
    if (m_cardWidgets.size() < 5)
        return;
    QWidget *overview = m_cardWidgets.at(0);
    QWidget *customers = m_cardWidgets.at(1);
    QWidget *hours = m_cardWidgets.at(2);
    QWidget *upcoming = m_cardWidgets.at(3);
    QWidget *paid = m_cardWidgets.at(4);
    if (wide) {
        m_cards->addWidget(overview, 0, 0);
        m_cards->addWidget(customers, 0, 1);
        m_cards->addWidget(hours, 1, 0, Qt::AlignTop);
        m_cards->addWidget(upcoming, 2, 0, Qt::AlignTop);
        // Spans rows 1 and 2, beside the hours and upcoming cards. Aligning to the top keeps a
        // short card at its own height instead of stretching it to its row.
        m_cards->addWidget(paid, 1, 1, 2, 1, Qt::AlignTop);
        m_cards->setColumnStretch(0, 1);
        m_cards->setColumnStretch(1, 1);
    } else {
        int row = 0;
        for (QWidget *card : {overview, customers, hours, upcoming, paid})
            m_cards->addWidget(card, row++, 0, 1, 2);
        m_cards->setColumnStretch(0, 1);
        // Each card spans both columns here. Stretch factors stay on the grid between modes, so
        // the second column's 1 from the wide layout is set back.
        m_cards->setColumnStretch(1, 0);
    }
}

void DashboardScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    arrange();
}
