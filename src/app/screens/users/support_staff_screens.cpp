/*
 * Sets up the support staff list, form and detail page. Each screen describes itself in a kind
 * object, with its texts, fields and provider calls, and hands that to a shared base class that
 * does the work. The list reads the provider's support staff store and names the form and detail
 * classes as its side panels. The form turns a StaffModel into plain text values, while the detail
 * page is given the member's id and fills its profile from a separate detail request.
 */
#include "screens/users/support_staff_screens.h"
#include "core/route_names.h"
#include "records/common/record_ui.h"
#include "screens/users/person_form_parts.h"

#include "core/app_theme.h"
#include "screens/users/person_screen_parts.h"
#include "services/api/user_service.h"
#include "ui/side_panel.h"

namespace {

// Besides filling the list, this function supplies the name in the delete question, since bindList
// calls it again on the record to get it.
PersonRowView staffRow(const StaffModel &s) {
    PersonRowView row;
    row.id = s.id;
    row.avatarText = RecordUi::initialOf(s.fullName(), "S", false);
    row.avatarBackground = AppTheme::peachTint;
    row.name = s.fullName();
    row.tag = s.role;
    // The e-mail is always set, if only to "N/A", so each staff row shows two contact lines.
    row.email = s.email.isEmpty() ? QStringLiteral("N/A") : s.email;
    row.mobile = s.mobile;
    // Exactly "branch admin" in any case; other spellings can be deleted.
    row.canDelete = s.role.toLower() != QLatin1String("branch admin");
    return row;
}

} // namespace

// ---- StaffListScreen ----------------------------------------------------------------------------

PersonListKind StaffListScreen::listKind() {
    PersonListKind k;
    k.route = Routes::staffList;
    k.title = "Support Staff & Admins";
    k.addPlacement = PersonListKind::AddPlacement::OwnRow;
    k.addText = "Add Support Staff";
    k.cardTitle = "Staff Directory";
    // Only the second count is used: 12 gives "List of office personnel and branch managers (12
    // members)".
    k.cardSubtitle = [](int, int held) {
        return "List of office personnel and branch managers (" + QString::number(held) +
               " members)";
    };
    k.loading = PersonListKind::Loading::SpinnerInCard;
    k.loadingText = "Loading staff directory...";
    k.emptyText = "No staff found for this category";
    k.layout = PersonListKind::RowLayout::Columns;
    // The values are matched to the fields of NamedDeleteTexts by position, so reordering that
    // struct changes their meaning here.
    k.removeTexts = {
        "Delete Staff Member",
        [](const QString &name) { return "Are you sure you want to delete " + name + "?"; },
        "Delete",
        [](const QString &) { return QStringLiteral("Staff member removed"); },
        true,
        "Failed to remove staff member",
    };
    // The getter is generic so that it works on a const and a non-const provider, and `auto &`
    // makes it return the store itself; plain `auto` would return a copy.
    k.bindList<StaffModel>(
        [](auto &users) -> auto & { return users.supportStaffStore(); },
        &UserProvider::fetchSupportStaff, staffRow);
    // bindList leaves the source without a delete function, so this call comes after it to put one
    // in place.
    k.bindDelete(&UserProvider::deleteSupportStaff);
    k.bindPanels<StaffModel, SupportStaffFormScreen, SupportStaffDetailScreen>();
    return k;
}

StaffListScreen::StaffListScreen(QWidget *parent)
    : RecordListPage(listKind().page(), parent) {}

// ---- SupportStaffFormScreen ---------------------------------------------------------------------

PersonFormKind SupportStaffFormScreen::formKind() {
    PersonFormKind k;
    k.addTitle = "Add Supportstaff";
    k.editTitle = "Edit Supportstaff";
    // The lists are joined in the order name, account, address, role. The role is kept under
    // "staffType" within the form but sent as "staff_type".
    k.rows = PersonFormParts::nameRows() +
             PersonFormParts::staffAccountRows(true, QStringLiteral("yyyy/mm/dd"), true) +
             PersonFormParts::addressRows() +
             // The role goes back as it was; a new member is support staff.
             QList<PersonFormRow>{PersonFormRow::placedByForm(
                 PersonInput::kept(QStringLiteral("staffType"))
                     .shownAs([](const PersonFormValues &v) { return v.role; })
                     .sentByForm("staff_type"))};
    k.mobileDigitsOnly = true;
    k.dob = PersonFormKind::DobInput::Formatter;
    k.addedText = "Staff created successfully";
    k.updatedText = "Staff updated successfully";
    k.failedText = "Failed to save staff";
    // The fields and files belong to the lambda by value and are moved on, which spares a copy of
    // the uploads.
    k.add = [](UserProvider &users, Json fields, FileEntries files) {
        return users.addSupportStaff(std::move(fields), std::move(files));
    };
    // Works as `add` does, with the id of the member to change in front.
    k.update = [](UserProvider &users, QString id, Json fields, FileEntries files) {
        return users.updateSupportStaff(std::move(id), std::move(fields), std::move(files));
    };
    return k;
}

PersonFormValues SupportStaffFormScreen::valuesOf(const std::optional<StaffModel> &member) {
    PersonFormValues v;
    // For a new member only the role is filled in; the other values keep their defaults.
    if (!member) {
        v.role = QStringLiteral("Support Staff");
        return v;
    }
    const StaffModel &s = *member;
    // This replaces the whole of `v`, so the branch and the role must be set after it.
    v = PersonFormParts::valuesOfPerson(s);
    // The branch id is an optional number and the form holds text, so 7 becomes "7"; without an id
    // the branch stays as valuesOfPerson left it.
    if (s.branchId)
        v.branch = QString::number(*s.branchId);
    v.role = s.role;
    return v;
}

// The base class receives only the text values, not the StaffModel; an empty `member` gives the
// values for a new one.
SupportStaffFormScreen::SupportStaffFormScreen(std::optional<StaffModel> member, QWidget *parent)
    : PersonFormScreen(formKind(), valuesOf(member), parent) {}

// ---- SupportStaffDetailScreen -------------------------------------------------------------------

PersonDetailKind<SupportStaffDetailDataModel> SupportStaffDetailScreen::detailKind() {
    PersonDetailKind<SupportStaffDetailDataModel> k =
        personDetailKind(QStringLiteral("support staff"), &UserService::getSupportStaffDetailData);
    // The title comes from the loaded data: the display name if there is one, otherwise the full
    // name.
    k.title = [](const SupportStaffDetailDataModel &d, const QString &) {
        return d.supportStaff.displayName.value_or(d.supportStaff.fullName());
    };
    showAsProfile<SupportStaffDetailDataModel>(k, [](const SupportStaffDetailDataModel &d,
                                                     PersonDetailPanel *) {
        const StaffModel &s = d.supportStaff;
        ProfileView view;
        view.imageUrl = s.image.value_or(QString());
        view.avatarLetter = RecordUi::initialOf(s.firstName, "S", true);
        view.name = s.displayName.value_or(s.fullName());
        // Mobile and e-mail are plain strings, so a missing one shows up as empty. The optional
        // fields use value_or, which replaces only an absent value and lets an empty string
        // through.
        view.mobile = s.mobile.isEmpty() ? QStringLiteral("N/A") : s.mobile;
        view.email = s.email.isEmpty() ? QStringLiteral("N/A") : s.email;
        view.address = s.address.value_or(QStringLiteral("No address"));
        // Copies the name chosen above, so it must stay below that assignment.
        view.displayName = view.name;
        view.dob = s.dob.value_or(QStringLiteral("-"));
        view.gender = PersonUi::formatGender(s.gender);
        // Each card has a title, its rows and an optional last part that is not used here. An
        // inner brace group is one row of label and value pairs, so country and state share a row
        // and the city has its own. The place names come from the detail data, not from the staff
        // record.
        view.cards = {
            {"More Info.", {{{"Landline No. : ", s.landlineNo.value_or("-")}}}, std::nullopt},
            {"Address Details",
             {{{"Country: ", d.countryName.value_or("-")}, {"State: ", d.stateName.value_or("-")}},
              {{"Town/City: ", d.cityName.value_or("-")}}},
             std::nullopt},
        };
        return view;
    });
    return k;
}

// Only the member's id and full name are passed on; the profile is built from the fetched detail
// data, not from this possibly older copy.
SupportStaffDetailScreen::SupportStaffDetailScreen(StaffModel member, QWidget *parent)
    : PersonDetailPanel(detailKind(), member.id, member.fullName(), parent) {}
