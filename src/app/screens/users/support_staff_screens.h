#pragma once

#include "models/user_model.h"
#include "screens/users/person_detail_panel.h"
#include "screens/users/person_form_screen.h"
#include "screens/users/person_list_page.h"

#include <optional>

// Office personnel and branch managers ("/staff-list"): the whole list (no search), the form and
// detail panels, and a confirmed delete for every member but those whose role is branch admin.
class StaffListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit StaffListScreen(QWidget *parent = nullptr);
    static PersonListKind listKind();
};

// Adds a support-staff member, or edits the one given; the member's role travels back as
// `staff_type` ("Support Staff" for a new one).
class SupportStaffFormScreen : public PersonFormScreen {
    Q_OBJECT
public:
    explicit SupportStaffFormScreen(std::optional<StaffModel> member = std::nullopt,
                                    QWidget *parent = nullptr);
    static PersonFormKind formKind();
    static PersonFormValues valuesOf(const std::optional<StaffModel> &member);
};

// One support-staff member as the server knows it.
class SupportStaffDetailScreen : public PersonDetailPanel {
    Q_OBJECT
public:
    explicit SupportStaffDetailScreen(StaffModel member, QWidget *parent = nullptr);
    static PersonDetailKind<SupportStaffDetailDataModel> detailKind();
};
