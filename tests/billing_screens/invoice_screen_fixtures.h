#pragma once

// The invoice pages' records and window: what the fake server answers for the invoice list, its
// metadata and the general settings, and the shell's inner routes opened at one of the pages.

#include "composition/app_routes.h"
#include "core/app_theme.h"
#include "core/utils/json.h"
#include "core/utils/json_reader.h"
#include "support/fake_rest_server.h"
#include "support/list_rows.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "support/test_window.h"
#include "ui/form_field.h"

#include <QLabel>
#include <QTest>
#include <memory>

namespace InvoiceFixtures {

// Four invoices: a service invoice partly paid, a sale paid in full, a part sale by its type text
// with no status code, and one with a status text of the server's own.
inline Json invoices() {
    return json(R"j({"status": true, "data": {"data": [
        {"id": 7, "invoice_number": "INV-2026-007", "jobNo": "JOB-311",
         "customer_name": "Asha Kulkarni", "vehicle_name": "Maruti Swift MH12AB1234",
         "date": "2026-12-01", "payment_type": "UPI", "total_amount": 1000, "grand_total": 1180.5,
         "paid_amount": 500, "payment_status": "Partially Paid", "payment_status_code": 1,
         "type_code": 0},
        {"id": 8, "invoice_number": "INV-2026-008", "customer_name": "Ravi Deshpande",
         "vehicle_name": "Royal Enfield Classic KA05RE0001", "date": "2026-11-20",
         "payment_type": "Cash", "total_amount": 85000, "grand_total": 85000,
         "paid_amount": 85000, "payment_status": "Paid", "payment_status_code": 2, "type_code": 1},
        {"id": 9, "invoice_number": "INV-2026-009", "customer_name": "Meera Patil",
         "vehicle_name": "Honda Activa", "date": "2026-11-02", "payment_type": "Cash",
         "total_amount": 450, "grand_total": 450, "paid_amount": 0, "payment_status": "Unpaid",
         "type": "Sale Part"},
        {"id": 10, "invoice_number": "INV-2026-010", "customer_name": "Vikram Joshi",
         "vehicle_name": "Tata Nexon", "date": "2026-10-15", "payment_type": "Card",
         "total_amount": 2000, "grand_total": 2000, "paid_amount": 0,
         "payment_status": "On Hold"}],
        "current_page": 1, "last_page": 1}})j");
}

inline void scriptInvoiceOpening(TestApp &app, const Json &list = invoices()) {
    app.signIn();
    app.server().onJson("GET", "/invoices", list);
    app.server().onJson("GET", "/invoices/metadata",
                        json(R"j({"data": {"next_invoice_no": "INV-2026-011"}})j"));
    app.server().onJson("GET", "/setting/general_setting/list",
                        json(R"j({"status": true, "data": {"settings": {
                            "system_name": "Sahyadri Auto Works",
                            "address": "Karve Road, Pune"}}})j"));
}

// The shell's inner routes at `route`, once `ready` holds.
template <class Ready>
std::unique_ptr<TestWindow> openAt(const QString &route, Ready ready, QSize size = {1280, 800}) {
    auto window = std::make_unique<TestWindow>(&AppRoutes::onGenerateInnerRoute, route, size);
    if (!TestWait::until([&] { return ready(*window); }))
        return nullptr;
    return window;
}

inline std::unique_ptr<TestWindow> openInvoices(int rows = 4) {
    return openAt(QStringLiteral("/invoice-list"), [rows](TestWindow &window) {
        return ListRows::count(window.listView()) == rows;
    });
}

inline QString labelText(TestWindow &window, const char *name) {
    auto *label = window.find<QLabel>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

// A sent value as text (a number in its decimal form); empty when the key is absent.
inline QString sentText(const Json &body, const char *key) {
    const auto found = body.find(key);
    return found == body.end() ? QString() : JsonReader::text(*found);
}

// The error text under the named field; "<none>" when no such field shows.
inline QString errorOf(TestWindow &window, const char *name) {
    auto *field = window.find<FormField>(QString::fromLatin1(name));
    return field ? field->errorText() : QStringLiteral("<none>");
}

} // namespace InvoiceFixtures
