#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class AppDropdown;
class BranchProvider;
class GeneralSettingProvider;

// The BRANCH tab: which branch is the garage's default. A stored branch that no listed branch has
// is kept and sent back unchanged; with none chosen, "SAVE SETTINGS" does nothing.
class BranchTab : public QWidget {
    Q_OBJECT
public:
    BranchTab(GeneralSettingProvider &store, BranchProvider &branches, QWidget *parent = nullptr);

private:
    void refresh();
    QCoro::Task<> save();

    QPointer<GeneralSettingProvider> m_store;
    QPointer<BranchProvider> m_branches;
    AppDropdown *m_branch = nullptr;
    std::optional<QString> m_chosen;
    bool m_userChose = false;
    bool m_saving = false;
};
