#pragma once

// The dashboard area's shared pieces: the admin answer, a window whose navigator opens the
// dashboard at "/dashboard" (every other route a bare page named after it), and readers of what
// the page shows.

#include "core/utils/json.h"
#include "records/common/elided_label.h"
#include "screens/dashboard/dashboard_row.h"
#include "screens/dashboard/dashboard_screen.h"
#include "support/test_app.h"
#include "support/test_window.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>
#include <memory>

namespace DashboardFixture {

// An admin answer with every section; `upcoming` and `paid` services, `customers`, `holidays`
// and `hours` entries.
inline Json answer(int upcoming = 2, int paid = 2, int customers = 2, int holidays = 2,
                   int hours = 2) {
    Json data = Json::parse(R"({
        "summary_cards": {"employees": 12, "customers": 30, "suppliers": 5, "products": 140,
                          "vehicle_sell": 4, "services": 9, "total_vehicles": 21},
        "services_chart": {"total_services": 9, "free_services": 3, "paid_services": 6}})");
    data["upcoming_services"] = Json::array();
    for (int i = 1; i <= upcoming; ++i)
        data["upcoming_services"].push_back({{"id", i},
                                             {"job_no", "JC-10" + std::to_string(i)},
                                             {"customer_name", "Aarav Sharma"},
                                             {"vehicle_name", "Maruti Swift (MH12AB1234)"},
                                             {"service_date", "2026-12-2" + std::to_string(i)},
                                             {"assigned_to", "Vikram Patil"}});
    data["paid_services"] = Json::array();
    for (int i = 1; i <= paid; ++i)
        data["paid_services"].push_back({{"id", 20 + i},
                                         {"job_no", "JC-20" + std::to_string(i)},
                                         {"customer_name", "Priya Nair"},
                                         {"vehicle_name", "Hyundai i20"},
                                         {"service_date", "2026-02-05"},
                                         {"assigned_to", "Sneha Kulkarni"}});
    data["recently_joined_customers"] = Json::array();
    for (int i = 1; i <= customers; ++i)
        data["recently_joined_customers"].push_back(
            {{"name", "Customer " + std::to_string(i)},
             {"email", "c" + std::to_string(i) + "@example.com"},
             {"join_date", "2026-12-0" + std::to_string(i)}});
    data["holidays"] = Json::array();
    for (int i = 1; i <= holidays; ++i)
        data["holidays"].push_back(
            {{"title", "Holiday " + std::to_string(i)}, {"date", "2027-01-0" + std::to_string(i)}});
    data["business_hours"] = Json::array();
    for (int i = 1; i <= hours; ++i)
        data["business_hours"].push_back(
            {{"day", "Day " + std::to_string(i)}, {"from", "09:00 AM"}, {"to", "06:00 PM"}});
    return Json{{"status", true}, {"data", data}};
}

// The dashboard as the shell opens it, every other route a bare page named "page:<route>".
inline std::unique_ptr<TestWindow> open(QSize size = QSize(1280, 800)) {
    return std::make_unique<TestWindow>(
        [](const RouteSettings &settings) {
            if (settings.name == QLatin1String("/dashboard"))
                return Route(settings, [](QWidget *parent) { return new DashboardScreen(parent); });
            return Route(settings, [name = settings.name](QWidget *parent) {
                auto *page = new QWidget(parent);
                page->setObjectName(QStringLiteral("page:") + name);
                return page;
            });
        },
        QStringLiteral("/dashboard"), size);
}

inline QString textOf(const QWidget *widget) {
    if (const auto *elided = qobject_cast<const ElidedLabel *>(widget))
        return elided->text();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return QStringLiteral("<none>");
}

// The texts of the visible widgets named `name` under `root`, in order of making; of a card's row,
// its parts named `name`.
inline QStringList textsOf(const QWidget *root, const QString &name) {
    QStringList texts;
    if (!root)
        return texts;
    if (const auto *row = qobject_cast<const DashboardRow *>(root))
        return row->texts(name);
    for (const QWidget *widget : root->findChildren<QWidget *>(name))
        if (widget->isVisibleTo(root->window()))
            texts << textOf(widget);
    return texts;
}

// The visible rows named `name` under `card`.
inline QList<QWidget *> rowsOf(const QWidget *card, const QString &name) {
    QList<QWidget *> rows;
    if (!card)
        return rows;
    for (QWidget *row : card->findChildren<QWidget *>(name))
        if (row->isVisibleTo(card->window()))
            rows << row;
    return rows;
}

} // namespace DashboardFixture
