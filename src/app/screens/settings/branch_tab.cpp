#include "screens/settings/branch_tab.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "providers/branch_provider.h"
#include "providers/general_setting_provider.h"
#include "screens/settings/settings_rows.h"
#include "ui/app_dropdown.h"
#include "widgets/record_form_frame.h"
#include "widgets/record_ui.h"

#include <QLabel>
#include <QVBoxLayout>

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
    frame->addInputs(heading);
    auto *line = new QVBoxLayout;
    line->addWidget(m_branch);
    frame->addLayout(line);
    frame->addButtons();
    connect(m_branch, &AppDropdown::valueChanged, this, [this](std::optional<QString> value) {
        m_userChose = true;
        m_chosen = value;
    });
    connect(frame, &RecordFormFrame::submitClicked, this, [this] { save(); });
    connect(&store, &ChangeNotifier::changed, this, &BranchTab::refresh);
    connect(&branches, &ChangeNotifier::changed, this, &BranchTab::refresh);
    refresh();
    branches.fetchBranches();
    store.fetchBranchSetting();
}

void BranchTab::refresh() {
    if (!m_store || !m_branches)
        return;
    if (!m_userChose) {
        if (const std::optional<Json> &setting =
                m_store->section(GeneralSettingProvider::Section::BranchSetting)) {
            if (const Json *stored = JsonReader::find(*setting, {"select_branch"}))
                m_chosen = JsonReader::text(*stored);
        }
    }
    QList<DropdownItem> items;
    for (const BranchModel &branch : m_branches->branches())
        items.append({branch.id, branch.branchName});
    if (m_branch->items() != items)
        m_branch->setItems(items);
    m_branch->setValue(m_chosen);
}

QCoro::Task<> BranchTab::save() {
    if (m_saving || !m_store || !m_chosen || m_chosen->isEmpty())
        co_return;
    QPointer<BranchTab> self(this);
    m_saving = true;
    Json body = Json::object();
    body["select_branch"] = JsonReader::toUtf8(*m_chosen);
    const bool saved = co_await m_store->saveBranchSetting(std::move(body));
    if (!self)
        co_return;
    m_saving = false;
    if (saved) {
        m_userChose = false;
        RecordUi::showSuccess(this, QStringLiteral("Branch setting updated"));
    } else {
        RecordUi::showFailure(this, QStringLiteral("Failed to update branch setting"));
    }
}
