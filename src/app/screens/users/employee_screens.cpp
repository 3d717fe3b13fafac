#include "screens/users/employee_screens.h"
#include "core/route_names.h"
#include "records/common/record_ui.h"
#include "screens/users/person_form_parts.h"

#include "screens/users/person_screen_parts.h"
#include "services/api/user_service.h"
#include "ui/side_panel.h"

#include <QDate>

namespace {

PersonRowView employeeRow(const EmployeeModel &e) {
    PersonRowView row;
    row.id = e.id;
    // The first character as it is (not upper-cased).
    row.avatarText = RecordUi::initialOf(e.fullName(), "E", false);
    row.name = e.fullName();
    row.tag = e.designation;
    row.mobile = e.mobile;
    return row;
}

void employeeSearch(const EmployeeModel &e, SearchKey &key) {
    // fullName(), without making it.
    key.addAnyCase({e.firstName, u" ", e.lastName}, true);
    key.addAnyCase(e.designation);
    key.addAnyCase(e.email);
    key.addAnyCase(e.mobile);
}

QString employeeToday() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

QString orDash(const QString &text) {
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

// ---- EmployeeListScreen -------------------------------------------------------------------------

PersonListKind EmployeeListScreen::listKind() {
    PersonListKind k;
    k.route = Routes::employeeList;
    k.title = "Employees";
    k.searchHint = "Search employees by name, role or email...";
    k.addText = "Add Employee";
    k.cardTitle = "Garage Mechanics & Technicians";
    k.cardSubtitle = [](int shown, int) {
        return "Total " + QString::number(shown) + " active staff members";
    };
    k.loading = PersonListKind::Loading::SpinnerInCard;
    k.loadingText = "Loading employees...";
    k.emptyText = "No employees found";
    k.layout = PersonListKind::RowLayout::Tile;
    k.removeTexts = {
        "Delete Employee",
        [](const QString &name) { return "Are you sure you want to delete " + name + "?"; },
        "Delete",
        [](const QString &) { return QStringLiteral("Employee deleted"); },
        true,
        "Failed to delete employee",
    };
    k.bindList<EmployeeModel>(
        [](auto &users) -> auto & { return users.employeeStore(); }, &UserProvider::fetchEmployees,
        employeeRow, employeeSearch);
    k.bindDelete(&UserProvider::deleteEmployee);
    k.bindPanels<EmployeeModel, EmployeeFormScreen, EmployeeDetailScreen>();
    return k;
}

EmployeeListScreen::EmployeeListScreen(QWidget *parent)
    : RecordListPage(listKind().page(), parent) {}

// ---- EmployeeFormScreen -------------------------------------------------------------------------

PersonFormKind EmployeeFormScreen::formKind() {
    PersonFormKind k;
    k.addTitle = "Add Employee";
    k.editTitle = "Edit Employee";
    using F = PersonField;
    using Row = PersonFormRow;
    k.rows = PersonFormParts::nameRows();
    k.rows += {
        Row::pair(personInput(F::Gender, "Gender"),
                  personInput(F::Email, "Email *").required("Enter Email")),
        Row::pair(personInput(F::Password, "Password *").requiredWhenAdding("Enter Password"),
                  personInput(F::ConfirmPassword, "Confirm Password *")
                      .requiredWhenAdding("Enter Confirm Password")),
        Row::pair(personInput(F::Mobile, "Mobile No. *")
                      .required("Enter Mobile No")
                      .exactly(10, "Must be exactly 10 digits"),
                  personInput(F::Branch, "Branch *").required("Select Branch")),
        Row::pair(personInput(F::JoinDate, "Join Date *")
                      .withHint("yyyy/mm/dd")
                      .required("Enter Join Date"),
                  personInput(F::Designation, "Designation *").required("Enter Designation")),
        Row::pair(personInput(F::LeftDate, "Left Date").withHint("yyyy/mm/dd"),
                  dashedInput(personInput(F::Dob, "Date of Birth").withHint("yyyy/mm/dd"))),
        Row::pair(personInput(F::DisplayName, "Display Name"),
                  personInput(F::Landline, "Landline No.")),
        Row::pair(personInput(F::Image, "Image")),
    };
    k.rows += PersonFormParts::addressRows();
    k.mobileDigitsOnly = true;
    k.dob = PersonFormKind::DobInput::Formatter;
    k.addedText = "Employee created successfully";
    k.updatedText = "Employee updated successfully";
    k.failedText = "Failed to save employee";
    k.add = [](UserProvider &users, Json fields, FileEntries files) {
        return users.addEmployee(std::move(fields), std::move(files));
    };
    k.update = [](UserProvider &users, QString id, Json fields, FileEntries files) {
        return users.updateEmployee(std::move(id), std::move(fields), std::move(files));
    };
    return k;
}

PersonFormValues EmployeeFormScreen::valuesOf(const std::optional<EmployeeModel> &employee) {
    PersonFormValues v;
    if (!employee) {
        v.texts = {{PersonField::JoinDate, employeeToday()}};
        return v;
    }
    const EmployeeModel &e = *employee;
    v = PersonFormParts::valuesOfPerson(e);
    v.texts.insert(PersonField::JoinDate, e.joinDate.isEmpty() ? employeeToday() : e.joinDate);
    v.texts.insert(PersonField::Designation, e.designation);
    v.texts.insert(PersonField::LeftDate, e.leftDate.value_or(QString()));
    // A record read without a join date carries the model's default text: shown, never sent back.
    if (e.joinDate == EmployeeModel().joinDate)
        v.placeholders.insert(PersonField::JoinDate, e.joinDate);
    if (e.branchId)
        v.branch = QString::number(*e.branchId);
    return v;
}

EmployeeFormScreen::EmployeeFormScreen(std::optional<EmployeeModel> employee, QWidget *parent)
    : PersonFormScreen(formKind(), valuesOf(employee), parent) {}

// ---- EmployeeDetailScreen -----------------------------------------------------------------------

PersonDetailKind<EmployeeDetailDataModel> EmployeeDetailScreen::detailKind() {
    PersonDetailKind<EmployeeDetailDataModel> k =
        personDetailKind(QStringLiteral("employee"), &UserService::getEmployeeDetailData);
    k.title = [](const EmployeeDetailDataModel &d, const QString &) {
        return d.employee.displayName.value_or(d.employee.fullName());
    };
    showAsProfile<EmployeeDetailDataModel>(k, [](const EmployeeDetailDataModel &d,
                                                 PersonDetailPanel *) {
        const EmployeeModel &e = d.employee;
        ProfileView view;
        view.imageUrl = e.image.value_or(QString());
        view.avatarLetter = RecordUi::initialOf(e.firstName, "E", true);
        view.name = e.displayName.value_or(e.fullName());
        view.mobile = e.mobile.isEmpty() ? QStringLiteral("N/A") : e.mobile;
        view.email = e.email.isEmpty() ? QStringLiteral("N/A") : e.email;
        view.address = e.address.value_or(QStringLiteral("No address"));
        view.displayName = view.name;
        view.dob = e.dob.value_or(QStringLiteral("-"));
        view.gender = PersonUi::formatGender(e.gender);
        view.cards = {
            {"More Info.",
             {{{"Landline No. : ", e.landlineNo.value_or("-")},
               {"Join Date : ", orDash(e.joinDate)}},
              {{"Left Date : ", e.leftDate.value_or("-")},
               {"Designation : ", orDash(e.designation)}}},
             std::nullopt},
            {"Address Details",
             {{{"Country: ", d.countryName.value_or("-")}, {"State: ", d.stateName.value_or("-")}},
              {{"Town/City: ", d.cityName.value_or("-")}}},
             std::nullopt},
            {"Free Service Details", {}, d.freeServices},
            {"Paid Service Details", {}, d.paidServices},
        };
        return view;
    });
    return k;
}

EmployeeDetailScreen::EmployeeDetailScreen(EmployeeModel employee, QWidget *parent)
    : PersonDetailPanel(detailKind(), employee.id, employee.fullName(), parent) {}
