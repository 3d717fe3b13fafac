/*
 * Supplies canned server answers for the purchase and stock pages and opens one of those pages in
 * a window. A test signs in and scripts the answers with scriptOpening, or its own calls, before
 * it opens a route, because the page sends its loads as it comes up. The records refer to each
 * other by id: products 4 and 5 appear in the purchases, the products and the stock, and suppliers
 * 2 and 3 in the purchases and suppliers. Opening gives null if the page is not ready in time, so
 * callers check the window before they use it.
 */
#pragma once

// The purchase, payment, stock and stock entry screens' records and window: what the fake server
// answers for the inventory lists, and the shell's inner routes opened at one of the pages.

#include "composition/app_routes.h"
#include "core/utils/json.h"
#include "support/fake_rest_server.h"
#include "support/list_rows.h"
#include "support/popup_menu_input.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "support/test_window.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"

#include <QComboBox>
#include <QTest>
#include <memory>

namespace PurchaseFixtures {

// Three purchases: unpaid with a mobile number and two lines, partly paid, and paid.
inline Json purchases() {
    // The first total agrees with its lines: 4 x 3000 + 1 x 499.5 = 12499.5. P101 has 1000 of its
    // 1500 still to pay.
    return json(R"({"data": {"purchases": [
        {"id": 9, "purchase_no": "P100", "supplier_id": 2, "supplier_name": "Malabar Spares",
         "date": "2026-11-12", "mobile": "9847011111", "total_amount": 12499.5,
         "paid_amount": 0, "payment_status": 0,
         "items": [{"product_id": 4, "name": "Brake pad", "qty": 4, "price": 3000},
                   {"product_id": 5, "name": "Oil filter", "qty": 1, "price": 499.5}]},
        {"id": 10, "purchase_no": "P101", "supplier_id": 3, "supplier_name": "Kochi Motors",
         "date": "2026-11-05", "total_amount": 1500, "paid_amount": 500, "payment_status": 1,
         "items": []},
        {"id": 11, "purchase_no": "P102", "supplier_id": 3, "supplier_name": "Kochi Motors",
         "date": "2026-11-02", "total_amount": 1000, "paid_amount": 1000, "payment_status": 2,
         "items": []}]}})");
}

inline Json products() {
    // The quantities of products 4 and 5 equal their current_stock in stock(). Change one and the
    // other has to follow.
    return json(R"({"data": {"products": [
        {"id": 4, "product_no": "PR4", "name": "Brake Pad", "product_type_id": 1, "price": 280,
         "stock_quantity": 10},
        {"id": 5, "product_no": "PR5", "name": "Engine Oil", "product_type_id": 2, "price": 650,
         "stock_quantity": 24},
        {"id": 6, "product_no": "PR6", "name": "Air Filter", "product_type_id": 1,
         "price": 33.333, "stock_quantity": 7}]}})");
}

inline Json suppliers() {
    return json(R"({"data": {"suppliers": [
        {"id": 2, "company_name": "Malabar Spares", "email": "sales@malabar.test",
         "mobile_no": "9847011111", "address": "MG Road, Kochi"},
        {"id": 3, "company_name": "Kochi Motors", "email": "kochi@motors.test",
         "mobile_no": "98470", "address": "Edappally"}]}})");
}

inline Json metadata() {
    // The ids are the product_type_id values of products(), so Brake Pad is Bosch and Engine Oil
    // is Castrol.
    return json(R"({"data": {"product_types": [{"id": 1, "type": "Bosch"},
        {"id": 2, "type": "Castrol"}], "units": [], "colors": [], "suppliers": []}})");
}

inline Json branches() {
    // Here "data" is the array itself, not an object with a named list inside as in the other
    // answers.
    return json(R"({"status": true, "data": [{"id": 1, "branch_name": "Main Branch"},
        {"id": 2, "branch_name": "Kakkanad"}]})");
}

inline Json stock() {
    // A stock_id differs from its product_id (504 against 4), so mixing up the two shows in a
    // test.
    return json(R"({"data": {"stock": [
        {"stock_id": 504, "product_id": 4, "product_no": "PR4", "product_name": "Brake Pad",
         "product_type": "Bosch", "supplier_name": "Malabar Spares", "current_stock": 10,
         "used_quantity": 3, "unit": "Pcs", "price": 280},
        {"stock_id": 505, "product_id": 5, "product_no": "PR5", "product_name": "Engine Oil",
         "supplier_name": "", "current_stock": 24, "used_quantity": 0, "unit": "Litre",
         "price": 650}]}})");
}

// What every inventory page's opening loads are answered with.
inline void scriptOpening(TestApp &app, const Json &purchaseList = purchases()) {
    // Call this before a window is opened. A test that needs another answer changes it after this
    // call and still before opening.
    app.signIn();
    app.server().onJson("GET", "/inventory/purchases", purchaseList);
    app.server().onJson("GET", "/inventory/products", products());
    app.server().onJson("GET", "/inventory/suppliers", suppliers());
    app.server().onJson("GET", "/inventory/products/metadata", metadata());
    app.server().onJson("GET", "/inventory/stock", stock());
    app.server().onJson("GET", "/branch/list", branches());
}

// The shell's inner routes at `route`, once `ready` holds.
template <class Ready>
std::unique_ptr<TestWindow> openAt(const QString &route, Ready ready, QSize size = {1280, 800}) {
    auto window = std::make_unique<TestWindow>(&AppRoutes::onGenerateInnerRoute, route, size);
    // The condition is polled while the page builds, so it must cope with widgets that do not
    // exist yet. On a timeout the window is destroyed and the caller gets null.
    if (!TestWait::until([&] { return ready(*window); }))
        return nullptr;
    // Lets the event loop run a little longer, so that work queued when the condition came true is
    // done before the test's first click.
    QTest::qWait(50);
    return window;
}

inline std::unique_ptr<TestWindow> openPurchases(TestApp &app, int rows = 3) {
    // The row count must fit the list given to scriptOpening; 3 is the size of purchases(). The
    // other two conditions show that the requests were sent, not that the page has taken their
    // answers.
    return openAt(QStringLiteral("/purchase-list"), [&](TestWindow &window) {
        return ListRows::count(window.listView()) == rows &&
               !app.server().requestsTo("GET", QStringLiteral("/inventory/products")).isEmpty() &&
               !app.server().requestsTo("GET", QStringLiteral("/inventory/suppliers")).isEmpty();
    });
}

// Opens a row's menu and chooses the entry with `value`.
inline bool chooseFromMenu(TestWindow &window, const QString &id, const QString &value) {
    if (!ListRows::click(window.listView(), id, RecordRowDelegate::Part::Menu))
        return false;
    QAbstractButton *entry = nullptr;
    // The assignment inside the condition is meant: the wait ends when the entry is found, and the
    // pointer is then set for the click.
    if (!TestWait::until([&] { return (entry = popupMenuEntry(window.window(), value)); }))
        return false;
    QTest::mouseClick(entry, Qt::LeftButton);
    return true;
}

inline QStringList menuValues(QWidget *window) {
    QStringList values;
    // Entries that are still in the widget tree but hidden are left out, so a menu that has closed
    // does not add to the result.
    for (auto *item : window->findChildren<QAbstractButton *>(QStringLiteral("popupMenuItem")))
        if (item->isVisible())
            values << item->property("value").toString();
    return values;
}

template <class T> T *field(TestWindow &window, const QString &name) {
    return window.find<T>(name);
}

inline QString shown(AppDropdown *dropdown) {
    return dropdown ? dropdown->comboBox()->currentText() : QStringLiteral("<none>");
}

inline QString errorOf(TestWindow &window, const QString &name) {
    auto *formField = window.find<FormField>(name);
    return formField ? formField->errorText() : QStringLiteral("<none>");
}

} // namespace PurchaseFixtures
