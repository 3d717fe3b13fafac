#include "screens/vehicles/vehicle_catalogue_list_page.h"

#include "core/app_theme.h"
#include "ui/record_list_view.h"
#include "ui/refreshable_scroll_area.h"
#include "widgets/app_scaffold.h"
#include "widgets/data_table_card.h"
#include "widgets/record_list_parts.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

using Part = RecordRowDelegate::Part;

VehicleCatalogueListPage::VehicleCatalogueListPage(VehicleCatalogueKind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(std::move(kind)) {
    setObjectName(QStringLiteral("vehicleCatalogueListPage"));
    setProperty("routeName", m_kind.route);

    m_model = m_kind.makeModel(this);

    const RecordListParts::ScrollColumn body = RecordListParts::scrollColumn(
        QStringLiteral("catalogueListColumn"), 16, [this]() -> QCoro::Task<> { return reload(); });
    m_scroll = body.scroll;
    QWidget *column = body.column;
    QVBoxLayout *columnLayout = body.columnLayout;
    // The card stands a little below the header, as on the other list pages with a toolbar.
    columnLayout->addSpacing(8);

    const std::function<RecordRowDelegate *(QObject *)> makeDelegate = [](QObject *view) {
        auto *delegate = new VehicleCatalogueRowDelegate(view);
        delegate->setActions(false, true, true);
        return delegate;
    };
    // A tap on the row itself does nothing.
    const RecordListParts::CardBody cardBody = RecordListParts::cardBody(
        QStringLiteral("car"), m_kind.emptyText, makeDelegate, m_model, false);
    m_emptyText = cardBody.emptyText;
    m_view = cardBody.view;
    connect(m_view, &RecordListView::partActivated, this, &VehicleCatalogueListPage::activate);

    m_card = RecordListParts::card(m_kind.cardTitle, nullptr, cardBody.widget,
                                   QStringLiteral("catalogueCard"), column);
    columnLayout->addWidget(m_card);
    columnLayout->addStretch(1);
    m_scroll->setWidget(column);

    AppScaffold::Fields frame;
    frame.currentRoute = m_kind.route;
    frame.title = m_kind.title;
    frame.onAdd = [this] { openForm(std::nullopt); };
    frame.addTooltip = m_kind.addTooltip;
    frame.body = body.body;
    RecordListParts::frame(this, std::move(frame));

    refresh();

    // After the first frame: the rows held so far, and all four catalogues reloaded.
    QTimer::singleShot(0, this, [this] {
        refresh();
        reload();
    });
}

VehicleCatalogueListPage::~VehicleCatalogueListPage() = default;

VehicleProvider *VehicleCatalogueListPage::holder() const {
    auto *self = const_cast<VehicleCatalogueListPage *>(this);
    return RecordListParts::followHolder(self, self->m_holder, &VehicleCatalogueListPage::refresh);
}

QCoro::Task<> VehicleCatalogueListPage::reload() {
    QPointer<VehicleProvider> vehicles = holder();
    if (!vehicles)
        co_return;
    try {
        co_await vehicles->fetchMasterData(false);
    } catch (const std::exception &) {
        // The holder keeps its lists and logs; the page shows nothing for it.
    }
}

void VehicleCatalogueListPage::refresh() {
    const VehicleProvider *vehicles = holder();
    if (vehicles)
        m_kind.follow(*m_model, *vehicles);
    updateStates();
}

void VehicleCatalogueListPage::updateStates() {
    const VehicleProvider *vehicles = m_holder;
    const int held = vehicles ? m_kind.heldCount(*vehicles) : 0;
    m_card->setSubtitle(m_kind.subtitleText + QString::number(held) + QLatin1Char(')'));
    m_view->fitHeight();
    const bool empty = m_model->rowCount() == 0;
    m_emptyText->setVisible(empty);
    m_view->setVisible(!empty);
}

void VehicleCatalogueListPage::activate(RecordRowDelegate::Part part, const QModelIndex &index) {
    if (!index.isValid() || index.model() != m_model)
        return;
    switch (part) {
    case Part::Edit:
        openForm(m_model->recordAt(index.row()));
        break;
    case Part::Delete:
        deleteOne(m_model->idAt(index.row()));
        break;
    case Part::Row:
    case Part::View:
    case Part::CheckBox:
    case Part::None:
        break;
    }
}

QCoro::Task<> VehicleCatalogueListPage::deleteOne(QString id) {
    try {
        QPointer<VehicleCatalogueListPage> self(this);
        QPointer<VehicleProvider> vehicles = holder();
        if (!vehicles)
            co_return;
        // At once, without a question: the holder takes the row out before the server answers.
        const WriteOutcome result = co_await m_kind.deleteRecord(*vehicles, id);
        if (!self || result.ok)
            co_return;
        // Not done: the holder has put the row back where it was.
        QString text = result.message;
        if (text.isEmpty() && vehicles && vehicles->error())
            text = *vehicles->error();
        if (text.isEmpty())
            text = QStringLiteral("Failed to delete");
        RecordUi::showFailure(this, text);
    } catch (const std::exception &) {
        // A task started from a click must not lose an exception.
    }
}

QCoro::Task<> VehicleCatalogueListPage::openForm(std::optional<std::any> record) {
    try {
        QPointer<VehicleCatalogueListPage> self(this);
        const std::any result = co_await m_kind.openForm(this, std::move(record));
        if (!self)
            co_return;
        const bool *saved = std::any_cast<bool>(&result);
        // Without waiting: the form has put its entry into the holder already.
        if (saved && *saved)
            reload();
    } catch (const std::exception &) {
    }
}
