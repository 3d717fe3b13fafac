/*
 * Presents the branch administrators as a list in columns, and one administrator's profile as a
 * read-only panel. listKind() gathers the texts, the store, the fetch call and the panel classes
 * into one description, and the list page is built from that. The profile is drawn once, in its
 * constructor, from its own copy of the record: infoLines() picks the lines and the constructor
 * lays them out. It sends no request and does not follow later changes to the stored record.
 */
#include "screens/users/branch_admin_screens.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "providers/branch_provider.h"
#include "records/common/record_ui.h"
#include "screens/users/branch_admin_form_screen.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "ui/side_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

PersonRowView adminRow(const BranchAdminModel &b) {
    PersonRowView row;
    row.id = b.id;
    row.avatarText = RecordUi::initialOf(b.fullName(), "B", false);
    row.avatarBackground = AppTheme::peachTint;
    row.name = b.fullName();
    row.email = b.email.isEmpty() ? QStringLiteral("N/A") : b.email;
    row.mobile = b.mobile;
    // The list kind below binds no delete call either, so the two have to change together.
    row.canDelete = false;
    return row;
}

// "0" and "1" become words; any other text, such as "Other", comes back unchanged.
QString adminGender(const QString &gender) {
    if (gender == QLatin1String("0"))
        return QStringLiteral("Male");
    if (gender == QLatin1String("1"))
        return QStringLiteral("Female");
    return gender;
}

} // namespace

// ---- BranchAdminListScreen ----------------------------------------------------------------------

PersonListKind BranchAdminListScreen::listKind() {
    PersonListKind k;
    k.route = Routes::branchAdminList;
    k.title = "Branch Administrators";
    k.subtitle = "Branch managers with workshop management access";
    k.addPlacement = PersonListKind::AddPlacement::None;
    k.cardTitle = "Branch Administrators";
    // Of the two counts, this takes the second, `held`; the customer list takes the first,
    // `shown`.
    k.cardSubtitle = [](int, int held) {
        return "Total " + QString::number(held) + " branch admins";
    };
    k.loading = PersonListKind::Loading::SpinnerInCard;
    k.loadingText = "Loading...";
    k.emptyText = "No branch admins registered";
    k.layout = PersonListKind::RowLayout::Columns;
    k.bindList<BranchAdminModel>(
        [](auto &users) -> auto & { return users.branchAdminStore(); },
        &UserProvider::fetchBranchAdmins, adminRow);
    // The branches load with the page (they are not shown here).
    k.alsoLoad = [](QWidget *page) {
        // Without a provider root the branches are simply not requested; adminRow() uses nothing
        // from them.
        if (ProviderRoot *root = Providers::of(page))
            root->read<BranchProvider>().fetchBranches();
    };
    k.bindPanels<BranchAdminModel, BranchAdminFormScreen, BranchAdminDetailScreen>();
    return k;
}

BranchAdminListScreen::BranchAdminListScreen(QWidget *parent)
    : RecordListPage(listKind().page(), parent) {}

// ---- BranchAdminDetailScreen --------------------------------------------------------------------

QList<std::pair<QString, QString>> BranchAdminDetailScreen::infoLines(const BranchAdminModel &b) {
    // Name, e-mail, mobile number and branch ID get a line even when empty; the others are left
    // out when absent or empty. A record with none of the optional values gives four lines, and a
    // gender of "1" adds a fifth, reading "Female".
    QList<std::pair<QString, QString>> lines;
    // Without a `shown` function the value appears as stored. The lambda holds `lines` by
    // reference, so it must not outlive this call.
    auto optional = [&lines](const QString &label, const std::optional<QString> &value,
                             const std::function<QString(const QString &)> &shown = {}) {
        if (value && !value->isEmpty())
            lines.append({label, shown ? shown(*value) : *value});
    };
    lines.append({QStringLiteral("Full Name"), b.fullName()});
    optional(QStringLiteral("Display Name"), b.displayName);
    lines.append({QStringLiteral("Email"), b.email});
    lines.append({QStringLiteral("Mobile"), b.mobile});
    optional(QStringLiteral("Landline No."), b.landlineNo);
    lines.append({QStringLiteral("Branch ID"), b.branchId});
    optional(QStringLiteral("Gender"), b.gender, adminGender);
    optional(QStringLiteral("Date of Birth"), b.dob);
    optional(QStringLiteral("Address"), b.address);
    return lines;
}

BranchAdminDetailScreen::BranchAdminDetailScreen(BranchAdminModel admin, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("branchAdminDetail"));
    // A child widget does not fill its background by default, so what lies beneath the panel could
    // show through.
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(RecordUi::panelTopBar(
        QStringLiteral("Branch Admin Profile"), [this] { Navigator::popFrom(this); }, this));

    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("adminHeader"));
    // QLabel is itself a QFrame, so a rule without the object name would also reach the labels
    // inside the header.
    header->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QFrame#adminHeader { background: @white; }")));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 16, 20, 16);
    headerRow->setSpacing(16);
    headerRow->addWidget(RecordUi::avatar(RecordUi::initialOf(admin.fullName(), "B", false), 68,
                                          AppTheme::avatarTint, QString(), 26, header));
    auto *lines = new QVBoxLayout;
    lines->setSpacing(6);
    auto *name = new QLabel(admin.fullName(), header);
    name->setObjectName(QStringLiteral("adminName"));
    QFont nameFont = name->font();
    nameFont.setPixelSize(AppTheme::fontTitle);
    nameFont.setBold(true);
    name->setFont(nameFont);
    lines->addWidget(name);
    auto *contact = new QHBoxLayout;
    contact->setSpacing(12);
    contact->addWidget(RecordUi::chip(QStringLiteral("Branch Admin"), AppTheme::avatarTint,
                                      AppTheme::primary, header));
    contact->addWidget(RecordUi::iconText(QStringLiteral("phone"), admin.mobile,
                                          AppTheme::mutedIcon, header,
                                          QStringLiteral("adminMobile")));
    contact->addWidget(RecordUi::iconText(QStringLiteral("mail"), admin.email, AppTheme::mutedIcon,
                                          header, QStringLiteral("adminEmail")));
    // Takes the spare width, which keeps the chip and the contact texts together on the left.
    contact->addStretch(1);
    lines->addLayout(contact);
    headerRow->addLayout(lines, 1);
    column->addWidget(header);
    column->addWidget(RecordUi::divider(this));

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Has no parent yet; setWidget() below makes the scroll area its owner.
    auto *page = new QWidget;
    auto *pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(16, 16, 16, 16);
    QWidget *card = RecordUi::flatCard(page);
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(16, 14, 16, 14);
    cardColumn->setSpacing(4);
    auto *heading = new QLabel(QStringLiteral("General Information"), card);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    cardColumn->addWidget(heading);
    cardColumn->addWidget(RecordUi::divider(card));
    for (const auto &[label, value] : infoLines(admin))
        cardColumn->addWidget(RecordUi::infoRow(label, value, 160, card));
    pageColumn->addWidget(card);
    pageColumn->addStretch(1);
    // Qt wants the page's layout in place before this call, or the page may stay invisible.
    scroll->setWidget(page);
    column->addWidget(scroll, 1);
}
