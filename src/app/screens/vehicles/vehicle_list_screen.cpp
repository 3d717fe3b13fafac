#include "screens/vehicles/vehicle_list_screen.h"

#include "core/app_theme.h"
#include "core/utils/log_categories.h"
#include "providers/vehicle_provider.h"
#include "screens/vehicles/vehicle_detail_screen.h"
#include "screens/vehicles/vehicle_form_screen.h"
#include "ui/app_dialog.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/overlay_host.h"
#include "ui/providers.h"
#include "ui/record_filter_proxy.h"
#include "ui/record_list_view.h"
#include "ui/refreshable_scroll_area.h"
#include "ui/side_panel.h"
#include "widgets/app_scaffold.h"
#include "widgets/data_table_card.h"
#include "widgets/record_list_parts.h"
#include "widgets/record_ui.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

using Part = RecordRowDelegate::Part;

VehicleListScreen::VehicleListScreen(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("vehicleListScreen"));
    setProperty("routeName", QStringLiteral("/vehicle-list"));

    RowsModel::Description description;
    description.row = &VehicleRowView::of;
    description.search = &VehicleRowView::search;
    m_model = new RowsModel(std::move(description), this);
    m_proxy = new RecordFilterProxy(this);
    m_proxy->setSourceModel(m_model);

    const RecordListParts::ScrollColumn body = RecordListParts::scrollColumn(
        QStringLiteral("vehicleListColumn"), 12, [this]() -> QCoro::Task<> { return reload(); });
    m_scroll = body.scroll;
    QWidget *column = body.column;
    QVBoxLayout *columnLayout = body.columnLayout;

    auto *toolbar = new QHBoxLayout;
    toolbar->setSpacing(12);
    m_searchField = RecordListParts::searchField(
        QStringLiteral("Search by plate number, model or customer..."), column);
    // Each keystroke filters the rows held; nothing is sent and nothing is rebuilt.
    connect(m_searchField, &AppTextField::textChanged, this, [this](const QString &text) {
        m_proxy->setQuery(text.toLower().trimmed());
        updateStates();
    });
    toolbar->addWidget(m_searchField, 1);
    QPushButton *add =
        RecordListParts::addButton(QStringLiteral("Add Vehicle"), QStringLiteral("car"), column);
    connect(add, &QPushButton::clicked, this, [this] { showFormPanel(std::nullopt); });
    toolbar->addWidget(add, 0, Qt::AlignTop);
    columnLayout->addLayout(toolbar);

    // The small spinner of a reload, right-aligned over the card.
    m_spinnerRow = new QWidget(column);
    auto *spinnerLayout = new QHBoxLayout(m_spinnerRow);
    spinnerLayout->setContentsMargins(0, 0, 0, 0);
    spinnerLayout->addStretch(1);
    m_spinnerRow->hide();
    columnLayout->addWidget(m_spinnerRow);

    const std::function<RecordRowDelegate *(QObject *)> makeDelegate = [](QObject *view) {
        auto *delegate = new VehicleRowDelegate(view);
        delegate->setActions(true, true, true);
        return delegate;
    };
    const RecordListParts::CardBody cardBody = RecordListParts::cardBody(
        QStringLiteral("car"), QStringLiteral("No vehicles found matching your criteria"),
        makeDelegate, m_proxy, true);
    m_emptyIcon = cardBody.emptyIcon;
    m_emptyText = cardBody.emptyText;
    m_view = cardBody.view;
    connect(m_view, &RecordListView::partActivated, this, &VehicleListScreen::activate);

    m_card = RecordListParts::card(QStringLiteral("Registered Garage Vehicles"), nullptr,
                                   cardBody.widget, QStringLiteral("vehicleCard"), column);
    columnLayout->addWidget(m_card);
    columnLayout->addStretch(1);
    m_scroll->setWidget(column);

    AppScaffold::Fields frame;
    frame.currentRoute = QStringLiteral("/vehicle-list");
    frame.title = QStringLiteral("Vehicles");
    frame.body = body.body;
    RecordListParts::frame(this, std::move(frame));

    // Opening requests nothing: the rows are what the holder holds (found once under the scope,
    // which a page built before it is placed reaches only after this turn of the event loop).
    refresh();
    QTimer::singleShot(0, this, &VehicleListScreen::refresh);
}

VehicleListScreen::~VehicleListScreen() = default;

VehicleProvider *VehicleListScreen::holder() const {
    auto *self = const_cast<VehicleListScreen *>(this);
    return RecordListParts::followHolder(self, self->m_holder, &VehicleListScreen::refresh);
}

QCoro::Task<> VehicleListScreen::reload() {
    QPointer<VehicleProvider> vehicles = holder();
    if (!vehicles)
        co_return;
    try {
        co_await vehicles->fetchVehicles(false);
    } catch (const std::exception &) {
        // The holder keeps its list and its error; the spinner simply goes away.
    }
}

void VehicleListScreen::refresh() {
    const VehicleProvider *vehicles = holder();
    if (vehicles)
        m_model->follow(vehicles->vehicles());
    updateStates();
}

void VehicleListScreen::updateStates() {
    const VehicleProvider *vehicles = m_holder;
    const bool loading = vehicles && vehicles->isLoading();
    RecordListParts::showSpinner(m_spinnerRow, loading);
    m_spinnerRow->setVisible(loading);

    const int shown = m_proxy->rowCount();
    m_card->setSubtitle(QStringLiteral("Showing %1 vehicles").arg(shown));
    m_view->fitHeight();
    const bool empty = shown == 0;
    m_emptyIcon->setVisible(empty);
    m_emptyText->setVisible(empty);
    m_view->setVisible(!empty);
}

void VehicleListScreen::activate(RecordRowDelegate::Part part, const QModelIndex &index) {
    const QModelIndex source = m_proxy->mapToSource(index);
    if (!source.isValid())
        return;
    const VehicleModel vehicle = m_model->records().at(source.row());
    switch (part) {
    case Part::Row:
    case Part::View:
        showViewPanel(vehicle);
        break;
    case Part::Edit:
        editVehicle(vehicle);
        break;
    case Part::Delete:
        confirmDelete(vehicle);
        break;
    case Part::CheckBox:
    case Part::None:
        break;
    }
}

void VehicleListScreen::showViewPanel(const VehicleModel &vehicle) {
    // Nothing follows the view panel's closing.
    showSidePanel(
        this,
        [vehicle](QWidget *parent) -> QWidget * {
            return new VehicleDetailScreen(vehicle, parent);
        },
        RecordUi::panelOptions());
}

QCoro::Task<> VehicleListScreen::showFormPanel(std::optional<VehicleModel> vehicle) {
    try {
        QPointer<VehicleListScreen> self(this);
        const std::function<QWidget *(QWidget *)> build = [vehicle](QWidget *parent) -> QWidget * {
            return new VehicleFormScreen(vehicle, parent);
        };
        const std::any result = co_await showSidePanel(this, build, RecordUi::panelOptions());
        if (!self)
            co_return;
        const bool *saved = std::any_cast<bool>(&result);
        if (saved && *saved && m_holder) {
            // Without waiting: the small spinner shows while the list reloads.
            reload();
        }
    } catch (const std::exception &) {
    }
}

QCoro::Task<> VehicleListScreen::editVehicle(VehicleModel vehicle) {
    try {
        QPointer<VehicleListScreen> self(this);
        QPointer<VehicleProvider> vehicles = holder();
        if (!vehicles)
            co_return;
        // A centred spinner over the whole window that the user cannot dismiss.
        QPointer<QWidget> progress = RecordUi::centredProgress();
        progress->setObjectName(QStringLiteral("vehicleEditProgress"));
        DialogOptions options;
        options.barrierDismissible = false;
        options.transparentBackground = true;
        showAppDialog(this, progress.data(), options);
        std::optional<VehicleDetailDataModel> detail;
        try {
            detail = co_await vehicles->getVehicleDetail(vehicle.id);
        } catch (const std::exception &error) {
            qCDebug(lcVehicles).noquote() << QStringLiteral("Vehicle detail for editing failed: ") +
                                                 QString::fromUtf8(error.what());
        }
        if (progress)
            OverlayHost::close(progress.data());
        if (!self)
            co_return;
        std::optional<VehicleModel> chosen = detail ? detail->vehicle : vehicle;
        co_await showFormPanel(std::move(chosen));
    } catch (const std::exception &) {
    }
}

QCoro::Task<> VehicleListScreen::confirmDelete(VehicleModel vehicle) {
    try {
        QPointer<VehicleListScreen> self(this);
        // A named argument: GCC 12 destroys a braced temporary inside co_await twice.
        RecordUi::ConfirmTexts question{QStringLiteral("Delete Vehicle"),
                                        QStringLiteral("Are you sure you want to delete ") +
                                            vehicle.displayName() +
                                            QStringLiteral("? This cannot be undone."),
                                        QStringLiteral("Cancel"), QStringLiteral("Delete")};
        const bool confirmed = co_await RecordUi::confirmDialog(this, std::move(question));
        if (!confirmed || !self)
            co_return;
        QPointer<VehicleProvider> vehicles = holder();
        if (!vehicles)
            co_return;
        const WriteOutcome result = co_await vehicles->deleteVehicle(vehicle.id);
        if (!self)
            co_return;
        // The holder's real outcome: the green text only when the server confirmed the delete;
        // otherwise the holder has put the row back.
        if (result.ok) {
            RecordUi::showSuccess(this, QStringLiteral("Vehicle deleted successfully"));
            co_return;
        }
        QString text = result.message;
        if (text.isEmpty() && vehicles && vehicles->error())
            text = *vehicles->error();
        if (text.isEmpty())
            text = QStringLiteral("Failed to delete vehicle");
        RecordUi::showFailure(this, text);
    } catch (const std::exception &) {
    }
}
