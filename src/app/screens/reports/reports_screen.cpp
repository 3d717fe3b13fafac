/*
 * Shows the reports page and keeps it in step with ReportsProvider. The constructor lays out the
 * frame and the progress strip; the tabs, signals and first loads wait for afterFirstFrame, when
 * the providers can be reached. From then on the widgets send choices and "Go" to the provider,
 * and its change signal brings the results back through refresh, which fills the tables and sets
 * the dropdowns. The dropdowns are built later still, once the metadata is held. Dates and search
 * text are mirrored between the tabs, so they act as one setting.
 */
#include "screens/reports/reports_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "providers/inventory_provider.h"
#include "providers/reports_provider.h"
#include "providers/user_provider.h"
#include "records/common/record_ui.h"
#include "records/detail/record_detail_panel.h"
#include "records/documents/export_helper.h"
#include "records/lists/app_scaffold.h"
#include "screens/reports/report_filters.h"
#include "screens/reports/report_table.h"
#include "screens/reports/report_tables.h"
#include "ui/app_date_picker.h"
#include "ui/app_dropdown.h"
#include "ui/providers.h"
#include "ui/tab_stops.h"
#include "widgets/followed_choices.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Report = ReportsProvider::Report;
using ReportFilters::filterOf;

// A report's model takes the holder's list; a new list is a new load, whose rows replace those
// held in place (the columns stay), so the table keeps its place.
template <class Model, class Row>
void followReport(ReportTable *table, const QList<Row> &rows, bool failed) {
    // The static_cast is not checked at run time: Model must be the type the table was made with
    // in makeReportTable, or the rows would go into the wrong kind of model.
    auto *model =
        static_cast<Model *>(static_cast<QAbstractProxyModel *>(table->shownRows())->sourceModel());
    // refresh runs on every notification, also when just the loading state changed, so the table
    // is told of a load only when replace reports one.
    if (model->replace(rows))
        table->reportLoaded();
    // Set on every pass, apart from the rows, so the failure mark can appear or go while the same
    // rows stay held.
    table->setFailed(failed);
}

// The one model is passed twice because it plays two parts: the item model with the rows, and the
// ReportTexts that gives headings and texts without naming the row type.
template <class Model>
ReportTable *makeReportTable(Model *model, const QString &name, QWidget *parent) {
    return new ReportTable(model, model, name, parent);
}

} // namespace

// Makes only what needs no provider. Until afterFirstFrame has run, m_tabs is null, and so is what
// tabs() returns.
ReportsScreen::ReportsScreen(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("reportsScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("reportsBody"));
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);
    // The bar keeps its strip while hidden: a load starting or ending moves nothing under it, so
    // the tables are not drawn again for it.
    auto *strip = new QWidget(m_body);
    strip->setFixedHeight(2);
    auto *stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    m_progress = new QProgressBar(strip);
    m_progress->setObjectName(QStringLiteral("reportsProgress"));
    // An empty range turns the bar into a busy indicator, since a load has no known length.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(2);
    m_progress->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QProgressBar { background: @primaryTint; border: none; }"
                                       " QProgressBar::chunk { background: @primary; }")));
    m_progress->hide();
    stripLayout->addWidget(m_progress);
    m_bodyLayout->addWidget(strip);
    AppScaffold::Fields fields;
    fields.currentRoute = Routes::reports;
    fields.title = QStringLiteral("Reports & Business Intelligence");
    fields.body = m_body;
    layout->addWidget(new AppScaffold(std::move(fields), this));
    // The holder is reached once the navigator has put the page under the provider scope.
    QTimer::singleShot(0, this, &ReportsScreen::afterFirstFrame);
}

ReportsScreen::~ReportsScreen() = default;

// The steps depend on their order. Building the tabs fills the date field lists and the table
// pointers; the dates are set next, and the signals are connected after that, because refresh uses
// the tables without checking them.
void ReportsScreen::afterFirstFrame() {
    ProviderRoot *root = Providers::of(this);
    // Without a provider root the page stays an empty frame. The check on m_tabs keeps a second
    // call from building a second set of tabs and connecting the signals twice.
    if (!root || m_tabs)
        return;
    m_holder = &root->read<ReportsProvider>();
    const QList<DetailTab> table{
        {QStringLiteral("SERVICES"), {}, [this](QWidget *parent) { return servicesTab(parent); }},
        {QStringLiteral("PRODUCT STOCK"), {}, [this](QWidget *parent) { return stockTab(parent); }},
        {QStringLiteral("PRODUCT USAGE"), {}, [this](QWidget *parent) { return usageTab(parent); }},
        {QStringLiteral("EMP. SERVICES"),
         {},
         [this](QWidget *parent) { return employeeTab(parent); }},
    };
    // The tab functions must have run by the time this returns, since the loops below already read
    // the date fields they add.
    m_tabs = RecordDetailPanel::tabs(table, QStringLiteral("reportTabs"), m_body);
    // On a narrow window the headings scroll instead of forcing the page wider.
    m_tabs->tabBar()->setUsesScrollButtons(true);
    m_bodyLayout->addWidget(m_tabs, 1);

    // The fields show the range the reports were loaded for.
    for (AppDatePicker *field : m_startFields)
        field->setText(m_holder->startDate());
    for (AppDatePicker *field : m_endFields)
        field->setText(m_holder->endDate());
    connect(m_holder, &ChangeNotifier::changed, this, &ReportsScreen::refresh);
    m_inventory = &root->read<InventoryProvider>();
    m_users = &root->read<UserProvider>();
    // Changes to products or employees affect the filter lists alone, so these two signals skip
    // the full refresh of the tables.
    connect(m_inventory, &ChangeNotifier::changed, this, &ReportsScreen::showFollowedChoices);
    connect(m_users, &ChangeNotifier::changed, this, &ReportsScreen::showFollowedChoices);
    // The dropdowns are not built until this metadata is held; refresh checks for it on each
    // notification.
    m_holder->ensureMetadata();
    // The filters' lists, read on every opening.
    if (!m_inventory->productStore().loadRunning())
        m_inventory->fetchProducts();
    // As with the products above, a load already under way is left to finish instead of being
    // started twice.
    if (!m_users->employeeStore().loadRunning())
        m_users->fetchEmployees();
    // The provider may already hold reports from before the page was opened, and then no signal
    // need follow, so what is held is shown now.
    refresh();
}

// Hands out two things: the returned column takes the tab's contents, while `page` receives the
// scroll area around it, which is the widget the tab itself shows.
QVBoxLayout *ReportsScreen::tabColumn(const QString &name, QWidget **page, QWidget *parent) {
    RecordUi::ScrollingColumn tab = RecordUi::scrollingColumn(20, 12, parent);
    tab.scroll->setObjectName(name);
    // Only the page itself: a sheet without a selector would paint its buttons white too.
    tab.page->setObjectName(QStringLiteral("reportTabPage"));
    tab.page->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QWidget#reportTabPage { background: @white; }")));
    *page = tab.scroll;
    // Kept in the order the tabs are built; buildDropdowns goes through this list to set the Tab
    // order again.
    m_columns << tab.column;
    return tab.column;
}

// The prefix keeps the object names apart between tabs: "usage" gives "usageStartDate" and
// "usageEndDate".
QWidget *ReportsScreen::dateRow(const QString &prefix) {
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    AppDatePicker *start = nullptr;
    AppDatePicker *end = nullptr;
    line->addWidget(ReportFilters::dateField(QStringLiteral("Start Date*"),
                                             prefix + QStringLiteral("StartDate"), &start, row),
                    1);
    line->addWidget(ReportFilters::dateField(QStringLiteral("End Date*"),
                                             prefix + QStringLiteral("EndDate"), &end, row),
                    1);
    // One start and one end field are added per call, so both lists have the same length. go()
    // reads the first of each and needs at least one call to have been made.
    m_startFields << start;
    m_endFields << end;
    for (AppDatePicker *field : {start, end})
        connect(field, &AppDatePicker::dateChanged, this, [this, field] { pickedDate(field); });
    return row;
}

// The table and title are captured by value, so the buttons only have to supply the mode ("pdf",
// "print" or "excel").
QWidget *ReportsScreen::actionRow(ReportTable *table, const QString &title) {
    ReportFilters::ActionRow row = ReportFilters::actionRow(
        [this, table, title](const QString &mode) { exportTable(table, title, mode); }, nullptr);
    m_searchFields << row.search;
    // The fields of the different tabs lead to the same slot, which copies the text to the others.
    connect(row.search, &QLineEdit::textChanged, this, &ReportsScreen::search);
    return row.row;
}

// This tab has no filters and no "Go"; its table shows whatever service report the provider holds.
QWidget *ReportsScreen::servicesTab(QWidget *parent) {
    QWidget *page = nullptr;
    QVBoxLayout *column = tabColumn(QStringLiteral("servicesTab"), &page, parent);
    m_services =
        makeReportTable(ReportTables::services(nullptr), QStringLiteral("servicesTable"), page);
    column->addWidget(actionRow(m_services, QStringLiteral("Service Report")));
    column->addWidget(m_services, 1);
    column->addStretch(0);
    return page;
}

QWidget *ReportsScreen::stockTab(QWidget *parent) {
    QWidget *page = nullptr;
    QVBoxLayout *column = tabColumn(QStringLiteral("stockTab"), &page, parent);
    // An empty layout that holds the place above "Go" until buildDropdowns puts the manufacturer
    // and product row in it.
    m_stockFilters = new QVBoxLayout;
    column->addLayout(m_stockFilters);
    // False because this tab has no date fields: the stock report is fetched without touching the
    // date range.
    column->addWidget(ReportFilters::goRow(
        [this] { go([](ReportsProvider &holder) { holder.fetchProductReport(); }, false); },
        nullptr));
    m_stock = makeReportTable(ReportTables::stock(nullptr), QStringLiteral("stockTable"), page);
    column->addWidget(actionRow(m_stock, QStringLiteral("Product Stock Report")));
    column->addWidget(m_stock, 1);
    column->addStretch(0);
    return page;
}

QWidget *ReportsScreen::usageTab(QWidget *parent) {
    QWidget *page = nullptr;
    QVBoxLayout *column = tabColumn(QStringLiteral("usageTab"), &page, parent);
    column->addWidget(dateRow(QStringLiteral("usage")));
    m_usageFilters = new QVBoxLayout;
    column->addLayout(m_usageFilters);
    // True, so the dates shown above are handed to the provider before the fetch.
    column->addWidget(ReportFilters::goRow(
        [this] { go([](ReportsProvider &holder) { holder.fetchProductUsesReport(); }, true); },
        nullptr));
    m_usage = makeReportTable(ReportTables::usage(nullptr), QStringLiteral("usageTable"), page);
    column->addWidget(actionRow(m_usage, QStringLiteral("Product Usage Report")));
    column->addWidget(m_usage, 1);
    column->addStretch(0);
    return page;
}

// One fetch feeds two tables here: a summary per employee and, below it, the single services. The
// heading and the details table are shown or hidden together by refresh.
QWidget *ReportsScreen::employeeTab(QWidget *parent) {
    QWidget *page = nullptr;
    QVBoxLayout *column = tabColumn(QStringLiteral("employeeTab"), &page, parent);
    column->addWidget(dateRow(QStringLiteral("employee")));
    m_employeeFilters = new QVBoxLayout;
    column->addLayout(m_employeeFilters);
    column->addWidget(ReportFilters::goRow(
        [this] {
            go([](ReportsProvider &holder) { holder.fetchServiceByEmployeeReport(); }, true);
        },
        nullptr));
    // Made before the summary because the action row needs its pointer, but added to the column
    // last. The buttons therefore export the details and not the summary.
    m_employeeServices = makeReportTable(ReportTables::employeeServices(nullptr),
                                         QStringLiteral("employeeServicesTable"), page);
    column->addWidget(actionRow(m_employeeServices, QStringLiteral("Employee Service Report")));
    m_performance = makeReportTable(ReportTables::performance(nullptr),
                                    QStringLiteral("performanceTable"), page);
    m_performance->setMaxVisibleRows(4);
    column->addWidget(m_performance);
    m_detailsHeading = new QLabel(QStringLiteral("Service Details"), page);
    m_detailsHeading->setObjectName(QStringLiteral("serviceDetailsHeading"));
    m_detailsHeading->setStyleSheet(
        AppTheme::sheet(QStringLiteral("color: @primary; font-size: %1px; font-weight: bold;")
                            .arg(AppTheme::fontSubtitle)));
    column->addWidget(m_detailsHeading);
    column->addWidget(m_employeeServices, 1);
    column->addStretch(0);
    return page;
}

// Called by refresh once the metadata is held, which the first line relies on without a check. It
// ends up setting m_employee, and that pointer then tells the other methods that the dropdowns
// exist.
void ReportsScreen::buildDropdowns() {
    const ReportMetadataModel &metadata = *m_holder->metadata();
    // Puts two fields side by side at equal width; with no second field an empty widget takes the
    // other half, so a single dropdown does not stretch across the page.
    const auto pair = [](QWidget *first, QWidget *second) {
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        line->addWidget(first, 1);
        line->addWidget(second ? second : new QWidget(row), 1);
        return row;
    };
    // Makes one manufacturer and product row for either tab. `update` selects which of the
    // provider's filter methods the row reports to, and the dropdowns come back through the two
    // pointer arguments.
    const auto productRow = [&](const QString &prefix, AppDropdown **manufacturer,
                                AppDropdown **product,
                                void (ReportsProvider::*update)(ReportsProvider::ProductFilters)) {
        QWidget *makers = ReportFilters::dropdownField(
            QStringLiteral("Manufacturer"), prefix + QStringLiteral("Manufacturer"),
            metadata.manufacturers, "type", manufacturer, nullptr);
        QWidget *products = ReportFilters::dropdownField(
            QStringLiteral("Product"), prefix + QStringLiteral("Product"), metadata.products,
            "name", product, nullptr);
        // This handler outlives the call, so it captures `update` by value while the enclosing
        // lambda captures by reference. The change names the manufacturer and leaves the product
        // field at its default.
        connect(*manufacturer, &AppDropdown::valueChanged, this,
                [this, update](std::optional<QString> value) {
                    ReportsProvider::ProductFilters change;
                    change.manufacturerId = filterOf(value);
                    if (m_holder)
                        (m_holder->*update)(change);
                });
        // The same in reverse: only the product is filled in.
        connect(*product, &AppDropdown::valueChanged, this,
                [this, update](std::optional<QString> value) {
                    ReportsProvider::ProductFilters change;
                    change.productId = filterOf(value);
                    if (m_holder)
                        (m_holder->*update)(change);
                });
        return pair(makers, products);
    };
    m_stockFilters->addWidget(productRow(QStringLiteral("stock"), &m_stockManufacturer,
                                         &m_stockProduct,
                                         &ReportsProvider::updateProductStockFilters));
    m_usageFilters->addWidget(productRow(QStringLiteral("usage"), &m_usageManufacturer,
                                         &m_usageProduct,
                                         &ReportsProvider::updateProductUsageFilters));
    QWidget *employees =
        ReportFilters::dropdownField(QStringLiteral("Employee"), QStringLiteral("employeeFilter"),
                                     metadata.employees, "full_name", &m_employee, nullptr);
    connect(m_employee, &AppDropdown::valueChanged, this, [this](std::optional<QString> value) {
        if (m_holder)
            m_holder->updateEmployeeFilters(filterOf(value));
    });
    // The employee filter has no partner, so the right half of its row stays empty.
    m_employeeFilters->addWidget(pair(employees, nullptr));
    // Replaces the metadata's product and employee lists at once with those of the inventory and
    // user providers, where these are known.
    showFollowedChoices();
    // The rows made now joined the Tab chain at its end: each tab is walked top to bottom again.
    for (qsizetype tab = m_columns.size() - 1; tab >= 0; --tab)
        TabStops::orderAfter(m_tabs->tabBar(), m_columns.at(tab));
}

// Can be called by a provider signal before the dropdowns exist. m_employee is the last of the
// five to be made, so once it is set the others can be used too.
void ReportsScreen::showFollowedChoices() {
    if (!m_holder || !m_employee || !m_holder->metadata())
        return;
    const ReportMetadataModel &metadata = *m_holder->metadata();
    // Labels come from different keys: products from "name", employees from "full_name". These
    // lists are the fallback handed to FollowedChoices below.
    QList<DropdownItem> products = ReportFilters::itemsOf(metadata.products, "name");
    QList<DropdownItem> employees = ReportFilters::itemsOf(metadata.employees, "full_name");
    if (m_inventory)
        products = FollowedChoices::products(*m_inventory, products);
    if (m_users)
        employees = FollowedChoices::employees(*m_users, employees);
    ReportFilters::setChoices(m_stockProduct, products);
    ReportFilters::setChoices(m_usageProduct, products);
    ReportFilters::setChoices(m_employee, employees);
}

// Data flows one way here, from the provider to the widgets, and the whole page is brought up to
// date on each call, whichever report changed.
void ReportsScreen::refresh() {
    if (!m_holder || !m_tabs)
        return;
    const ReportsProvider &holder = *m_holder;
    m_progress->setVisible(holder.isLoading());
    followReport<ReportTables::ServiceModel>(m_services, holder.serviceReport(),
                                             holder.failed(Report::Service));
    followReport<ReportTables::StockModel>(m_stock, holder.productStockReport(),
                                           holder.failed(Report::ProductStock));
    followReport<ReportTables::UsageModel>(m_usage, holder.productUsageReport(),
                                           holder.failed(Report::ProductUsage));
    // The summary and the details come from the same report and share this one failure flag.
    const bool employeesFailed = holder.failed(Report::EmployeeServices);
    followReport<ReportTables::PerformanceModel>(m_performance, holder.employeePerformance(),
                                                 employeesFailed);
    followReport<ReportTables::EmployeeServiceModel>(m_employeeServices, holder.employeeServices(),
                                                     false);
    // The failure shows once, under the summary; the details show only when there are any.
    const bool details = !holder.employeeServices().isEmpty();
    // Heading and table go together, so no heading is left standing over nothing.
    m_detailsHeading->setVisible(details);
    m_employeeServices->setVisible(details);

    // The metadata can arrive in any notification; the null m_employee makes the dropdowns be
    // built once and not on each later one.
    if (holder.metadata() && !m_employee)
        buildDropdowns();
    // The lists are brought up to date before the values are set, so that a chosen id can be found
    // among the items.
    if (m_employee) {
        showFollowedChoices();
        // No id held means no filter, passed on as an empty text.
        const auto show = [](AppDropdown *dropdown, const std::optional<QString> &id) {
            dropdown->setValue(id.value_or(QString()));
        };
        // The provider holds one manufacturer and one product, so a choice made on the stock tab
        // also shows on the usage tab, and the other way round.
        show(m_stockManufacturer, holder.manufacturerId());
        show(m_usageManufacturer, holder.manufacturerId());
        show(m_stockProduct, holder.productId());
        show(m_usageProduct, holder.productId());
        show(m_employee, holder.employeeId());
    }
}

// Typing "12" in one tab puts "12" in the fields of the others and filters all five tables, so
// changing tabs keeps the search.
void ReportsScreen::search(const QString &text) {
    for (QLineEdit *field : std::as_const(m_searchFields))
        if (field->text() != text) {
            // Without the blocker, setText would emit textChanged and enter this method again for
            // each field it fills, querying the tables each time.
            const QSignalBlocker quiet(field);
            field->setText(text);
        }
    for (ReportTable *table : {m_services, m_stock, m_usage, m_performance, m_employeeServices})
        table->setQuery(text);
}

// Copies the date to the other tabs' fields of the same kind. The provider hears nothing until
// go().
void ReportsScreen::pickedDate(AppDatePicker *picker) {
    // The two date fields are shared by the tabs that show them.
    const bool start = m_startFields.contains(picker);
    for (AppDatePicker *field : start ? m_startFields : m_endFields)
        if (field != picker)
            field->setText(picker->text());
}

// `fetch` is a plain function pointer, so the lambdas passed in can capture nothing and receive
// the provider as their argument.
void ReportsScreen::go(void (*fetch)(ReportsProvider &), bool withDates) {
    if (!m_holder)
        return;
    // The range is applied before the fetch so that the request is made for it. The first field of
    // each list will do, as pickedDate keeps the others equal to it.
    if (withDates)
        m_holder->applyDateFilter(m_startFields.first()->text(), m_endFields.first()->text());
    fetch(*m_holder);
    // Asked for again on each "Go", so the dropdowns can still appear if the request made on
    // opening brought no metadata.
    m_holder->ensureMetadata();
}

// The details table is never marked as failed, since refresh passes false for it, so its state is
// read from the summary filled by the same report.
void ReportsScreen::exportTable(ReportTable *table, QString title, const QString &mode) {
    // A failed report is not handed out as an empty one.
    const ReportTable *source = table == m_employeeServices ? m_performance : table;
    if (source->isFailed()) {
        RecordUi::showFailure(this, ReportTable::failedText);
        return;
    }
    // Headings and rows are taken before the export starts, so a load that ends meanwhile cannot
    // change what is written.
    const QStringList headings = table->headings();
    const QList<QStringList> rows = table->exportRows();
    // A guarded pointer, which becomes null if the page is destroyed.
    const QPointer<QWidget> context(this);
    // A mode other than these three exports nothing.
    if (mode == QLatin1String("pdf"))
        ExportHelper::exportToPdf(context, std::move(title), headings, rows);
    else if (mode == QLatin1String("print"))
        ExportHelper::printReport(context, std::move(title), headings, rows);
    else if (mode == QLatin1String("excel"))
        ExportHelper::exportToExcel(context, std::move(title), headings, rows);
}
