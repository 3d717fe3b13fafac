#pragma once

#include "widgets/calendar_rules.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QWidget>
#include <optional>

class AppDropdown;
class AppTextField;
class CustomerModel;
class VehicleModel;
class QLabel;

// The two dialogs of the dashboard calendar.
//
// Quick booking notes an appointment on the calendar only: nothing is created or sent, and the
// entry is drawn as not saved; real bookings are made in the booking form. Object names:
// "quickBookDialog", "quickBookTitle", "quickBookNote", "quickBookPurpose", "quickBookCustomer",
// "quickBookVehicle", "dialogCancel", "bookAppointmentButton".
//
// The detail dialog shows one entry. Object names: "appointmentDetailDialog",
// "appointmentDetailTitle", "detailValue" (property "label"), "dialogClose", "viewJobCardsButton".
namespace CalendarDialogs {

// The registration shown on noted appointments: they name no real vehicle.
extern const QString placeholderPlate;

// The dialog's title: "Schedule Appointment: 8/3 at 14:00".
QString quickBookTitle(QDate day, int hour);

// The noted entry, none when the dialog was cancelled or dismissed. `customers` and `vehicles` as
// the holders hold them (only the first ten are offered); `noteNumber` numbers the entry
// ("DRAFT-" and it).
QCoro::Task<std::optional<CalendarAppointment>> quickBook(QWidget *context, QDate day, int hour,
                                                          QList<CustomerModel> customers,
                                                          QList<VehicleModel> vehicles,
                                                          int noteNumber);

// True when "View Job Cards" closed it.
QCoro::Task<bool> showDetails(QWidget *context, CalendarAppointment entry);

} // namespace CalendarDialogs

// The quick-booking dialog's content.
class CalendarQuickBookDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int menuLimit = 10;

    CalendarQuickBookDialog(QDate day, int hour, QList<CustomerModel> customers,
                            QList<VehicleModel> vehicles, int noteNumber,
                            QWidget *parent = nullptr);
    ~CalendarQuickBookDialog() override;

    // The entry as the dialog's fields describe it now.
    CalendarAppointment entry() const;

private:
    QDate m_day;
    int m_hour;
    int m_noteNumber;
    QList<CustomerModel> m_customers;
    QList<VehicleModel> m_vehicles;
    AppTextField *m_purpose;
    AppDropdown *m_customer;
    AppDropdown *m_vehicle;
};

// The detail dialog's content.
class CalendarDetailDialog : public QWidget {
    Q_OBJECT
public:
    explicit CalendarDetailDialog(const CalendarAppointment &entry, QWidget *parent = nullptr);

private:
    void addRow(const QString &icon, const QString &label, const QString &value,
                const std::optional<QColor> &colour);
};
