/*
 * Puts a single dropdown of branches over the stored default-branch setting. Two stores feed it,
 * one with the setting and one with the list of branches, and a change in either runs refresh(),
 * which works out the whole display again. A pick by the user goes into m_chosen and raises
 * m_userChose, which stops refresh() from replacing it with the stored value until a save
 * succeeds. save() sends m_chosen and keeps m_saving raised while it is suspended, so a second
 * press meanwhile sends nothing.
 */
#include "screens/settings/branch_tab.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "providers/branch_provider.h"
#include "providers/general_setting_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/choice_load_failure.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_rows.h"
#include "records/forms/record_form_save.h"
#include "screens/settings/settings_rows.h"
#include "ui/app_dropdown.h"
#include "ui/field_validators.h"

#include <QLabel>
#include <QVBoxLayout>
#include <optional>

namespace {

// What SAVE SETTINGS sends: the branch chosen.
struct BranchTabChoice {
    std::optional<QString> branch;
};

const QList<FormRow<BranchTabChoice>> &branchTabRows() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<FormRow<BranchTabChoice>> rows{
        FormRow<BranchTabChoice>::setting("select_branch", &BranchTabChoice::branch),
    };
    return rows;
}

} // namespace

BranchTab::BranchTab(GeneralSettingProvider &store, BranchProvider &branches, QWidget *parent)
    : QWidget(parent)
    , m_store(&store)
    , m_branches(&branches) {
    setObjectName(QStringLiteral("branchTab"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    RecordFormFrame *frame = SettingsRows::tabFrame(QStringLiteral("SAVE SETTINGS"), this, 600);
    layout->addWidget(frame);
    auto *heading = new QLabel(QStringLiteral("Active Branch Setting"), frame->card());
    heading->setObjectName(QStringLiteral("settingsTabHeading"));
    heading->setFont(AppTheme::pixelFont(heading->font(), AppTheme::fontTitle, QFont::Bold));
    heading->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
    m_branch = new AppDropdown(QStringLiteral("Select Default Branch"), frame->card());
    m_branch->setObjectName(QStringLiteral("branchDefault"));
    // With no branch stored, SAVE SETTINGS says what is missing rather than doing nothing.
    m_branch->setValidator(FieldValidators::required(QStringLiteral("Please select an option")));
    frame->addInputs(heading);
    auto *line = new QVBoxLayout;
    line->addWidget(m_branch);
    frame->addLayout(line);
    m_branchesFailure =
        ChoiceLoadFailure::attach(m_branch, QStringLiteral("The branches could not be loaded."));
    connect(m_branchesFailure, &ChoiceLoadFailure::retryClicked, this, [this] {
        if (m_branches)
            m_branches->fetchBranches();
    });
    frame->addButtons();
    // From the first pick on, a late answer from the store can no longer change what the user
    // chose.
    connect(m_branch, &AppDropdown::valueChanged, this, [this](std::optional<QString> value) {
        m_userChose = true;
        m_chosen = value;
    });
    connect(frame, &RecordFormFrame::submitClicked, this, [this] { save(); });
    connect(&store, &ChangeNotifier::changed, this, &BranchTab::refresh);
    connect(&branches, &ChangeNotifier::changed, this, &BranchTab::refresh);
    // Shows whatever the stores already hold before the two reads below are started.
    refresh();
    branches.fetchBranches();
    store.fetchBranchSetting();
}

void BranchTab::refresh() {
    if (!m_store || !m_branches)
        return;
    SettingsRows::followSectionFailure(m_failureBar, this, *m_store,
                                       GeneralSettingProvider::Section::BranchSetting);
    m_branchesFailure->setFailed(m_branches->branchStore().loadFailure().has_value());
    // Without a stored setting m_chosen keeps its last value, so the field is not emptied by a
    // notification that brings nothing.
    if (!m_userChose) {
        if (const std::optional<Json> &setting =
                m_store->section(GeneralSettingProvider::Section::BranchSetting)) {
            if (const Json *stored = JsonReader::find(*setting, {"select_branch"}))
                m_chosen = JsonReader::text(*stored);
        }
    }
    // The list is put together in a local so that it can be compared with the one shown. With no
    // branches listed and "7" stored, it holds one item with id "7" and label "Branch 7".
    QList<DropdownItem> items;
    for (const BranchModel &branch : m_branches->branches())
        items.append({branch.id, branch.branchName});
    // While the list is missing or failed, the stored branch still shows.
    if (items.isEmpty() && m_chosen && !m_chosen->isEmpty())
        items.append({*m_chosen, QStringLiteral("Branch ") + *m_chosen});
    // Either store may notify without the branches having changed; an equal list is then left in
    // place.
    if (m_branch->items() != items)
        m_branch->setItems(items);
    // Comes after setItems(), so the value is set against the list that is now shown.
    m_branch->setValue(m_chosen);
}

QCoro::Task<> BranchTab::save() {
    // The order matters: validate() is reached only when no save is running and the store still
    // exists, and m_chosen is tested before it is dereferenced.
    if (m_saving || !m_store || !m_branch->validate() || !m_chosen || m_chosen->isEmpty())
        co_return;
    // The tab can be destroyed while the coroutine is suspended; this pointer then turns null and
    // the members are left untouched.
    QPointer<BranchTab> self(this);
    m_saving = true;
    Json body = RecordFormRows<BranchTabChoice>(branchTabRows(), true).bodyFrom({m_chosen});
    QCoro::Task<WriteOutcome> write = m_store->saveBranchSetting(std::move(body));
    QCoro::Task<bool> saving =
        RecordFormSave::runInPlace(QPointer<QWidget>(this), [](bool) {}, std::move(write),
                                   {QStringLiteral("Branch setting updated"),
                                    QStringLiteral("Failed to update branch setting"), true});
    // Awaited from a named local, because GCC 12 destroys a temporary made inside co_await twice.
    const bool saved = co_await std::move(saving);
    if (!self)
        co_return;
    // Lowered after a failure too, so that the user can press SAVE SETTINGS again.
    m_saving = false;
    // After a failed save the pick stays protected; after a good one the stored value leads again.
    if (saved)
        m_userChose = false;
}
