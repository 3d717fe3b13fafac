/*
 * Builds one person's profile page from a JSON map, as a header over three tabs, and keeps it in
 * step with two notifiers. The constructor lays out the widgets from m_person, and a zero-delay
 * timer then looks up the providers. Booking changes run rebuildServices(), which hands the list
 * to the row model; session changes run showOwnProfile(), which swaps the header and the first
 * tab, but only when the map was empty. Notes live in m_notes alone, and rebuildNotes() has to
 * follow each change to it.
 */
#include "screens/users/user_detail_screen.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "models/auth_user_model.h"
#include "providers/auth_provider.h"
#include "providers/service_provider.h"
#include "records/common/record_ui.h"
#include "records/lists/status_badge.h"
#include "screens/users/service_line_delegate.h"
#include "ui/app_dialog.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/label_text.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"
#include "ui/providers.h"
#include "ui/record_list_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace {

QString textOr(const Json &map, std::string_view key, const QString &fallback) {
    return JsonReader::readText(map, {key}, fallback);
}

// A value the session holds, "-" when it holds none or an empty one.
QString heldOr(const std::optional<QString> &value) {
    // Trimming serves only the test: a value of three blanks gives "-", while " 12 " comes back
    // with its spaces.
    return value && !value->trimmed().isEmpty() ? *value : UserDetailScreen::noValue;
}

QLabel *heading(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPixelSize(AppTheme::fontSmall);
    label->setFont(bold);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::appBarForeground.name()));
    return label;
}

void clear(QVBoxLayout *layout) {
    // takeAt(0) gives up ownership of the item and returns null once the layout is empty. Only
    // widgets held directly are removed; those inside a nested layout would stay behind.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // A click on a note's delete button leads here while that button is still emitting, so
            // the widget is hidden and detached now and destroyed later by the event loop.
            // Deleting it at once would destroy the sender in the middle of its own signal.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
}

// Where a note is kept, in small grey text.
QLabel *keptNote(QWidget *parent) {
    auto *kept = new QLabel(UserDetailScreen::notesKeptText, parent);
    kept->setObjectName(QStringLiteral("notesKeptNote"));
    kept->setWordWrap(true);
    kept->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText; font-size: 12px;")));
    return kept;
}

// A tab's card, scrolling.
QWidget *scrollingCard(QWidget *&card) {
    // The scroll area goes into the tab, while `card` is set through the reference for the caller
    // to fill. The stretch takes up spare height, so a short card stays at the top.
    const auto [scroll, page, column] = RecordUi::scrollingColumn(16);
    card = RecordUi::flatCard(page);
    column->addWidget(card);
    column->addStretch(1);
    return scroll;
}

} // namespace

// Notes are neither sent nor stored: the page says so where notes are read and written.
const QString UserDetailScreen::notesKeptText =
    QStringLiteral("Notes are kept on this page only: they are not saved and are gone once it "
                   "closes.");

const QString UserDetailScreen::noValue = QStringLiteral("-");

// Personal values are never made up: what the page was not given reads "-".
UserDetailScreen::Person UserDetailScreen::Person::fromMap(const Json &map) {
    Person p;
    p.name = textOr(map, "name", QStringLiteral("Staff Member"));
    p.role = textOr(map, "role", QStringLiteral("Staff"));
    p.email = textOr(map, "email", noValue);
    p.mobile = textOr(map, "mobile", noValue);
    p.status = textOr(map, "status", QStringLiteral("Active"));
    p.joiningDate = textOr(map, "joiningDate", noValue);
    p.branch = textOr(map, "branch", noValue);
    // The rupee sign is added only to an entry that was found, so a missing salary reads "-" and
    // not "₹-".
    const Json *salary = JsonReader::find(map, {"salary"});
    p.salary = salary ? QStringLiteral("₹") + JsonReader::text(*salary) : noValue;
    // The map is not asked for an address; ownOf() is the one place that sets a real one.
    p.address = noValue;
    return p;
}

UserDetailScreen::Person UserDetailScreen::Person::ownOf(const AuthUser &user,
                                                         const std::optional<UserRole> &role) {
    // Starting from an empty map gives every field its fallback. The status, joining date, branch
    // and salary keep it, since nothing below sets them; a blank name or role also leaves "Staff
    // Member" or "Staff" in place.
    Person p = fromMap(Json::object());
    if (!user.name.trimmed().isEmpty())
        p.name = user.name;
    if (role && !role->roleName.trimmed().isEmpty())
        p.role = role->roleName;
    p.email = heldOr(user.email);
    p.mobile = heldOr(user.mobileNo);
    p.address = heldOr(user.address);
    return p;
}

// The map is read twice, once for the values and once for whether it described anyone. Null, an
// array or {} leaves m_fromMap false, which lets the session fill the page later; an object with
// even one unknown key counts as a person.
UserDetailScreen::UserDetailScreen(Json person, QWidget *parent)
    : QWidget(parent)
    , m_person(Person::fromMap(person))
    , m_fromMap(person.is_object() && !person.empty()) {
    setObjectName(QStringLiteral("userDetailScreen"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppTheme::pageBackground);
    setPalette(palette);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(RecordUi::panelTopBar(
        m_person.role + " Profile: " + m_person.name, [this] { Navigator::popFrom(this); }, this));

    m_header = buildHeader();
    column->addWidget(m_header);

    auto *tabs = new QTabWidget(this);
    m_tabs = tabs;
    tabs->setObjectName(QStringLiteral("userTabs"));
    tabs->setDocumentMode(true);
    // This tab must stay at index 0, because showOwnProfile() removes and reinserts it by that
    // position.
    tabs->addTab(buildPersonalTab(), QStringLiteral("Personal Information"));

    QWidget *jobsCard = nullptr;
    QWidget *jobs = scrollingCard(jobsCard);
    auto *jobsColumn = new QVBoxLayout(jobsCard);
    jobsColumn->setContentsMargins(16, 14, 16, 14);
    auto *jobsHeading = new QHBoxLayout;
    jobsHeading->addWidget(heading(QStringLiteral("Assigned Service Orders"), jobsCard));
    jobsHeading->addStretch(1);
    auto *note = new QLabel(QStringLiteral("Showing Free, Paid & Repeat Services"), jobsCard);
    note->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
    jobsHeading->addWidget(note);
    jobsColumn->addLayout(jobsHeading);
    jobsColumn->addWidget(RecordUi::divider(jobsCard));
    // Every booking the holder has (not only this person's), painted rows that follow it.
    m_serviceRows = new ServiceLineModel(this);
    auto *serviceView = new RecordListView(jobsCard);
    serviceView->setObjectName(QStringLiteral("serviceRows"));
    serviceView->setRowDelegate(new ServiceLineDelegate(serviceView));
    serviceView->setRowTapEnabled(false);
    serviceView->setModel(m_serviceRows);
    jobsColumn->addWidget(serviceView);
    // Qt reads a single & in a tab title as the mark of a shortcut letter, hence the pass through
    // LabelText::literal.
    tabs->addTab(jobs, LabelText::literal(QStringLiteral("Jobs & Service Records")));

    QWidget *notesCard = nullptr;
    QWidget *notesTab = scrollingCard(notesCard);
    auto *notesColumn = new QVBoxLayout(notesCard);
    notesColumn->setContentsMargins(16, 14, 16, 14);
    auto *notesHeading = new QHBoxLayout;
    notesHeading->addWidget(
        heading(QStringLiteral("Internal Reviews & Supervisor Notes"), notesCard));
    notesHeading->addStretch(1);
    auto *add = new QPushButton(QStringLiteral("Add Review Note"), notesCard);
    add->setObjectName(QStringLiteral("addNoteButton"));
    add->setIcon(AppIcon::icon(QStringLiteral("plus"), AppTheme::white, 16));
    add->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(add, AppTheme::ButtonStyle::Primary);
    connect(add, &QPushButton::clicked, this, [this] { showAddNoteDialog(); });
    notesHeading->addWidget(add);
    notesColumn->addLayout(notesHeading);
    notesColumn->addWidget(keptNote(notesCard));
    notesColumn->addWidget(RecordUi::divider(notesCard));
    m_notesList = new QVBoxLayout;
    m_notesList->setSpacing(0);
    // rebuildNotes() takes the rows' owner from m_notesList->parentWidget(), which is null until
    // the layout is joined to the card's column, so this has to come before the first call.
    notesColumn->addLayout(m_notesList);
    tabs->addTab(notesTab, LabelText::literal(QStringLiteral("Notes & Activity Log")));
    column->addWidget(RecordUi::divider(this));
    column->addWidget(tabs, 1);

    rebuildNotes();
    rebuildServices();
    // The page follows the workshop's holder (it loads nothing itself); the holder is found once
    // the page sits under the provider scope.
    QTimer::singleShot(0, this, [this] {
        // services() connects to later changes only, so bookings already loaded have to be drawn
        // here.
        if (services())
            rebuildServices();
        // An empty map: the signed-in user, once the session is read.
        if (ProviderRoot *root = Providers::of(this); root && !m_fromMap) {
            // As with the bookings, the signal covers later changes and the direct call covers a
            // session that has already been read. A page given a map never connects to the session
            // at all.
            m_session = &root->read<AuthProvider>();
            connect(m_session, &ChangeNotifier::changed, this, &UserDetailScreen::showOwnProfile);
            showOwnProfile();
        }
    });
}

UserDetailScreen::~UserDetailScreen() = default;

// Finds the bookings' holder on first use and keeps it in a QPointer, which turns null if the
// holder is destroyed, so the next call looks again. The result is null while the page has no
// provider root above it. The unique connection keeps a repeated lookup from running
// rebuildServices() twice per change.
ServiceProvider *UserDetailScreen::services() {
    if (m_services)
        return m_services;
    ProviderRoot *root = Providers::of(this);
    if (!root)
        return nullptr;
    m_services = &root->read<ServiceProvider>();
    connect(m_services, &ChangeNotifier::changed, this, &UserDetailScreen::rebuildServices,
            Qt::UniqueConnection);
    return m_services;
}

QWidget *UserDetailScreen::buildHeader() {
    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("userHeader"));
    // The selector names this one frame because QLabel is a QFrame too; a bare QFrame rule would
    // also paint the labels inside.
    header->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QFrame#userHeader { background: @white; }")));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 16, 20, 16);
    headerRow->setSpacing(16);
    headerRow->addWidget(RecordUi::avatar(RecordUi::initialOf(m_person.name, "U", false), 68,
                                          AppTheme::avatarTint, QString(), 24, header));
    auto *lines = new QVBoxLayout;
    lines->setSpacing(6);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(10);
    auto *name = new QLabel(m_person.name, header);
    name->setObjectName(QStringLiteral("userName"));
    QFont nameFont = name->font();
    nameFont.setPixelSize(AppTheme::fontTitle);
    nameFont.setBold(true);
    name->setFont(nameFont);
    nameRow->addWidget(name);
    auto *badge = new StatusBadge(m_person.status, 11.5, header);
    badge->setObjectName(QStringLiteral("userStatus"));
    nameRow->addWidget(badge);
    nameRow->addStretch(1);
    lines->addLayout(nameRow);
    auto *contact = new QHBoxLayout;
    contact->setSpacing(14);
    QLabel *role = RecordUi::chip(m_person.role, AppTheme::primaryTint, AppTheme::primary, header);
    role->setObjectName(QStringLiteral("userRole"));
    contact->addWidget(role);
    contact->addWidget(RecordUi::iconText(QStringLiteral("phone"), m_person.mobile,
                                          AppTheme::mutedIcon, header,
                                          QStringLiteral("userMobile")));
    contact->addWidget(RecordUi::iconText(QStringLiteral("mail"), m_person.email,
                                          AppTheme::mutedIcon, header,
                                          QStringLiteral("userEmail")));
    contact->addStretch(1);
    lines->addLayout(contact);
    headerRow->addLayout(lines, 1);
    return header;
}

// Does nothing when the map described someone or the session has no user yet. If the user later
// disappears from the session, the page keeps the last values shown. Labels hold copies of
// m_person's text, so the widgets are built anew after it changes.
void UserDetailScreen::showOwnProfile() {
    if (m_fromMap || !m_session || !m_session->user())
        return;
    m_person = Person::ownOf(*m_session->user(), m_session->role());
    if (auto *title = findChild<QLabel *>(QStringLiteral("panelTitle")))
        title->setText(m_person.role + " Profile: " + m_person.name);
    QWidget *header = buildHeader();
    // Called from the session's notification, never from inside the old widgets.
    delete layout()->replaceWidget(m_header, header);
    // replaceWidget() returned only the old layout item; the old frame is still a child of the
    // page and has to be deleted separately.
    delete m_header;
    m_header = header;
    m_header->show();
    // The index is saved first because removing and inserting tabs moves it. With the personal tab
    // open (0), removal makes the jobs tab current and insertion pushes that to 1, so setting 0
    // again brings the reader back. With the jobs tab open, it goes from 1 to 0 and back to 1.
    const int shown = m_tabs->currentIndex();
    QWidget *personal = m_tabs->widget(0);
    m_tabs->removeTab(0);
    // removeTab() takes the page out of the tabs without destroying it.
    delete personal;
    m_tabs->insertTab(0, buildPersonalTab(), QStringLiteral("Personal Information"));
    m_tabs->setCurrentIndex(shown);
}

QWidget *UserDetailScreen::buildPersonalTab() {
    QWidget *card = nullptr;
    QWidget *tab = scrollingCard(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(4);
    column->addWidget(heading(QStringLiteral("Employee / Staff Details"), card));
    column->addWidget(RecordUi::divider(card));
    const QList<std::pair<QString, QString>> details{
        {"Full Name", m_person.name},
        {"Designation / Role", m_person.role},
        {"Official Email", m_person.email},
        {"Mobile Number", m_person.mobile},
        {"Assigned Branch", m_person.branch},
        {"Joining Date", m_person.joiningDate},
        {"Compensation / Salary", m_person.salary},
        {"Account Status", m_person.status},
    };
    for (const auto &[label, value] : details)
        column->addWidget(RecordUi::infoRow(label, value, 200, card));
    column->addSpacing(16);
    column->addWidget(heading(QStringLiteral("Emergency Contact & Verification"), card));
    column->addWidget(RecordUi::divider(card));
    // Nothing the program holds gives these but the signed-in user's own address.
    const QList<std::pair<QString, QString>> fixed{
        {"Aadhaar / ID Card", noValue},
        {"Emergency Contact Person", noValue},
        {"Emergency Mobile", noValue},
        {"Residential Address", m_person.address},
    };
    for (const auto &[label, value] : fixed)
        column->addWidget(RecordUi::infoRow(label, value, 200, card));
    return tab;
}

// Uses the stored pointer and does no lookup, so it leaves the rows alone until services() has
// found the holder.
void UserDetailScreen::rebuildServices() {
    if (m_services)
        m_serviceRows->follow(m_services->services());
}

// Redraws the whole list, since each row's number and delete action depend on its position. With
// three notes, deleting the second (i = 1) moves the third to index 1, where it is redrawn as 2
// and "Note #202". Changing m_notes without this call would leave rows that delete the wrong note.
void UserDetailScreen::rebuildNotes() {
    clear(m_notesList);
    QWidget *owner = m_notesList->parentWidget();
    for (int i = 0; i < m_notes.size(); ++i) {
        // Dividers go between rows only: three notes get two, a single note none.
        if (i > 0)
            m_notesList->addWidget(RecordUi::divider(owner));
        auto *row = new QWidget(owner);
        row->setObjectName(QStringLiteral("noteRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 10, 0, 10);
        line->setSpacing(12);
        auto *number = new QLabel(QString::number(i + 1), row);
        number->setObjectName(QStringLiteral("noteNumber"));
        number->setFixedSize(32, 32);
        number->setAlignment(Qt::AlignCenter);
        // The radius is half of the fixed 32 pixels, which makes the number's background a circle.
        number->setStyleSheet(
            AppTheme::sheet(QStringLiteral("background: @warningTint; color: @primary;"
                                           " border-radius: 16px; font-weight: bold;")));
        line->addWidget(number);
        auto *text = new QVBoxLayout;
        auto *title = new QLabel(m_notes.at(i), row);
        title->setObjectName(QStringLiteral("noteText"));
        title->setWordWrap(true);
        text->addWidget(title);
        // The numbers follow the positions.
        auto *subtitle =
            new QLabel("Logged by Workshop Manager • Note #" + QString::number(i + 201), row);
        subtitle->setObjectName(QStringLiteral("noteSubtitle"));
        subtitle->setStyleSheet(
            AppTheme::sheet(QStringLiteral("color: @mutedText; font-size: 12px;")));
        text->addWidget(subtitle);
        line->addLayout(text, 1);
        auto *remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("noteDelete"));
        remove->setIcon(AppIcon::icon(QStringLiteral("trash-2"), AppTheme::mutedIcon, 18));
        remove->setAutoRaise(true);
        remove->setCursor(Qt::PointingHandCursor);
        // The index is captured by value and holds only for this drawing of the list; the size
        // check ignores one that is past the end. The rebuild discards the row this button sits
        // in, which works because clear() postpones the deletion.
        connect(remove, &QToolButton::clicked, this, [this, i] {
            if (i < m_notes.size())
                m_notes.removeAt(i);
            rebuildNotes();
        });
        line->addWidget(remove);
        m_notesList->addWidget(row);
        // Rows added while the page is already visible start hidden, so each is shown explicitly.
        row->show();
    }
}

// A coroutine that pauses while the dialog is open and resumes with its result. The page may be
// destroyed in between, so `self` is taken before the pause and checked before any member is used.
// A standard exception ends it without adding a note.
QCoro::Task<> UserDetailScreen::showAddNoteDialog() {
    try {
        QPointer<UserDetailScreen> self(this);
        auto build = [](QWidget *parent) -> QWidget * {
            auto *content = new QWidget(parent);
            content->setObjectName(QStringLiteral("noteDialog"));
            content->setMinimumWidth(420);
            auto *column = new QVBoxLayout(content);
            column->setContentsMargins(24, 24, 24, 20);
            column->setSpacing(16);
            column->addWidget(heading(QStringLiteral("Add Staff Log Note"), content));
            column->addWidget(keptNote(content));
            auto *field = new AppTextField(content);
            field->setObjectName(QStringLiteral("noteField"));
            field->setMultiLine(3);
            field->setHint(QStringLiteral("Enter observation, feedback or internal review..."));
            column->addWidget(field);
            auto *actions = new QHBoxLayout;
            actions->addStretch(1);
            auto *cancel = new QPushButton(QStringLiteral("Cancel"), content);
            cancel->setObjectName(QStringLiteral("noteCancel"));
            auto *save = new QPushButton(QStringLiteral("Save Note"), content);
            save->setObjectName(QStringLiteral("noteSave"));
            actions->addWidget(cancel);
            actions->addWidget(save);
            column->addLayout(actions);
            // Closing with no value is what marks a cancel; Save below passes the trimmed text as
            // a QString instead.
            QObject::connect(cancel, &QPushButton::clicked, cancel,
                             [cancel] { OverlayHost::close(cancel); });
            QObject::connect(save, &QPushButton::clicked, save, [save, field] {
                // Blanks alone do nothing; the dialog stays open.
                const QString text = field->text().trimmed();
                if (!text.isEmpty())
                    OverlayHost::close(save, text);
            });
            return content;
        };
        // Named arguments: GCC 12 destroys temporaries inside co_await twice.
        const std::function<QWidget *(QWidget *)> builder = build;
        const DialogOptions options;
        const std::any result = co_await showAppDialog(this, builder, options);
        if (!self)
            co_return;
        // The pointer form of any_cast gives null for an empty result or another type instead of
        // throwing, so a cancelled dialog adds nothing.
        if (const auto *text = std::any_cast<QString>(&result)) {
            // The newest note goes first, so existing ones move down: the note shown as 1 and #201
            // becomes 2 and #202.
            m_notes.prepend(*text);
            rebuildNotes();
        }
    } catch (const std::exception &) {
    }
}
