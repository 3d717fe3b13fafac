#include "screens/users/person_list_page.h"

#include "screens/users/person_screen_parts.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/providers.h"
#include "ui/refreshable_scroll_area.h"
#include "widgets/app_scaffold.h"
#include "widgets/data_table_card.h"
#include "widgets/elided_label.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace {

// A row that reports a click on itself (not on its buttons and boxes, which take their own).
class PersonRowFrame : public QFrame {
public:
    PersonRowFrame(std::function<void()> onTap, QWidget *parent)
        : QFrame(parent)
        , m_onTap(std::move(onTap)) {
        if (m_onTap)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override {
        QFrame::mouseReleaseEvent(event);
        if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->pos()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// Takes a rebuilt part out of the page at once; it is deleted once the event that may be running
// inside it (a click on one of its boxes) has ended.
void discard(QWidget *widget) {
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

QPushButton *navyButton(const QString &text, const QString &icon, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("addButton"));
    button->setIcon(AppIcon::icon(icon, Qt::white, 18));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: #2B4356; color: white;"
                                         " border: none; border-radius: 8px; padding: 10px 16px;"
                                         " font-weight: 600; }"));
    return button;
}

} // namespace

PersonListPage::PersonListPage(PersonListKind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(std::move(kind)) {
    setObjectName(QStringLiteral("personListPage"));
    setProperty("routeName", m_kind.route);

    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new RefreshableScrollArea(body);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setOnRefresh([this]() -> QCoro::Task<> { return reload(); });
    bodyLayout->addWidget(m_scroll);

    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("personListColumn"));
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 16);
    columnLayout->setSpacing(16);

    // Toolbar: the search field (when the kind has one) and the add button.
    if (m_kind.searchHint || m_kind.addPlacement == PersonListKind::AddPlacement::OwnRow ||
        (m_kind.addPlacement == PersonListKind::AddPlacement::InToolbar &&
         !m_kind.addText.isEmpty())) {
        auto *toolbar = new QHBoxLayout;
        toolbar->setSpacing(12);
        if (m_kind.searchHint) {
            m_searchField = new AppTextField(column);
            m_searchField->setObjectName(QStringLiteral("searchField"));
            m_searchField->setHint(*m_kind.searchHint);
            m_searchField->setPrefixIcon(AppIcon::icon(QStringLiteral("search"), Qt::gray, 18));
            if (m_kind.clearIcon) {
                QAction *clear =
                    m_searchField->setSuffixIcon(AppIcon::icon(QStringLiteral("x"), Qt::gray, 18));
                clear->setObjectName(QStringLiteral("clearSearch"));
                clear->setVisible(false);
                connect(clear, &QAction::triggered, this, [this] { m_searchField->clear(); });
            }
            connect(m_searchField, &AppTextField::textChanged, this, [this](const QString &text) {
                m_search = text;
                if (QAction *clear = m_searchField->suffixAction())
                    clear->setVisible(!text.isEmpty());
                rebuild();
            });
            toolbar->addWidget(m_searchField, 1);
        } else {
            toolbar->addStretch(1);
        }
        if (m_kind.addPlacement != PersonListKind::AddPlacement::None &&
            !m_kind.addText.isEmpty()) {
            QPushButton *add = navyButton(m_kind.addText, QStringLiteral("user-plus"), column);
            connect(add, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
            toolbar->addWidget(add, 0, Qt::AlignTop);
        }
        columnLayout->addLayout(toolbar);
    }

    m_dynamic = new QVBoxLayout;
    m_dynamic->setSpacing(12);
    columnLayout->addLayout(m_dynamic);
    columnLayout->addStretch(1);
    m_scroll->setWidget(column);

    AppScaffold::Fields frame;
    frame.currentRoute = m_kind.route;
    frame.title = m_kind.title;
    frame.subtitle = m_kind.subtitle;
    frame.body = body;
    auto *scaffold = new AppScaffold(std::move(frame), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);

    rebuild();

    // The first load goes out once the page is on screen.
    QTimer::singleShot(0, this, [this] {
        reload();
        if (m_kind.alsoLoad)
            m_kind.alsoLoad(this);
    });
}

PersonListPage::~PersonListPage() = default;

UserProvider *PersonListPage::holder() const {
    if (m_holder)
        return m_holder;
    ProviderRoot *root = Providers::of(const_cast<PersonListPage *>(this));
    if (!root)
        return nullptr;
    auto *self = const_cast<PersonListPage *>(this);
    self->m_holder = &root->read<UserProvider>();
    // Found once the page sits under the provider scope: from then on it follows the holder.
    connect(self->m_holder, &ChangeNotifier::changed, self, &PersonListPage::rebuild,
            Qt::UniqueConnection);
    return m_holder;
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

QString PersonListPage::query() const {
    return m_search.trimmed().toLower();
}

void PersonListPage::rebuild() {
    discard(m_content);
    const UserProvider *users = holder();
    if (!users)
        return;
    const QList<PersonRowView> rows = m_kind.rows(*users, query());
    const int held = m_kind.heldCount(*users);
    const bool loading = m_kind.isLoading(*users);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("personListContent"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    if (m_kind.selectable && !m_selection.isEmpty()) {
        auto *bar = new QFrame(content);
        bar->setObjectName(QStringLiteral("selectionBar"));
        bar->setStyleSheet(QStringLiteral("QFrame#selectionBar { background: #FFECEF;"
                                          " border-radius: 8px; }"));
        auto *barRow = new QHBoxLayout(bar);
        barRow->setContentsMargins(16, 6, 8, 6);
        auto *count = new QLabel(
            QString::number(m_selection.size()) + QStringLiteral(" item(s) selected"), bar);
        count->setObjectName(QStringLiteral("selectionCount"));
        count->setStyleSheet(QStringLiteral("color: #DC3545; font-weight: 600;"));
        barRow->addWidget(count, 1);
        auto *remove = new QToolButton(bar);
        remove->setObjectName(QStringLiteral("bulkDeleteButton"));
        remove->setIcon(AppIcon::icon(QStringLiteral("trash-2"), PersonUi::failureRed, 20));
        remove->setAutoRaise(true);
        remove->setCursor(Qt::PointingHandCursor);
        connect(remove, &QToolButton::clicked, this, [this] { deleteSelection(); });
        barRow->addWidget(remove);
        layout->addWidget(bar);
    }

    const bool centred = m_kind.loading != PersonListKind::Loading::SpinnerInCard;
    if (centred && loading && held == 0)
        layout->addWidget(PersonUi::centredProgress(content));
    else
        layout->addWidget(buildCard(rows));

    m_dynamic->addWidget(content);
    content->show();
    m_content = content;
}

QWidget *PersonListPage::buildCard(const QList<PersonRowView> &rows) {
    const UserProvider *users = holder();
    const bool loading = users && m_kind.isLoading(*users);
    const int held = users ? m_kind.heldCount(*users) : 0;

    DataTableCard::Fields card;
    card.title = m_kind.cardTitle;
    card.subtitle = m_kind.cardSubtitle(int(rows.size()), held);
    if (m_kind.selectable) {
        auto *selectAllBox = new QCheckBox(QStringLiteral("Select All"));
        selectAllBox->setObjectName(QStringLiteral("selectAllCheckBox"));
        selectAllBox->setChecked(!rows.isEmpty() && m_selection.size() == rows.size());
        connect(selectAllBox, &QCheckBox::clicked, this,
                [this, rows](bool checked) { selectAll(checked, rows); });
        card.trailing = selectAllBox;
    } else if (loading && m_kind.loading != PersonListKind::Loading::CentredWhileEmpty) {
        card.trailing = PersonUi::spinner(18);
    }

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (rows.isEmpty()) {
        if (m_kind.emptyIcon) {
            auto *icon = new QLabel(body);
            icon->setObjectName(QStringLiteral("emptyIcon"));
            icon->setAlignment(Qt::AlignCenter);
            icon->setPixmap(AppIcon::pixmap(QStringLiteral("users"), Qt::gray, 48));
            icon->setContentsMargins(0, 24, 0, 0);
            column->addWidget(icon);
        }
        const QString text = loading && m_kind.loadingText ? *m_kind.loadingText : m_kind.emptyText;
        column->addWidget(PersonUi::centredText(text, body));
    } else {
        for (int i = 0; i < rows.size(); ++i) {
            if (i > 0)
                column->addWidget(PersonUi::divider(body));
            column->addWidget(buildRow(rows.at(i), body));
        }
    }
    card.body = body;
    auto *widget = new DataTableCard(std::move(card));
    widget->setObjectName(QStringLiteral("personCard"));
    return widget;
}

QWidget *PersonListPage::buildRow(const PersonRowView &row, QWidget *parent) {
    std::function<void()> onTap;
    if (m_kind.rowTapViews && m_kind.openDetail)
        onTap = [this, record = row.record] { openDetail(record); };
    auto *frame = new PersonRowFrame(onTap, parent);
    frame->setObjectName(QStringLiteral("personRow"));
    frame->setProperty("personId", row.id);
    const bool selected = m_kind.selectable && m_selection.contains(row.id);
    frame->setProperty("selected", selected);
    frame->setStyleSheet(selected
                             ? QStringLiteral("QFrame#personRow { background: rgba(232, 238,"
                                              " 252, 0.4); }")
                             : QStringLiteral("QFrame#personRow { background: transparent; }"));
    auto *line = new QHBoxLayout(frame);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(12);

    if (m_kind.selectable) {
        auto *box = new QCheckBox(frame);
        box->setObjectName(QStringLiteral("rowCheckBox"));
        box->setChecked(selected);
        connect(box, &QCheckBox::clicked, this,
                [this, id = row.id](bool checked) { setSelected(id, checked); });
        line->addWidget(box);
    }
    line->addWidget(
        PersonUi::avatar(row.avatarText, 40, row.avatarBackground, QString(), 0, frame));

    auto *name = new QLabel(row.name, frame);
    name->setObjectName(QStringLiteral("rowName"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);

    QWidget *tag = nullptr;
    if (row.tag) {
        tag = PersonUi::chip(*row.tag,
                             m_kind.layout == PersonListKind::RowLayout::Tile ? QColor(0xFFF5F5F5)
                                                                              : QColor(0xFFE8EEFC),
                             PersonUi::navy, frame);
        tag->setObjectName(QStringLiteral("rowTag"));
    }
    QWidget *email = row.email ? PersonUi::iconText(QStringLiteral("mail"), *row.email, Qt::gray,
                                                    frame, QStringLiteral("rowEmail"))
                               : nullptr;
    QWidget *mobile = PersonUi::iconText(QStringLiteral("phone"), row.mobile, Qt::gray, frame,
                                         QStringLiteral("rowMobile"));

    if (m_kind.layout == PersonListKind::RowLayout::Tile) {
        auto *text = new QVBoxLayout;
        text->setSpacing(4);
        auto *title = new QHBoxLayout;
        title->setSpacing(8);
        title->addWidget(name);
        if (row.namePill) {
            QLabel *pill = PersonUi::chip(*row.namePill, QColor(0xFFEBF3FF), PersonUi::navy, frame);
            pill->setObjectName(QStringLiteral("rowPill"));
            title->addWidget(pill);
        }
        title->addStretch(1);
        text->addLayout(title);
        auto *subtitle = new QHBoxLayout;
        subtitle->setSpacing(12);
        if (tag)
            subtitle->addWidget(tag);
        if (email)
            subtitle->addWidget(email);
        subtitle->addWidget(mobile);
        subtitle->addStretch(1);
        text->addLayout(subtitle);
        if (row.address) {
            auto *address = new ElidedLabel(*row.address, frame);
            address->setObjectName(QStringLiteral("rowAddress"));
            address->setColor(Qt::gray);
            text->addWidget(address);
        }
        line->addLayout(text, 1);
    } else {
        auto *nameColumn = new QVBoxLayout;
        nameColumn->setSpacing(4);
        nameColumn->addWidget(name);
        if (tag)
            nameColumn->addWidget(tag, 0, Qt::AlignLeft);
        line->addLayout(nameColumn, 2);
        auto *contact = new QVBoxLayout;
        contact->setSpacing(4);
        if (email)
            contact->addWidget(email);
        contact->addWidget(mobile);
        line->addLayout(contact, 3);
    }

    ActionButtonsRow::Handler onView, onEdit, onDelete;
    if (m_kind.openDetail)
        onView = [this, record = row.record] { openDetail(record); };
    if (m_kind.openForm)
        onEdit = [this, record = row.record] { openForm(record); };
    if (m_kind.deleteRecord && row.canDelete)
        onDelete = [this, row] { deleteOne(row); };
    line->addWidget(new ActionButtonsRow(onView, onEdit, onDelete, frame));
    return frame;
}

void PersonListPage::setSelected(const QString &id, bool selected) {
    if (selected) {
        if (!m_selection.contains(id))
            m_selection.append(id);
    } else {
        m_selection.removeAll(id);
    }
    rebuild();
}

void PersonListPage::selectAll(bool checked, const QList<PersonRowView> &rows) {
    if (checked) {
        for (const PersonRowView &row : rows)
            if (!m_selection.contains(row.id))
                m_selection.append(row.id);
    } else {
        // Unchecking empties the whole selection, rows hidden by the search included.
        m_selection.clear();
    }
    rebuild();
}

QCoro::Task<> PersonListPage::deleteOne(PersonRowView row) {
    try {
        QPointer<PersonListPage> self(this);
        const PersonListKind::DeleteTexts texts = m_kind.remove;
        // A named argument: GCC 12 destroys a braced temporary inside co_await twice.
        PersonUi::ConfirmTexts question{texts.title, texts.text(row.name), QStringLiteral("Cancel"),
                                        texts.confirm};
        const bool confirmed = co_await PersonUi::confirmDialog(this, std::move(question));
        if (!confirmed || !self)
            co_return;
        QPointer<UserProvider> users = holder();
        if (!users)
            co_return;
        const PersonWriteResult result = co_await m_kind.deleteRecord(*users, row.id);
        if (!self)
            co_return;
        // The holder's real outcome: a refused or failed delete is never reported as done.
        if (!result.ok)
            PersonUi::showFailure(this, texts.failed);
        else if (texts.doneInGreen)
            PersonUi::showSuccess(this, texts.done(row.name));
        else
            PersonUi::showPlain(this, texts.done(row.name));
    } catch (const std::exception &) {
        // Nothing of the above throws; a task started from a click must not lose an exception.
    }
}

QCoro::Task<> PersonListPage::deleteSelection() {
    try {
        QPointer<PersonListPage> self(this);
        const QStringList ids = m_selection;
        if (ids.isEmpty())
            co_return;
        const PersonListKind::BulkTexts texts = m_kind.bulk;
        const int count = int(ids.size());
        PersonUi::ConfirmTexts question{texts.title, texts.text(count), QStringLiteral("Cancel"),
                                        texts.confirm};
        const bool confirmed = co_await PersonUi::confirmDialog(this, std::move(question));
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
            const PersonWriteResult result = co_await deleteRecord(*users, id);
            if (!result.ok)
                failed.append(id);
        }
        if (!self)
            co_return;
        // The ones that could not be deleted stay selected, so that the user can try again.
        m_selection = failed;
        rebuild();
        if (failed.isEmpty())
            PersonUi::showPlain(this, texts.done(count));
        else
            PersonUi::showFailure(this, texts.failed(int(failed.size()), count));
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
