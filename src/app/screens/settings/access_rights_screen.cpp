/*
 * Lets the user tick one role's permissions in a grid of modules and sends that grid to the
 * general settings. A role name selects a list in a fixed table, defaultsFor() turns it into
 * permission models, and showRole() puts these into m_permissions and the checkboxes. A click on a
 * box writes back to m_permissions, which savePermissions() sends after a confirmation. The module
 * list, the table, m_permissions and m_boxes are matched by position alone, so they must keep the
 * same order and length.
 */
#include "screens/settings/access_rights_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "providers/settings_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_rows.h"
#include "records/forms/record_form_save.h"
#include "records/lists/app_scaffold.h"
#include "ui/app_dropdown.h"
#include "ui/app_icon.h"
#include "ui/busy_button.h"
#include "ui/providers.h"
#include "ui/snack_bar_host.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The position in this list is the module's index everywhere else. A new module also needs an
// entry at the same place in each role's list in grantOf(), or at() there runs past the end.
const QStringList modules{
    "Customers",          "Vehicles",          "Job Cards & Services", "Quotations",
    "Invoices & Billing", "Inventory & Stock", "Reports & Analytics",  "System Settings",
};

// The first string of each pair is the role's key in grantOf(), the second the longer wording. A
// role added here without a list there would show an empty grid.
const QList<DropdownItem> roles{
    {"Admin", "Super Admin (Full Access)"},         {"Employee", "Employee / Technician"},
    {"Customer", "Customer (Vehicle Owner)"},       {"Accountant", "Accountant"},
    {"Support Staff", "Support Staff / Reception"},
};

// Per role, per module: the granted permissions as "v", "a", "e", "d".
const char *grantOf(const QString &role, int module) {
    // Each list has eight entries in the order of modules. For "Accountant", index 3 (Quotations)
    // holds "vae": view, add and edit, but not delete. An empty string grants nothing.
    static const QHash<QString, QList<const char *>> table{
        {"Admin", {"vaed", "vaed", "vaed", "vaed", "vaed", "vaed", "v", "vaed"}},
        {"Employee", {"vae", "vae", "vae", "vae", "v", "vae", "", ""}},
        {"Customer", {"v", "v", "v", "v", "v", "", "", ""}},
        {"Accountant", {"vae", "vae", "v", "vae", "vae", "v", "v", ""}},
        {"Support Staff", {"vae", "vae", "vae", "vae", "v", "v", "", ""}},
    };
    const auto it = table.constFind(role);
    // An unknown role yields "", so all four flags come out false. For a known role, module must
    // lie between 0 and 7.
    return it == table.constEnd() ? "" : it->at(module);
}

// What "Save Permissions" sends: the role chosen and its grid.
struct AccessRightsGrid {
    // Held as the dropdown gives it and lower-cased only when sent: "Support Staff" goes out as
    // "support staff".
    QString role;
    QList<RolePermissionModel> permissions;
};

const QList<FormRow<AccessRightsGrid>> &accessRightsGridRows() {
    using Row = FormRow<AccessRightsGrid>;
    static const QList<Row> rows{
        Row::setting(
            "role",
            [](const AccessRightsGrid &grid) { return Json(grid.role.toLower().toStdString()); }),
        Row::setting("permissions",
                     [](const AccessRightsGrid &grid) {
                         // Made an array up front, because a default Json is null and a grid
                         // without rows should still be sent as a list.
                         Json list = Json::array();
                         for (const RolePermissionModel &permission : grid.permissions)
                             list.push_back(permission.toJson());
                         return list;
                     }),
    };
    return rows;
}

// The grid goes as one object under "access_rights" of the general settings.
const QList<FormRow<AccessRightsGrid>> &accessRightsBodyRows() {
    static const QList<FormRow<AccessRightsGrid>> rows{
        FormRow<AccessRightsGrid>::setting("access_rights",
                                           [](const AccessRightsGrid &grid) {
                                               // The inner rows build the nested object, so the
                                               // body has the form {"access_rights": {"role":
                                               // "employee", "permissions": [...]}}.
                                               return RecordFormRows<AccessRightsGrid>(
                                                          accessRightsGridRows(), true)
                                                   .bodyFrom(grid);
                                           }),
    };
    return rows;
}

} // namespace

QList<RolePermissionModel> AccessRightsScreen::defaultsFor(const QString &role) {
    QList<RolePermissionModel> rows;
    for (int index = 0; index < modules.size(); ++index) {
        const QString granted = QString::fromLatin1(grantOf(role, index));
        // The four flags are given by position as view, add, edit and delete, so "vae" becomes
        // true, true, true, false. The order of the letters in the table does not matter.
        rows.append({modules.at(index), granted.contains(QLatin1Char('v')),
                     granted.contains(QLatin1Char('a')), granted.contains(QLatin1Char('e')),
                     granted.contains(QLatin1Char('d'))});
    }
    return rows;
}

AccessRightsScreen::AccessRightsScreen(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("accessRightsScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    AppScaffold::Fields fields;
    fields.currentRoute = Routes::accessRights;
    fields.title = QStringLiteral("Access Rights Matrix");
    fields.subtitle =
        QStringLiteral("Configure module view, add, edit & delete permissions per user role");
    fields.body = buildBody();
    layout->addWidget(new AppScaffold(std::move(fields), this));
    // Has to come after buildBody(), which creates the dropdown and the boxes that showRole()
    // sets. It fills the grid for the role m_role starts with.
    showRole(m_role);
}

// Builds the scrolling page and sets m_roleChoice, m_boxes and m_save on the way. The boxes start
// unticked; showRole() gives them their state. The returned widget has no parent yet and is handed
// to the scaffold through its fields.
QWidget *AccessRightsScreen::buildBody() {
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(16);

    auto *roleLine = new QHBoxLayout;
    auto *roleLabel = new QLabel(QStringLiteral("Select Role: "), page);
    roleLabel->setFont(AppTheme::pixelFont(roleLabel->font(), AppTheme::fontBody, QFont::Bold));
    roleLine->addWidget(roleLabel);
    m_roleChoice = new AppDropdown(page);
    m_roleChoice->setObjectName(QStringLiteral("accessRole"));
    m_roleChoice->setItems(roles);
    m_roleChoice->setMinimumWidth(280);
    roleLine->addWidget(m_roleChoice);
    roleLine->addStretch(1);
    column->addLayout(roleLine);
    // An empty choice leaves the current role and its grid as they are.
    connect(m_roleChoice, &AppDropdown::valueChanged, this, [this](std::optional<QString> value) {
        if (value)
            showRole(*value);
    });

    auto *card = new QFrame(page);
    card->setObjectName(QStringLiteral("accessMatrix"));
    card->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QFrame#accessMatrix { background: @white; border: 1px solid @cardBorder;"
                       " border-radius: 8px; } QFrame#accessMatrixHead { background: @primaryTint;"
                       " border: none; border-radius: 0px; }")));
    auto *grid = new QGridLayout(card);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    grid->setColumnStretch(0, 3);
    auto *head = new QFrame(card);
    head->setObjectName(QStringLiteral("accessMatrixHead"));
    head->setMinimumHeight(44);
    grid->addWidget(head, 0, 0, 1, 5);
    const QStringList titles{"Module Name", "View", "Add", "Edit", "Delete"};
    for (int col = 0; col < titles.size(); ++col) {
        auto *title = new QLabel(titles.at(col), card);
        title->setFont(AppTheme::pixelFont(title->font(), AppTheme::fontBody, QFont::Bold));
        title->setContentsMargins(col == 0 ? 16 : 0, 0, 0, 0);
        grid->addWidget(title, 0, col,
                        col == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        if (col > 0)
            grid->setColumnStretch(col, 1);
    }
    for (int row = 0; row < modules.size(); ++row) {
        const int line = row * 2 + 1;
        grid->addWidget(RecordUi::divider(card), line, 0, 1, 5);
        auto *name = new QLabel(modules.at(row), card);
        name->setFont(AppTheme::pixelFont(name->font(), AppTheme::fontBody, QFont::DemiBold));
        name->setContentsMargins(16, 12, 0, 12);
        grid->addWidget(name, line + 1, 0);
        QList<QCheckBox *> boxes;
        for (int col = 1; col <= 4; ++col) {
            auto *box = new QCheckBox(card);
            box->setObjectName(QStringLiteral("access_%1_%2").arg(row).arg(col));
            box->setCursor(Qt::PointingHandCursor);
            grid->addWidget(box, line + 1, col, Qt::AlignCenter);
            // Connected to clicked and not to toggled, because clicked comes from the user while
            // setChecked() in showRole() does not emit it. The permission is looked up by row at
            // each click, since showRole() replaces the whole list.
            connect(box, &QCheckBox::clicked, this, [this, row, col](bool on) {
                RolePermissionModel &permission = m_permissions[row];
                // Lists the flags in column order. Column 0 is the module name, so column 3 picks
                // index 2, canEdit.
                bool *flags[] = {&permission.canView, &permission.canAdd, &permission.canEdit,
                                 &permission.canDelete};
                *flags[col - 1] = on;
            });
            boxes.append(box);
        }
        // Appended in module order, so the box for a module and column is m_boxes[row][col - 1].
        m_boxes.append(boxes);
    }
    column->addWidget(card);

    m_save = new BusyButton(QStringLiteral("Save Permissions"), page);
    m_save->setObjectName(QStringLiteral("accessSave"));
    m_save->setIcon(AppIcon::icon(QStringLiteral("check"), AppTheme::white, 18));
    m_save->setRingColor(AppTheme::white);
    m_save->setMinimumHeight(44);
    m_save->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(m_save, AppTheme::ButtonStyle::Primary);
    connect(m_save, &QPushButton::clicked, this, [this] { savePermissions(); });
    auto *saveLine = new QHBoxLayout;
    saveLine->addStretch(1);
    saveLine->addWidget(m_save);
    column->addLayout(saveLine);
    column->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

// A role's built-in grid replaces the whole grid; unsaved ticks go.
void AccessRightsScreen::showRole(const QString &role) {
    m_role = role;
    m_roleChoice->setValue(role);
    // The data is set here as well as the boxes below, because ticking a box from code does not
    // run the click handler that writes to m_permissions.
    m_permissions = defaultsFor(role);
    for (int row = 0; row < m_permissions.size(); ++row) {
        const RolePermissionModel &permission = m_permissions.at(row);
        // Must name the flags in the same order as the click handler in buildBody(), or a box
        // would show one permission and change another.
        const bool flags[] = {permission.canView, permission.canAdd, permission.canEdit,
                              permission.canDelete};
        for (int col = 0; col < 4; ++col)
            m_boxes.at(row).at(col)->setChecked(flags[col]);
    }
}

// Asks first, then sends the grid and waits for the outcome. Each co_await may outlast the page,
// so members are touched afterwards only once self has been checked.
QCoro::Task<> AccessRightsScreen::savePermissions() {
    // A call made while a write is under way does nothing.
    if (m_saving)
        co_return;
    QPointer<AccessRightsScreen> self(this);
    // Copied once, so the question, the body and the messages name the same role even if another
    // is chosen during the write.
    const QString role = m_role;
    RecordUi::ConfirmTexts question{QStringLiteral("Replace saved permissions?"),
                                    QStringLiteral("The saved permissions of ") + role +
                                        QStringLiteral(" will be replaced by this grid."),
                                    QStringLiteral("Cancel"), QStringLiteral("Save")};
    const bool confirmed = co_await RecordUi::confirmDialog(this, std::move(question));
    // A page that was closed during the question and a refusal both end here, before anything is
    // sent or m_saving is set.
    if (!self || !confirmed)
        co_return;
    ProviderRoot *root = Providers::of(this);
    if (!root)
        co_return;
    QPointer<SettingsProvider> settings = &root->read<SettingsProvider>();
    m_saving = true;
    Json body = RecordFormRows<AccessRightsGrid>(accessRightsBodyRows(), true)
                    .bodyFrom({role, m_permissions});
    RecordFormSave::Texts texts(
        QString(), QStringLiteral("Failed to save access permissions for ") + role, true);
    // Takes the role by value, since the message is shown after the write and must not depend on
    // m_role.
    texts.announce = [role](QWidget *page) {
        RecordUi::showPlain(page, QStringLiteral("Access permissions for ") + role +
                                      QStringLiteral(" saved successfully"));
    };
    // Watched separately because the busy callback can run after the page and its button are gone;
    // it then does nothing.
    QPointer<BusyButton> button = m_save;
    const auto busy = [button](bool on) {
        if (!button)
            return;
        button->setBusy(on);
        button->setText(on ? QStringLiteral("Saving...") : QStringLiteral("Save Permissions"));
    };
    QCoro::Task<WriteOutcome> write = settings->saveGeneralSettings(std::move(body));
    QCoro::Task<bool> saving = RecordFormSave::runInPlace(QPointer<QWidget>(this), busy,
                                                          std::move(write), std::move(texts));
    co_await std::move(saving);
    // The flag is cleared whether the write succeeded or failed, so the user can try again.
    if (self)
        m_saving = false;
}
