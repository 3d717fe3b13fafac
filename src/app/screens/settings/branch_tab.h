#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class AppDropdown;
class BranchProvider;
class ChoiceLoadFailure;
class GeneralSettingProvider;
class LoadFailureBar;

// The BRANCH tab: which branch is the garage's default. A stored branch that no listed branch has
// is kept and sent back unchanged; with none chosen, "SAVE SETTINGS" does nothing. A failed read
// of the setting shows its reason with a retry over the tab; a branch list that could not be
// loaded says so under the field ("branchDefaultRetry").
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
    ChoiceLoadFailure *m_branchesFailure = nullptr;
    LoadFailureBar *m_failureBar = nullptr;
    std::optional<QString> m_chosen;
    bool m_userChose = false;
    bool m_saving = false;
};
