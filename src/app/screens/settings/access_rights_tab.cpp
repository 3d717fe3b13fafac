/*
 * Shows the access rights held by the settings store as one folding card per role, and saves one
 * role at a time. refresh() follows the store's change signal and calls rebuild() only when the
 * revision, the loading state or the failure state differs from what is shown. A tick goes
 * straight into the store through setPermission(), and save() reads the role's permissions back
 * from there, so the boxes are never read for saving. Cards, ticks and the set of open cards all
 * refer to a role by its index in the store's array.
 */
#include "screens/settings/access_rights_tab.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "providers/general_setting_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_rows.h"
#include "records/forms/record_form_save.h"
#include "screens/settings/settings_rows.h"
#include "ui/app_icon.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Section = GeneralSettingProvider::Section;
constexpr int boxWidth = 250;

// Reads the forms a permission may arrive in. A boolean counts as it is, a number only when it is
// 1, and anything else only when its text is exactly "1" or "yes", so 2 and the string "true" both
// leave the box unticked.
bool granted(const Json &value) {
    if (value.is_boolean())
        return value.get<bool>();
    // A number that does not parse gives an empty optional, which is unequal to 1 and so not
    // granted.
    if (value.is_number())
        return JsonReader::tryParseInt(value) == 1;
    const QString text = JsonReader::text(value);
    return text == QLatin1String("1") || text == QLatin1String("yes");
}

// What "Save Permissions" sends: the role's permissions as the page holds them.
struct AccessRightsRole {
    Json permissions;
};

const QList<FormRow<AccessRightsRole>> &accessRightsRoleRows() {
    static const QList<FormRow<AccessRightsRole>> rows{
        FormRow<AccessRightsRole>::setting(
            "permissions", [](const AccessRightsRole &role) { return role.permissions; }),
    };
    return rows;
}

} // namespace

QString AccessRightsTab::labelOf(const QString &key) {
    // Works on a copy, as replace() changes the string in place: "stock_view" becomes "STOCK
    // VIEW".
    return QString(key).replace(QLatin1Char('_'), QLatin1Char(' ')).toUpper();
}

AccessRightsTab::AccessRightsTab(GeneralSettingProvider &store, QWidget *parent)
    : QWidget(parent)
    , m_store(&store) {
    setObjectName(QStringLiteral("accessRightsTab"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("accessRightsPage"));
    m_column = new QVBoxLayout(m_page);
    m_column->setContentsMargins(24, 24, 24, 24);
    m_column->setSpacing(12);
    scroll->setWidget(m_page);
    layout->addWidget(scroll);
    // Connected before the fetch so that its changes reach refresh(). The direct call to refresh()
    // shows what the store already holds in the meantime.
    connect(&store, &ChangeNotifier::changed, this, &AccessRightsTab::refresh);
    refresh();
    store.fetchAccessRights();
}

void AccessRightsTab::refresh() {
    if (!m_store)
        return;
    // Done ahead of the early returns below, so the failure bar keeps up even when the cards stay
    // as they are.
    const std::optional<QString> failure =
        SettingsRows::followSectionFailure(m_failureBar, this, *m_store, Section::AccessRights);
    const quint64 revision = m_store->sectionRevision(Section::AccessRights);
    // During the page's own tick the new revision is only noted as shown. Otherwise the next
    // change signal would find a difference and rebuild for a tick that is already visible.
    if (m_ownEdit) {
        m_shownRevision = revision;
        return;
    }
    // Loading counts only while there is no data, so a reload leaves the present cards on screen
    // instead of swapping them for the progress ring.
    const bool loading = m_store->isLoading() && !m_store->section(Section::AccessRights);
    if (revision == m_shownRevision && loading == m_shownLoading && bool(failure) == m_shownFailure)
        return;
    m_shownRevision = revision;
    m_shownLoading = loading;
    m_shownFailure = bool(failure);
    rebuild();
}

void AccessRightsTab::rebuild() {
    // takeAt() hands the item to the caller, so the widget and the item are both deleted here. A
    // stretch has no widget, and deleting null does nothing. The widgets go at once, so this must
    // not run inside a signal from one of them.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::optional<Json> &rights = m_store->section(Section::AccessRights);
    if (m_shownLoading) {
        m_column->addWidget(RecordUi::centredProgress(m_page), 1);
        return;
    }
    if (!rights && m_shownFailure)
        return; // the failure bar says why there is nothing
    // Data that is missing, is not an array or has no roles gets the same message.
    if (!rights || !rights->is_array() || rights->empty()) {
        QLabel *empty =
            RecordUi::centredText(QStringLiteral("No access rights data found."), m_page);
        empty->setObjectName(QStringLiteral("accessRightsEmpty"));
        m_column->addWidget(empty, 1);
        return;
    }
    for (int index = 0; index < int(rights->size()); ++index)
        m_column->addWidget(roleCard(index, m_page));
    m_column->addStretch(1);
}

QWidget *AccessRightsTab::roleCard(int index, QWidget *parent) {
    // The reference points into the store and is used only while the card is built; the handlers
    // below capture the index, key or id by value instead.
    const Json &role = m_store->section(Section::AccessRights)->at(std::size_t(index));
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("accessRoleCard"));
    card->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QFrame#accessRoleCard { background: @white; border: 1px solid @cardBorder;"
                       " border-radius: 8px; }")));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // An entry that is not an object still gets a card, titled "Unknown Role", with no boxes and
    // no save button. Skipping it would be harder to notice, and the indexes of later cards still
    // match the store.
    const Json *name = role.is_object() ? JsonReader::find(role, {"role_name"}) : nullptr;
    auto *title = new QToolButton(card);
    title->setObjectName(QStringLiteral("accessRoleTitle"));
    title->setText(name ? JsonReader::text(*name) : QStringLiteral("Unknown Role"));
    title->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    title->setCheckable(true);
    // Restores the fold state from m_open, so a card the user opened stays open when the cards are
    // rebuilt.
    title->setChecked(m_open.contains(index));
    title->setCursor(Qt::PointingHandCursor);
    title->setFont(AppTheme::pixelFont(title->font(), AppTheme::fontSubtitle, QFont::Bold));
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    title->setMinimumHeight(52);
    title->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QToolButton { border: none; background: transparent; text-align: left;"
                       " padding: 0 16px; color: @appBarForeground; }")));
    column->addWidget(title);

    auto *body = new QWidget(card);
    body->setVisible(m_open.contains(index));
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(16, 8, 16, 0);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    const Json *permissions = role.is_object() ? JsonReader::find(role, {"permissions"}) : nullptr;
    const int perLine = 3;
    int placed = 0;
    if (permissions && permissions->is_object()) {
        for (auto it = permissions->begin(); it != permissions->end(); ++it, ++placed) {
            const QString key = QString::fromStdString(it.key());
            auto *box = new QCheckBox(labelOf(key), body);
            box->setObjectName(QStringLiteral("permission_") + key);
            box->setFixedWidth(boxWidth);
            // Set before toggled is connected, so showing the stored value does not write it back
            // to the store.
            box->setChecked(granted(it.value()));
            connect(box, &QCheckBox::toggled, this, [this, index, key](bool on) {
                if (!m_store)
                    return;
                // The box already shows the tick: no rebuild for one's own change.
                m_ownEdit = true;
                // The store's change signal can call refresh() from inside this call. With the
                // flag set it does not rebuild, which would delete the very box whose signal is
                // being handled.
                m_store->setPermission(index, key, on);
                m_ownEdit = false;
            });
            grid->addWidget(box, placed / perLine, placed % perLine);
        }
    }
    bodyColumn->addLayout(grid);

    const Json *roleId = role.is_object() ? JsonReader::find(role, {"role_id"}) : nullptr;
    // Only whole numbers and strings are parsed, so 2.5 is turned down. Without an id there is
    // nothing to save under, and a note takes the button's place.
    const std::optional<qint64> id = roleId && (roleId->is_number_integer() || roleId->is_string())
                                         ? JsonReader::tryParseInt(*roleId)
                                         : std::nullopt;
    auto *strip = new QFrame(body);
    strip->setObjectName(QStringLiteral("accessRoleStrip"));
    strip->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QFrame#accessRoleStrip { background: @neutralTint; border: none; }")));
    auto *stripLine = new QHBoxLayout(strip);
    stripLine->setContentsMargins(16, 8, 16, 8);
    stripLine->addStretch(1);
    if (id) {
        auto *save = new QPushButton(QStringLiteral("Save Permissions"), strip);
        save->setObjectName(QStringLiteral("accessRoleSave"));
        save->setCursor(Qt::PointingHandCursor);
        AppTheme::setButtonStyle(save, AppTheme::ButtonStyle::Primary);
        // The id is copied into the handler, hiding the outer pointer of the same name. this-> is
        // needed because the local button is also called save.
        connect(save, &QPushButton::clicked, this, [this, roleId = *id] { this->save(roleId); });
        stripLine->addWidget(save);
    } else {
        auto *note = new QLabel(QStringLiteral("This role has no id and cannot be saved."), strip);
        note->setObjectName(QStringLiteral("accessRoleNoId"));
        note->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @mutedText;")));
        stripLine->addWidget(note);
    }
    bodyColumn->addSpacing(8);
    bodyColumn->addWidget(strip);
    column->addWidget(body);

    const auto showOpen = [title](bool open) {
        title->setIcon(
            AppIcon::icon(open ? QStringLiteral("chevron-up") : QStringLiteral("chevron-down"),
                          AppTheme::appBarForeground, 18));
    };
    // The title was checked before toggled is connected below, so the first arrow has to be set by
    // hand.
    showOpen(title->isChecked());
    connect(title, &QToolButton::toggled, this, [this, body, index, showOpen](bool open) {
        body->setVisible(open);
        showOpen(open);
        if (open)
            m_open.insert(index);
        else
            m_open.remove(index);
    });
    return card;
}

// Looks the role up by id in the store at the time of the click, which picks up the ticks made
// since the card was built.
QCoro::Task<> AccessRightsTab::save(qint64 roleId) {
    if (!m_store)
        co_return;
    const std::optional<Json> &rights = m_store->section(Section::AccessRights);
    Json permissions = Json::object();
    if (rights) {
        for (const Json &role : *rights) {
            const Json *id = JsonReader::find(role, {"role_id"});
            const Json *held = JsonReader::find(role, {"permissions"});
            // Parsing the id lets 7 and "7" both match role 7. The first match with a permissions
            // object is taken.
            if (id && JsonReader::tryParseInt(*id) == roleId && held && held->is_object()) {
                permissions = *held;
                break;
            }
        }
    }
    Json body = RecordFormRows<AccessRightsRole>(accessRightsRoleRows(), true)
                    .bodyFrom({std::move(permissions)});
    QCoro::Task<WriteOutcome> write = m_store->saveAccessRights(roleId, std::move(body));
    QCoro::Task<bool> saving =
        RecordFormSave::runInPlace(QPointer<QWidget>(this), [](bool) {}, std::move(write),
                                   {QStringLiteral("Access rights updated"),
                                    QStringLiteral("Failed to update access rights"), true});
    // No member is used after this wait, so the page may be closed while the write runs.
    co_await std::move(saving);
}
