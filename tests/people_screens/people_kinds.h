/*
 * Maps a short kind name to the server path and to the factories for that kind's screens, so one
 * test body can run against five sets of screen classes. A test takes a name from its data row,
 * calls kind() and uses the returned path for scripting and the factories for opening windows.
 * Records enter as JSON and pass through the kind's own model on the way to a form or detail
 * panel.
 */
#pragma once

// The five kinds of people, as the shared table-driven tests see them: where their records live
// on the server and how their list, form and detail screens are made.

#include "core/utils/json.h"
#include "models/branch_model.h"
#include "models/user_model.h"
#include "screen_window.h"
#include "screens/users/accountant_screens.h"
#include "screens/users/branch_admin_form_screen.h"
#include "screens/users/branch_admin_screens.h"
#include "screens/users/customer_screens.h"
#include "screens/users/employee_screens.h"
#include "screens/users/support_staff_screens.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace PeopleKinds {

// kind() fills this by position, so the order of the members must match its brace lists. A new
// member belongs at the end or in every one of those lists.
struct Kind {
    QString name;
    QString path;
    ScreenWindow::Builder list;
    // A form for adding (no record) or editing (the record as the server would send it).
    std::function<QWidget *(QWidget *, std::optional<Json>)> form;
    // A loading detail panel for the record; none for branch administrators.
    std::function<QWidget *(QWidget *, Json)> detail;
};

// These strings must match the comparisons in kind(), except "admins", which is reached by
// matching none of them.
inline const QStringList names{"customers", "employees", "staff", "accountants", "admins"};

inline Kind kind(const QString &name) {
    if (name == QLatin1String("customers"))
        return {name, "/users/customers", [](QWidget *p) { return new CustomerListScreen(p); },
                [](QWidget *p, std::optional<Json> r) -> QWidget * {
                    // An absent record stays nullopt, which makes the form an adding one; a
                    // present record is read by the model first.
                    return new CustomerFormScreen(
                        r ? std::optional(CustomerModel::fromJson(*r)) : std::nullopt, p);
                },
                [](QWidget *p, Json r) -> QWidget * {
                    return new CustomerDetailScreen(CustomerModel::fromJson(r), p);
                }};
    if (name == QLatin1String("employees"))
        return {name, "/users/employees", [](QWidget *p) { return new EmployeeListScreen(p); },
                [](QWidget *p, std::optional<Json> r) -> QWidget * {
                    return new EmployeeFormScreen(
                        r ? std::optional(EmployeeModel::fromJson(*r)) : std::nullopt, p);
                },
                [](QWidget *p, Json r) -> QWidget * {
                    return new EmployeeDetailScreen(EmployeeModel::fromJson(r), p);
                }};
    if (name == QLatin1String("staff"))
        return {name, "/users/support-staff", [](QWidget *p) { return new StaffListScreen(p); },
                [](QWidget *p, std::optional<Json> r) -> QWidget * {
                    return new SupportStaffFormScreen(
                        r ? std::optional(StaffModel::fromJson(*r)) : std::nullopt, p);
                },
                [](QWidget *p, Json r) -> QWidget * {
                    return new SupportStaffDetailScreen(StaffModel::fromJson(r), p);
                }};
    if (name == QLatin1String("accountants"))
        return {name, "/users/accountants", [](QWidget *p) { return new AccountantListScreen(p); },
                [](QWidget *p, std::optional<Json> r) -> QWidget * {
                    return new AccountantFormScreen(
                        r ? std::optional(AccountantModel::fromJson(*r)) : std::nullopt, p);
                },
                [](QWidget *p, Json r) -> QWidget * {
                    return new AccountantDetailScreen(AccountantModel::fromJson(r), p);
                }};
    // This is the fallback, so a misspelt name also yields the branch administrators' screens. The
    // empty braces at the end leave detail unset, and calling an unset std::function throws
    // std::bad_function_call; test for it before use with this kind.
    return {name,
            "/users/branch-admins",
            [](QWidget *p) { return new BranchAdminListScreen(p); },
            [](QWidget *p, std::optional<Json> r) -> QWidget * {
                return new BranchAdminFormScreen(
                    r ? std::optional(BranchAdminModel::fromJson(*r)) : std::nullopt, p);
            },
            {}};
}

} // namespace PeopleKinds
