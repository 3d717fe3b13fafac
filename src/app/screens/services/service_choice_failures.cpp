/*
 * Ties four failure lines under the form's pickers to the providers that load their lists. The
 * constructor builds the lines and wires their retry clicks, follow() supplies the providers, and
 * show() decides which lines are up. The click handlers read the stored provider pointers when
 * clicked, so follow() may come after construction. Until it has run, retries and show() do
 * nothing.
 */
#include "screens/services/service_choice_failures.h"

#include "models/service_model.h"
#include "providers/branch_provider.h"
#include "providers/service_provider.h"
#include "providers/user_provider.h"
#include "providers/vehicle_provider.h"
#include "records/forms/choice_load_failure.h"
#include "screens/services/service_form_parts.h"
#include "ui/app_dropdown.h"

ServiceChoiceFailures::ServiceChoiceFailures(AppDropdown *customer, AppDropdown *vehicle,
                                             AppDropdown *mechanic, AppDropdown *branch,
                                             QObject *parent)
    : QObject(parent) {
    // A list that could not be loaded says so under its picker, with a retry; the picker keeps
    // what it holds meanwhile.
    m_customer = ServiceFormParts::failureLine(
        customer, true, QStringLiteral("The customers could not be loaded."));
    m_vehicle = ServiceFormParts::failureLine(vehicle, true,
                                              QStringLiteral("The vehicles could not be loaded."));
    m_mechanic = ServiceFormParts::failureLine(
        mechanic, false, QStringLiteral("The mechanics could not be loaded."));
    m_branch = ServiceFormParts::failureLine(branch, false,
                                             QStringLiteral("The branches could not be loaded."));
    // The list has two sources, the service metadata and the user provider, so a retry asks both.
    // The pointers are QPointers, null before follow() and again once a provider is destroyed,
    // hence the check at click time.
    connect(m_customer, &ChoiceLoadFailure::retryClicked, this, [this] {
        if (m_services && m_users) {
            m_services->fetchMetadata();
            m_users->fetchCustomers();
        }
    });
    connect(m_vehicle, &ChoiceLoadFailure::retryClicked, this, [this] {
        if (m_services && m_vehicles) {
            m_services->fetchMetadata();
            m_vehicles->fetchVehicles();
        }
    });
    connect(m_mechanic, &ChoiceLoadFailure::retryClicked, this, [this] {
        if (m_services && m_users) {
            m_services->fetchMetadata();
            m_users->fetchEmployees();
        }
    });
    // Branches have a single source, so this retry needs neither the metadata nor the service
    // provider.
    connect(m_branch, &ChoiceLoadFailure::retryClicked, this, [this] {
        if (m_branches)
            m_branches->fetchBranches();
    });
}

void ServiceChoiceFailures::follow(ServiceProvider *services, UserProvider *users,
                                   VehicleProvider *vehicles, BranchProvider *branches) {
    m_services = services;
    m_users = users;
    m_vehicles = vehicles;
    m_branches = branches;
}

// Call again after the metadata or a store changes, since nothing here listens for that. With two
// customers in the metadata and a failed customer load, the customer line stays down.
void ServiceChoiceFailures::show(const ServiceMetadataModel &metadata) {
    if (!m_users || !m_vehicles || !m_branches)
        return;
    m_customer->setFailed(metadata.customers.isEmpty() &&
                          m_users->customerStore().loadFailure().has_value());
    m_vehicle->setFailed(metadata.vehicles.isEmpty() &&
                         m_vehicles->vehicleStore().loadFailure().has_value());
    m_mechanic->setFailed(metadata.technicians.isEmpty() &&
                          m_users->employeeStore().loadFailure().has_value());
    // The metadata plays no part for branches, so a failed load alone raises this line.
    m_branch->setFailed(m_branches->branchStore().loadFailure().has_value());
}
