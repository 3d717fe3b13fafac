#include "screens/sales/vehicle_sales_list_screen.h"

#include "core/app_theme.h"
#include "core/utils/money_text.h"
#include "providers/sales_provider.h"
#include "ui/app_text_field.h"
#include "ui/navigator.h"
#include "ui/record_filter_proxy.h"
#include "ui/record_list_view.h"
#include "ui/refreshable_scroll_area.h"
#include "widgets/app_scaffold.h"
#include "widgets/record_list_parts.h"
#include "widgets/record_ui.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <any>
#include <exception>

using Part = RecordRowDelegate::Part;

namespace {

const QString listRoute = QStringLiteral("/sales-list");
const QString formRoute = QStringLiteral("/sales-add");
const QString detailRoute = QStringLiteral("/sales-detail");

// The band over the search: the realised total at the left, the count in a pill at the right.
QFrame *summaryBand(QLabel *&total, QLabel *&count, QWidget *parent) {
    auto *band = new QFrame(parent);
    band->setObjectName(QStringLiteral("salesSummary"));
    band->setStyleSheet(
        AppTheme::sheet(
            QStringLiteral(
                "QFrame#salesSummary { background: @primary; border-radius: %1px; }"
                "QLabel#salesSummaryLabel { color: @white/200; font-size: %2px; }"
                "QLabel#salesTotal { color: @white; font-size: %3px; font-weight: 700; }"
                "QLabel#salesCount { color: @white; background: @white/46; border-radius: %1px;"
                " padding: 4px 12px; font-size: %2px; font-weight: 600; }"))
            .arg(AppTheme::radiusLarge)
            .arg(AppTheme::fontSmall)
            .arg(AppTheme::fontDisplay));
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(20, 16, 20, 16);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *label = new QLabel(QStringLiteral("Total Realized Vehicle Sales"), band);
    label->setObjectName(QStringLiteral("salesSummaryLabel"));
    texts->addWidget(label);
    total = new QLabel(band);
    total->setObjectName(QStringLiteral("salesTotal"));
    texts->addWidget(total);
    row->addLayout(texts, 1);
    count = new QLabel(band);
    count->setObjectName(QStringLiteral("salesCount"));
    row->addWidget(count, 0, Qt::AlignVCenter);
    return band;
}

} // namespace

VehicleSalesListScreen::VehicleSalesListScreen(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("vehicleSalesListScreen"));
    setProperty("routeName", listRoute);

    RowsModel::Description description;
    description.row = &VehicleSaleRowView::of;
    description.matches = &VehicleSaleRowView::matches;
    m_model = new RowsModel(std::move(description), this);
    m_proxy = new RecordFilterProxy(this);
    m_proxy->setSourceModel(m_model);

    const RecordListParts::ScrollColumn body = RecordListParts::scrollColumn(
        QStringLiteral("vehicleSalesColumn"), 12, [this]() -> QCoro::Task<> { return reload(); });
    m_scroll = body.scroll;
    QWidget *column = body.column;
    QVBoxLayout *columnLayout = body.columnLayout;

    columnLayout->addWidget(summaryBand(m_total, m_count, column));

    m_searchField = RecordListParts::searchField(
        QStringLiteral("Search sale by bill #, customer, vehicle..."), column);
    // Each keystroke filters the cards held; the totals stay those of every sale.
    connect(m_searchField, &AppTextField::textChanged, this, [this](const QString &text) {
        m_proxy->setQuery(text.toLower());
        updateStates();
    });
    columnLayout->addWidget(m_searchField);

    m_emptyText = RecordUi::centredText(QStringLiteral("No vehicle sales records found."), column);
    m_emptyText->setContentsMargins(0, 24, 0, 24);
    columnLayout->addWidget(m_emptyText);

    m_view = new RecordListView(column);
    auto *delegate = new VehicleSaleCardDelegate(m_view);
    delegate->setActions(true, true, true);
    m_view->setRowDelegate(delegate);
    m_view->setRowTapEnabled(false);
    m_view->setModel(m_proxy);
    connect(m_view, &RecordListView::partActivated, this, &VehicleSalesListScreen::activate);
    columnLayout->addWidget(m_view);
    columnLayout->addStretch(1);
    m_scroll->setWidget(column);

    AppScaffold::Fields frame;
    frame.currentRoute = listRoute;
    frame.title = QStringLiteral("Vehicle Sells");
    frame.subtitle = QStringLiteral("New & Pre-owned car & bike vehicle sales");
    frame.onAdd = [this] { push(formRoute, nullptr); };
    frame.body = body.body;
    RecordListParts::frame(this, std::move(frame));

    refresh();
    // After the first frame, once the page sits under the provider scope.
    QTimer::singleShot(0, this, &VehicleSalesListScreen::afterFirstFrame);
}

VehicleSalesListScreen::~VehicleSalesListScreen() = default;

SalesProvider *VehicleSalesListScreen::holder() const {
    auto *self = const_cast<VehicleSalesListScreen *>(this);
    return RecordListParts::followHolder(self, self->m_holder, &VehicleSalesListScreen::refresh);
}

void VehicleSalesListScreen::afterFirstFrame() {
    refresh();
    SalesProvider *sales = holder();
    if (m_loadStarted || !sales)
        return;
    m_loadStarted = true;
    // Neither is waited for: the page follows the holder's notifications.
    sales->fetchVehicleSales();
    sales->fetchVehicleSalesMetadata();
}

QCoro::Task<> VehicleSalesListScreen::reload() {
    QPointer<SalesProvider> sales = holder();
    if (!sales)
        co_return;
    try {
        co_await sales->fetchVehicleSales();
    } catch (const std::exception &) {
        // The holder keeps its list; the refresh mark simply goes away.
    }
}

void VehicleSalesListScreen::refresh() {
    const SalesProvider *sales = holder();
    if (sales)
        m_model->follow(sales->vehicleSales());
    updateStates();
}

void VehicleSalesListScreen::updateStates() {
    const SalesProvider *sales = m_holder;
    m_total->setText(MoneyText::rupees(sales ? sales->totalVehicleSalesAmount() : 0));
    m_count->setText(QString::number(sales ? sales->totalVehicleSalesCount() : 0) +
                     QStringLiteral(" Sold"));
    m_view->fitHeight();
    const bool empty = m_proxy->rowCount() == 0;
    m_emptyText->setVisible(empty);
    m_view->setVisible(!empty);
}

void VehicleSalesListScreen::activate(RecordRowDelegate::Part part, const QModelIndex &index) {
    const QModelIndex source = m_proxy->mapToSource(index);
    if (!source.isValid())
        return;
    const VehicleSaleModel sale = m_model->records().at(source.row());
    switch (part) {
    case Part::View:
        push(detailRoute, &sale);
        break;
    case Part::Edit:
        push(formRoute, &sale);
        break;
    case Part::Delete:
        confirmDelete(sale);
        break;
    case Part::Row:
    case Part::CheckBox:
    case Part::None:
        break;
    }
}

void VehicleSalesListScreen::push(const QString &route, const VehicleSaleModel *sale) {
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // The pages' results are not used: the holder's list changes in place and the page follows.
    navigator->pushNamed(route, sale ? std::any(*sale) : std::any());
}

QCoro::Task<> VehicleSalesListScreen::confirmDelete(VehicleSaleModel sale) {
    try {
        QPointer<VehicleSalesListScreen> self(this);
        // A named argument: GCC 12 destroys a braced temporary inside co_await twice.
        RecordUi::ConfirmTexts question{QStringLiteral("Delete Vehicle Sale"),
                                        QStringLiteral("Are you sure you want to delete sale \"") +
                                            sale.billNumber + QStringLiteral("\" for ") +
                                            sale.vehicleName + QStringLiteral("?"),
                                        QStringLiteral("Cancel"), QStringLiteral("Delete")};
        const bool confirmed = co_await RecordUi::confirmDialog(this, std::move(question));
        if (!confirmed || !self)
            co_return;
        QPointer<SalesProvider> sales = holder();
        if (!sales)
            co_return;
        // The card goes at once; a refused or failed delete puts it back at its place.
        const WriteOutcome result = co_await sales->deleteVehicleSale(sale.id);
        if (!self)
            co_return;
        if (result.ok)
            RecordUi::showPlain(this, QStringLiteral("Sale ") + sale.billNumber +
                                          QStringLiteral(" removed successfully"));
        else
            RecordUi::showFailure(this, QStringLiteral("Failed to delete vehicle sale"));
    } catch (const std::exception &) {
    }
}
