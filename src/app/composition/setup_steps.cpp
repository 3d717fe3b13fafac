/*
 * Pairs each set-up step key with the form that completes it, the way that form opens and its
 * title. The forms aren't built here: each row carries a function that makes a new widget under
 * the parent it is given, so nothing is constructed until a step is opened.
 */
#include "composition/app_shell.h"

#include "screens/inventory/product_form_screen.h"
#include "screens/inventory/purchase_form_screen.h"
#include "screens/inventory/supplier_form_screen.h"
#include "screens/observations/add_observation_dialog.h"
#include "screens/services/service_form_screen.h"
#include "screens/users/customer_screens.h"
#include "screens/users/employee_screens.h"
#include "screens/vehicles/vehicle_form_screen.h"

// The maker functions capture nothing and pass an empty value where a form takes a record, so a
// step starts a new record instead of editing one. Six steps open in a side panel, the observation
// step as a dialog and "job_card" as a page, which shows the service form.
const QList<SetupStepForm> &AppShell::setupSteps() {
    using Opening = SetupStepForm::Opening;
    // Each step's form and how it opens.
    static const QList<SetupStepForm> forms = {
        {QStringLiteral("customer"), Opening::SidePanel, QStringLiteral("Customer Form"),
         [](QWidget *parent) -> QWidget * { return new CustomerFormScreen({}, parent); }},
        {QStringLiteral("employee"), Opening::SidePanel, QStringLiteral("Employee Form"),
         [](QWidget *parent) -> QWidget * { return new EmployeeFormScreen({}, parent); }},
        {QStringLiteral("supplier"), Opening::SidePanel, QStringLiteral("Supplier Form"),
         [](QWidget *parent) -> QWidget * { return new SupplierFormScreen(std::nullopt, parent); }},
        {QStringLiteral("vehicle"), Opening::SidePanel, QStringLiteral("Vehicle Form"),
         [](QWidget *parent) -> QWidget * { return new VehicleFormScreen(std::nullopt, parent); }},
        {QStringLiteral("product"), Opening::SidePanel, QStringLiteral("Product Form"),
         [](QWidget *parent) -> QWidget * { return new ProductFormScreen(std::nullopt, parent); }},
        {QStringLiteral("purchase"), Opening::SidePanel, QStringLiteral("Purchase Form"),
         [](QWidget *parent) -> QWidget * { return new PurchaseFormScreen(std::nullopt, parent); }},
        {QStringLiteral("observation_library"), Opening::Dialog, QStringLiteral("Add Observation"),
         [](QWidget *parent) -> QWidget * { return new AddObservationDialog(parent); }},
        {QStringLiteral("job_card"), Opening::Page, QStringLiteral("Service Form"),
         [](QWidget *parent) -> QWidget * { return new ServiceFormScreen(std::nullopt, parent); }},
    };
    // The list is built once, on the first call, so the reference stays valid afterwards.
    return forms;
}
