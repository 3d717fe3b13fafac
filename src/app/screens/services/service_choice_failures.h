#pragma once

#include <QObject>
#include <QPointer>

class AppDropdown;
class BranchProvider;
class ChoiceLoadFailure;
class ServiceMetadataModel;
class ServiceProvider;
class UserProvider;
class VehicleProvider;

// The service form's lists that could not be loaded: each says so under its picker (customers,
// vehicles, mechanics, branches), with a retry that loads it again; the picker keeps what it holds
// meanwhile. Object names "<picker>LoadFailure", "<picker>Retry" (ChoiceLoadFailure).
class ServiceChoiceFailures : public QObject {
public:
    // The customer and vehicle pickers stand beside a "+": their lines go under both.
    ServiceChoiceFailures(AppDropdown *customer, AppDropdown *vehicle, AppDropdown *mechanic,
                          AppDropdown *branch, QObject *parent);

    // The holders the lists come from, and that a retry asks again.
    void follow(ServiceProvider *services, UserProvider *users, VehicleProvider *vehicles,
                BranchProvider *branches);
    // The metadata's lists come first: a holder's failed list matters only where they are empty.
    void show(const ServiceMetadataModel &metadata);

private:
    ChoiceLoadFailure *m_customer = nullptr;
    ChoiceLoadFailure *m_vehicle = nullptr;
    ChoiceLoadFailure *m_mechanic = nullptr;
    ChoiceLoadFailure *m_branch = nullptr;
    QPointer<ServiceProvider> m_services;
    QPointer<UserProvider> m_users;
    QPointer<VehicleProvider> m_vehicles;
    QPointer<BranchProvider> m_branches;
};
