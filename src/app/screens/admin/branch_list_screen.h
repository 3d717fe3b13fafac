#pragma once

#include "models/branch_model.h"
#include "records/lists/record_list_page.h"

// One branch in a side panel 420 pixels wide: the header band (picture or business icon, name,
// code and status pills), "Contact Information", "Location Details" (the names it has) and
// "Created On", with "Close" and "Edit Branch" (which closes the panel and opens the form).
//
// Object names: "branchDetailPanel", "branchDetailName", "branchDetailStatus", "detailRow"
// (property "rowLabel"), "branchDetailClose", "editBranchButton".
class BranchDetailPanel : public QWidget {
    Q_OBJECT
public:
    explicit BranchDetailPanel(BranchModel branch, QWidget *parent = nullptr);

private:
    BranchModel m_branch;
};

// The page of "/branch-list": every branch as a card (name, "Code: " and address, status, phone,
// e-mail, staff and vehicle counts, "—" where the server sent none), View opening the detail panel
// and Edit the branch form. It shows what BranchProvider holds and loads only on a pull or the
// header's refresh.
//
// Object names: "branchListScreen", the frame's (see record_list_page.h).
class BranchListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit BranchListScreen(QWidget *parent = nullptr);

    static RecordListKind listKind();
    static const QStringList &lineLabels();
};
