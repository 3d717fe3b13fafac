#pragma once

#include "models/branch_model.h"
#include "screens/users/person_list_page.h"

#include <QWidget>

// The branch administrators ("/branch-admin-list"): the whole list, their profiles and the edit
// form as side panels; no add button, no delete.
class BranchAdminListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit BranchAdminListScreen(QWidget *parent = nullptr);
    static PersonListKind listKind();
};

// One branch administrator's read-only profile, from the record it is given (nothing is loaded).
//
// Object names for tests: "panelTitle", "panelClose", "adminName", "infoRow" (accessible name: the
// label) with "infoLabel" and "infoValue".
class BranchAdminDetailScreen : public QWidget {
    Q_OBJECT
public:
    explicit BranchAdminDetailScreen(BranchAdminModel admin, QWidget *parent = nullptr);

    // The label and value lines shown, top to bottom.
    static QList<std::pair<QString, QString>> infoLines(const BranchAdminModel &admin);
};
