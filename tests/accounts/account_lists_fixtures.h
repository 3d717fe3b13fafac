#pragma once

// The accounts lists' tests (tax rates, payment methods, invoice payments): the server's
// answers, a page opened through the application's routes once it shows its rows, and the
// master dialog's inputs.

#include "composition/app_routes.h"
#include "core/utils/json.h"
#include "providers/account_provider.h"
#include "support/fake_rest_server.h"
#include "support/list_rows.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "support/test_window.h"
#include "ui/app_text_field.h"

#include "records/common/elided_label.h"
#include <QPushButton>

#include <QTest>
#include <memory>

namespace AccountListFixtures {

// Four rates: 18 as a number, 5 and 12.5 as text, one without a tax number.
inline Json taxRates() {
    return Json::parse(R"({"status": true, "data": [
        {"id": 1, "taxname": "GST 18%", "tax": 18, "tax_number": "27AAPFU0939F1ZV"},
        {"id": 2, "taxname": "IGST 5%", "tax": "5", "tax_number": "27AAPFU0939F1ZV"},
        {"id": 3, "name": "Cess", "rate": "12.5"},
        {"id": 4, "taxname": "VAT", "tax": 0.5, "tax_number": 778}]})");
}

inline Json paymentMethods() {
    return Json::parse(R"({"status": true, "data": [
        {"id": 1, "payment": "Cash"}, {"id": 2, "payment": "UPI"},
        {"id": 3, "payment": "Credit Card"}]})");
}

// Three receipts: one with a note, one of 0 with none, one with a fraction.
inline Json payments() {
    return Json::parse(R"({"status": true, "data": {"payments": [
        {"id": "7-1", "invoice_number": "INV-2026-0007", "customer_name": "Rahul Deshmukh",
         "payment_date": "2026-12-01", "paid_amount": 1500, "payment_method": "Cash",
         "reference_number": "PAY-7", "note": "Advance", "status": "Success"},
        {"id": "8-1", "invoice_no": "INV-2026-0008", "customer": {"first_name": "Priya"},
         "date": "2026-12-03", "amount": 0, "payment_type": "UPI", "ref_no": "UPI-88"},
        {"id": "9-1", "invoice_number": "INV-2026-0009", "customer_name": "Anil Kulkarni",
         "payment_date": "2026-12-05", "paid_amount": 2450.5, "payment_method": "Card",
         "payment_number": "CARD-9", "status": "Pending"}]}})");
}

// The holder's loads a list page may start, answered with the given lists.
inline void scriptLists(TestApp &app, const Json &rates = taxRates(),
                        const Json &methods = paymentMethods(), const Json &receipts = payments()) {
    app.signIn();
    app.server().onJson("GET", "/tax-rates", rates);
    app.server().onJson("GET", "/payment-methods", methods);
    app.server().onJson("GET", "/invoices/payment", receipts);
}

// The page of `route` once it shows `rows` rows (or, for a table, `rows` table rows).
// (The TestApp must outlive the window.)
template <class Shown>
std::unique_ptr<TestWindow> openPage(const QString &route, Shown shown, int rows,
                                     QSize size = QSize(1280, 800)) {
    auto screen = std::make_unique<TestWindow>(&AppRoutes::onGenerateInnerRoute, route, size);
    if (!TestWait::until(
            [&] { return shown(*screen) == rows && ListRows::laidOut(screen->window()); }))
        return nullptr;
    return screen;
}

inline QString headerTitle(TestWindow &screen) {
    auto *title = screen.find<ElidedLabel>(QStringLiteral("headerTitle"));
    return title ? title->text() : QStringLiteral("<none>");
}

inline int cardCount(TestWindow &screen) {
    return ListRows::count(screen.listView());
}

// The text of the named input of the open dialog or page.
inline AppTextField *field(TestWindow &screen, const char *name) {
    return screen.find<AppTextField>(QLatin1String(name));
}

// Types the values into the named fields, then presses the button.
inline bool fillAndPress(TestWindow &screen, const QList<std::pair<const char *, QString>> &values,
                         const char *button) {
    for (const auto &[name, text] : values)
        if (!TestInput::retype(field(screen, name), text))
            return false;
    return TestInput::click(screen.window(), QLatin1String(button));
}

} // namespace AccountListFixtures
