#pragma once

#include "models/dashboard_model.h"

#include <QList>
#include <QString>

class QWidget;

// The five cards of the dashboard, each built from what the holder holds (`hasData` false: the
// empty states); taps push list and form pages on the page's navigator. Each row is one painted
// DashboardRow (a customer's row answers a click and the keyboard, an upcoming service's has its
// "View").
//
// Object names: the cards "servicesOverviewCard", "recentCustomersCard", "hoursHolidaysCard",
// "upcomingServicesCard", "paidServicesCard"; their header buttons "<card>Open"; rows
// "customerRow", "upcomingRow", "paidRow", "hourRow", "holidayRow", whose texts() name "rowTitle",
// "rowSubtitle", "rowAssigned", "rowTrailing", "paidBadge", "dateMonth", "dateDay" and
// "customerAvatar"; the upcoming rows' buttons "rowView"; empty states "emptyText" with their
// button "emptyAction"; the lines "noHours" and "noHolidays".
namespace DashboardCards {

constexpr int customerLimit = 4;
constexpr int serviceLimit = 5;
constexpr int hourLimit = 4;
constexpr int holidayLimit = 3;

// The date block's month ("SEP") and two-digit day ("05") of a service date; "—" for both when the
// text is empty or does not read as a date.
QString monthText(const QString &serviceDate);
QString dayText(const QString &serviceDate);

QWidget *servicesOverview(const DashboardServicesChart &chart, bool hasData, QWidget *parent);
QWidget *recentCustomers(const QList<DashboardCustomerItem> &customers, QWidget *parent);
QWidget *hoursAndHolidays(const QList<DashboardBusinessHour> &hours,
                          const QList<DashboardHoliday> &holidays, QWidget *parent);
QWidget *upcomingServices(const QList<DashboardServiceItem> &services, QWidget *parent);
QWidget *paidServices(const QList<DashboardServiceItem> &services, QWidget *parent);

} // namespace DashboardCards
