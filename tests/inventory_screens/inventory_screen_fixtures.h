/*
 * Canned JSON replies and shared steps let the inventory screen tests run real pages against the
 * fake server. scriptInventory signs the app in and registers the replies; openList builds on it
 * by showing a page and waiting for its rows. deleteThroughDialog then takes an open list through
 * one delete and returns a text for the first thing that differs, or an empty string. The ids and
 * names in the replies are shared knowledge: tests compare against them literally, so a change
 * here also changes expected values there. Replies have to be registered before the page is shown,
 * since a page may ask for them as soon as it exists.
 */
#pragma once

// The inventory screen tests' records and server: products, suppliers, the product catalogues,
// tax rates, branches and the people metadata, as the screens ask for them.

#include "core/app_theme.h"
#include "core/utils/json.h"
#include "support/fake_rest_server.h"
#include "support/list_rows.h"
#include "support/request_parts.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "support/test_window.h"

#include <QTest>

namespace InventoryFixtures {

// The letters "oil" occur in all three records, but in different fields and capitals: the name of
// 1, the number of 2 (FOIL-22) and the manufacturer of 3 (Koil Parts). Stock of 10, 11 and 0 gives
// two neighbouring quantities and an empty one. Edits should keep these differences.
inline Json products() {
    return json(R"({"status": true, "data": {"products": [
        {"id": 1, "product_no": "PR001", "name": "Engine OIL 5W30", "product_type": "Castrol",
         "unit": "Litre", "manufacturer_name": "Castrol India", "price": 300,
         "selling_price": 123.4, "stock_quantity": 10},
        {"id": 2, "product_no": "FOIL-22", "name": "Air Filter", "product_type": "Bosch",
         "unit": "Pcs", "manufacturer_name": "Bosch", "price": 150, "selling_price": 199.5,
         "stock_quantity": 11},
        {"id": 3, "product_no": "BP-9", "name": "Brake Pad", "product_type": "Brembo",
         "unit": "Set", "manufacturer_name": "Koil Parts", "price": 800, "selling_price": 950,
         "stock_quantity": 0}]}})");
}

// The records differ in which names they carry: 7 has a company with first and last name, 8 has an
// empty company and one full name, 9 has both a company and a full name. Only 7 has a city and an
// image.
inline Json suppliers() {
    return json(R"({"status": true, "data": {"suppliers": [
        {"id": 7, "company_name": "Malabar Spares", "firstname": "Manoj", "lastname": "Pillai",
         "email": "manoj@malabar.test", "mobile_no": "9847012345", "address": "MG Road",
         "city_name": "Kochi", "image": "uploads/suppliers/7.png"},
        {"id": 8, "company_name": "", "name": "Deepa Rao", "email": "sales@kochimotors.test",
         "mobile_no": "9847000000", "address": "Edappally"},
        {"id": 9, "company_name": "Apex Lubes", "name": "Ravi Kumar", "email": "ravi@apex.test",
         "mobile_no": "9000000009", "address": "Kakkanad"}]}})");
}

// The display text sits under a different key per catalogue: "type" for product types, "name" for
// units, "color" for colours. Supplier 12 has an empty name, so only its company can identify it.
// No id is used twice within this reply, so an id sent in the wrong field shows up in a
// comparison.
inline Json metadata() {
    return json(R"({"data": {
        "product_types": [{"id": 4, "type": "Castrol"}, {"id": 5, "type": "Bosch"}],
        "units": [{"id": 3, "name": "Litre"}, {"id": 6, "name": "Pcs"}],
        "colors": [{"id": 8, "color": "Black"}],
        "suppliers": [{"id": 11, "name": "Castrol India", "company_name": "Castrol Ltd"},
                      {"id": 12, "name": "", "company_name": "Bosch"}]}})");
}

// One whole and one fractional rate. Ticked together they make 20.5 %, so a cost of 50 becomes
// 60.25.
inline Json taxRates() {
    return json(R"({"data": [{"id": "t1", "taxname": "GST", "tax": 18},
                             {"id": "t2", "taxname": "Cess", "tax": 2.5}]})");
}

// The order matters: the product form tests expect the first entry, id 2, as the branch of a
// product that has none.
inline Json branches() {
    return json(R"({"status": true, "data": [{"id": 2, "branch_name": "Main Workshop"},
                                             {"id": 5, "branch_name": "City Branch"}]})");
}

// Every list and catalogue the inventory screens read.
inline void scriptInventory(TestApp &app) {
    app.signIn();
    FakeRestServer &server = app.server();
    server.onJson("GET", "/inventory/products", products());
    server.onJson("GET", "/inventory/suppliers", suppliers());
    server.onJson("GET", "/inventory/products/metadata", metadata());
    server.onJson("GET", "/tax-rates", taxRates());
    server.onJson("GET", "/branch/list", branches());
    server.onJson("GET", "/users/metadata",
                  json(R"({"data": {"countries": [{"id": 101, "name": "India"},
                                                  {"id": 102, "name": "Sri Lanka"}]}})"));
    // States exist here only for country 101 and cities only for state 17, so a test that goes
    // through the address lists has to choose India and then Kerala, or script more replies
    // itself.
    server.onJson("GET", "/branch/states/101",
                  json(R"({"status": true, "data": [{"id": 17, "name": "Kerala"},
                                                    {"id": 18, "name": "Tamil Nadu"}]})"));
    server.onJson("GET", "/branch/cities/17",
                  json(R"({"status": true, "data": [{"id": 301, "name": "Kochi"}]})"));
}

// Ids come in row order, so comparing this list checks the order of the rows as well as which are
// left.
inline QStringList shownIds(TestWindow &screen) {
    return ListRows::texts(screen.listView(), RecordListModelBase::IdRole);
}

// A page built by `page` once `rows` rows show.
template <class Page> TestWindow *openList(TestApp &app, int rows) {
    scriptInventory(app);
    TestWindow &screen = app.show([](QWidget *parent) -> QWidget * { return new Page(parent); });
    // The count is the only sign of loading, so a call with 0 rows can be satisfied before the
    // reply has arrived. On a timeout the result is null and the caller must check it.
    if (!TestWait::until([&] { return ListRows::count(screen.listView()) == rows; }))
        return nullptr;
    return &screen;
}

// A list's delete as the user goes through it: the row's Delete, the question (its title and
// text), "Delete", the server's `reply` to DELETE `path`; then the rows left and the message (none
// when `message` is empty; red otherwise). Empty when all was as expected, else what was not.
struct DeleteCase {
    QString path;
    QString id;
    QString title;
    QString text;
    // Compared as a whole list, so the ids must be given in the order the rows are shown.
    QStringList rowsAfter;
    QString message;
};
inline QString deleteThroughDialog(TestApp &app, TestWindow &screen, const DeleteCase &expected,
                                   const Json &reply, int status) {
    // The reply is registered before the first click, so it is in place when the confirmed delete
    // reaches the server.
    app.server().onJson("DELETE", expected.path, reply, status);
    if (!ListRows::click(screen.listView(), expected.id, RecordRowDelegate::Part::Delete) ||
        !TestWait::until([&] { return screen.find(QStringLiteral("dialogConfirm")) != nullptr; }))
        return QStringLiteral("no question");
    if (screen.textOf(QStringLiteral("dialogTitle")) != expected.title ||
        screen.textOf(QStringLiteral("dialogText")) != expected.text)
        return QStringLiteral("question: ") + screen.textOf(QStringLiteral("dialogTitle")) +
               QStringLiteral(" / ") + screen.textOf(QStringLiteral("dialogText"));
    // Exactly one DELETE is awaited. Requests recorded earlier for the same path count too, so a
    // second delete of that path in one test needs clearRequests first.
    if (!TestInput::click(screen.window(), QStringLiteral("dialogConfirm")) ||
        !TestWait::until(
            [&] { return app.server().requestsTo("DELETE", expected.path).size() == 1; }))
        return QStringLiteral("no delete sent");
    // The holder's outcome, then every answer taken: nothing changes after it.
    (void)TestWait::until([&] {
        // The result of this wait is dropped on purpose: the checks below look at the same things
        // and can say which one differs.
        return shownIds(screen) == expected.rowsAfter &&
               (expected.message.isEmpty() || screen.snackText() == expected.message);
    });
    // With no message expected, the wait above ends on the rows alone; the fence lets a late
    // answer land before the message is checked for being empty.
    if (!app.fence())
        return QStringLiteral("the answers were not all taken");
    if (shownIds(screen) != expected.rowsAfter)
        return QStringLiteral("rows: ") + shownIds(screen).join(QLatin1Char(','));
    if (expected.message.isEmpty())
        return screen.snackText().isEmpty() ? QString()
                                            : QStringLiteral("message: ") + screen.snackText();
    if (screen.snackText() != expected.message || screen.snackColour() != AppTheme::error)
        return QStringLiteral("message: ") + screen.snackText();
    return QString();
}

inline QString partValue(const RecordedRequest &request, const QString &name) {
    const MultipartPart *part = request.part(name);
    return part ? (part->fileName.isEmpty() ? part->text()
                                            : QStringLiteral("file:") + part->fileName)
                : QStringLiteral("<none>");
}

} // namespace InventoryFixtures
