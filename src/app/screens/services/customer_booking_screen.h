#pragma once

#include "models/service_model.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QWidget>

class AppDropdown;
class AppForm;
class AppTextField;
class BusyButton;

// The customer's appointment form ("/customer-booking", by route name only): who the customer
// is, the vehicle, a service package, the odometer, a preferred slot (the first offered) and the
// complaints. Confirming books a pending service through ServiceProvider with what was typed
// (no invented ids or charge; the date of tomorrow as yyyy-MM-dd; the job number from the
// service metadata) and shows "Booking Confirmed!" only when the booking was kept; a failure is
// said in red and keeps every entry.
//
// Object names for tests: "customerBookingScreen", "bookingName", "bookingMobile",
// "bookingEmail", "bookingVehicleType", "bookingPlate", "bookingPackage", "bookingOdometer",
// "bookingSlot", "bookingComplaints", "bookingCancel", "bookingConfirm", and in the dialog
// "bookingConfirmedText", "bookingBackHome".
class CustomerBookingScreen : public QWidget {
    Q_OBJECT
public:
    explicit CustomerBookingScreen(QWidget *parent = nullptr);
    ~CustomerBookingScreen() override;

    // The booking as the form describes it, with `jobNo`.
    ServiceModel booking(const QString &jobNo) const;
    QCoro::Task<> confirm();

private:
    QCoro::Task<> showConfirmation(ServiceModel booked);
    // The confirm button busy ("Booking...") or ready, and a second confirm held off meanwhile.
    void setSubmitting(bool submitting);

    QDateTime m_bookingDate;
    bool m_submitting = false;
    AppForm *m_form = nullptr;
    AppTextField *m_name = nullptr;
    AppTextField *m_mobile = nullptr;
    AppTextField *m_email = nullptr;
    AppDropdown *m_vehicleType = nullptr;
    AppTextField *m_plate = nullptr;
    AppDropdown *m_package = nullptr;
    AppTextField *m_odometer = nullptr;
    AppDropdown *m_slot = nullptr;
    AppTextField *m_complaints = nullptr;
    BusyButton *m_confirm = nullptr;
};
