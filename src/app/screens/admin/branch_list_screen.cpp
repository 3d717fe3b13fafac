/*
 * Describes the branch list page as a configuration that RecordListPage runs, and builds the side
 * panel for one branch. The configuration ties the branch store to a row mapping, a search key and
 * two openers, one for viewing and one for editing. Viewing copies the branch into a panel, so an
 * open panel keeps showing what it was opened with. Editing, from the list or from the panel, ends
 * in a push of the branch form's route with the whole branch as its argument.
 */
#include "screens/admin/branch_list_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "providers/branch_provider.h"
#include "records/common/record_ui.h"
#include "records/lists/record_list_parts.h"
#include "records/store/missing_id.h"
#include "screens/admin/admin_texts.h"
#include "ui/app_icon.h"
#include "ui/navigator.h"
#include "ui/network_image_view.h"
#include "ui/side_panel.h"
#include "widgets/vehicle_sale_card_delegate.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The dash is built on the first call and kept for the whole run, so the returned reference stays
// valid.
const QString &noBranchCount() {
    static const QString dash = QStringLiteral("\u2014");
    return dash;
}

// Maps a branch to the card's row. The four values are matched to lineLabels() by position, phone,
// e-mail, staff and vehicles, so a change of order here needs the same change there. A branch with
// 4 staff and 12 vehicles gives "4 Employees" and "12 Registered"; with countsUnknown set both
// become the dash, so an unknown count is not shown as 0.
VehicleSaleRowView branchRow(const BranchModel &branch) {
    VehicleSaleRowView row;
    row.id = branch.id;
    row.title = branch.branchName;
    row.subtitle =
        QStringLiteral("Code: ") + branch.branchCode + QStringLiteral(" \u2022 ") + branch.address;
    row.status = branch.status;
    row.values = {branch.contactNumber, branch.email,
                  branch.countsUnknown
                      ? noBranchCount()
                      : QString::number(branch.totalStaff) + QStringLiteral(" Employees"),
                  branch.countsUnknown
                      ? noBranchCount()
                      : QString::number(branch.totalVehicles) + QStringLiteral(" Registered")};
    // Goes with the cleared remove of the list source in listKind(): neither the row nor the
    // source offers a delete.
    row.canDelete = false;
    return row;
}

// Only the name goes into the search key; the code, address, phone and e-mail are on the card but
// are not added here.
void searchBranch(const BranchModel &branch, SearchKey &key) {
    key.addAnyCase(branch.branchName);
}

// Does nothing when the widget has no navigator above it. The argument is a std::any holding
// exactly a BranchModel, and std::any_cast matches the exact type, so whoever reads it must ask
// for that type.
void openBranchForm(QWidget *context, const BranchModel &branch) {
    if (Navigator *navigator = Navigator::of(context))
        navigator->pushNamed(Routes::branchAdd, std::any(branch));
}

void showBranchDetail(QWidget *page, const std::any &record) {
    // The pointer form of any_cast gives null for an empty or differently typed record instead of
    // throwing, so such a record opens no panel.
    const auto *branch = std::any_cast<BranchModel>(&record);
    if (!branch)
        return;
    SidePanelOptions options;
    // The panel never gets wider than its window: a window of 1000 gives 420, one of 360 gives
    // 360.
    options.width = [](int window) { return std::min(420, window); };
    options.durationMs = 280;
    options.barrierOpacity = 0.38;
    options.barrierLabel = QStringLiteral("Branch Details");
    // The branch is copied into the closure because the pointer refers into the caller's record,
    // which need not outlive this call.
    std::function<QWidget *(QWidget *)> build = [shown = *branch](QWidget *parent) -> QWidget * {
        return new BranchDetailPanel(shown, parent);
    };
    showSidePanel(page, std::move(build), std::move(options));
}

// Opens the form only when a record holding a branch is given; without one nothing opens. It
// awaits nothing, so the task is finished as soon as the form has been pushed, and its empty
// result says nothing about whether the user saved.
QCoro::Task<std::any> editBranch(QWidget *page, std::optional<std::any> record) {
    if (record)
        if (const auto *branch = std::any_cast<BranchModel>(&*record))
            openBranchForm(page, *branch);
    co_return std::any();
}

// The colour names in `sheet`, such as @white, are resolved here through AppTheme, so callers pass
// the raw text.
QLabel *branchPill(const QString &text, const QString &name, const QString &sheet,
                   QWidget *parent) {
    auto *pill = new QLabel(text, parent);
    pill->setObjectName(name);
    pill->setFont(RecordListParts::rowFont(AppTheme::fontCaption, true));
    pill->setStyleSheet(AppTheme::sheet(sheet));
    return pill;
}

QWidget *branchSectionHeader(const QString &title, const QString &iconName, QWidget *parent) {
    return AdminTexts::iconHeading(iconName, AppTheme::primary, title, 13, parent);
}

// Builds one "icon, label: value" tile. All tiles share the object name "detailRow", and the
// rowLabel property is what tells one from another.
QWidget *branchInfoRow(const QString &iconName, const QString &label, const QString &value,
                       QWidget *parent) {
    auto *tile = new QFrame(parent);
    tile->setObjectName(QStringLiteral("detailRow"));
    tile->setProperty("rowLabel", label);
    // QLabel is itself a QFrame, so a plain QFrame selector would also tint and round the labels
    // inside the tile; the object name limits the rule to the tile.
    tile->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QFrame#detailRow { background: @neutralTint; border-radius: 8px; }")));
    auto *line = new QHBoxLayout(tile);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(8);
    auto *icon = new QLabel(tile);
    icon->setPixmap(AppIcon::pixmap(iconName, AppTheme::mutedText, 16));
    line->addWidget(icon);
    auto *caption = new QLabel(label + QStringLiteral(": "), tile);
    caption->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
    line->addWidget(caption);
    auto *text = new QLabel(value, tile);
    text->setObjectName(QStringLiteral("detailValue"));
    text->setWordWrap(true);
    text->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
    // The stretch gives the value all the width left by icon and caption, and with word wrap a
    // long address grows downwards instead of widening the panel.
    line->addWidget(text, 1);
    return tile;
}

} // namespace

// The captions of the card's value lines, in the order in which branchRow() fills row.values.
const QStringList &BranchListScreen::lineLabels() {
    static const QStringList labels{"Contact Phone", "Contact Email", "Total Staff",
                                    "Vehicles Serviced"};
    return labels;
}

// Assembles everything the base page needs to know about branches. It is static because the
// constructor passes its result to RecordListPage before the screen itself exists, so nothing in
// it may depend on an instance.
RecordListKind BranchListScreen::listKind() {
    RecordListKind k;
    k.route = Routes::branchList;
    k.title = QStringLiteral("Workshop Branches");
    k.subtitle = QStringLiteral("Manage multi-location service bays & workshops");
    k.pageName = QStringLiteral("branchListScreen");
    k.columnName = QStringLiteral("branchListColumn");
    k.spacing = 12;
    k.columnMargins = QMargins(0, 12, 0, 16);
    k.addPlacement = RecordListKind::AddPlacement::None;
    k.emptyText = QStringLiteral("No branches found");
    k.emptyMargins = QMargins(0, 24, 0, 24);
    // The delegate gets the view as its parent, so Qt deletes it together with the view.
    k.delegate = [](QObject *view) -> RecordRowDelegate * {
        return new VehicleSaleCardDelegate(lineLabels(), view);
    };
    // No delete offered: the branches' store without its remove.
    auto source = RecordListSource<BranchProvider, BranchModel>::ofStore(
        [](auto &holder) -> auto & { return holder.branchStore(); });
    // The source has to be adjusted before bindRows(), since it is moved in there and later
    // changes to this variable would not reach the list.
    source.remove = nullptr;
    // Loading goes through the provider's own fetchBranches() in place of whatever load ofStore()
    // set up.
    source.load = [](BranchProvider &holder) { return holder.fetchBranches(); };
    k.bindRows(std::move(source), &branchRow, &searchBranch);
    // The holder loads its branches when it is made.
    k.opening = RecordListKind::Opening::Follow;
    k.openDetail = showBranchDetail;
    k.openForm = editBranch;
    // editBranch() finishes when the form opens, not when it is saved, so a reload tied to its end
    // would fetch the list before anything had been edited.
    k.reloadAfterSave = false;
    return k;
}

BranchListScreen::BranchListScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}

// Lays out the panel from top to bottom: a header band, a scrolling body that takes the spare
// height, and a footer with two buttons. The labels are filled once from m_branch and are not
// updated afterwards; the Edit handler reads the same member.
BranchDetailPanel::BranchDetailPanel(BranchModel branch, QWidget *parent)
    : QWidget(parent)
    , m_branch(std::move(branch)) {
    setObjectName(QStringLiteral("branchDetailPanel"));
    // A plain QWidget subclass does not paint a style sheet background by itself; without this
    // attribute the white set below would not be drawn.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(
        AppTheme::sheet(QStringLiteral("QWidget#branchDetailPanel { background: @white; }")));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("branchDetailHeader"));
    header->setStyleSheet(AppTheme::sheet(QStringLiteral(
        "QFrame#branchDetailHeader { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 @drawerBottom, stop:1 @drawerTop); }")));
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(20, 18, 16, 18);
    headerColumn->setSpacing(10);
    auto *topLine = new QHBoxLayout;
    auto *picture = new NetworkImageView(header);
    picture->setFixedSize(56, 56);
    picture->setCornerRadius(12);
    picture->setPlaceholderIcon(QStringLiteral("building-2"));
    picture->setPlaceholderColor(AppTheme::withAlpha(AppTheme::white, 0.15));
    picture->setPlaceholderForeground(AppTheme::white);
    // A missing picture address and an empty one are treated alike: no source is set and the
    // building icon stays as the placeholder.
    if (m_branch.branchImageUrl && !m_branch.branchImageUrl->isEmpty())
        picture->setSource(*m_branch.branchImageUrl);
    topLine->addWidget(picture);
    topLine->addStretch(1);
    auto *close = new QPushButton(header);
    close->setObjectName(QStringLiteral("branchDetailClose"));
    close->setIcon(AppIcon::icon(QStringLiteral("x"), AppTheme::white, 20));
    close->setToolTip(QStringLiteral("Close"));
    close->setCursor(Qt::PointingHandCursor);
    close->setFlat(true);
    close->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    topLine->addWidget(close, 0, Qt::AlignTop);
    headerColumn->addLayout(topLine);
    auto *name = new QLabel(m_branch.branchName, header);
    name->setObjectName(QStringLiteral("branchDetailName"));
    name->setWordWrap(true);
    name->setFont(RecordListParts::rowFont(20, true));
    name->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @white;")));
    headerColumn->addWidget(name);
    auto *pills = new QHBoxLayout;
    pills->setSpacing(8);
    pills->addWidget(branchPill(m_branch.branchCode, QStringLiteral("branchDetailCode"),
                                QStringLiteral("color: @white; background: @white/40;"
                                               " border-radius: 10px; padding: 3px 10px;"),
                                header));
    // The comparison is exact and case-sensitive. "Active" gives the green pill; every other
    // status, "active" and an empty one included, gives the red pill.
    const bool active = m_branch.status == QLatin1String("Active");
    pills->addWidget(branchPill(
        QStringLiteral("\u25CF ") + m_branch.status, QStringLiteral("branchDetailStatus"),
        active ? QStringLiteral("color: @white; background: @success; border-radius: 10px;"
                                " padding: 3px 10px;")
               : QStringLiteral("color: @white; background: @error; border-radius: 10px;"
                                " padding: 3px 10px;"),
        header));
    pills->addStretch(1);
    headerColumn->addLayout(pills);
    layout->addWidget(header);

    // The helper returns three parts with separate roles: rows go into body.column, their parent
    // is body.page, and body.scroll is what enters the panel's layout.
    RecordUi::ScrollingColumn body = RecordUi::scrollingColumn(AppTheme::sidePanelMargin, 10);
    body.column->addWidget(branchSectionHeader(QStringLiteral("Contact Information"),
                                               QStringLiteral("phone"), body.page));
    body.column->addWidget(branchInfoRow(QStringLiteral("phone"), QStringLiteral("Phone"),
                                         m_branch.contactNumber, body.page));
    body.column->addWidget(
        branchInfoRow(QStringLiteral("mail"), QStringLiteral("Email"), m_branch.email, body.page));
    body.column->addSpacing(8);
    body.column->addWidget(branchSectionHeader(QStringLiteral("Location Details"),
                                               QStringLiteral("map-pin"), body.page));
    body.column->addWidget(branchInfoRow(QStringLiteral("map-pin"), QStringLiteral("Address"),
                                         m_branch.address, body.page));
    // Pointers avoid copying the optionals and fix the order of the rows. In the loop *value is
    // therefore the optional and **value its text; a place that is absent or empty gets no row,
    // while phone, e-mail and address above get theirs even when empty.
    const std::pair<const char *, const std::optional<QString> *> places[] = {
        {"City", &m_branch.cityName},
        {"State", &m_branch.stateName},
        {"Country", &m_branch.countryName}};
    for (const auto &[label, value] : places)
        if (*value && !(*value)->isEmpty())
            body.column->addWidget(branchInfoRow(QStringLiteral("map-pin"),
                                                 QString::fromLatin1(label), **value, body.page));
    // Only the first ten characters are shown, which for a timestamp starting with a four-digit
    // year, month and day leaves out the time. A shorter text is shown whole.
    if (m_branch.createdAt && !m_branch.createdAt->isEmpty())
        body.column->addWidget(branchInfoRow(QStringLiteral("calendar"),
                                             QStringLiteral("Created On"),
                                             m_branch.createdAt->left(10), body.page));
    // Takes up the spare height, so that a branch with few rows keeps them together at the top.
    body.column->addStretch(1);
    layout->addWidget(body.scroll, 1);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(20, 12, 20, 16);
    footer->setSpacing(12);
    auto *closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setIcon(AppIcon::icon(QStringLiteral("x"), AppTheme::primary, 16));
    AppTheme::setButtonStyle(closeButton, AppTheme::ButtonStyle::Outlined);
    auto *edit = new QPushButton(QStringLiteral("Edit Branch"), this);
    edit->setObjectName(QStringLiteral("editBranchButton"));
    edit->setIcon(AppIcon::icon(QStringLiteral("pencil"), AppTheme::white, 16));
    AppTheme::setButtonStyle(edit, AppTheme::ButtonStyle::Primary);
    // Equal stretch factors split the footer's width evenly between the two buttons, whatever
    // their texts.
    for (QPushButton *button : {closeButton, edit}) {
        button->setMinimumHeight(42);
        button->setCursor(Qt::PointingHandCursor);
        footer->addWidget(button, 1);
    }
    layout->addLayout(footer);

    connect(close, &QPushButton::clicked, this, [this] { Navigator::popFrom(this); });
    connect(closeButton, &QPushButton::clicked, this, [this] { Navigator::popFrom(this); });
    // Swaps the panel for the form. The order matters: check the id, fetch the navigator and copy
    // the branch, close the panel, and only then push the route.
    connect(edit, &QPushButton::clicked, this, [this] {
        // A branch without an id names nothing a save could change.
        if (MissingId::of(m_branch.id)) {
            // The panel stays open here, so the user can still read the branch after the message.
            RecordUi::showFailure(this, MissingId::editText());
            return;
        }
        // The form opens on the page's navigator once the panel is closed.
        QPointer<Navigator> pages = Navigator::of(parentWidget());
        // Closing may destroy the panel and m_branch with it, so the branch is copied first and
        // only local variables are used after the pop. The navigator is held by a QPointer for the
        // same reason: if it goes away too, the push is skipped.
        const BranchModel shown = m_branch;
        Navigator::popFrom(this);
        if (pages)
            pages->pushNamed(Routes::branchAdd, std::any(shown));
    });
}
