#pragma once

#include "models/user_model.h"
#include "screens/users/person_detail_panel.h"
#include "screens/users/person_form_screen.h"
#include "screens/users/person_list_page.h"

#include <optional>

// The accountants directory ("/accountant-list"): search by name, e-mail or mobile number, the
// form and detail panels, and a confirmed delete.
class AccountantListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit AccountantListScreen(QWidget *parent = nullptr);
    static PersonListKind listKind();
};

// Adds an accountant, or edits the one given (the list's panels, the detail's edit icon,
// "/accountant-add").
class AccountantFormScreen : public PersonFormScreen {
    Q_OBJECT
public:
    explicit AccountantFormScreen(std::optional<AccountantModel> accountant = std::nullopt,
                                  QWidget *parent = nullptr);
    static PersonFormKind formKind();
    static PersonFormValues valuesOf(const std::optional<AccountantModel> &accountant);
};

// One accountant as the server knows it. The pencil after the name ("profileEdit") opens the form
// for the record the panel was opened with; a save reloads the panel.
class AccountantDetailScreen : public PersonDetailPanel {
    Q_OBJECT
public:
    explicit AccountantDetailScreen(AccountantModel accountant, QWidget *parent = nullptr);
    static PersonDetailKind<AccountantDetailDataModel> detailKind(AccountantModel accountant);
};
