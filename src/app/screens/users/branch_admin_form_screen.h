#pragma once

#include "models/branch_model.h"
#include "screens/users/person_form_screen.h"

#include <optional>

// Adds a branch administrator ("/branch-admin-add"), or edits the one given (the branch
// administrator list's Edit). Unlike the support-staff form: any mobile text, a date of birth
// typed freely, no `staff_type`, and a failed save always reads "Failed to save branchAdmin".
class BranchAdminFormScreen : public PersonFormScreen {
    Q_OBJECT
public:
    explicit BranchAdminFormScreen(std::optional<BranchAdminModel> admin = std::nullopt,
                                   QWidget *parent = nullptr);
    static PersonFormKind formKind();
    static PersonFormValues valuesOf(const std::optional<BranchAdminModel> &admin);
};
