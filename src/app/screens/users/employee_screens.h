#pragma once

#include "models/user_model.h"
#include "screens/users/person_detail_panel.h"
#include "screens/users/person_form_screen.h"
#include "screens/users/person_list_page.h"

#include <optional>

// The garage's mechanics and technicians ("/employee-list"): search by name, designation, e-mail
// or mobile number; the form and detail panels; a confirmed delete.
class EmployeeListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit EmployeeListScreen(QWidget *parent = nullptr);
    static PersonListKind listKind();
};

// Adds an employee, or edits the one given (the list's panels, the set-up card). Beyond the
// shared person form it has the join date, designation and left date.
class EmployeeFormScreen : public PersonFormScreen {
    Q_OBJECT
public:
    explicit EmployeeFormScreen(std::optional<EmployeeModel> employee = std::nullopt,
                                QWidget *parent = nullptr);
    static PersonFormKind formKind();
    static PersonFormValues valuesOf(const std::optional<EmployeeModel> &employee);
};

// One employee as the server knows it, with the free and paid services worked on.
class EmployeeDetailScreen : public PersonDetailPanel {
    Q_OBJECT
public:
    explicit EmployeeDetailScreen(EmployeeModel employee, QWidget *parent = nullptr);
    static PersonDetailKind<EmployeeDetailDataModel> detailKind();
};
