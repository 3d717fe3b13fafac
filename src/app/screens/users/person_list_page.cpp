#include "screens/users/person_list_page.h"

#include "core/app_theme.h"
#include "screens/users/person_row_delegate.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/providers.h"
#include "ui/record_filter_proxy.h"
#include "ui/record_list_view.h"
#include "ui/refreshable_scroll_area.h"
#include "widgets/app_scaffold.h"
#include "widgets/data_table_card.h"
#include "widgets/record_list_parts.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

using Part = RecordRowDelegate::Part;

namespace {

void clearSlot(QWidget *slot) {
    for (QWidget *child : slot->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete child;
}

} // namespace

PersonListPage::PersonListPage(PersonListKind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(std::move(kind)) {
    setObjectName(QStringLiteral("personListPage"));
    setProperty("routeName", m_kind.route);

    m_model = m_kind.makeModel(this);
    m_proxy = new RecordFilterProxy(this);
    m_proxy->setSourceModel(m_model);

    const RecordListParts::ScrollColumn body = RecordListParts::scrollColumn(
        QStringLiteral("personListColumn"), 16, [this]() -> QCoro::Task<> { return reload(); });
    m_scroll = body.scroll;
    QWidget *column = body.column;
    QVBoxLayout *columnLayout = body.columnLayout;

    // Toolbar: the search field (when the kind has one) and the add button.
    if (m_kind.searchHint || m_kind.addPlacement == PersonListKind::AddPlacement::OwnRow ||
        (m_kind.addPlacement == PersonListKind::AddPlacement::InToolbar &&
         !m_kind.addText.isEmpty())) {
        auto *toolbar = new QHBoxLayout;
        toolbar->setSpacing(12);
        if (m_kind.searchHint) {
            m_searchField = RecordListParts::searchField(*m_kind.searchHint, column);
            if (m_kind.clearIcon) {
                QAction *clear = m_searchField->setSuffixIcon(
                    AppIcon::icon(QStringLiteral("x"), AppTheme::mutedIcon, 18));
                clear->setObjectName(QStringLiteral("clearSearch"));
                clear->setVisible(false);
                connect(clear, &QAction::triggered, this, [this] { m_searchField->clear(); });
            }
            // Each keystroke filters the rows held; nothing is rebuilt.
            connect(m_searchField, &AppTextField::textChanged, this, [this](const QString &text) {
                if (QAction *clear = m_searchField->suffixAction())
                    clear->setVisible(!text.isEmpty());
                m_proxy->setQuery(text.trimmed().toLower());
                updateStates();
            });
            toolbar->addWidget(m_searchField, 1);
        } else {
            toolbar->addStretch(1);
        }
        if (m_kind.addPlacement != PersonListKind::AddPlacement::None &&
            !m_kind.addText.isEmpty()) {
            QPushButton *add =
                RecordListParts::addButton(m_kind.addText, QStringLiteral("user-plus"), column);
            connect(add, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
            toolbar->addWidget(add, 0, Qt::AlignTop);
        }
        columnLayout->addLayout(toolbar);
    }

    auto *dynamic = new QVBoxLayout;
    dynamic->setSpacing(12);

    // The selection bar (selectable lists, while something is selected).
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
    barRow->addWidget(m_selectionCount, 1);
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
    dynamic->addWidget(bar);

    // The centred indicator of a first load, in place of the card.
    m_centredSlot = new QWidget(column);
    m_centredSlot->setObjectName(QStringLiteral("centredSlot"));
    auto *centredLayout = new QVBoxLayout(m_centredSlot);
    centredLayout->setContentsMargins(0, 0, 0, 0);
    m_centredSlot->hide();
    dynamic->addWidget(m_centredSlot);

    // The card: its heading end, then the empty or loading line, or the rows.
    QWidget *trailing = nullptr;
    if (m_kind.selectable) {
        m_selectAll = new QCheckBox(QStringLiteral("Select All"));
        m_selectAll->setObjectName(QStringLiteral("selectAllCheckBox"));
        connect(m_selectAll, &QCheckBox::clicked, this, &PersonListPage::selectAll);
        trailing = m_selectAll;
    } else {
        m_trailingSlot = new QWidget;
        m_trailingSlot->setObjectName(QStringLiteral("cardTrailingSlot"));
        auto *slotLayout = new QHBoxLayout(m_trailingSlot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        trailing = m_trailingSlot;
    }
    const std::function<RecordRowDelegate *(QObject *)> makeDelegate = [this](QObject *view) {
        auto *delegate = new PersonRowDelegate(m_kind, view);
        delegate->setCheckable(m_kind.selectable);
        delegate->setActions(bool(m_kind.openDetail), bool(m_kind.openForm),
                             bool(m_kind.deleteRecord));
        return delegate;
    };
    const RecordListParts::CardBody cardBody =
        RecordListParts::cardBody(QStringLiteral("users"), QString(), makeDelegate, m_proxy,
                                  m_kind.rowTapViews && m_kind.openDetail);
    m_emptyIcon = cardBody.emptyIcon;
    m_emptyText = cardBody.emptyText;
    m_view = cardBody.view;
    connect(m_view, &RecordListView::partActivated, this, &PersonListPage::activate);

    m_card = RecordListParts::card(m_kind.cardTitle, trailing, cardBody.widget,
                                   QStringLiteral("personCard"), column);
    dynamic->addWidget(m_card);

    columnLayout->addLayout(dynamic);
    columnLayout->addStretch(1);
    m_scroll->setWidget(column);

    connect(m_model, &RecordListModelBase::selectionChanged, this, &PersonListPage::updateStates);

    AppScaffold::Fields frame;
    frame.currentRoute = m_kind.route;
    frame.title = m_kind.title;
    frame.subtitle = m_kind.subtitle;
    frame.body = body.body;
    RecordListParts::frame(this, std::move(frame));

    refresh();

    // The first load goes out once the page is on screen.
    QTimer::singleShot(0, this, [this] {
        refresh();
        reload();
        if (m_kind.alsoLoad)
            m_kind.alsoLoad(this);
    });
}

PersonListPage::~PersonListPage() = default;

UserProvider *PersonListPage::holder() const {
    auto *self = const_cast<PersonListPage *>(this);
    return RecordListParts::followHolder(self, self->m_holder, &PersonListPage::refresh);
}

QCoro::Task<> PersonListPage::reload() {
    QPointer<UserProvider> users = holder();
    if (!users || !m_kind.fetch)
        co_return;
    try {
        co_await m_kind.fetch(*users);
    } catch (const std::exception &) {
        // The holder logs its own failures; nothing else can come from a load.
    }
}

void PersonListPage::refresh() {
    const UserProvider *users = holder();
    if (!users)
        return;
    m_kind.follow(*m_model, *users);
    updateStates();
}

void PersonListPage::updateStates() {
    const UserProvider *users = holder();
    const int held = users ? m_kind.heldCount(*users) : 0;
    const bool loading = users && m_kind.isLoading(*users);
    const int shown = m_proxy->rowCount();
    const QStringList &selected = m_model->selection();

    m_selectionBar->setVisible(m_kind.selectable && !selected.isEmpty());
    m_selectionCount->setText(QString::number(selected.size()) +
                              QStringLiteral(" item(s) selected"));

    const bool centred =
        m_kind.loading != PersonListKind::Loading::SpinnerInCard && loading && held == 0;
    // The indicators run only while they show.
    if (centred && !m_centredSlot->findChild<QWidget *>(QStringLiteral("centredProgress")))
        m_centredSlot->layout()->addWidget(RecordUi::centredProgress(m_centredSlot));
    else if (!centred)
        clearSlot(m_centredSlot);
    m_centredSlot->setVisible(centred);
    m_card->setVisible(!centred);
    if (centred)
        return;

    m_card->setSubtitle(m_kind.cardSubtitle(shown, held));
    if (m_selectAll) {
        m_selectAll->setChecked(shown > 0 && selected.size() == shown);
    } else {
        const bool spinner =
            loading && m_kind.loading != PersonListKind::Loading::CentredWhileEmpty;
        RecordListParts::showSpinner(m_trailingSlot, spinner);
    }

    m_view->fitHeight();
    const bool empty = shown == 0;
    m_emptyIcon->setVisible(empty && m_kind.emptyIcon);
    m_emptyText->setText(loading && m_kind.loadingText ? *m_kind.loadingText : m_kind.emptyText);
    m_emptyText->setVisible(empty);
    m_view->setVisible(!empty);
}

void PersonListPage::activate(RecordRowDelegate::Part part, const QModelIndex &index) {
    const QModelIndex source = m_proxy->mapToSource(index);
    if (!source.isValid())
        return;
    const PersonRowView row = m_model->rowAt(source.row());
    const std::any record = m_model->recordAt(source.row());
    switch (part) {
    case Part::CheckBox:
        if (m_kind.selectable)
            m_model->setSelected(row.id, !m_model->isSelected(row.id));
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
        if (m_kind.deleteRecord && row.canDelete)
            deleteOne(row);
        break;
    case Part::None:
        break;
    }
}

void PersonListPage::selectAll(bool checked) {
    if (!checked) {
        // Unchecking empties the whole selection, rows hidden by the search included.
        m_model->setSelection({});
        updateStates();
        return;
    }
    QStringList ids = m_model->selection();
    for (int row = 0; row < m_proxy->rowCount(); ++row) {
        const QString id = m_proxy->index(row, 0).data(RecordListModelBase::IdRole).toString();
        if (!ids.contains(id))
            ids.append(id);
    }
    m_model->setSelection(ids);
    updateStates();
}

QCoro::Task<> PersonListPage::deleteOne(PersonRowView row) {
    try {
        QPointer<PersonListPage> self(this);
        const PersonListKind::DeleteTexts texts = m_kind.remove;
        // A named argument: GCC 12 destroys a braced temporary inside co_await twice.
        RecordUi::ConfirmTexts question{texts.title, texts.text(row.name), QStringLiteral("Cancel"),
                                        texts.confirm};
        const bool confirmed = co_await RecordUi::confirmDialog(this, std::move(question));
        if (!confirmed || !self)
            co_return;
        QPointer<UserProvider> users = holder();
        if (!users)
            co_return;
        const WriteOutcome result = co_await m_kind.deleteRecord(*users, row.id);
        if (!self)
            co_return;
        // The holder's real outcome: a refused or failed delete is never reported as done.
        if (!result.ok)
            RecordUi::showFailure(this, texts.failed);
        else if (texts.doneInGreen)
            RecordUi::showSuccess(this, texts.done(row.name));
        else
            RecordUi::showPlain(this, texts.done(row.name));
    } catch (const std::exception &) {
        // Nothing of the above throws; a task started from a click must not lose an exception.
    }
}

QCoro::Task<> PersonListPage::deleteSelection() {
    try {
        QPointer<PersonListPage> self(this);
        const QStringList ids = m_model->selection();
        if (ids.isEmpty())
            co_return;
        const PersonListKind::BulkTexts texts = m_kind.bulk;
        const int count = int(ids.size());
        RecordUi::ConfirmTexts question{texts.title, texts.text(count), QStringLiteral("Cancel"),
                                        texts.confirm};
        const bool confirmed = co_await RecordUi::confirmDialog(this, std::move(question));
        if (!confirmed || !self)
            co_return;
        QPointer<UserProvider> users = holder();
        const auto deleteRecord = m_kind.deleteRecord;
        QStringList failed;
        // One after the other, each waited for before the next.
        for (const QString &id : ids) {
            if (!users) {
                failed.append(id);
                continue;
            }
            const WriteOutcome result = co_await deleteRecord(*users, id);
            if (!result.ok)
                failed.append(id);
        }
        if (!self)
            co_return;
        // The ones that could not be deleted stay selected, so that the user can try again.
        m_model->setSelection(failed);
        updateStates();
        if (failed.isEmpty())
            RecordUi::showPlain(this, texts.done(count));
        else
            RecordUi::showFailure(this, texts.failed(int(failed.size()), count));
    } catch (const std::exception &) {
    }
}

QCoro::Task<> PersonListPage::openForm(std::optional<std::any> record) {
    try {
        if (!m_kind.openForm)
            co_return;
        QPointer<PersonListPage> self(this);
        const std::any result = co_await m_kind.openForm(this, std::move(record));
        if (!self)
            co_return;
        const bool *saved = std::any_cast<bool>(&result);
        if (saved && *saved)
            co_await reload();
    } catch (const std::exception &) {
    }
}

void PersonListPage::openDetail(const std::any &record) {
    if (m_kind.openDetail)
        m_kind.openDetail(this, record);
}
