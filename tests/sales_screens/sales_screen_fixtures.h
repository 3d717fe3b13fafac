/*
 * Scripts a fake server's replies for the vehicle-sale screens, opens those screens in a test
 * window and reads back what they show. A test calls scriptOpening first, because the window
 * requests its data once it exists, and then openList, which waits for that data. The remaining
 * helpers take the resulting window and look up its list, header or named widgets.
 */
#pragma once

// The vehicle-sale screen tests' records and window: the sales and customers the fake server
// answers, and the shell's inner routes opened at the sales list.

#include "composition/app_routes.h"
#include "core/utils/json.h"
#include "providers/sales_provider.h"
#include "records/common/elided_label.h"
#include "screens/sales/vehicle_sales_form_screen.h"
#include "screens/sales/vehicle_sales_list_screen.h"
#include "support/fake_rest_server.h"
#include "support/list_rows.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "support/test_window.h"
#include "widgets/vehicle_sale_card_delegate.h"

#include <QTest>
#include <memory>

namespace SalesFixtures {

// A namespace-scope const has internal linkage, so each source file including this header gets its
// own copy without a link clash.
const QString salesPath = QStringLiteral("/vehicle-sales");

// Three sales: two priced 500000 and 300000 (with discounts), and one at 1500.75.
inline Json threeSales() {
    // In each record remaining_amount equals price minus discount minus down_payment, e.g. 500000
    // - 10000 - 90000 = 400000 for id 101; keep that true when editing amounts. Ravi and
    // "Completed" both occur on 101 and 103, while 102 differs in both.
    return Json::parse(R"({"status": true, "data": [
        {"id": 101, "bill_number": "VSL-2025-11", "customer_id": 7, "customer_name": "Asha Rao",
         "customer_mobile": "9876500011", "vehicle_name": "Honda City ZX", "vehicle_type": "Sedan",
         "vehicle_reg_no": "mh12abc1234", "salesperson": "Ravi", "sale_date": "2025-11-02",
         "price": 500000, "discount": 10000, "down_payment": 90000, "remaining_amount": 400000,
         "free_coupons": 3, "payment_type": "Bank Loan / HDFC", "status": "Completed"},
        {"id": 102, "bill_number": "VSL-2025-12", "customer_id": 8, "customer_name": "Bala Iyer",
         "customer_mobile": "9876500012", "vehicle_name": "Royal Enfield Classic",
         "vehicle_type": "Cruiser Bike", "vehicle_reg_no": "KA05RE0001", "salesperson": "Meera",
         "sale_date": "2025-12-01", "price": 300000, "discount": 5000, "down_payment": 100000,
         "remaining_amount": 195000, "free_coupons": 5, "payment_type": "UPI",
         "status": "Pending"},
        {"id": 103, "bill_number": "VSL-2026-13", "customer_id": 9, "customer_name": "Chitra Nair",
         "customer_mobile": "9876500013", "vehicle_name": "TVS Jupiter", "vehicle_type": "Scooter",
         "vehicle_reg_no": "TN09Z1", "salesperson": "Ravi", "sale_date": "2026-01-10",
         "price": 1500.75, "discount": 0, "down_payment": 500.25, "remaining_amount": 1000.5,
         "free_coupons": 1, "payment_type": "Cash", "status": "Completed"}]})");
}

// Ids 21 and 22 are distinct from the customer_id values 7 to 9 in threeSales, so no sale there
// belongs to these people.
inline Json customers() {
    return Json::parse(R"({"status": true, "data": [
        {"id": 21, "firstname": "Neha", "lastname": "Kulkarni", "mobile_no": "9000000021"},
        {"id": 22, "firstname": "Omar", "lastname": "Shaikh", "mobile_no": "9000000022"}]})");
}

inline Json confirmed(const Json &data) {
    return Json{{"status", true}, {"data", data}};
}

// The answers the list's and the form's opening loads get.
inline void scriptOpening(TestApp &app, const Json &sales = threeSales(),
                          const Json &people = customers()) {
    app.signIn();
    app.server().onJson("GET", salesPath, sales);
    app.server().onJson("GET", salesPath + QStringLiteral("/metadata"),
                        confirmed(Json{{"bill_no", "VS000004"}}));
    app.server().onJson("GET", QStringLiteral("/users/customers"), people);
}

inline RecordListView *cards(TestWindow &window) {
    return window.listView();
}

// Ids come back as strings, so expected values are written as text such as "101".
inline QStringList shownIds(TestWindow &window) {
    return ListRows::texts(cards(window), RecordListModelBase::IdRole);
}

// The shell's inner routes, opened at the sales list once it shows `rows` cards.
inline std::unique_ptr<TestWindow> openList(TestApp &app, int rows, QSize size = {1280, 800}) {
    auto window = std::make_unique<TestWindow>(&AppRoutes::onGenerateInnerRoute,
                                               QStringLiteral("/sales-list"), size);
    // The request check matters when `rows` is 0: a list that has not loaded yet also counts zero
    // cards, so the count alone could pass too early. If the wait fails the window is destroyed
    // and the caller gets null, which it must check.
    if (!TestWait::until([&] {
            return ListRows::count(cards(*window)) == rows &&
                   !app.server().requestsTo("GET", salesPath).isEmpty();
        }))
        return nullptr;
    // Runs the event loop a little longer, so work still queued when the count matched can finish
    // before the test acts.
    QTest::qWait(50);
    return window;
}

// The page header's title ("headerTitle") or subtitle ("headerSubtitle").
inline QString headerText(TestWindow &window, const QString &name = QStringLiteral("headerTitle")) {
    ElidedLabel *label = window.find<ElidedLabel>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

template <class T> T *field(TestWindow &window, const char *name) {
    return window.find<T>(QString::fromLatin1(name));
}

} // namespace SalesFixtures
