#include "screens/users/branch_admin_form_screen.h"
#include "screens/users/person_form_parts.h"

PersonFormKind BranchAdminFormScreen::formKind() {
    PersonFormKind k;
    k.addTitle = "Add BranchAdmin";
    k.editTitle = "Edit BranchAdmin";
    k.rows = PersonFormParts::nameRows() +
             PersonFormParts::staffAccountRows(false, QStringLiteral("yyyy-mm-dd"), false) +
             PersonFormParts::addressRows();
    k.mobileDigitsOnly = false;
    k.dob = PersonFormKind::DobInput::Plain;
    // Added and edited on a page of its own, as wide as the branch form beside it.
    k.pageCardWidth = 1000;
    k.addedText = "BranchAdmin created successfully";
    k.updatedText = "BranchAdmin updated successfully";
    k.failedText = "Failed to save branchAdmin";
    k.serverMessageOnFailure = false;
    k.add = [](UserProvider &users, Json fields, FileEntries files) {
        return users.addBranchAdmin(std::move(fields), std::move(files));
    };
    k.update = [](UserProvider &users, QString id, Json fields, FileEntries files) {
        return users.updateBranchAdmin(std::move(id), std::move(fields), std::move(files));
    };
    return k;
}

PersonFormValues BranchAdminFormScreen::valuesOf(const std::optional<BranchAdminModel> &admin) {
    PersonFormValues v;
    if (!admin)
        return v;
    const BranchAdminModel &b = *admin;
    v = PersonFormParts::valuesOfPerson(b);
    // The record's branch id text as it is; none until the user chooses one when the server
    // named no branch (the record's "1" is only a default).
    if (b.branchGiven) {
        v.branch = b.branchId;
        v.branchName = b.branchName;
    }
    return v;
}

BranchAdminFormScreen::BranchAdminFormScreen(std::optional<BranchAdminModel> admin, QWidget *parent)
    : PersonFormScreen(formKind(), valuesOf(admin), parent) {}
