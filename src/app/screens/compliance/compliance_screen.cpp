#include "screens/compliance/compliance_screen.h"

#include "core/app_theme.h"
#include "core/utils/money_text.h"
#include "providers/compliance_provider.h"
#include "screens/compliance/compliance_table_delegate.h"
#include "screens/compliance/compliance_table_model.h"
#include "screens/compliance/rto_form_screen.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/navigator.h"
#include "ui/popup_menu.h"
#include "ui/record_table_view.h"
#include "ui/refreshable_scroll_area.h"
#include "ui/route.h"
#include "widgets/app_scaffold.h"
#include "widgets/data_table_card.h"
#include "widgets/record_list_parts.h"
#include "widgets/record_ui.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace {

const QString route = QStringLiteral("/compliance");
constexpr int rowHeight = 56;

// One summary card: an icon in a tinted box, the small label and the value ("valueName").
QFrame *summaryCard(const QString &iconName, const QColor &tint, const QColor &iconColour,
                    const QString &label, const QString &valueName, QLabel **value,
                    QWidget *parent) {
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("summaryCard"));
    card->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QFrame#summaryCard { background: @white; border: 1px solid @cardBorder;"
                       " border-radius: %1px; }")
            .arg(AppTheme::radiusLarge)));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);

    auto *icon = new QLabel(card);
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(AppIcon::pixmap(iconName, iconColour, 20));
    icon->setStyleSheet(QStringLiteral("background: %1; border: none; border-radius: %2px;")
                            .arg(AppTheme::css(tint))
                            .arg(AppTheme::radius));
    row->addWidget(icon, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *caption = new QLabel(label, card);
    caption->setObjectName(QStringLiteral("summaryLabel"));
    caption->setFont(RecordListParts::rowFont(AppTheme::cardTextPx, false));
    caption->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText; border: none;")));
    texts->addWidget(caption);
    *value = new QLabel(QStringLiteral("0"), card);
    (*value)->setObjectName(valueName);
    (*value)->setFont(RecordListParts::rowFont(AppTheme::fontHeading, true));
    (*value)->setStyleSheet(
        AppTheme::sheet(QStringLiteral("color: @appBarForeground; border: none;")));
    texts->addWidget(*value);
    row->addLayout(texts, 1);
    return card;
}

} // namespace

ComplianceScreen::ComplianceScreen(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("complianceScreen"));
    setProperty("routeName", route);

    const RecordListParts::ScrollColumn body = RecordListParts::scrollColumn(
        QStringLiteral("complianceColumn"), 16, [this]() -> QCoro::Task<> { return reload(); });
    m_scroll = body.scroll;
    QWidget *column = body.column;
    QVBoxLayout *columnLayout = body.columnLayout;
    columnLayout->setContentsMargins(0, 12, 0, 16);

    auto *cards = new QHBoxLayout;
    cards->setSpacing(12);
    cards->addWidget(summaryCard(QStringLiteral("clipboard-list"), AppTheme::primaryTint,
                                 AppTheme::primary, QStringLiteral("Total Records"),
                                 QStringLiteral("totalRecordsValue"), &m_totalValue, column),
                     1);
    cards->addWidget(summaryCard(QStringLiteral("check-circle"), AppTheme::successTint,
                                 AppTheme::success, QStringLiteral("Active Valid"),
                                 QStringLiteral("validCountValue"), &m_validValue, column),
                     1);
    cards->addWidget(summaryCard(QStringLiteral("clock"), AppTheme::warningTint, AppTheme::warning,
                                 QStringLiteral("Expiring Soon"),
                                 QStringLiteral("expiringSoonValue"), &m_expiringValue, column),
                     1);
    cards->addWidget(summaryCard(QStringLiteral("receipt-indian-rupee"), AppTheme::errorTint,
                                 AppTheme::error, QStringLiteral("Statutory Taxes"),
                                 QStringLiteral("statutoryTaxValue"), &m_taxValue, column),
                     1);
    columnLayout->addLayout(cards);

    m_searchField = RecordListParts::searchField(
        QStringLiteral("Search by vehicle, plate number, owner or compliance type..."), column);
    m_clearAction =
        m_searchField->setSuffixIcon(AppIcon::icon(QStringLiteral("x"), AppTheme::mutedIcon, 18));
    m_clearAction->setObjectName(QStringLiteral("searchClear"));
    m_clearAction->setToolTip(QStringLiteral("Clear"));
    m_clearAction->setVisible(false);
    connect(m_clearAction, &QAction::triggered, this, [this] { m_searchField->clear(); });
    connect(m_searchField, &AppTextField::textChanged, this, &ComplianceScreen::onSearchEdited);
    columnLayout->addWidget(m_searchField);

    m_cardBody = new QWidget;
    auto *cardColumn = new QVBoxLayout(m_cardBody);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(0);
    m_emptyIcon = new QLabel(m_cardBody);
    m_emptyIcon->setObjectName(QStringLiteral("emptyIcon"));
    m_emptyIcon->setAlignment(Qt::AlignCenter);
    m_emptyIcon->setPixmap(AppIcon::pixmap(QStringLiteral("shield"), AppTheme::mutedIcon, 48));
    m_emptyIcon->setContentsMargins(0, 24, 0, 0);
    cardColumn->addWidget(m_emptyIcon);
    m_emptyText = RecordUi::centredText(QStringLiteral("No compliance records found"), m_cardBody);
    m_emptyText->setContentsMargins(0, 8, 0, 24);
    cardColumn->addWidget(m_emptyText);

    DataTableCard::Fields card;
    card.title = QStringLiteral("Vehicle Compliance & Renewals");
    card.subtitle = QStringLiteral("Track Insurance, PUC, Fitness, Municipal Road Tax and RTO "
                                   "validity");
    card.body = m_cardBody;
    m_card = new DataTableCard(std::move(card), column);
    m_card->setObjectName(QStringLiteral("complianceCard"));
    columnLayout->addWidget(m_card);
    columnLayout->addStretch(1);
    m_scroll->setWidget(column);

    AppScaffold::Fields frame;
    frame.currentRoute = route;
    frame.title = QStringLiteral("Compliance (RTO & MOT)");
    frame.onAdd = [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pushNamed(QStringLiteral("/rto-add"));
    };
    frame.addTooltip = QStringLiteral("Add Record");
    frame.body = body.body;
    RecordListParts::frame(this, std::move(frame));

    refresh();
}

ComplianceScreen::~ComplianceScreen() = default;

ComplianceProvider *ComplianceScreen::holder() const {
    auto *self = const_cast<ComplianceScreen *>(this);
    return RecordListParts::followHolder(self, self->m_holder, &ComplianceScreen::refresh);
}

void ComplianceScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!m_loadStarted)
        QTimer::singleShot(0, this, &ComplianceScreen::afterFirstFrame);
}

// The records load once the page has been drawn (and sits under the provider scope); the pull
// indicator shows while they come.
void ComplianceScreen::afterFirstFrame() {
    refresh();
    if (m_loadStarted || !holder())
        return;
    m_loadStarted = true;
    m_scroll->triggerRefresh();
}

QCoro::Task<> ComplianceScreen::reload() {
    QPointer<ComplianceProvider> records = holder();
    if (!records)
        co_return;
    try {
        co_await records->loadCompliances();
    } catch (const std::exception &) {
        // The holder keeps its list; the indicator simply goes away.
    }
}

void ComplianceScreen::onSearchEdited(const QString &text) {
    m_clearAction->setVisible(!text.isEmpty());
    if (m_showingQuery)
        return;
    if (ComplianceProvider *records = holder())
        records->setSearchQuery(text);
}

void ComplianceScreen::refresh() {
    const ComplianceProvider *records = holder();
    if (!records)
        return;
    if (!m_queryShown) {
        // The holder's query outlives the page: the box shows the one the table is filtered by.
        m_queryShown = true;
        m_showingQuery = true;
        m_searchField->setText(records->searchQuery());
        m_showingQuery = false;
    }

    m_totalValue->setText(QString::number(records->totalRecords()));
    m_validValue->setText(QString::number(records->validCount()));
    m_expiringValue->setText(QString::number(records->expiringSoonCount()));
    m_taxValue->setText(MoneyText::rupees(records->totalStatutoryTax()));

    const QList<ComplianceModel> rows = records->filteredCompliances();
    const bool empty = rows.isEmpty();
    m_emptyIcon->setVisible(empty);
    m_emptyText->setVisible(empty);
    if (empty) {
        if (m_table) {
            m_model->follow(rows);
            m_table->hide();
        }
        return;
    }
    if (!m_table)
        buildTable();
    // The same list again may still have changed which rows are being created.
    if (!m_model->follow(rows))
        m_table->viewport()->update();
    m_table->show();
    fitTable();
}

void ComplianceScreen::buildTable() {
    m_table = new RecordTableView(m_cardBody);
    m_table->setObjectName(QStringLiteral("complianceTable"));
    m_model = new ComplianceTableModel(
        [this](const QString &id) { return m_holder && m_holder->isProvisional(id); }, m_table);
    m_table->setModel(m_model);
    m_table->setItemDelegate(new ComplianceTableDelegate(m_table));
    m_table->setRowHeight(rowHeight);
    m_table->setMouseTracking(true);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    // A press must not scroll the table under the pointer (the click would miss its cell).
    m_table->setAutoScroll(false);
    // Reached with Tab: a click on the menu button leaves no focus frame behind.
    m_table->setFocusPolicy(Qt::TabFocus);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QHeaderView *header = m_table->horizontalHeader();
    header->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QHeaderView::section { background: %1; color: "
                                       "@appBarForeground; font-weight: 600; border: none; "
                                       "border-bottom: 1px solid @divider; padding: 8px 12px; }")
                            .arg(AppTheme::css(AppTheme::historyHeading))));
    const int widths[] = {220, 170, 120, 150, 130, 120, 90};
    for (int column = 0; column < int(std::size(widths)); ++column)
        m_table->setColumnWidth(column, widths[column]);
    header->setMinimumSectionSize(80);
    m_table->installEventFilter(this);
    // The menu button acts on release, as a button does; Enter opens the current row's menu.
    m_table->viewport()->installEventFilter(this);
    connect(m_table, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        onMenuButton(index.siblingAtColumn(ComplianceTableModel::ActionColumn));
    });
    m_cardBody->layout()->addWidget(m_table);
}

// The table is as tall as its rows: the page scrolls down, the table sideways.
void ComplianceScreen::fitTable() {
    if (!m_table || !m_model)
        return;
    QScrollBar *sideways = m_table->horizontalScrollBar();
    const int bar = sideways->maximum() > 0 ? sideways->sizeHint().height() : 0;
    m_table->setFixedHeight(m_table->horizontalHeader()->sizeHint().height() +
                            rowHeight * m_model->rowCount() + 2 * m_table->frameWidth() + bar);
}

bool ComplianceScreen::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_table && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        QTimer::singleShot(0, this, &ComplianceScreen::fitTable);
    if (m_table && watched == m_table->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *release = static_cast<QMouseEvent *>(event);
        const QPoint point = release->position().toPoint();
        const QModelIndex index = m_table->indexAt(point);
        if (release->button() == Qt::LeftButton && index.isValid() &&
            ComplianceTableDelegate::menuRect(m_table->visualRect(index)).contains(point))
            onMenuButton(index);
    }
    return QWidget::eventFilter(watched, event);
}

QRect ComplianceScreen::menuButtonRect(int row) const {
    if (!m_table || !m_model || row < 0 || row >= m_model->rowCount())
        return {};
    const QModelIndex index = m_model->index(row, ComplianceTableModel::ActionColumn);
    if (ComplianceTableModel::isProvisional(index))
        return {};
    return ComplianceTableDelegate::menuRect(m_table->visualRect(index));
}

void ComplianceScreen::onMenuButton(const QModelIndex &index) {
    if (!index.isValid() || index.column() != ComplianceTableModel::ActionColumn)
        return;
    // A row whose create is still running has no server id to edit or delete yet.
    if (ComplianceTableModel::isProvisional(index))
        return;
    if (index.row() >= m_model->records().size())
        return;
    openMenu(m_model->records().at(index.row()), m_table->visualRect(index));
}

QCoro::Task<> ComplianceScreen::openMenu(ComplianceModel record, QRect cell) {
    try {
        QPointer<ComplianceScreen> self(this);
        PopupMenuItem editEntry;
        editEntry.value = QStringLiteral("edit");
        editEntry.text = QStringLiteral("Edit");
        editEntry.icon = AppIcon::icon(QStringLiteral("pencil"), AppTheme::primary, 16);
        PopupMenuItem remove;
        remove.value = QStringLiteral("delete");
        remove.text = QStringLiteral("Delete");
        remove.icon = AppIcon::icon(QStringLiteral("trash-2"), AppTheme::error, 16);
        remove.color = AppTheme::error;
        PopupMenuOptions options;
        const QRect button = ComplianceTableDelegate::menuRect(cell);
        options.offset = QPoint(button.right() - options.minWidth, button.bottom());
        QList<PopupMenuItem> items{editEntry, remove};
        const std::optional<QString> chosen =
            co_await showPopupMenu(m_table->viewport(), std::move(items), options);
        if (!self || !chosen)
            co_return;
        if (*chosen == QLatin1String("edit"))
            co_await edit(std::move(record));
        else if (*chosen == QLatin1String("delete"))
            co_await confirmDelete(std::move(record));
    } catch (const std::exception &) {
    }
}

QCoro::Task<> ComplianceScreen::edit(ComplianceModel record) {
    // Pushed as a page of its own: the add route always opens an empty form.
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    try {
        Route page(
            [record](QWidget *parent) -> QWidget * { return new RtoFormScreen(record, parent); });
        co_await navigator->push(std::move(page));
    } catch (const std::exception &) {
    }
}

QCoro::Task<> ComplianceScreen::confirmDelete(ComplianceModel record) {
    try {
        QPointer<ComplianceScreen> self(this);
        // A named argument: GCC 12 destroys a braced temporary inside co_await twice.
        RecordUi::ConfirmTexts question{
            QStringLiteral("Delete Compliance Record"),
            QStringLiteral("Are you sure you want to remove compliance record for \"") +
                record.vehicleName + QStringLiteral("\"?"),
            QStringLiteral("Cancel"), QStringLiteral("Delete")};
        const bool confirmed = co_await RecordUi::confirmDialog(this, std::move(question));
        if (!confirmed || !self)
            co_return;
        QPointer<ComplianceProvider> records = holder();
        if (!records)
            co_return;
        const WriteOutcome result = co_await records->deleteCompliance(record.id);
        if (!self)
            co_return;
        // The holder's real outcome: green only when the server confirmed; otherwise the row is
        // back at its place.
        if (result.ok)
            RecordUi::showSuccess(this, QStringLiteral("Record deleted successfully"));
        else
            RecordUi::showFailure(this, result.message.isEmpty()
                                            ? QStringLiteral("Failed to delete record")
                                            : result.message);
    } catch (const std::exception &) {
    }
}
