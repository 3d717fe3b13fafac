#pragma once

#include <QByteArray>
#include <QStringList>

#include "route_answers.h"

class RecordStore;
class SettingsRoutes;

// The admin dashboard of the development server: "/dashboard/admin" worked out on each GET from
// the records the other routes hold: the seven counts, the services by type (free, and paid:
// every other one, so the two add up to the total), the services not done from today on (soonest
// first), the paid services whose job card is done (latest first), the customers who joined
// last, the business hours and the holidays from today on of the settings.
class DashboardRoutes {
public:
    DashboardRoutes(const RecordStore &store, const SettingsRoutes &settings);

    using Answer = RouteAnswer;

    static bool owns(const QStringList &segments);
    Answer handle(const QByteArray &verb, const QStringList &segments) const;

    // Moves the seeded services and job cards around the current month (a job card keeps its
    // service's day, work done lies in the past), so that a fresh server shows a filled dashboard
    // and calendar; a gate pass moves with its job card.
    static void spreadSeedDates(RecordStore &store);

private:
    Json dashboard() const;
    Json serviceItem(const Json &service) const;

    const RecordStore &m_store;
    const SettingsRoutes &m_settings;
};
