#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>
#include <optional>

// The admin dashboard's one answer ("/dashboard/admin"): seven counts, the free and paid services,
// the upcoming and paid services, the latest customers, holidays and business hours. Read only,
// never sent back. Readers never throw: counts are lenient whole numbers (a real cut toward zero,
// a text parsed, 0 otherwise), a section that is not an object gives zeros, a list that is not a
// list gives none, and list entries that are not objects are skipped.

struct DashboardSummaryCards {
    qint64 employees = 0;
    qint64 customers = 0;
    qint64 suppliers = 0;
    qint64 products = 0;
    qint64 vehicleSell = 0; // `vehicle_sell`, else `total_sales`
    qint64 services = 0;    // `services`, else `total_services`
    qint64 totalVehicles = 0;

    // All 0 for anything but an object (null included).
    static DashboardSummaryCards fromJson(const Json &json);
    bool operator==(const DashboardSummaryCards &) const = default;
};

struct DashboardServicesChart {
    qint64 totalServices = 0;
    qint64 freeServices = 0;
    qint64 paidServices = 0;

    static DashboardServicesChart fromJson(const Json &json);
    bool operator==(const DashboardServicesChart &) const = default;
};

// An upcoming or paid service.
struct DashboardServiceItem {
    qint64 id = 0; // a whole number, or a text of one; anything else (5.0 too) gives 0
    QString jobNo;
    QString customerName = QStringLiteral("Customer");
    QString vehicleName = QStringLiteral("Vehicle");
    QString serviceDate;
    QString assignedTo = QStringLiteral("Staff");

    // The job number, or "Job #" and the id without one.
    QString jobText() const;

    static DashboardServiceItem fromJson(const Json &json);
    bool operator==(const DashboardServiceItem &) const = default;
};

struct DashboardCustomerItem {
    QString name;
    QString email;
    std::optional<QString> mobileNo;
    std::optional<QString> joinDate;

    static DashboardCustomerItem fromJson(const Json &json);
    bool operator==(const DashboardCustomerItem &) const = default;
};

struct DashboardHoliday {
    QString title;
    QString date;
    std::optional<QString> description;

    static DashboardHoliday fromJson(const Json &json);
    bool operator==(const DashboardHoliday &) const = default;
};

struct DashboardBusinessHour {
    QString day;
    QString from;
    QString to;

    static DashboardBusinessHour fromJson(const Json &json);
    bool operator==(const DashboardBusinessHour &) const = default;
};

struct DashboardData {
    DashboardSummaryCards summaryCards;
    DashboardServicesChart servicesChart;
    QList<DashboardServiceItem> upcomingServices;
    QList<DashboardServiceItem> paidServices;
    QList<DashboardCustomerItem>
        recentCustomers; // `recently_joined_customers`, else `recent_customers`
    QList<DashboardHoliday> holidays;
    QList<DashboardBusinessHour> businessHours;

    // Reads the answer's `data` when that is an object, else the whole answer.
    static DashboardData fromJson(const Json &json);
    bool operator==(const DashboardData &) const = default;
};
