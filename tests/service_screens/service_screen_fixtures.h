#pragma once

// The service screen tests' bookings and holder: the answers a fresh service holder's start-up
// loads get, and the list page opened over them.

#include "core/utils/json.h"
#include "screens/services/service_list_screen.h"
#include "support/fake_rest_server.h"
#include "support/list_rows.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "support/test_window.h"

#include <QAbstractButton>
#include <QTest>

namespace ServiceFixtures {

// Four bookings: paid, free (in capitals), repeat and paid, with a plate on the second.
inline Json bookings() {
    return Json::parse(R"({"status": true, "data": [
        {"id": 1, "job_no": "JC-0001", "customer_name": "Asha Rao", "modelname": "Honda City",
         "service_category": "General Servicing", "service_type": "paid",
         "assignee_name": "Vikram Patil", "service_date": "2026-01-08"},
        {"id": 2, "job_no": "JC-0002", "customer_name": "Bala Iyer", "modelname": "Bajaj Pulsar",
         "number_plate": "MH12XY9", "service_category": "Brake Inspection",
         "service_type": "FREE", "assignee_name": "Sneha Kulkarni", "service_date": "2026-01-15"},
        {"id": 3, "job_no": "JC-0003", "customer_name": "Chitra Nair", "modelname": "Ather 450X",
         "service_category": "Electrical & AC Repair", "service_type": "repeat",
         "assignee_name": "Vikram Patil", "service_date": "2026-02-02"},
        {"id": 4, "job_no": "JC-0004", "customer_name": "Dev Menon", "modelname": "TVS Jupiter",
         "service_category": "Oil Change", "service_type": "paid",
         "assignee_name": "Sneha Kulkarni", "service_date": "2026-02-11"}]})");
}

// The holder's start-up loads: the services and the metadata.
inline void scriptHolder(TestApp &app, const Json &services,
                         const Json &metadata = Json{{"data", {{"next_job_no", "JOB-77"}}}}) {
    app.signIn();
    app.server().onJson("GET", "/services", services);
    app.server().onJson("GET", "/services/metadata", metadata);
}

inline int rowCount(TestWindow &screen) {
    return ListRows::count(screen.listView());
}

inline QStringList shownIds(TestWindow &screen) {
    return ListRows::texts(screen.listView(), RecordListModelBase::IdRole);
}

// The list page over the holder's answers, once it shows `rows` rows and both start-up loads
// were answered.
inline TestWindow *openList(TestApp &app, const Json &services, int rows) {
    scriptHolder(app, services);
    TestWindow &screen =
        app.show([](QWidget *parent) -> QWidget * { return new ServiceListScreen(parent); });
    if (!TestWait::until([&] {
            return rowCount(screen) == rows && app.server().requests().size() >= 2 &&
                   ListRows::laidOut(screen.window());
        }))
        return nullptr;
    return &screen;
}

// The text of the button of that name, "<none>" when there is none.
inline QString buttonText(const TestWindow &screen, const QString &name) {
    auto *button = screen.find<QAbstractButton>(name);
    return button ? button->text() : QStringLiteral("<none>");
}

inline QString cardSubtitle(TestWindow &screen) {
    return screen.cardSubtitle();
}

} // namespace ServiceFixtures
