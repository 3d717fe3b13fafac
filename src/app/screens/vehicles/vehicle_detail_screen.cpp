/*
 * Describes to RecordDetailPanel how one vehicle is loaded and drawn. detailKind() bundles the
 * look, the load function and the builders for the header and the tabs, and the constructor passes
 * that bundle on with the vehicle's id and name. The builders turn the loaded detail into widgets
 * and read the vehicle holder only to name colours. For the history, JSON rows become
 * VehicleHistoryRow values, then table cells painted by two delegates, so column order and status
 * words must agree between the table and those delegates.
 */
#include "screens/vehicles/vehicle_detail_screen.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "providers/vehicle_provider.h"
#include "records/common/record_ui.h"
#include "records/detail/record_detail_panel.h"
#include "ui/app_icon.h"
#include "ui/navigator.h"
#include "ui/network_image_view.h"
#include "ui/providers.h"
#include "ui/record_table_model.h"
#include "ui/record_table_view.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace {

// Both numbers are positions in the column list of maintenanceTab(), counted from 0: Job No,
// Service Type, Date, Title, Charge, Status. Reordering that list means changing them too, or the
// wrong column is stretched or drawn as a chip.
constexpr int titleColumn = 3;
constexpr int statusColumn = 5;

QString orDash(const std::optional<QString> &value) {
    // Only an absent value becomes a dash; a value that is present but empty shows as empty text.
    return value ? *value : QStringLiteral("-");
}

QString cellText(const Json &row, std::string_view key) {
    // The dash stands for a key that find() gives no value for.
    const Json *value = JsonReader::find(row, {key});
    return value ? JsonReader::text(*value) : QStringLiteral("-");
}

// A grey label over a bold navy value (the value named after the label for tests).
QWidget *labelOverValue(const QString &label, const QString &value, QWidget *parent) {
    return DetailTab::labelOverValue(label, value, parent, AppTheme::appBarForeground);
}

QWidget *iconLine(const QString &icon, const QString &text, const QString &name, QWidget *parent) {
    QWidget *line = RecordUi::iconText(icon, text, AppTheme::white, parent, name);
    return line;
}

// The exact date wins over the model year: without a date, a model year of "2019" is shown as it
// is. With neither, the caller's own text appears, "N/A" in the header and "-" in the tab.
QString dateOfManufacture(const VehicleModel &vehicle, const QString &none) {
    if (vehicle.dom)
        return *vehicle.dom;
    if (vehicle.modelYear)
        return *vehicle.modelYear;
    return none;
}

// The history's text cells: their text starts where the heading's does (8 pixels in).
class HistoryTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Added to each side, beyond the style's own margin.
    static constexpr int inset = 5;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        // Widens the hint by 10 pixels, the inset on both sides. The columns sized to their
        // contents use this hint, so without it paint() would have too little room and cut the
        // text.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(2 * inset, 0);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        // The row's background (a selected row's band) across the whole cell, then the text.
        QStyleOptionViewItem whole(option);
        // Fills the copy with the index's own data and state, which the style needs to draw the
        // background.
        initStyleOption(&whole, index);
        const QWidget *view = option.widget;
        // The option may carry no widget; the application's style then stands in.
        QStyle *style = view ? view->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &whole, painter, view);
        QStyleOptionViewItem inner(option);
        // Narrows a copy, so the full-width band drawn above keeps its size. A cell 100 pixels
        // wide leaves 90 for the base class, starting 5 pixels in.
        inner.rect.adjust(inset, 0, -inset, 0);
        QStyledItemDelegate::paint(painter, inner, index);
    }
};

// The "Status" cell: a small green "Done" or orange "Pending" chip.
class StatusChipDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Shared by sizeHint() and paint(), so that the reserved width and the drawn chip match.
    static constexpr int cellMargin = 8;

    // Measuring and painting both take their font from here. With different fonts the text could
    // outgrow its chip.
    static QFont chipFont(const QFont &base) {
        QFont font = base;
        font.setPixelSize(AppTheme::chipTextPx);
        font.setBold(true);
        return font;
    }

    // The chip with its margins on both sides: the column is never narrower.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        const QFontMetrics metrics(chipFont(option.font));
        // A text 40 pixels wide needs 40 + 16 for the chip's inner room + 16 for the cell margins
        // = 72. paint() draws the chip itself 56 wide.
        return QSize(metrics.horizontalAdvance(index.data().toString()) + 16 + 2 * cellMargin,
                     metrics.height() + 6);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        const QString text = index.data().toString();
        // Must stay the same word that the Status column of maintenanceTab() supplies; any other
        // text is drawn in the warning colours.
        const bool done = text == QLatin1String("Done");
        // The view uses the same painter for other cells, so the pen, brush, font and antialiasing
        // set here are put back at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QFont font = chipFont(option.font);
        const QFontMetrics metrics(font);
        // Centres the chip on the cell's middle line: with a text height of 14 and the middle at
        // 20, the top is 20 - 7 - 3 = 10 and the height 14 + 6 = 20.
        const QRect chip(option.rect.left() + cellMargin,
                         option.rect.center().y() - metrics.height() / 2 - 3,
                         metrics.horizontalAdvance(text) + 16, metrics.height() + 6);
        painter->setPen(Qt::NoPen);
        painter->setBrush(done ? AppTheme::successTint : AppTheme::warningTint);
        painter->drawRoundedRect(chip, 10, 10);
        painter->setFont(font);
        painter->setPen(done ? AppTheme::success : AppTheme::warning);
        painter->drawText(chip, Qt::AlignCenter, text);
        painter->restore();
    }
};

// No holder above the panel: no detail.
QCoro::Task<std::optional<VehicleDetailDataModel>> noDetail() {
    // A coroutine of its own, because the load function in detailKind() is a plain lambda that has
    // to return a task.
    co_return std::nullopt;
}

} // namespace

VehicleHistoryRow VehicleHistoryRow::fromJson(const Json &row) {
    VehicleHistoryRow history;
    history.jobNo = cellText(row, "job_no");
    // The id follows the job number's text, so a row without one gets "-" here as well.
    history.id = history.jobNo;
    const Json *type = JsonReader::find(row, {"service_type"});
    history.serviceType = type ? JsonReader::text(*type).toUpper() : QStringLiteral("-");
    history.date = cellText(row, "service_date");
    history.title = cellText(row, "title");
    history.charge = cellText(row, "charge");
    const Json *status = JsonReader::find(row, {"done_status"});
    const QString statusText = status ? JsonReader::text(*status) : QString();
    // The status is compared as text and case counts: "1" and "true" mean done, while a missing
    // status or any other text leaves the row pending.
    history.done = statusText == QLatin1String("1") || statusText == QLatin1String("true");
    return history;
}

QString VehicleDetailScreen::resolvedColors(const std::optional<VehicleDetailDataModel> &detail,
                                            const VehicleProvider *vehicles) {
    if (!detail || detail->colors.isEmpty())
        return QStringLiteral("-");
    // Without a holder the catalogue is empty, so the loop below finds no match and the payload's
    // texts are shown unchanged.
    const QList<VehicleColor> catalogue =
        vehicles ? vehicles->metadata().colors : QList<VehicleColor>();
    QStringList names;
    for (const QString &colour : detail->colors) {
        // Starts as the payload's own text, which stays if no catalogue entry matches. With the
        // catalogue entry 3 = "Red", the colours "3" and "Teal" give "Red, Teal".
        QString name = colour;
        for (const VehicleColor &known : catalogue) {
            // The payload may hold an id or a name, so both are compared; the first matching entry
            // in catalogue order wins.
            if (known.id == colour || known.name == colour) {
                name = known.name;
                break;
            }
        }
        names.append(name);
    }
    return names.join(QStringLiteral(", "));
}

namespace {

QWidget *vehicleHeader(const VehicleDetailDataModel &detail, RecordDetailPanel *panel) {
    const VehicleModel &vehicle = detail.vehicle;
    // Created without a parent; it is returned for the panel to place.
    auto *band = new QFrame;
    band->setObjectName(QStringLiteral("vehicleHeader"));
    // The selectors carry the object name, so the background applies to this band alone and the
    // white text to the labels inside it.
    band->setStyleSheet(QStringLiteral("QFrame#vehicleHeader { background: %1; }"
                                       " QFrame#vehicleHeader QLabel { color: %2; }")
                            .arg(AppTheme::headerBand.name(), AppTheme::white.name()));
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(20, 20, 12, 20);
    row->setSpacing(16);

    auto *picture = new NetworkImageView(band);
    picture->setObjectName(QStringLiteral("vehicleHeaderPicture"));
    picture->setFixedSize(100, 100);
    picture->setCircular(true);
    picture->setFit(NetworkImageView::Fit::Cover);
    picture->setPlaceholderColor(AppTheme::white);
    picture->setPlaceholderForeground(AppTheme::mutedIcon);
    picture->setPlaceholderIcon(QStringLiteral("car"));
    // Without an image no source is set, and the car placeholder configured above remains.
    if (!detail.images.isEmpty())
        picture->setSource(detail.images.first());
    row->addWidget(picture, 0, Qt::AlignTop);

    auto *facts = new QVBoxLayout;
    facts->setSpacing(6);
    auto *title = new QLabel(vehicle.vehicleName(), band);
    title->setObjectName(QStringLiteral("vehicleHeaderTitle"));
    title->setWordWrap(true);
    QFont font = title->font();
    font.setPixelSize(AppTheme::vehicleHeaderTitlePx);
    font.setBold(true);
    title->setFont(font);
    facts->addWidget(title);
    auto *line = new QHBoxLayout;
    line->setSpacing(16);
    line->addWidget(iconLine(QStringLiteral("car"), vehicle.vehicleType,
                             QStringLiteral("vehicleHeaderType"), band));
    line->addWidget(iconLine(QStringLiteral("calendar"),
                             dateOfManufacture(vehicle, QStringLiteral("N/A")),
                             QStringLiteral("vehicleHeaderDate"), band));
    // Takes up the spare width, so both facts stay together at the line's start.
    line->addStretch(1);
    facts->addLayout(line);
    // On a line of its own, kept at its start (a lone line would spread icon and text apart).
    auto *odometer = new QHBoxLayout;
    odometer->addWidget(iconLine(QStringLiteral("clock"),
                                 QString::number(vehicle.odometerReading) + QStringLiteral(" km"),
                                 QStringLiteral("vehicleHeaderOdometer"), band));
    odometer->addStretch(1);
    facts->addLayout(odometer);
    facts->addStretch(1);
    row->addLayout(facts, 1);

    auto *close = new QToolButton(band);
    close->setObjectName(QStringLiteral("vehicleDetailClose"));
    close->setIcon(AppIcon::icon(QStringLiteral("x"), AppTheme::white, 22));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setToolTip(QStringLiteral("Close"));
    // The panel is the connection's context: the lambda that holds its pointer cannot run after
    // the panel is gone.
    QObject::connect(close, &QToolButton::clicked, panel, [panel] { Navigator::popFrom(panel); });
    row->addWidget(close, 0, Qt::AlignTop);
    return band;
}

QWidget *basicDetailsTab(const VehicleDetailDataModel &detail, const VehicleProvider *vehicles) {
    const VehicleModel &vehicle = detail.vehicle;
    // scroll is the widget to return, page the parent for what is shown in it, and column the
    // layout that receives the rows.
    const auto [scroll, page, column] = RecordUi::scrollingColumn(
        AppTheme::sidePanelMargin, 16, AppTheme::sidePanelMargin, AppTheme::sidePanelMargin, 16);

    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(labelOverValue(QStringLiteral("Number Plate"), vehicle.numberPlate, page), 1);
    top->addWidget(labelOverValue(QStringLiteral("Vehicle Name"), vehicle.vehicleName(), page), 1);
    top->addWidget(labelOverValue(QStringLiteral("Date of Manufacturing"),
                                  dateOfManufacture(vehicle, QStringLiteral("-")), page),
                   1);
    top->addWidget(labelOverValue(QStringLiteral("Vehicle Type"), vehicle.vehicleType, page), 1);
    column->addLayout(top);

    auto *lower = new QHBoxLayout;
    lower->setSpacing(16);
    // The stretch of 2 here against 3 for the card shares the width at about two fifths to three
    // fifths.
    lower->addWidget(DetailTab::picture(QStringLiteral("vehiclePicture"),
                                        detail.images.isEmpty() ? QString() : detail.images.first(),
                                        page),
                     2, Qt::AlignTop);

    const DetailTab::InfoCard more =
        DetailTab::infoCard(QStringLiteral("More Info."), 16, 12, 1, 1, page);
    // The order is the reading order of a two-column grid, and the loop below relies on "Number
    // Plate" being at index 6. The branch shows its name, or its id when there is no name, or "-"
    // when there is neither.
    const QList<std::pair<QString, QString>> entries{
        {QStringLiteral("Vehicle Brand"), vehicle.brand},
        {QStringLiteral("Model Name"), vehicle.model},
        {QStringLiteral("Model Year"), orDash(vehicle.modelYear)},
        {QStringLiteral("Gearbox"), orDash(vehicle.gearbox)},
        {QStringLiteral("Chassis No"), vehicle.chassisNo},
        {QStringLiteral("Gear Box No"), orDash(vehicle.gearboxNo)},
        {QStringLiteral("Number Plate"), vehicle.numberPlate},
        {QStringLiteral("Engine No"), vehicle.engineNo},
        {QStringLiteral("Fuel type"), vehicle.fuelType},
        {QStringLiteral("Engine Size"), orDash(vehicle.engineSize)},
        {QStringLiteral("Total Gears"), orDash(vehicle.numberOfGears)},
        {QStringLiteral("Key No"), orDash(vehicle.keyNo)},
        {QStringLiteral("Odometer Reading"), QString::number(vehicle.odometerReading)},
        {QStringLiteral("Color"), VehicleDetailScreen::resolvedColors(detail, vehicles)},
        {QStringLiteral("Customer Name"), vehicle.customerName},
        {QStringLiteral("Branch"),
         vehicle.branchName ? *vehicle.branchName : orDash(vehicle.branchId)},
        {QStringLiteral("Price"), orDash(vehicle.price)},
        {QStringLiteral("Upcoming Service Date"), orDash(vehicle.upcomingServiceDate)},
        {QStringLiteral("Last Service Date"), orDash(vehicle.lastServiceDate)},
    };
    for (int i = 0; i < entries.size(); ++i) {
        // The value label inside gets its object name from the label text, so two entries with the
        // same label would otherwise share one name. If the list changes, the index tested below
        // must follow: findChild() returns null in an entry with another label.
        QWidget *entry = labelOverValue(entries.at(i).first, entries.at(i).second, more.card);
        // "Number Plate" shows twice: the card's entry keeps a name of its own.
        if (i == 6)
            entry->findChild<QLabel *>(QStringLiteral("info_Number_Plate"))
                ->setObjectName(QStringLiteral("info_More_Number_Plate"));
        // Even indexes go left and odd ones right: index 6 lands in row 3, column 0, and index 7
        // beside it.
        more.grid->addWidget(entry, i / 2, i % 2);
    }
    lower->addWidget(more.card, 3);
    column->addLayout(lower);
    column->addStretch(1);
    return scroll;
}

QWidget *descriptionTab(const VehicleDetailDataModel &detail) {
    // An empty list returns a plain centred label instead of a scrolling page.
    if (detail.descriptions.isEmpty()) {
        QLabel *empty = RecordUi::centredText(QStringLiteral("No descriptions available."));
        empty->setObjectName(QStringLiteral("descriptionsEmpty"));
        return empty;
    }
    const auto [scroll, page, column] = RecordUi::scrollingColumn(
        AppTheme::sidePanelMargin, 16, AppTheme::sidePanelMargin, AppTheme::sidePanelMargin, 10);
    for (const QString &text : detail.descriptions) {
        QWidget *card = RecordUi::flatCard(page);
        card->setObjectName(QStringLiteral("descriptionCard"));
        auto *cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(14, 12, 14, 12);
        auto *label = new QLabel(text, card);
        label->setObjectName(QStringLiteral("descriptionText"));
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        cardLayout->addWidget(label);
        column->addWidget(card);
    }
    // Pushes the cards to the top when they do not fill the page.
    column->addStretch(1);
    return scroll;
}

QWidget *maintenanceTab(const VehicleDetailDataModel &detail) {
    if (detail.services.isEmpty()) {
        QLabel *empty = RecordUi::centredText(QStringLiteral("No maintenance history available."));
        empty->setObjectName(QStringLiteral("historyEmpty"));
        return empty;
    }
    QList<VehicleHistoryRow> rows;
    for (const Json &row : detail.services)
        rows.append(VehicleHistoryRow::fromJson(row));

    using Model = RecordTableModel<VehicleHistoryRow>;
    // One entry per column: its heading and a function that reads the cell from a row. titleColumn
    // and statusColumn count into this list.
    QList<Model::Column> columns{
        {QStringLiteral("Job No"), [](const VehicleHistoryRow &r) { return QVariant(r.jobNo); }},
        {QStringLiteral("Service Type"),
         [](const VehicleHistoryRow &r) { return QVariant(r.serviceType); }},
        {QStringLiteral("Date"), [](const VehicleHistoryRow &r) { return QVariant(r.date); }},
        {QStringLiteral("Title"), [](const VehicleHistoryRow &r) { return QVariant(r.title); }},
        {QStringLiteral("Charge"), [](const VehicleHistoryRow &r) { return QVariant(r.charge); }},
        {QStringLiteral("Status"),
         [](const VehicleHistoryRow &r) {
             // StatusChipDelegate::paint() compares against this "Done" to choose its colours, so
             // both places must change together.
             return QVariant(r.done ? QStringLiteral("Done") : QStringLiteral("Pending"));
         }},
    };

    const auto [scroll, page, column] = RecordUi::scrollingColumn(
        AppTheme::sidePanelMargin, 16, AppTheme::sidePanelMargin, AppTheme::sidePanelMargin);
    auto *table = new RecordTableView(page);
    table->setObjectName(QStringLiteral("historyTable"));
    // The table is the parent, so the model is destroyed with it.
    auto *model = new Model(std::move(columns), table);
    model->follow(rows);
    table->setModel(model);
    // In Qt a column's delegate takes precedence over the view's general one, so the chip stays
    // although setItemDelegate() is called afterwards. The view does not own its delegates; the
    // table as parent deletes them.
    table->setItemDelegateForColumn(statusColumn, new StatusChipDelegate(table));
    // The columns share the panel's width: the short ones as wide as their texts, the title the
    // rest, cut with an ellipsis; the status chip always whole. Only a panel too narrow for even
    // that scrolls the table sideways.
    table->setItemDelegate(new HistoryTextDelegate(table));
    QHeaderView *header = table->horizontalHeader();
    // Otherwise the last column, Status, would also stretch and take room from the title.
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(48);
    table->setTextElideMode(Qt::ElideRight);
    for (int c = 0; c < model->columnCount(); ++c)
        header->setSectionResizeMode(c, c == titleColumn ? QHeaderView::Stretch
                                                         : QHeaderView::ResizeToContents);
    DetailTab::fitRows(table, 40, int(rows.size()), AppTheme::historyHeading);
    column->addWidget(table);
    column->addStretch(1);
    return scroll;
}

} // namespace

RecordDetailKind<VehicleDetailDataModel> VehicleDetailScreen::detailKind() {
    RecordDetailKind<VehicleDetailDataModel> k;
    k.look.objectName = QStringLiteral("vehicleDetailScreen");
    // The holder logs its own failures; the screen shows its error page and no snack bar.
    k.look.failureTitle = QStringLiteral("Error");
    k.look.failureText = QStringLiteral("Failed to load vehicle details.");
    k.look.barWhileLoading = false;
    k.look.background = RecordDetailLook::Background::White;
    k.look.loadWhenPlaced = true;
    // A plain function that returns a task: the holder's own, or an already empty one when there
    // is no provider root above the panel.
    k.load = [](QString id, QWidget *panel) -> QCoro::Task<std::optional<VehicleDetailDataModel>> {
        if (ProviderRoot *root = Providers::of(panel))
            return root->read<VehicleProvider>().getVehicleDetail(std::move(id));
        return noDetail();
    };
    k.bodyName = QStringLiteral("vehicleDetailBody");
    k.header = vehicleHeader;
    k.tabsName = QStringLiteral("vehicleDetailTabs");
    k.tabs = [](const VehicleDetailDataModel &detail, RecordDetailPanel *panel) {
        ProviderRoot *root = Providers::of(panel);
        // May be null; basicDetailsTab() passes it on to resolvedColors(), which accepts that.
        const VehicleProvider *vehicles = root ? &root->read<VehicleProvider>() : nullptr;
        // The lambdas keep a reference to the detail, not a copy, so the caller must keep that
        // object alive for as long as it may still build a tab.
        return QList<DetailTab>{
            {QStringLiteral("BASIC DETAILS"),
             [&detail, vehicles] { return basicDetailsTab(detail, vehicles); }},
            {QStringLiteral("DESCRIPTION"), [&detail] { return descriptionTab(detail); }},
            {QStringLiteral("MAINTENANCE HISTORY"), [&detail] { return maintenanceTab(detail); }},
        };
    };
    return k;
}

// Only the id and the name are taken from the given vehicle; the facts on the screen come from the
// detail loaded by that id.
VehicleDetailScreen::VehicleDetailScreen(VehicleModel vehicle, QWidget *parent)
    : RecordDetailPanel(detailKind(), vehicle.id, vehicle.vehicleName(), parent) {}

VehicleDetailScreen::~VehicleDetailScreen() = default;
