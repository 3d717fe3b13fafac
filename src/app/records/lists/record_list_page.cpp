#include "records/lists/record_list_page.h"

#include "core/app_theme.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_save.h"
#include "records/lists/app_scaffold.h"
#include "records/lists/data_table_card.h"
#include "records/lists/load_failure_bar.h"
#include "records/lists/record_list_parts.h"
#include "records/lists/thin_progress_bar.h"
#include "ui/app_dialog.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "ui/record_list_view.h"
#include "ui/refreshable_scroll_area.h"
#include "ui/side_panel.h"
#include "ui/tab_stops.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

using Part = RecordRowDelegate::Part;
using Loading = RecordListKind::Loading;
using AddPlacement = RecordListKind::AddPlacement;

namespace {

void clearSlot(QWidget *slot) {
    for (QWidget *child : slot->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete child;
}

// Above a toolbar that opens the column: room for its focus rings under the page's bar.
constexpr int kToolbarTopGap = 12;
// Beside the column, inside the page's view: room for the focus rings of the controls at its
// sides (the search box, the add button), taken from the page's side inset.
constexpr int kRingRoom = 8;

bool centredLoading(Loading loading) {
    return loading == Loading::CentredWhileEmpty || loading == Loading::CentredWhileEmptyAndSpinner;
}

// Pushes `route` with the record (none: adding); the page's result is not waited for.
QCoro::Task<std::any> pushRoute(QPointer<QWidget> page, QString route, std::any argument) {
    if (Navigator *navigator = page ? Navigator::of(page) : nullptr)
        navigator->pushNamed(std::move(route), std::move(argument));
    co_return std::any();
}

} // namespace

// ---- RecordListKind -----------------------------------------------------------------------------

void RecordListKind::routes(const QString &formRoute, const QString &detailRoute) {
    openForm = [formRoute](QWidget *page, std::optional<std::any> record) {
        return pushRoute(page, formRoute, record ? *record : std::any());
    };
    openDetail = [detailRoute](QWidget *page, const std::any &record) {
        if (Navigator *navigator = Navigator::of(page))
            navigator->pushNamed(detailRoute, record);
    };
}

QCoro::Task<std::any> RecordListKind::showFormPanel(QWidget *page,
                                                    std::function<QWidget *(QWidget *)> build) {
    return showSidePanel(page, std::move(build), RecordUi::panelOptions());
}

void RecordListKind::showDetailPanel(QWidget *page, std::function<QWidget *(QWidget *)> build) {
    // Nothing follows the detail panel's closing.
    showSidePanel(page, std::move(build), RecordUi::panelOptions());
}

namespace {

// The detail dialog's box asks for its whole width: the dialog is as wide as its box's wish, and
// a detail's rows would otherwise fold into the narrowest column their words allow.
class DetailDialogBox : public QFrame {
public:
    using QFrame::QFrame;
    QSize sizeHint() const override { return {maximumWidth(), QFrame::sizeHint().height()}; }
};

} // namespace

QCoro::Task<std::any> RecordListKind::showDetailDialog(QWidget *page,
                                                       std::function<QWidget *(QWidget *)> build) {
    DialogOptions options;
    options.barrierOpacity = 0.54;
    options.insetPadding = QMargins(24, 24, 24, 24);
    options.transparentBackground = true;
    // The box draws the card; the content fills it and is cut to its corners' inside.
    std::function<QWidget *(QWidget *)> boxed = [build](QWidget *parent) -> QWidget * {
        auto *box = new DetailDialogBox(parent);
        box->setObjectName(QStringLiteral("detailDialogBox"));
        box->setMaximumWidth(800);
        box->setStyleSheet(
            AppTheme::sheet("QFrame#detailDialogBox { background: @white; border-radius: 16px; }"));
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 8, 0, 8);
        layout->addWidget(build(box));
        return box;
    };
    return showAppDialog(page, std::move(boxed), options);
}

// ---- RecordListPage -----------------------------------------------------------------------------

QString RecordListPage::normalisedQuery(const QString &text) {
    return SearchIndex::fold(text.trimmed());
}

RecordListPage::RecordListPage(RecordListKind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(std::move(kind)) {
    setObjectName(m_kind.pageName);
    setProperty("routeName", m_kind.route);

    m_model = m_kind.records.makeModel(
        this, [this]() -> const ChangeNotifier * { return m_holder.data(); });
    m_proxy = new RecordFilterProxy(this);
    if (m_kind.records.matcher)
        m_proxy->setMatcher(m_kind.records.matcher(m_model));
    m_proxy->setSourceModel(m_model);

    // The frame first, then every piece where it stays (see RecordListParts::scrollColumn).
    AppScaffold::Fields frame;
    frame.currentRoute = m_kind.route;
    frame.title = m_kind.title;
    frame.subtitle = m_kind.subtitle;
    if (m_kind.addPlacement == AddPlacement::InHeader) {
        frame.onAdd = [this] { openForm(std::nullopt); };
        frame.addTooltip = m_kind.addTooltip;
    }
    frame.insetInsideBody = kRingRoom;
    AppScaffold *scaffold = RecordListParts::frame(this, std::move(frame));
    const RecordListParts::ScrollColumn body =
        RecordListParts::scrollColumn(scaffold->body(), m_kind.columnName, m_kind.spacing,
                                      [this]() -> QCoro::Task<> { return pulled(); });
    m_scroll = body.scroll;
    QWidget *column = body.column;
    QVBoxLayout *columnLayout = body.columnLayout;
    columnLayout->setContentsMargins(m_kind.columnMargins + QMargins(kRingRoom, 0, kRingRoom, 0));

    if (m_kind.above) {
        m_above = m_kind.above->build(column);
        columnLayout->addWidget(m_above);
    }

    // Toolbar: the search field (when the kind has one) and the add button.
    const bool addInColumn = (m_kind.addPlacement == AddPlacement::InToolbar ||
                              m_kind.addPlacement == AddPlacement::OwnRow) &&
                             !m_kind.addText.isEmpty();
    if (m_kind.searchHint || addInColumn) {
        // Room above the search and the add button for their focus rings, which the page's bar
        // would otherwise cut, as the lists with a gap of their own have.
        if (!m_above && m_kind.columnMargins.top() < kToolbarTopGap)
            columnLayout->addSpacing(kToolbarTopGap - m_kind.columnMargins.top());
        auto *toolbar = new QHBoxLayout;
        toolbar->setSpacing(12);
        if (m_kind.searchHint) {
            m_searchField = RecordListParts::searchField(*m_kind.searchHint, column);
            if (m_kind.clearIcon) {
                QAction *clear = m_searchField->setSuffixIcon(
                    AppIcon::icon(QStringLiteral("x"), AppTheme::mutedIcon, 18));
                clear->setObjectName(m_kind.clearIcon->name);
                if (m_kind.clearIcon->tooltip)
                    clear->setToolTip(*m_kind.clearIcon->tooltip);
                clear->setVisible(false);
                connect(clear, &QAction::triggered, this, [this] { m_searchField->clear(); });
            }
            connect(m_searchField, &AppTextField::textChanged, this,
                    &RecordListPage::onSearchEdited);
            if (QLineEdit *input = m_searchField->lineEdit())
                input->installEventFilter(this);
            toolbar->addWidget(m_searchField, 1);
        } else {
            toolbar->addStretch(1);
        }
        if (addInColumn) {
            QPushButton *add = RecordListParts::addButton(m_kind.addText, m_kind.addIcon, column);
            connect(add, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
            toolbar->addWidget(add, 0, Qt::AlignTop);
        }
        columnLayout->addLayout(toolbar);
    }
    if (m_kind.gapAboveCard > 0)
        columnLayout->addSpacing(m_kind.gapAboveCard);

    auto *dynamic = new QVBoxLayout;
    dynamic->setSpacing(12);

    // A failed load or refresh shows its bar at the top of these rows (made when first needed).
    dynamic->setObjectName(QStringLiteral("recordListStates"));

    // The selection bar (selectable lists, while something is selected) and the centred
    // indicator of a first load stand above the chips; both are made when first shown.
    m_states = dynamic;

    // The chip rows; the rows they refuse are hidden whatever the search.
    QHBoxLayout *chipRow = nullptr;
    for (int r = 0; r < m_kind.chips.size(); ++r) {
        const RecordListKind::Chips &chips = m_kind.chips.at(r);
        chipRow = new QHBoxLayout;
        chipRow->setSpacing(8);
        QList<QPushButton *> buttons;
        for (int i = 0; i < chips.labels.size(); ++i) {
            auto *chip = new QPushButton(chips.labels.at(i), column);
            chip->setObjectName(chips.name + QString::number(i));
            chip->setCheckable(true);
            chip->setChecked(i == 0);
            chip->setCursor(Qt::PointingHandCursor);
            // Styled by the theme's sheet: a sheet of its own would be read for every chip.
            chip->setProperty("choiceChip", true);
            connect(chip, &QPushButton::clicked, this, [this, i, r] { setChip(i, r); });
            chipRow->addWidget(chip);
            buttons.append(chip);
        }
        chipRow->addStretch(1);
        m_chips.append(buttons);
        m_chip.append(0);
        dynamic->addLayout(chipRow);
    }
    if (!m_kind.chips.isEmpty())
        m_proxy->setRowFilter([this](int row) {
            for (int r = 0; r < m_chip.size(); ++r)
                if (m_chip.at(r) != 0 && !m_kind.chips.at(r).passes(*m_model, row, m_chip.at(r)))
                    return false;
            return true;
        });

    // The small spinner of a reload, right-aligned over the card (at the chips' end).
    if (m_kind.loading == Loading::SpinnerRow) {
        m_spinnerRow = new QWidget(column);
        auto *spinnerLayout = new QHBoxLayout(m_spinnerRow);
        spinnerLayout->setContentsMargins(0, 0, 0, 0);
        spinnerLayout->addStretch(1);
        m_spinnerRow->hide();
        if (chipRow)
            chipRow->addWidget(m_spinnerRow);
        else
            dynamic->addWidget(m_spinnerRow);
    }

    if (m_kind.loading == Loading::ThinBar) {
        m_loadingBar = new ThinProgressBar(column);
        m_loadingBar->hide();
        dynamic->addWidget(m_loadingBar);
    }

    const std::function<RecordRowDelegate *(QObject *)> makeDelegate = [this](QObject *view) {
        RecordRowDelegate *delegate = m_kind.delegate(view);
        if (m_kind.selectable)
            delegate->setCheckable(true);
        delegate->setActions(bool(m_kind.openDetail), m_kind.editRows && bool(m_kind.openForm),
                             bool(m_kind.records.remove));
        delegate->setMenu(bool(m_kind.rowMenu));
        delegate->setTooltip(Part::View, m_kind.actionTooltips.view);
        delegate->setTooltip(Part::Edit, m_kind.actionTooltips.edit);
        delegate->setTooltip(Part::Delete, m_kind.actionTooltips.remove);
        QList<RecordRowDelegate::RowButton> own;
        for (const RecordListKind::RowAction &action : m_kind.rowActions)
            own.append(action.button);
        delegate->setRowButtons(std::move(own));
        return delegate;
    };
    const bool rowTap = m_kind.rowTapViews && m_kind.openDetail;

    if (m_kind.cardTitle) {
        // The card: its heading end, then the empty or loading line, then the rows or the table.
        QWidget *trailing = nullptr;
        if (m_kind.selectable) {
            m_selectAll = new QCheckBox(QStringLiteral("Select All"));
            m_selectAll->setObjectName(QStringLiteral("selectAllCheckBox"));
            connect(m_selectAll, &QCheckBox::clicked, this, &RecordListPage::selectAll);
            trailing = m_selectAll;
        } else if (m_kind.cardRefreshTooltip) {
            auto *refresh = new QToolButton;
            refresh->setObjectName(QStringLiteral("cardRefreshButton"));
            refresh->setIcon(AppIcon::icon(QStringLiteral("refresh-cw"), AppTheme::primary, 18));
            refresh->setAutoRaise(true);
            refresh->setCursor(Qt::PointingHandCursor);
            refresh->setToolTip(*m_kind.cardRefreshTooltip);
            connect(refresh, &QToolButton::clicked, this, [this] { reload(); });
            trailing = refresh;
        } else if (m_kind.loading == Loading::SpinnerInCard || centredLoading(m_kind.loading)) {
            m_trailingSlot = new QWidget;
            m_trailingSlot->setObjectName(QStringLiteral("cardTrailingSlot"));
            auto *slotLayout = new QHBoxLayout(m_trailingSlot);
            slotLayout->setContentsMargins(0, 0, 0, 0);
            trailing = m_trailingSlot;
        }
        // The card first, then its body in place (see RecordListParts::card).
        m_card = RecordListParts::card(*m_kind.cardTitle, trailing, m_kind.cardName, column);
        // A table's view comes with the first row; the empty line stands until then.
        m_cardBody = m_card->body();
        m_view = RecordListParts::cardBody(m_cardBody, m_kind.table ? nullptr : makeDelegate,
                                           m_proxy, rowTap);
        if (m_kind.selectable && m_kind.selectionFoot)
            makeSelectionFoot();
        dynamic->addWidget(m_card);
    } else {
        // Rows that stand on the page: the empty line over them.
        m_emptyText = RecordUi::centredText(m_kind.emptyText, column);
        dynamic->addWidget(m_emptyText);
        m_view = new RecordListView(column);
        m_view->setRowDelegate(makeDelegate(m_view));
        m_view->setRowTapEnabled(rowTap);
        m_view->setModel(m_proxy);
        dynamic->addWidget(m_view);
    }
    if (m_kind.emptyMargins && m_emptyText)
        m_emptyText->setContentsMargins(*m_kind.emptyMargins);
    if (m_view) {
        connect(m_view, &RecordListView::partActivated, this, &RecordListPage::activate);
        m_view->installEventFilter(this);
    }

    columnLayout->addLayout(dynamic);
    columnLayout->addStretch(1);

    if (RecordListModelBase *selectable = rows())
        connect(selectable, &RecordListModelBase::selectionChanged, this,
                &RecordListPage::updateStates);

    refresh();

    // The rows held so far once the page sits under the provider scope (a page built before it
    // is placed reaches it only after this turn of the event loop), and the first load.
    if (m_kind.opening != RecordListKind::Opening::PullWhenShown)
        QTimer::singleShot(0, this, &RecordListPage::afterFirstFrame);
}

RecordListPage::~RecordListPage() = default;

RecordListModelBase *RecordListPage::rows() const {
    return qobject_cast<RecordListModelBase *>(m_model);
}

void RecordListPage::setChip(int chip, int chipRow) {
    if (chipRow < 0 || chipRow >= m_chips.size())
        return;
    const QList<QPushButton *> &buttons = m_chips.at(chipRow);
    if (chip < 0 || chip >= buttons.size())
        return;
    for (int i = 0; i < buttons.size(); ++i)
        buttons.at(i)->setChecked(i == chip);
    if (chip == m_chip.at(chipRow))
        return;
    m_chip[chipRow] = chip;
    m_proxy->refilter();
    updateStates();
}

QStringList RecordListPage::selection() const {
    const RecordListModelBase *model = rows();
    return model ? model->selection() : QStringList();
}

QStringList RecordListPage::shownSelection() const {
    const QStringList all = selection();
    if (all.isEmpty())
        return {};
    QSet<QString> shown;
    for (int row = 0; row < m_proxy->rowCount(); ++row)
        shown.insert(m_proxy->index(row, 0).data(RecordListModelBase::IdRole).toString());
    QStringList ids;
    for (const QString &id : all)
        if (shown.contains(id))
            ids.append(id);
    return ids;
}

std::any RecordListPage::recordAt(const QModelIndex &index) const {
    const QModelIndex source =
        index.model() == m_proxy ? m_proxy->mapToSource(index) : QModelIndex();
    if (!source.isValid() || source.row() >= m_model->rowCount())
        return {};
    return m_kind.records.recordAt(*m_model, source.row());
}

ChangeNotifier *RecordListPage::holder() const {
    auto *self = const_cast<RecordListPage *>(this);
    if (m_holder)
        return m_holder;
    ProviderRoot *root = Providers::of(self);
    if (!root)
        return nullptr;
    self->m_holder = m_kind.records.holder(*root);
    connect(m_holder.data(), &ChangeNotifier::changed, self, &RecordListPage::refresh,
            Qt::UniqueConnection);
    return m_holder;
}

QAbstractItemView *RecordListPage::rowsView() const {
    return m_view ? static_cast<QAbstractItemView *>(m_view) : m_table;
}

bool RecordListPage::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    QAbstractItemView *rows = rowsView();
    if (m_searchField && watched == m_searchField->lineEdit()) {
        // The search has nothing above or below it: Down goes to the rows, and no arrow or page
        // key scrolls the page away from under the field that keeps the keyboard.
        switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            if (plain)
                focusFirstRow();
            return plain;
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            return plain;
        default:
            return QWidget::eventFilter(watched, event);
        }
    }
    // Up from the first row goes back to the search.
    if (rows && watched == rows && plain && key->key() == Qt::Key_Up && m_searchField &&
        m_searchField->isVisible() && rows->currentIndex().row() <= 0) {
        m_searchField->setFocus(Qt::BacktabFocusReason);
        m_scroll->ensureWidgetVisible(m_searchField, 0, kToolbarTopGap);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void RecordListPage::focusFirstRow() {
    QAbstractItemView *rows = rowsView();
    if (!rows || !rows->isVisible() || !rows->model() || rows->model()->rowCount() == 0)
        return;
    rows->setFocus(Qt::TabFocusReason);
    QModelIndex first = rows->model()->index(0, 0);
    // A table's first column may be hidden (an id); its first shown one takes the row.
    if (auto *table = qobject_cast<QTableView *>(rows))
        for (int column = 0; column < rows->model()->columnCount(); ++column)
            if (!table->isColumnHidden(column)) {
                first = rows->model()->index(0, column);
                break;
            }
    if (rows->currentIndex() != first)
        rows->setCurrentIndex(first);
    rows->scrollTo(first);
}

void RecordListPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_kind.opening == RecordListKind::Opening::PullWhenShown && !m_opened)
        QTimer::singleShot(0, this, &RecordListPage::afterFirstFrame);
}

void RecordListPage::afterFirstFrame() {
    refresh();
    switch (m_kind.opening) {
    case RecordListKind::Opening::Follow:
        return;
    case RecordListKind::Opening::Load:
        reload();
        if (m_kind.alsoLoad)
            m_kind.alsoLoad(this);
        return;
    case RecordListKind::Opening::PullWhenShown:
        // The pull indicator shows while the records come.
        if (m_opened || !holder())
            return;
        m_opened = true;
        m_scroll->triggerRefresh();
        return;
    }
}

QCoro::Task<> RecordListPage::pulled() {
    QCoro::Task<> list = reload();
    if (m_kind.alsoOnPull) {
        QCoro::Task<> also = m_kind.alsoOnPull(this);
        co_await std::move(also);
    }
    co_await std::move(list);
}

QCoro::Task<> RecordListPage::reload() {
    QPointer<ChangeNotifier> held = holder();
    if (!held || !m_kind.records.load)
        co_return;
    try {
        co_await m_kind.records.load(*held);
    } catch (const std::exception &) {
        // The holder keeps its list and its load's failure, which the page shows.
    }
}

void RecordListPage::onSearchEdited(const QString &text) {
    if (QAction *clear = m_searchField->suffixAction())
        clear->setVisible(!text.isEmpty());
    if (m_kind.keepQuery) {
        // The holder's notification filters the rows.
        if (ChangeNotifier *held = holder(); held && !m_showingQuery)
            m_kind.keepQuery(*held, text);
        return;
    }
    // Each keystroke filters the rows held; nothing is sent and nothing is rebuilt.
    m_proxy->setQuery(normalisedQuery(text));
    updateStates();
}

void RecordListPage::refresh() {
    const ChangeNotifier *held = holder();
    if (held) {
        if (m_kind.heldQuery) {
            const QString query = m_kind.heldQuery(*held);
            if (!m_queryShown && m_searchField) {
                // The holder's query outlives the page: the field shows the one the rows are
                // filtered by.
                m_queryShown = true;
                m_showingQuery = true;
                m_searchField->setText(query);
                m_showingQuery = false;
            }
            m_proxy->setQuery(normalisedQuery(query));
        }
        m_kind.records.follow(*m_model, *held);
    }
    updateStates();
}

void RecordListPage::makeSelectionBar() {
    QWidget *column = m_scroll->widget();
    auto *bar = new QFrame(column);
    bar->setObjectName(QStringLiteral("selectionBar"));
    bar->setStyleSheet(QStringLiteral("QFrame#selectionBar { background: %1;"
                                      " border-radius: 8px; }")
                           .arg(AppTheme::errorTint.name()));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 6, 8, 6);
    m_selectionCount = new QLabel(bar);
    m_selectionCount->setObjectName(QStringLiteral("selectionCount"));
    m_selectionCount->setStyleSheet(
        QStringLiteral("color: %1; font-weight: 600;").arg(AppTheme::error.name()));
    barRow->addWidget(m_selectionCount);
    m_selectionHidden = new QLabel(bar);
    m_selectionHidden->setObjectName(QStringLiteral("selectionHidden"));
    m_selectionHidden->setStyleSheet(
        QStringLiteral("color: %1;").arg(AppTheme::appBarForeground.name()));
    m_selectionHidden->hide();
    barRow->addWidget(m_selectionHidden);
    barRow->addStretch(1);
    auto *remove = new QToolButton(bar);
    remove->setObjectName(QStringLiteral("bulkDeleteButton"));
    remove->setIcon(AppIcon::icon(QStringLiteral("trash-2"), AppTheme::error, 20));
    remove->setAutoRaise(true);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setToolTip(QStringLiteral("Delete"));
    connect(remove, &QToolButton::clicked, this, [this] { deleteSelection(); });
    barRow->addWidget(remove);
    bar->hide();
    m_selectionBar = bar;
    // Under a failure bar, over the rest.
    m_states->insertWidget(m_failureBar ? 1 : 0, bar);
    // Made once a row is ticked, it joined Tab's chain after the rows; Tab reaches it where it
    // shows, before the chips and rows under it.
    QList<QWidget *> below;
    for (int at = m_states->indexOf(bar) + 1; at < m_states->count(); ++at)
        if (QWidget *part = m_states->itemAt(at)->widget())
            below.append(part);
    const auto isBelow = [&below](const QWidget *widget) {
        return std::any_of(below.cbegin(), below.cend(), [widget](const QWidget *part) {
            return part == widget || part->isAncestorOf(widget);
        });
    };
    QWidget *window = this->window();
    for (QWidget *at = window->nextInFocusChain(); at && at != window;
         at = at->nextInFocusChain()) {
        if (isBelow(at) && (at->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            TabStops::orderAfter(at->previousInFocusChain(), QList<QWidget *>{bar} + below);
            break;
        }
    }
}

void RecordListPage::makeSelectionFoot() {
    m_selectionFoot = new QWidget(m_cardBody);
    m_selectionFoot->setObjectName(QStringLiteral("selectionFoot"));
    auto *row = new QHBoxLayout(m_selectionFoot);
    row->setContentsMargins(16, 10, 16, 12);
    row->setSpacing(12);
    m_footSelectAll = new QPushButton(m_selectionFoot);
    m_footSelectAll->setObjectName(QStringLiteral("selectAllButton"));
    m_footSelectAll->setCursor(Qt::PointingHandCursor);
    connect(m_footSelectAll, &QPushButton::clicked, this,
            [this] { selectAll(m_footSelectAll->property("selectsAll").toBool()); });
    row->addWidget(m_footSelectAll);
    m_footDelete = new QPushButton(m_selectionFoot);
    m_footDelete->setObjectName(QStringLiteral("deleteSelectedButton"));
    m_footDelete->setIcon(AppIcon::icon(QStringLiteral("trash-2"), AppTheme::white, 16));
    m_footDelete->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(m_footDelete, AppTheme::ButtonStyle::Danger);
    connect(m_footDelete, &QPushButton::clicked, this, [this] { deleteSelection(); });
    row->addWidget(m_footDelete);
    row->addStretch(1);
    m_selectionFoot->hide();
    m_cardBody->layout()->addWidget(m_selectionFoot);
    // The card's heading box stands for the rows' heading check box; the foot names the action.
    if (m_selectAll) {
        m_selectAll->setText(QString());
        m_selectAll->setToolTip(QStringLiteral("Select All"));
    }
}

void RecordListPage::showSelectionFoot(int shown, const QStringList &selected) {
    const bool everyShown =
        shown > 0 && selected.size() == shown && shownSelection().size() == shown;
    // The same look either way; the text, icon and colour say which it does.
    if (m_footSelectAll->property("selectsAll").isNull() ||
        m_footSelectAll->property("selectsAll").toBool() == everyShown) {
        m_footSelectAll->setProperty("selectsAll", !everyShown);
        m_footSelectAll->setText(everyShown ? QStringLiteral("Deselect All")
                                            : QStringLiteral("Select All"));
        m_footSelectAll->setIcon(
            AppIcon::icon(everyShown ? QStringLiteral("x") : QStringLiteral("list-checks"),
                          everyShown ? AppTheme::mutedText : AppTheme::primary, 16));
        AppTheme::setButtonStyle(m_footSelectAll, everyShown ? AppTheme::ButtonStyle::Text
                                                             : AppTheme::ButtonStyle::Outlined);
    }
    m_footDelete->setText(QStringLiteral("Delete Selected (%1)").arg(selected.size()));
    m_footDelete->setVisible(!selected.isEmpty());
    m_selectionFoot->setVisible(shown > 0);
}

void RecordListPage::makeEmptyDetail() {
    QWidget *holder = m_emptyText->parentWidget();
    m_emptyDetail = RecordUi::centredText(QString(), holder);
    m_emptyDetail->setObjectName(QStringLiteral("emptyDetail"));
    m_emptyDetail->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
    m_emptyDetail->setContentsMargins(0, 0, 0, 24);
    // Right under the empty line, in whichever of the holder's layouts holds it.
    const std::function<bool(QLayout *)> placeIn = [this, &placeIn](QLayout *layout) {
        auto *column = qobject_cast<QBoxLayout *>(layout);
        if (column && column->indexOf(m_emptyText) >= 0) {
            column->insertWidget(column->indexOf(m_emptyText) + 1, m_emptyDetail);
            return true;
        }
        for (int i = 0; layout && i < layout->count(); ++i)
            if (placeIn(layout->itemAt(i)->layout()))
                return true;
        return false;
    };
    placeIn(holder->layout());
}

void RecordListPage::makeCentredSlot() {
    m_centredSlot = new QWidget(m_scroll->widget());
    m_centredSlot->setObjectName(QStringLiteral("centredSlot"));
    auto *centredLayout = new QVBoxLayout(m_centredSlot);
    centredLayout->setContentsMargins(0, 0, 0, 0);
    m_centredSlot->hide();
    m_states->insertWidget(int(bool(m_failureBar)) + int(bool(m_selectionBar)), m_centredSlot);
}

void RecordListPage::updateStates() {
    const ChangeNotifier *held = m_holder;
    const int count = held ? m_kind.records.held(*held) : 0;
    const bool loading = held && m_kind.records.loading && m_kind.records.loading(*held);
    const int shown = m_proxy->rowCount();
    // While a retry runs the page shows it loading; after it, the failure again or the rows.
    const std::optional<QString> failure = held && m_kind.records.loadFailure && !loading
                                               ? m_kind.records.loadFailure(*held)
                                               : std::nullopt;
    const bool nothingLoaded = failure && count == 0;
    LoadFailureBar::follow(m_failureBar, m_states, 0, failure, nothingLoaded, [this] { reload(); });

    if (m_above && m_kind.above->show)
        m_kind.above->show(m_above, nothingLoaded ? nullptr : held);

    const QStringList selected = selection();
    const qsizetype shownSelected = selected.isEmpty() ? 0 : shownSelection().size();
    if (m_kind.selectable && !m_kind.selectionFoot && !selected.isEmpty() && !m_selectionBar)
        makeSelectionBar();
    if (m_selectionFoot)
        showSelectionFoot(shown, selected);
    if (m_selectionBar) {
        m_selectionBar->setVisible(!selected.isEmpty());
        m_selectionCount->setText(QString::number(selected.size()) +
                                  QStringLiteral(" item(s) selected"));
        // The count and the bulk delete take every ticked row: say when some of them do not show.
        const qsizetype hidden = selected.size() - shownSelected;
        m_selectionHidden->setVisible(hidden > 0);
        m_selectionHidden->setText(
            hidden > 0 ? QString::number(hidden) + QStringLiteral(" of them hidden") : QString());
    }

    if (centredLoading(m_kind.loading)) {
        const bool centred = loading && count == 0;
        if (centred && !m_centredSlot)
            makeCentredSlot();
        if (m_centredSlot) {
            // The indicators run only while they show.
            if (centred && !m_centredSlot->findChild<QWidget *>(QStringLiteral("centredProgress")))
                m_centredSlot->layout()->addWidget(RecordUi::centredProgress(m_centredSlot));
            else if (!centred)
                clearSlot(m_centredSlot);
            m_centredSlot->setVisible(centred);
            m_card->setVisible(!centred);
            if (centred)
                return;
        }
    }
    if (m_spinnerRow) {
        RecordListParts::showSpinner(m_spinnerRow, loading);
        m_spinnerRow->setVisible(loading);
    }

    if (m_loadingBar)
        m_loadingBar->setVisible(loading);

    if (m_card && m_kind.cardSubtitle)
        m_card->setSubtitle(nothingLoaded ? QString() : m_kind.cardSubtitle(shown, count));
    if (m_card && m_kind.cardTitleOf)
        m_card->setTitle(m_kind.cardTitleOf(shown, count));
    if (m_selectAll)
        // Ticked when every row shown is: a ticked row the search hides counts for nothing.
        m_selectAll->setChecked(shown > 0 && shownSelected == shown);
    else if (m_trailingSlot)
        RecordListParts::showSpinner(m_trailingSlot,
                                     loading && m_kind.loading != Loading::CentredWhileEmpty);

    const bool empty = shown == 0;
    const bool showEmpty = empty && !nothingLoaded;
    if (showEmpty && !m_emptyText) {
        const RecordListParts::EmptyLine line = RecordListParts::emptyLine(
            m_cardBody, m_kind.emptyIcon ? m_kind.emptyIconName : QString(), m_kind.emptyText);
        m_emptyIcon = line.icon;
        m_emptyText = line.text;
        if (m_kind.emptyMargins)
            m_emptyText->setContentsMargins(*m_kind.emptyMargins);
    }
    if (m_emptyIcon)
        m_emptyIcon->setVisible(showEmpty);
    if (m_emptyText) {
        const bool searching = m_searchField && !m_searchField->text().isEmpty();
        m_emptyText->setText(loading && m_kind.loadingText         ? *m_kind.loadingText
                             : searching && m_kind.emptySearchText ? *m_kind.emptySearchText
                                                                   : m_kind.emptyText);
        m_emptyText->setVisible(showEmpty);
        if (m_kind.emptyDetail && !m_emptyDetail && showEmpty)
            makeEmptyDetail();
        if (m_emptyDetail) {
            m_emptyDetail->setText(
                m_kind.emptyDetail(m_searchField ? m_searchField->text() : QString()));
            m_emptyDetail->setVisible(showEmpty && !(loading && m_kind.loadingText));
        }
    }
    if (m_view) {
        m_view->fitHeight();
        m_view->setVisible(!empty);
        return;
    }
    if (empty) {
        if (m_table)
            m_table->hide();
        return;
    }
    if (!m_table) {
        m_table = m_kind.table->build(this, m_cardBody, m_proxy);
        auto *body = static_cast<QBoxLayout *>(m_cardBody->layout());
        // Over the selection's buttons, when the list has them.
        const int foot = m_selectionFoot ? body->indexOf(m_selectionFoot) : -1;
        body->insertWidget(foot >= 0 ? foot : body->count(), m_table);
        m_table->installEventFilter(this);
    }
    // The same rows may still have changed how they show (a create that ended).
    m_table->viewport()->update();
    m_table->show();
    if (m_kind.table->fit)
        m_kind.table->fit(m_table);
}

void RecordListPage::activate(RecordRowDelegate::Part part, const QModelIndex &index) {
    const QModelIndex source = m_proxy->mapToSource(index);
    if (!source.isValid())
        return;
    const std::any record = m_kind.records.recordAt(*m_model, source.row());
    switch (part) {
    case Part::CheckBox:
        if (RecordListModelBase *model = rows(); model && m_kind.selectable) {
            const QString id = model->idAt(source.row());
            model->setSelected(id, !model->isSelected(id));
        }
        break;
    case Part::Row:
        if (m_kind.rowTapViews)
            openDetail(record);
        break;
    case Part::View:
        openDetail(record);
        break;
    case Part::Edit:
        openForm(record);
        break;
    case Part::Delete:
        if (m_kind.records.remove && source.data(RecordListModelBase::CanDeleteRole).toBool())
            deleteRecord(record);
        break;
    case Part::Menu:
        if (m_kind.rowMenu && m_view)
            m_kind.rowMenu(this, record, m_view->partRect(index, Part::Menu));
        break;
    case Part::None:
        break;
    default:
        if (const int own = RecordRowDelegate::ownIndex(part);
            own >= 0 && own < m_kind.rowActions.size() && m_kind.rowActions.at(own).run)
            m_kind.rowActions.at(own).run(this, record);
        break;
    }
}

void RecordListPage::clearSelection() {
    if (RecordListModelBase *model = rows()) {
        model->setSelection({});
        updateStates();
    }
}

void RecordListPage::selectAll(bool checked) {
    RecordListModelBase *model = rows();
    if (!model)
        return;
    if (!checked) {
        // Unchecking empties the whole selection, rows hidden by the search included.
        model->setSelection({});
        updateStates();
        return;
    }
    QStringList ids = model->selection();
    for (int row = 0; row < m_proxy->rowCount(); ++row) {
        const QString id = m_proxy->index(row, 0).data(RecordListModelBase::IdRole).toString();
        if (!ids.contains(id))
            ids.append(id);
    }
    model->setSelection(ids);
    updateStates();
}

QCoro::Task<> RecordListPage::deleteRecord(std::any record) {
    try {
        // Nothing to ask about: no request could name the record.
        if (m_kind.records.lacksId && m_kind.records.lacksId(record)) {
            RecordUi::showFailure(this, MissingId::deleteText());
            co_return;
        }
        QPointer<RecordListPage> self(this);
        const RecordListKind::DeleteTexts texts = m_kind.remove;
        if (texts.title) {
            // A named argument: GCC 12 destroys a braced temporary inside co_await twice.
            RecordUi::ConfirmTexts question{*texts.title,
                                            texts.question ? texts.question(record) : QString(),
                                            texts.cancel, texts.confirm};
            const bool confirmed = co_await RecordUi::confirmDialog(this, std::move(question));
            if (!confirmed || !self)
                co_return;
        }
        QPointer<ChangeNotifier> held = holder();
        const auto remove = m_kind.records.remove;
        if (!held || !remove)
            co_return;
        const QString id = m_kind.records.idOf(record);
        // The holder takes the row out at once; a refused or failed delete puts it back.
        const WriteOutcome result = co_await remove(*held, id);
        if (!self)
            co_return;
        // The holder's real outcome: a refused or failed delete is never reported as done.
        if (result.ok) {
            if (!texts.done)
                co_return;
            if (texts.doneInGreen)
                RecordUi::showSuccess(this, texts.done(record));
            else
                RecordUi::showPlain(this, texts.done(record));
            co_return;
        }
        QString text;
        if (texts.failure != RecordListKind::Failure::Fixed)
            text = result.message;
        if (text.isEmpty() && texts.failure == RecordListKind::Failure::MessageOrHolderError &&
            held && m_kind.records.error)
            text = m_kind.records.error(*held).value_or(QString());
        if (text.isEmpty())
            text = texts.failed;
        RecordUi::showFailure(this, text);
    } catch (const std::exception &) {
        // Nothing of the above throws; a task started from a click must not lose an exception.
    }
}

QCoro::Task<> RecordListPage::deleteSelection() {
    try {
        QPointer<RecordListPage> self(this);
        const QStringList ids = selection();
        if (ids.isEmpty())
            co_return;
        const RecordListKind::BulkTexts texts = m_kind.bulk;
        const int count = int(ids.size());
        RecordUi::ConfirmTexts question{texts.title, texts.text(count), QStringLiteral("Cancel"),
                                        texts.confirm};
        const bool confirmed = co_await RecordUi::confirmDialog(this, std::move(question));
        if (!confirmed || !self)
            co_return;
        QPointer<ChangeNotifier> held = holder();
        const auto remove = m_kind.records.remove;
        QStringList failed;
        // One after the other, each waited for before the next.
        for (const QString &id : ids) {
            if (!held || !remove) {
                failed.append(id);
                continue;
            }
            const WriteOutcome result = co_await remove(*held, id);
            if (!result.ok)
                failed.append(id);
        }
        if (!self)
            co_return;
        // The ones that could not be deleted stay selected, so that the user can try again.
        if (RecordListModelBase *model = rows())
            model->setSelection(failed);
        updateStates();
        if (failed.isEmpty())
            RecordUi::showPlain(this, texts.done(count));
        else
            RecordUi::showFailure(this, texts.failed(int(failed.size()), count));
    } catch (const std::exception &) {
    }
}

QCoro::Task<> RecordListPage::openForm(std::optional<std::any> record) {
    try {
        if (!m_kind.openForm)
            co_return;
        // A form whose save could not be sent is not opened.
        if (record && m_kind.records.lacksId && m_kind.records.lacksId(*record)) {
            RecordUi::showFailure(this, MissingId::editText());
            co_return;
        }
        QPointer<RecordListPage> self(this);
        const std::any result = co_await m_kind.openForm(this, std::move(record));
        if (!self)
            co_return;
        // Without waiting: the form has put its record into the holder already; a save whose
        // record came back from the server into the holder's list leaves nothing to load.
        const auto *stored = std::any_cast<RecordFormSave::Saved>(&result);
        if (RecordFormSave::wasSaved(result) && m_kind.reloadAfterSave &&
            !(stored && stored->stored))
            reload();
    } catch (const std::exception &) {
    }
}

void RecordListPage::openDetail(const std::any &record) {
    if (m_kind.openDetail)
        m_kind.openDetail(this, record);
}
