#include "screens/users/branch_admin_form_screen.h"

namespace {
using Sent = PersonSentKey::Value;
} // namespace

PersonFormKind BranchAdminFormScreen::formKind() {
    PersonFormKind k;
    k.addTitle = "Add BranchAdmin";
    k.editTitle = "Edit BranchAdmin";
    using F = PersonField;
    using Row = PersonFormRow;
    using Input = PersonFieldInfo;
    k.rows = {
        Row::section("PERSONAL INFORMATION", "user"),
        Row::pair(Input::of(F::FirstName, "First Name *").ifEmpty("Enter First Name"),
                  Input::of(F::LastName, "Last Name *").ifEmpty("Enter Last Name")),
        Row::pair(
            Input::of(F::Gender, "Gender"),
            Input::of(F::Email, "Email *").ifEmpty("Enter Email").ifNoAt("Enter valid email")),
        Row::pair(Input::of(F::Password, "Password *")
                      .whenEditing("Password")
                      .ifEmptyWhenAdding("Enter Password"),
                  Input::of(F::ConfirmPassword, "Confirm Password *")
                      .whenEditing("Confirm Password")
                      .ifEmptyWhenAdding("Confirm Password")),
        // Any characters, any length.
        Row::pair(Input::of(F::Mobile, "Mobile No. *").ifEmpty("Enter Mobile No."),
                  Input::of(F::Branch, "Branch *").ifEmpty("Select Branch")),
        Row::pair(Input::of(F::Dob, "Date of Birth").withHint("yyyy-mm-dd"),
                  Input::of(F::DisplayName, "Display Name")),
        Row::pair(Input::of(F::Landline, "Landline No."), Input::of(F::Image, "Image")),
        Row::section("ADDRESS", "map-pin"),
        Row::pair(Input::of(F::Country, "Country *").ifEmpty("Select Country"),
                  Input::of(F::State, "State")),
        Row::pair(Input::of(F::City, "Town/City"),
                  Input::of(F::Address, "Address *").ifEmpty("Enter Address")),
    };
    k.sent = {
        {"firstname", Sent::Text, F::FirstName},
        {"lastname", Sent::Text, F::LastName},
        {"gender", Sent::Gender},
        {"email", Sent::Text, F::Email},
        {"password", Sent::Text, F::Password, true},
        {"password_confirmation", Sent::Text, F::ConfirmPassword, true},
        {"mobile", Sent::Text, F::Mobile},
        {"branch", Sent::Branch},
        {"dob", Sent::Text, F::Dob},
        {"displayname", Sent::Text, F::DisplayName},
        {"landlineno", Sent::Text, F::Landline},
        {"country_id", Sent::CountryId},
        {"state_id", Sent::StateId},
        {"city_id", Sent::CityId},
        {"city", Sent::CityId},
        {"address", Sent::Text, F::Address},
    };
    k.mobileDigitsOnly = false;
    k.dob = PersonFormKind::DobInput::Plain;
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
    v.id = b.id;
    v.texts = {
        {PersonField::FirstName, b.firstName},
        {PersonField::LastName, b.lastName},
        {PersonField::Email, b.email},
        {PersonField::Mobile, b.mobile},
        {PersonField::Dob, b.dob.value_or(QString())},
        {PersonField::DisplayName, b.displayName.value_or(QString())},
        {PersonField::Landline, b.landlineNo.value_or(QString())},
        {PersonField::Address, b.address.value_or(QString())},
    };
    v.gender = PersonFormValues::genderCode(b.gender);
    // The record's branch id text as it is; none until the user chooses one when the server
    // named no branch (the record's "1" is only a default).
    if (b.branchGiven)
        v.branch = b.branchId;
    v.countryId = b.countryId;
    v.stateId = b.stateId;
    v.cityId = b.cityId;
    return v;
}

BranchAdminFormScreen::BranchAdminFormScreen(std::optional<BranchAdminModel> admin, QWidget *parent)
    : PersonFormScreen(formKind(), valuesOf(admin), parent) {}
