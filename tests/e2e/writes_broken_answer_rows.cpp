/*
 * Builds the cases of the broken answer test: how each write is prepared, sent and afterwards
 * counted on the backend. A row's start function takes the case's tag, puts it (or a text made
 * from it) into the record and hands a Held the path, the write and a count. Held loads a fresh
 * holder and returns a Started: press sends the write through that holder, stored asks the backend
 * through E2eApi, so the holder's own view of its list plays no part in the count. A row that
 * can't be prepared returns a Started with failure set, which has to be checked before press or
 * stored is used.
 */
#include "writes_broken_answer_rows.h"

#include "core/utils/json_reader.h"
#include "e2e_backend_api.h"
#include "models/extra_system_models.h"
#include "providers/account_provider.h"
#include "providers/branch_provider.h"
#include "providers/custom_field_provider.h"
#include "providers/inventory_provider.h"
#include "providers/invoice_provider.h"
#include "providers/jobcard_provider.h"
#include "providers/note_provider.h"
#include "providers/quotation_provider.h"
#include "providers/sales_provider.h"
#include "providers/service_provider.h"
#include "providers/user_provider.h"
#include "providers/vehicle_provider.h"
#include "support/test_app.h"
#include "support/test_json.h"

#include <QDate>
#include <memory>

namespace BrokenAnswerRows {
namespace {

// QString's toStdString gives UTF-8, and holding() reads answers back with fromStdString, so a tag
// is compared as the same text that was sent.
std::string utf8(const QString &text) {
    return text.toStdString();
}

// How many objects in `value`, at any depth, hold `tag` under `key`.
int holding(const Json &value, const char *key, const QString &tag) {
    // Example: for {"data": [{"name": "A"}, {"name": "B"}]} with key "name" and tag "A", the outer
    // object has no "name", the array is walked, the first item adds 1 and the second 0, so the
    // result is 1.
    int found = 0;
    // The answer's envelope need not be known: objects and arrays are walked alike, so a list
    // under "data", a paged list or a catalogue nested in metadata gives the same count.
    if (value.is_object()) {
        const auto it = value.find(key);
        // The whole text has to match, not a part of it: a purchase numbered "DUE ClosePPay 4 cut"
        // does not count for the tag "ClosePPay 4 cut". Blanks around the stored text are dropped
        // first, but the tag is taken as it is, so it must have none at its ends. A value that is
        // a number is passed over, which is why tags go into text fields.
        if (it != value.end() && it->is_string() &&
            QString::fromStdString(it->get<std::string>()).trimmed() == tag)
            ++found;
        // The walk goes on below an object that matched. A record that carries a nested copy of
        // itself with the same key and text would count as 2, so the key chosen for a row must
        // appear once per record in the answer.
        for (const auto &[name, item] : value.items())
            found += holding(item, key, tag);
    } else if (value.is_array()) {
        for (const Json &item : value)
            found += holding(item, key, tag);
    }
    // Text, numbers and null have nothing to walk and give 0. An answer without a usable body
    // therefore counts the same as a list without the record.
    return found;
}

// The backend's records at `listPath` (every page) holding `tag` under `key`.
std::function<int()> listed(const char *listPath, const char *key, const QString &tag) {
    // Nothing is requested here. The returned function asks the backend afresh on each call, which
    // the test relies on: it expects 0 before the write and 1 after it. The path is copied into a
    // QString, but the key stays a bare pointer, so it must outlive the function, as the string
    // literals passed in this file do.
    return [path = QString::fromLatin1(listPath), key, tag] {
        return holding(E2eApi::get(path, Json{{"per_page", 1000}}).body, key, tag);
    };
}

// The local date, as yyyy-MM-dd. Most bodies take it once while the case is prepared and are then
// captured, so saving again sends the same date as the first press.
QString today() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// A holder made and its list loaded as its page loads it (every load ended where `loaded` says
// so), then `write` sent once per press.
template <class Holder> struct Held {
    // Fills the holder's list as its page would. It gets the holder by reference and is run to its
    // end before start() or loadedHolder() goes on, so it needn't keep the holder alive.
    std::function<QCoro::Task<>(Holder &)> load;
    // Says that no load of the holder is still running. Left empty, as for the product metadata
    // and the notes, there is no waiting after `load` and a failed load is not noticed here. It
    // tells that loading ended, not that it brought records, so the updates check for an empty
    // list themselves.
    std::function<bool(Holder &)> loaded = {};

    // The started write of `path`, made by `write` on the loaded holder.
    Started start(const QString &path, std::function<QCoro::Task<WriteOutcome>(Holder &)> write,
                  std::function<int()> stored) const {
        // Shared because the press function below keeps the holder after this method has returned.
        // Each start makes a new holder, so no case sees the list or the pending writes held in
        // another case's holder object.
        auto holder = std::make_shared<Holder>();
        // The list is loaded before Started is handed out, hence before the test arms the proxy:
        // the reads made here are over when the break is set up.
        runTask(load(*holder));
        Started started;
        started.path = path;
        // A list still loading when the wait runs out is reported through `failure`; press and
        // stored are filled in all the same, and the test stops at the failure before it calls
        // them.
        if (loaded && !TestWait::until([&] { return loaded(*holder); }))
            started.failure = QStringLiteral("the list did not load");
        // Every press goes through the same holder with the same captured write. That is what
        // makes a second press a retry: the holder that saw the broken answer is the one asked to
        // save again, as when the user presses Save twice on one page. A new holder per press
        // would test a different situation.
        started.press = [holder, write] { return runTask(write(*holder)); };
        // Kept apart from the holder on purpose of the count: it is called once before the press,
        // where it must give 0, and once after the last press, where it must give 1.
        started.stored = std::move(stored);
        return started;
    }
    // The holder itself once loaded, for an update that names a held record; none when its
    // list did not load.
    std::shared_ptr<Holder> loadedHolder() const {
        // This holder serves to look up a record and is not the one that sends the write: start()
        // makes and loads a second one. An update case thus loads the list twice, and the caller
        // should copy what it needs, such as the id, before letting this holder go.
        auto holder = std::make_shared<Holder>();
        runTask(load(*holder));
        // A null pointer stands for a list whose load did not end in time. Callers test for it
        // before they look at the records, in the same condition that catches an empty list.
        if (loaded && !TestWait::until([&] { return loaded(*holder); }))
            return nullptr;
        // The holder may still have an empty list here, since `loaded` looks at running loads
        // alone.
        return holder;
    }
};

// Used both when the list did not finish loading and when it finished without a record to change.
// Path, press and stored are left unset, so the failure has to be read first.
Started notLoaded() {
    Started started;
    started.failure = QStringLiteral("the list of the record to change did not load");
    return started;
}

// Turns a fetch method without parameters into the `load` of a Held. Fetches that take an
// argument, such as fetchInvoices(true), don't fit this pointer type and are wrapped in a lambda
// where the Held is defined.
template <class Holder>
std::function<QCoro::Task<>(Holder &)> loads(QCoro::Task<> (Holder::*load)()) {
    return [load](Holder &holder) { return (holder.*load)(); };
}

// ---- Inventory ---------------------------------------------------------------------------------

// The product form's body: a Bosch part in pieces from the first supplier at the main branch,
// its purchase date today.
Json productBody(const QString &number, const QString &name) {
    // The figures belong together: 120.50 with a margin of 10 percent is 120.50 × 1.10 = 132.55,
    // the selling price. Change one and the others have to follow. Several values are sent under
    // two keys, for example "price" once but "selling_price" and "sellingprice" both.
    Json body = json(R"j({"product_no": "", "p_no": "", "purchase_date": "", "p_date": "",
        "name": "", "branch_id": "1", "product_type_id": "1", "p_type": "1", "warranty": "6",
        "unit_id": "1", "unit": "1", "supplier_id": "1", "sup_id": "1", "color_id": "",
        "color": "", "price": "120.50", "discount": "", "Discount": "", "markup_margin": "10",
        "margin": "10", "selling_price": "132.55", "sellingprice": "132.55"})j");
    // Both keys of the number get the same text; setting one alone would leave the other empty in
    // the body.
    for (const char *key : {"product_no", "p_no"})
        body[key] = utf8(number);
    // The two date keys are filled as a pair for the same reason as the number.
    for (const char *key : {"purchase_date", "p_date"})
        body[key] = utf8(today());
    // The name carries the tag in both product rows, and "name" is the key they count by.
    body["name"] = utf8(name);
    return body;
}

// The supplier form's body: a supplier in Pune, the town's id also sent as "city".
Json supplierBody(const QString &company) {
    // Apart from the company name the body is the same in each case, so that name is the one field
    // that tells one case's supplier from another's.
    Json body = json(R"j({"company_name": "", "firstname": "Meera", "lastname": "Joshi",
        "email": "meera@parts.test", "mobile": "9890011111", "mobile_no": "9890011111",
        "landline_no": "", "gender": "female", "address": "Market Yard, Pune",
        "country_id": "101", "state_id": "22", "city_id": "2707", "city": "2707"})j");
    body["company_name"] = utf8(company);
    return body;
}

// These constants hold functions and no holder: nothing is loaded until a row calls start() or
// loadedHolder(). Several rows can share one without sharing a list.
const Held<InventoryProvider> kProducts{
    loads(&InventoryProvider::fetchProducts),
    [](InventoryProvider &holder) { return !holder.productStore().loadRunning(); }};
// Same provider as the products but another fetch and another store; waiting on the product store
// here would not tell whether the suppliers have arrived.
const Held<InventoryProvider> kSuppliers{
    loads(&InventoryProvider::fetchSuppliers),
    [](InventoryProvider &holder) { return !holder.supplierStore().loadRunning(); }};

// Also used for paying a purchase, because that write is sent by the same provider from the loaded
// list of purchases.
const Held<InventoryProvider> kPurchases{
    loads(&InventoryProvider::fetchPurchases),
    [](InventoryProvider &holder) { return !holder.purchaseStore().loadRunning(); }};

// The purchase form's body: four oil filters and two air filters from the first supplier, bought
// today at the main branch.
Json purchaseBody(const QString &number) {
    // The total is the sum of the two lines: 4 × 182.5 = 730 and 2 × 315.25 = 630.5, together
    // 1360.5. A changed quantity or price needs a changed total.
    Json body = json(R"j({"purchase_no": "", "supplier_id": "1", "branch_id": "1", "date": "",
        "mobile": "9847011111", "mobile_no": "9847011111", "email": "sales@malabar-spares.test",
        "billing_address": "Banerji Road, Kochi", "total_amount": "1360.50",
        "items": [{"manufacturer_id": "1", "product_id": "1", "qty": 4, "price": 182.5},
                  {"manufacturer_id": "1", "product_id": "2", "qty": 2, "price": 315.25}]})j");
    // The purchase number holds the tag and is the key the purchase rows count by. The payment row
    // passes "DUE " and the tag instead.
    body["purchase_no"] = utf8(number);
    body["date"] = utf8(today());
    return body;
}

// No `loaded` is given, so start() goes on as soon as the fetch task has ended.
const Held<InventoryProvider> kProductMetadata{
    [](InventoryProvider &holder) { return holder.fetchMetadata(true); }};

// A product catalogue's entry added by `add` under the tag, listed in the products' metadata.
Row catalogueEntryRow(const char *name, const char *path, const char *key, const char *tag,
                      QCoro::Task<WriteOutcome> (InventoryProvider::*add)(QString)) {
    // The inner `tag` is the case's full text and hides the outer one, which is just the row's
    // prefix: "CloseUnit" outside, "CloseUnit 6 cut" inside. The write goes to `path`, but the
    // count reads the products' metadata under `key`, since that is where these entries are
    // listed. Path and key are captured as pointers and rely on the callers passing literals.
    return {name, "POST", false, tag, [path, key, add](const QString &tag) {
                return kProductMetadata.start(
                    QString::fromLatin1(path),
                    [add, tag](InventoryProvider &holder) { return (holder.*add)(tag); },
                    listed("/inventory/products/metadata", key, tag));
            }};
}

// The fields of a row are its name, the HTTP method, whether it is an update, the tag's prefix,
// the start function and, where given, asksFirst. Method and path must be those the provider
// really sends, because the proxy breaks and counts requests by the two together; with a wrong one
// the test reports that the write was not sent. The path is given without "/api/v1", which the
// test puts in front.
QList<Row> inventoryRows() {
    return {
        {"product", "POST", false, "CloseProd",
         [](const QString &tag) {
             // For the tag "CloseProd 0 cut" the number becomes "PR-CloseProd 0 cut" and the name
             // is the tag itself. The body is built once and captured, so each press sends the
             // same content.
             const Json body = productBody(QStringLiteral("PR-") + tag, tag);
             return kProducts.start(
                 QStringLiteral("/inventory/products"),
                 [body](InventoryProvider &holder) { return holder.addProduct(body); },
                 listed("/inventory/products", "name", tag));
         }},
        {"product", "POST", true, "EditProd",
         [](const QString &tag) {
             // Updates in this file follow this pattern: load a holder to find a record, take its
             // id, then let start() load a second holder that sends the change. The first record
             // is changed by each case in turn; as each writes its own tag, the count before the
             // press is still 0.
             auto holder = kProducts.loadedHolder();
             if (!holder || holder->products().isEmpty())
                 return notLoaded();
             // Copied out of the list, so the values stay usable whatever becomes of the holder.
             const ProductModel held = holder->products().value(0);
             // The held product number is sent back unchanged and the name alone takes the tag.
             // The rest of the body is the fixed form content, so the record's other fields are
             // overwritten with it.
             const Json body = productBody(held.productNo, tag);
             return kProducts.start(
                 QStringLiteral("/inventory/products/") + held.id,
                 [body, id = held.id](InventoryProvider &holder) {
                     // The update goes out by POST to the record's own path. Sent a second time it
                     // writes the same name to the same id, so the count stays 1 although two
                     // requests arrive.
                     return holder.updateProduct(id, body);
                 },
                 listed("/inventory/products", "name", tag));
         }},
        {"purchase", "POST", false, "ClosePur",
         [](const QString &tag) {
             // The number is the tag without a prefix, as the count compares the whole of
             // "purchase_no" with it.
             const Json body = purchaseBody(tag);
             return kPurchases.start(
                 QStringLiteral("/inventory/purchases"),
                 [body](InventoryProvider &holder) { return holder.addPurchase(body); },
                 listed("/inventory/purchases", "purchase_no", tag));
         }},
        {"purchase", "POST", true, "EditPur",
         [](const QString &tag) {
             // The holder has to stay in this variable while its list is read; it is released when
             // the function returns, after the id was copied.
             auto holder = kPurchases.loadedHolder();
             if (!holder || holder->purchases().isEmpty())
                 return notLoaded();
             // Safe to take the first element because the condition above has already returned for
             // an empty list.
             const QString id = holder->purchases().constFirst().id;
             // The body replaces the purchase's number with the tag, which is how the changed
             // record is recognised; its lines and total are those of a new purchase.
             const Json body = purchaseBody(tag);
             return kPurchases.start(
                 QStringLiteral("/inventory/purchases/") + id,
                 [body, id](InventoryProvider &holder) { return holder.updatePurchase(id, body); },
                 listed("/inventory/purchases", "purchase_no", tag));
         }},
        {"purchase payment", "POST", false, "ClosePPay",
         [](const QString &tag) {
             // An unpaid purchase of the case's own, so that its payments are the case's.
             const E2eApi::Reply made = E2eApi::post(QStringLiteral("/inventory/purchases"),
                                                     purchaseBody(QStringLiteral("DUE ") + tag));
             // readText's result is empty when the answer brought no id; without one there is no
             // path to pay at, so the row gives up below with the backend's message.
             const QString id = JsonReader::readText(made.data(), {"id"});
             // A setup that failed is reported as such, so that it isn't mistaken for a write that
             // was lost.
             if (id.isEmpty()) {
                 Started started;
                 started.failure = QStringLiteral("the purchase was not made: ") + made.message;
                 return started;
             }
             // The payment of 450.25 is less than the purchase's total of 1360.50, so it is a part
             // payment and leaves 910.25 open.
             Json body = json(R"j({"amount": "450.25", "payment_date": "", "payment_mode": "Cash",
                 "notes": ""})j");
             // The date is set once here and captured with the body, like the other form fields.
             body["payment_date"] = utf8(today());
             // The notes are where the tag goes, and the count looks for it there. The row is
             // marked asksFirst by the closing `true`: after a broken answer the test expects the
             // second press to send nothing and to return the asking text instead, so one request
             // and one stored payment remain.
             body["notes"] = utf8(tag);
             // Called after the purchase was made, so the holder's list is loaded when that
             // purchase already exists. The setup request is finished by then too, and the test
             // reads the proxy's counter and arms the break later still.
             return kPurchases.start(
                 QStringLiteral("/purchases/%1/pay").arg(id),
                 [body, id](InventoryProvider &holder) { return holder.payForPurchase(id, body); },
                 [id, tag] {
                     // Reads the payments of this one purchase, under its id, and not a list of
                     // payments in general.
                     return holding(
                         E2eApi::get(QStringLiteral("/purchases/%1/payments").arg(id)).body,
                         "notes", tag);
                 });
         },
         true},
        catalogueEntryRow("product colour", "/vehicles/colors", "color", "CloseTint",
                          &InventoryProvider::addColor),
        catalogueEntryRow("product unit", "/units", "name", "CloseUnit",
                          &InventoryProvider::addUnit),
        catalogueEntryRow("manufacturer", "/manufacturers", "type", "CloseMaker",
                          &InventoryProvider::addManufacturer),
        {"supplier", "POST", false, "CloseSupp",
         [](const QString &tag) {
             // The company name is the whole tag, matching the "company_name" the count compares.
             const Json body = supplierBody(tag);
             return kSuppliers.start(
                 QStringLiteral("/inventory/suppliers"),
                 [body](InventoryProvider &holder) { return holder.addSupplier(body); },
                 listed("/inventory/suppliers", "company_name", tag));
         }},
        {"supplier", "POST", true, "EditSupp",
         [](const QString &tag) {
             // The supplier list is loaded through its own Held, so the id found below is a
             // supplier's and fits the path the update is sent to.
             auto holder = kSuppliers.loadedHolder();
             if (!holder || holder->suppliers().isEmpty())
                 return notLoaded();
             // The id is copied as text, since the holder it comes from does not send the update.
             const QString id = holder->suppliers().value(0).id;
             // The update sends the full supplier form and not just the changed name.
             const Json body = supplierBody(tag);
             return kSuppliers.start(
                 QStringLiteral("/inventory/suppliers/") + id,
                 [body, id](InventoryProvider &holder) { return holder.updateSupplier(id, body); },
                 listed("/inventory/suppliers", "company_name", tag));
         }},
    };
}

// ---- People ------------------------------------------------------------------------------------

// The person form's body for a person of the main branch in Pune.
Json personBody(const QString &first, bool withPassword) {
    // Mobile number and address are the same for each person made here; first name and e-mail are
    // what differ between the cases.
    Json body = json(R"j({"firstname": "", "lastname": "Kulkarni", "gender": "female",
        "mobile": "9876512345", "email": "", "dob": "1990-04-12", "branch": "1",
        "country_id": "101", "state_id": "22", "city_id": "2707", "city": "2707",
        "address": "7 FC Road"})j");
    // The first name keeps the tag with its spaces, as the count compares "firstname" with the tag
    // as given.
    body["firstname"] = utf8(first);
    body["email"] = utf8(QString(first).remove(QLatin1Char(' ')).toLower() + "@people.test");
    // New people are given a password; an update leaves both keys out of the body altogether
    // instead of sending them empty.
    if (withPassword) {
        // The password and its confirmation have to be the same text; they are changed together or
        // not at all.
        body["password"] = "Kestrove#2026";
        body["password_confirmation"] = "Kestrove#2026";
    }
    // What is returned is complete: the callers add nothing to it and pass an empty file list
    // beside it.
    return body;
}

// What differs between the kinds of people, so that one loop can make an add row and an update row
// for each. The entries below are filled by position, so a field moved or added here has to be
// moved or added in each of them.
struct PersonKind {
    // Name, path and tag are bare pointers to literals, so copies of a PersonKind captured by the
    // rows stay valid after the list of kinds is gone.
    const char *name;
    const char *path;
    const char *tag;
    // Pointers to members of UserProvider, called with (holder.*add)(...) on whichever holder is
    // at hand. One signature for add and one for update fits all the kinds listed.
    QCoro::Task<> (UserProvider::*load)();
    QCoro::Task<WriteOutcome> (UserProvider::*add)(Json, FileEntries);
    QCoro::Task<WriteOutcome> (UserProvider::*update)(QString, Json, FileEntries);
    // The first held person's id.
    QString (*firstId)(const UserProvider &holder);
    // Not the same for each kind: customers are updated by PUT, the other four by POST. The proxy
    // matches on it, so it must follow what the provider sends.
    QByteArray updateMethod;
    // Each kind waits on its own store; a load of another kind's list does not count.
    bool (*loaded)(UserProvider &holder);
};

// The models differ by kind but each has an `id`. An empty list gives an empty text, which the
// update row takes as having nothing to change.
template <class Model> QString firstIdOf(const QList<Model> &people) {
    return people.isEmpty() ? QString() : people.constFirst().id;
}

QList<Row> peopleRows() {
    // A local list, gone when peopleRows() returns, while the rows made from it are run later.
    const QList<PersonKind> kinds{
        {"customer", "/users/customers", "CloseCust", &UserProvider::fetchCustomers,
         &UserProvider::addCustomer, &UserProvider::updateCustomer,
         [](const UserProvider &h) { return firstIdOf(h.customers()); }, "PUT",
         [](UserProvider &h) { return !h.customerStore().loadRunning(); }},
        {"employee", "/users/employees", "CloseEmp", &UserProvider::fetchEmployees,
         &UserProvider::addEmployee, &UserProvider::updateEmployee,
         [](const UserProvider &h) { return firstIdOf(h.employees()); }, "POST",
         [](UserProvider &h) { return !h.employeeStore().loadRunning(); }},
        {"support staff", "/users/support-staff", "CloseStaff", &UserProvider::fetchSupportStaff,
         &UserProvider::addSupportStaff, &UserProvider::updateSupportStaff,
         [](const UserProvider &h) { return firstIdOf(h.supportStaff()); }, "POST",
         [](UserProvider &h) { return !h.supportStaffStore().loadRunning(); }},
        {"accountant", "/users/accountants", "CloseAcct", &UserProvider::fetchAccountants,
         &UserProvider::addAccountant, &UserProvider::updateAccountant,
         [](const UserProvider &h) { return firstIdOf(h.accountants()); }, "POST",
         [](UserProvider &h) { return !h.accountantStore().loadRunning(); }},
        {"branch admin", "/users/branch-admins", "CloseAdmin", &UserProvider::fetchBranchAdmins,
         &UserProvider::addBranchAdmin, &UserProvider::updateBranchAdmin,
         [](const UserProvider &h) { return firstIdOf(h.branchAdmins()); }, "POST",
         [](UserProvider &h) { return !h.branchAdminStore().loadRunning(); }},
    };
    QList<Row> rows;
    // Two rows per kind, the add before the update, so five kinds give ten rows.
    for (const PersonKind &kind : kinds) {
        // Combines the kind's fetch and its check into a Held, which both rows then copy.
        const Held<UserProvider> held{loads(kind.load), kind.loaded};
        // `kind` is a reference into the local list, but capturing it by value copies the struct,
        // so the row holds its own. The same goes for `held`.
        rows.append({kind.name, "POST", false, kind.tag, [kind, held](const QString &tag) {
                         const Json body = personBody(tag, true);
                         // Copied out so that the press function carries just the method pointer
                         // and does not refer back to the row, which it may outlive.
                         auto add = kind.add;
                         return held.start(
                             QString::fromLatin1(kind.path),
                             [body, add](UserProvider &holder) { return (holder.*add)(body, {}); },
                             listed(kind.path, "firstname", tag));
                     }});
        // The prefix "Edited" is shared by the five update rows. The tags still differ, because
        // the test adds the row's index: "Edited 11 cut" for the customer, "Edited 13 cut" for the
        // employee.
        rows.append(
            {kind.name, kind.updateMethod, true, "Edited", [kind, held](const QString &tag) {
                 // Kept in a variable because firstId reads from the holder and is called on it
                 // twice.
                 const auto loaded = held.loadedHolder();
                 if (!loaded || kind.firstId(*loaded).isEmpty())
                     return notLoaded();
                 // Not empty here, as the check above has returned otherwise; an empty id would
                 // leave the path ending in a slash.
                 const QString id = kind.firstId(*loaded);
                 // Built without a password. The first name becomes the tag and the e-mail address
                 // is made from it, so the update changes both.
                 const Json body = personBody(tag, false);
                 // The pointer to this kind's update method, copied for the press as in the add
                 // row.
                 auto update = kind.update;
                 return held.start(
                     QString::fromLatin1(kind.path) + QLatin1Char('/') + id,
                     [body, update, id](UserProvider &holder) {
                         // The arguments are id, body and an empty list of files. The id must be
                         // the one in the path above, or the proxy would wait for a request that
                         // never comes.
                         return (holder.*update)(id, body, {});
                     },
                     listed(kind.path, "firstname", tag));
             }});
    }
    // The rows own copies of all they need, so nothing here refers to `kinds` any more.
    return rows;
}

// ---- Accounts ----------------------------------------------------------------------------------

const Held<AccountProvider> kTaxRates{
    loads(&AccountProvider::fetchTaxRates),
    [](AccountProvider &holder) { return !holder.taxRateStore().loadRunning(); }};
// Tax rates and payment methods come from the same provider but have a store each, so each Held
// watches the one its fetch fills.
const Held<AccountProvider> kPaymentMethods{
    loads(&AccountProvider::fetchPaymentMethods),
    [](AccountProvider &holder) { return !holder.paymentMethodStore().loadRunning(); }};
// Used by the expense's add and update rows, which may run in any order as each looks for its own
// tag.
const Held<AccountProvider> kExpenses{
    loads(&AccountProvider::fetchExpenses),
    [](AccountProvider &holder) { return !holder.expenseStore().loadRunning(); }};

// The add and the update of an income both start from this list.
const Held<AccountProvider> kIncomes{
    loads(&AccountProvider::fetchIncomes),
    [](AccountProvider &holder) { return !holder.incomeStore().loadRunning(); }};

// The income form's body: paid today by card at the main branch, no invoice chosen.
Json incomeBody(const QString &label) {
    // "income_entry" and "income_label" are read as a pair, position by position: 1250.75 is the
    // amount of "Labour". A line added to one needs its partner in the other.
    Json body = json(R"j({"invoice": "", "main_label": "", "status": 2, "payment_type": "3",
        "date": "", "branch": "1", "income_entry": [1250.75], "income_label": ["Labour"]})j");
    // The main label is the field that is counted; the label "Labour" belongs to the line and is
    // the same in each case.
    body["main_label"] = utf8(label);
    body["date"] = utf8(today());
    return body;
}

// The expense form's body: paid today at the main branch.
Json expenseBody(const QString &label) {
    // One line, 88.4 for "Spares", again as two lists of equal length.
    Json body = json(R"j({"main_label": "", "status": 2, "date": "", "branch": "1",
        "expense_entry": [88.4], "expense_label": ["Spares"]})j");
    // The tag goes into the main label, since expenses are listed and counted by it.
    body["main_label"] = utf8(label);
    body["date"] = utf8(today());
    return body;
}

// Adds and updates are mixed here. Their order sets each row's index in all() and so the number in
// its tag, but no row needs another one to have run before it.
QList<Row> accountRows() {
    return {
        {"tax rate", "POST", false, "CloseTax",
         [](const QString &tag) {
             // The rate's name is sent as "taxrate" but counted as "taxname", the key it has in
             // the list. Counting by the key that was sent would look in the wrong field.
             Json body =
                 json(R"j({"taxrate": "", "tax": "12.5", "tax_number": "27ABCDE1234F1Z5"})j");
             body["taxrate"] = utf8(tag);
             return kTaxRates.start(
                 QStringLiteral("/tax-rates"),
                 [body](AccountProvider &holder) { return holder.addTaxRate(body); },
                 listed("/tax-rates", "taxname", tag));
         }},
        {"payment method", "POST", false, "ClosePay",
         [](const QString &tag) {
             // The payment method has a single field, and unlike the tax rate's it has the same
             // key in the body and in the list.
             Json body = Json::object();
             body["payment"] = utf8(tag);
             return kPaymentMethods.start(
                 QStringLiteral("/payment-methods"),
                 [body](AccountProvider &holder) { return holder.addPaymentMethod(body); },
                 listed("/payment-methods", "payment", tag));
         }},
        {"tax rate", "PUT", true, "EditTax",
         [](const QString &tag) {
             // Needs a tax rate that is already there; without one the row fails as not loaded
             // rather than making its own.
             auto loaded = kTaxRates.loadedHolder();
             if (!loaded || loaded->taxRates().isEmpty())
                 return notLoaded();
             const QString id = loaded->taxRates().constFirst().id;
             // Rate and number differ from those of the add row, so the change covers the whole
             // record and not its name alone.
             Json body = json(R"j({"taxrate": "", "tax": "18", "tax_number": "27AAPFU0939F1ZV"})j");
             body["taxrate"] = utf8(tag);
             return kTaxRates.start(
                 QStringLiteral("/tax-rates/") + id,
                 [body, id](AccountProvider &holder) { return holder.updateTaxRate(id, body); },
                 listed("/tax-rates", "taxname", tag));
         }},
        {"payment method", "PUT", true, "EditPay",
         [](const QString &tag) {
             auto loaded = kPaymentMethods.loadedHolder();
             if (!loaded || loaded->paymentMethods().isEmpty())
                 return notLoaded();
             // The update renames the first method in the list, so later cases find that record
             // under the tag of an earlier one and rename it again.
             const QString id = loaded->paymentMethods().constFirst().id;
             Json body = Json::object();
             body["payment"] = utf8(tag);
             return kPaymentMethods.start(
                 QStringLiteral("/payment-methods/") + id,
                 [body, id](AccountProvider &holder) {
                     // Sent once more after a broken answer, this sets the same name again, which
                     // is why two requests are fine for an update but not for an add.
                     return holder.updatePaymentMethod(id, body);
                 },
                 listed("/payment-methods", "payment", tag));
         }},
        {"expense", "PUT", true, "EditExp",
         [](const QString &tag) {
             auto loaded = kExpenses.loadedHolder();
             if (!loaded || loaded->expenses().isEmpty())
                 return notLoaded();
             const QString id = loaded->expenses().constFirst().id;
             // The same form content as for a new expense, with the tag as main label.
             const Json body = expenseBody(tag);
             return kExpenses.start(
                 QStringLiteral("/expense/") + id,
                 [body, id](AccountProvider &holder) { return holder.updateExpense(id, body); },
                 listed("/expense", "main_label", tag));
         }},
        {"income", "POST", false, "CloseInc",
         [](const QString &tag) {
             // Captured as a whole, with the date of the moment the case was prepared.
             const Json body = incomeBody(tag);
             return kIncomes.start(
                 QStringLiteral("/income"),
                 [body](AccountProvider &holder) { return holder.addIncome(body); },
                 listed("/income", "main_label", tag));
         }},
        {"income", "PUT", true, "EditInc",
         [](const QString &tag) {
             auto loaded = kIncomes.loadedHolder();
             if (!loaded || loaded->incomes().isEmpty())
                 return notLoaded();
             // The id goes into both the path and the call below; the two must name the same
             // income.
             const QString id = loaded->incomes().constFirst().id;
             const Json body = incomeBody(tag);
             return kIncomes.start(
                 QStringLiteral("/income/") + id,
                 [body, id](AccountProvider &holder) { return holder.updateIncome(id, body); },
                 listed("/income", "main_label", tag));
         }},
        {"expense", "POST", false, "CloseExp",
         [](const QString &tag) {
             // No id is known before the write, so the main label is what identifies the new
             // expense in the list.
             const Json body = expenseBody(tag);
             return kExpenses.start(
                 QStringLiteral("/expense"),
                 [body](AccountProvider &holder) { return holder.addExpense(body); },
                 listed("/expense", "main_label", tag));
         }},
    };
}

// ---- Invoices ----------------------------------------------------------------------------------

const Held<InvoiceProvider> kInvoices{
    [](InvoiceProvider &holder) { return holder.fetchInvoices(true); },
    [](InvoiceProvider &holder) { return !holder.invoiceStore().loadRunning(); }};

// The invoice form's invoice: customer 2's repair at the main branch, billed today and unpaid.
InvoiceModel invoiceOf(const QString &number) {
    // A model and not a Json body as for the accounts: the provider's add and update take an
    // InvoiceModel.
    InvoiceModel invoice;
    invoice.invoiceNumber = number;
    invoice.customerId = QStringLiteral("2");
    invoice.branchId = QStringLiteral("1");
    invoice.date = today();
    // Total and grand total are equal, as the invoice has neither tax nor discount set here.
    invoice.totalAmount = 4200.5;
    invoice.grandTotal = 4200.5;
    // Unpaid, so that the payment row has an invoice with an amount still open.
    invoice.paymentStatus = QStringLiteral("Unpaid");
    invoice.paymentMethod = QStringLiteral("Cash");
    return invoice;
}

// The payments of invoice `id` whose number is `number`.
std::function<int()> paymentsNumbered(const QString &id, const QString &number) {
    // Like listed(), this asks at each call and not now. It reads the history of one invoice, so
    // payments of other invoices can't add to the count.
    return [id, number] {
        return holding(E2eApi::get(QStringLiteral("/invoices/%1/payment-history").arg(id)).body,
                       "payment_number", number);
    };
}

QList<Row> invoiceRows() {
    return {
        {"invoice", "POST", false, "CloseInv",
         [](const QString &tag) {
             // The invoice number is the tag, and the list is counted by "invoice_number".
             const InvoiceModel invoice = invoiceOf(tag);
             return kInvoices.start(
                 QStringLiteral("/invoices"),
                 [invoice](InvoiceProvider &holder) { return holder.addInvoice(invoice); },
                 listed("/invoices", "invoice_number", tag));
         }},
        {"invoice", "PUT", true, "EditInv",
         [](const QString &tag) {
             auto loaded = kInvoices.loadedHolder();
             if (!loaded || loaded->invoices().isEmpty())
                 return notLoaded();
             // A copy of the held invoice with one field changed, unlike most updates here, which
             // send the fixed form content. The other values go back as they were loaded.
             InvoiceModel invoice = loaded->invoices().constFirst();
             // The details carry the tag, since the number is to stay as it is.
             invoice.details = tag;
             const QString id = invoice.id;
             return kInvoices.start(
                 QStringLiteral("/invoices/") + id,
                 [invoice, id](InvoiceProvider &holder) {
                     return holder.updateInvoice(id, invoice);
                 },
                 [id, tag] {
                     // The count reads the invoice itself by its id and looks for the tag under
                     // "details", instead of going through the list of invoices.
                     return holding(E2eApi::get(QStringLiteral("/invoices/") + id).body, "details",
                                    tag);
                 });
         }},
        {"invoice payment", "POST", false, "CloseIPay",
         [](const QString &tag) {
             // An unpaid invoice of the case's own, so that its payments are the case's.
             const QString invoiceNumber = QStringLiteral("PAID ") + tag;
             // The number is "PAID " and the tag, for example "PAID CloseIPay 30 cut", so this
             // invoice is told from the payment, whose number comes from the tag alone.
             const InvoiceModel invoice = invoiceOf(invoiceNumber);
             // Posts the JSON the model itself makes for a new invoice, so the setup needs no
             // second copy of those field names. When the model gives no JSON, a null value is
             // posted instead of reading an empty optional.
             const E2eApi::Reply made = E2eApi::post(QStringLiteral("/invoices"),
                                                     invoice.createBody().json.value_or(Json()));
             // The payment's path is made from this id, so the row can't go on without it.
             const QString id = JsonReader::readText(made.data(), {"id"});
             if (id.isEmpty()) {
                 Started started;
                 started.failure = QStringLiteral("the invoice was not made: ") + made.message;
                 return started;
             }
             // The payment number has no spaces: "CloseIPay 30 cut" becomes "CloseIPay30cut". The
             // same text is sent and counted; using the tag for one of the two would give 0. With
             // this number the payment can be found again, so the row is not marked asksFirst,
             // unlike the purchase payment.
             const QString number = QString(tag).remove(QLatin1Char(' '));
             return kInvoices.start(
                 QStringLiteral("/invoices/%1/pay").arg(id),
                 [id, number](InvoiceProvider &holder) {
                     // 1250.25 of the 4200.50 billed, a part payment that leaves 2950.25 open.
                     return holder.recordPayment(id, today(), QString(), number,
                                                 QStringLiteral("Cash"), 1250.25);
                 },
                 paymentsNumbered(id, number));
         }},
    };
}

// ---- Quotations and part sales
// -------------------------------------------------------------------

const Held<QuotationProvider> kQuotations{
    [](QuotationProvider &holder) { return holder.fetchQuotations(true); },
    [](QuotationProvider &holder) { return !holder.quotationStore().loadRunning(); }};

// The quotation form's quotation: a brake overhaul of customer 2's vehicle 1 at the main branch,
// its work described by `detail`.
QuotationModel quotationOf(const QString &detail) {
    // The id stays unset, as for a new quotation; the update row sets it afterwards.
    QuotationModel quotation;
    quotation.customerId = QStringLiteral("2");
    quotation.vehicleId = QStringLiteral("1");
    quotation.branchId = QStringLiteral("1");
    quotation.date = today();
    // The charge is the whole of the grand total, so the two are changed together.
    quotation.charge = 2750.5;
    quotation.grandTotal = 2750.5;
    quotation.serviceType = QStringLiteral("Paid");
    quotation.serviceCategory = QStringLiteral("Brake Overhaul");
    // The one field that differs between the cases, and the one they are counted by.
    quotation.detail = detail;
    return quotation;
}

const Held<SalesProvider> kVehicleSales{
    loads(&SalesProvider::fetchVehicleSales),
    [](SalesProvider &holder) { return !holder.vehicleSaleStore().loadRunning(); }};

// The vehicle sale form's sale: sold for 2,50,000.50 with 50,000 down, under the bill number.
VehicleSaleModel vehicleSaleOf(const QString &bill) {
    // The amounts fit each other: 250000.5 less 50000 down leaves 200000.5. The remaining amount
    // is given and not worked out here, so it has to be changed along with the other two.
    VehicleSaleModel sale;
    sale.billNumber = bill;
    sale.price = 250000.5;
    sale.downPayment = 50000;
    sale.remainingAmount = 200000.5;
    return sale;
}

// Part sales and vehicle sales share a provider, but each waits on its own store.
const Held<SalesProvider> kPartSales{
    loads(&SalesProvider::fetchPartSales),
    [](SalesProvider &holder) { return !holder.partSaleStore().loadRunning(); }};

// The part sale form's body: one oil filter sold today to customer 2 by employee 1 at the main
// branch, no invoice made.
Json partSaleBody(const QString &bill) {
    // One piece at 215.75, so the line's total is the same figure; a higher quantity needs
    // "total_price" multiplied. The ids are numbers here, where other forms in this file send them
    // as text.
    Json body = json(R"j({"bill_no": "", "date": "", "cus_name": 2, "salesmanname": 1,
        "branch": 1, "create_invoice": false, "products": [
        {"product_id": 1, "Manufacturer_id": 1, "qty": 1, "price": 215.75,
         "total_price": 215.75, "warranty": "30"}]})j");
    // The tag is the bill number, the key both part sale rows count by.
    body["bill_no"] = utf8(bill);
    body["date"] = utf8(today());
    return body;
}

QList<Row> quotationAndSaleRows() {
    return {
        {"quotation", "POST", false, "CloseQuo",
         [](const QString &tag) {
             // The tag is passed as the description of the work and found again in the list as
             // "detail".
             const QuotationModel quotation = quotationOf(tag);
             return kQuotations.start(
                 QStringLiteral("/quotations"),
                 [quotation](QuotationProvider &holder) { return holder.addQuotation(quotation); },
                 listed("/quotations", "detail", tag));
         }},
        {"quotation", "PUT", true, "EditQuo",
         [](const QString &tag) {
             auto loaded = kQuotations.loadedHolder();
             if (!loaded || loaded->quotations().isEmpty())
                 return notLoaded();
             const QString id = loaded->quotations().constFirst().id;
             QuotationModel quotation = quotationOf(tag);
             // The id is set in the model as well as passed to the update, so that both name the
             // same quotation.
             quotation.id = id;
             return kQuotations.start(
                 QStringLiteral("/quotations/") + id,
                 [quotation, id](QuotationProvider &holder) {
                     return holder.updateQuotation(id, quotation);
                 },
                 listed("/quotations", "detail", tag));
         }},
        {"vehicle sale", "POST", false, "CloseVSale",
         [](const QString &tag) {
             // The bill number is called billNumber in the model and "bill_number" in the list
             // that is counted.
             const VehicleSaleModel sale = vehicleSaleOf(tag);
             return kVehicleSales.start(
                 QStringLiteral("/vehicle-sales"),
                 [sale](SalesProvider &holder) { return holder.addVehicleSale(sale); },
                 listed("/vehicle-sales", "bill_number", tag));
         }},
        {"vehicle sale", "PUT", true, "EditVSale",
         [](const QString &tag) {
             auto loaded = kVehicleSales.loadedHolder();
             if (!loaded || loaded->vehicleSales().isEmpty())
                 return notLoaded();
             const QString id = loaded->vehicleSales().constFirst().id;
             VehicleSaleModel sale = vehicleSaleOf(tag);
             // As with the quotation, the model made for a new record is given the id of the one
             // to change.
             sale.id = id;
             return kVehicleSales.start(
                 QStringLiteral("/vehicle-sales/") + id,
                 [sale, id](SalesProvider &holder) { return holder.updateVehicleSale(id, sale); },
                 listed("/vehicle-sales", "bill_number", tag));
         }},
        {"part sale", "POST", false, "ClosePart",
         [](const QString &tag) {
             // The whole sale is in the body, its one line included, so a sale stored twice would
             // show as two records with the same bill number.
             const Json body = partSaleBody(tag);
             return kPartSales.start(
                 QStringLiteral("/sales-part"),
                 [body](SalesProvider &holder) { return holder.addPartSale(body); },
                 listed("/sales-part", "bill_no", tag));
         }},
        {"part sale", "PUT", true, "EditPart",
         [](const QString &tag) {
             auto loaded = kPartSales.loadedHolder();
             if (!loaded || loaded->partSales().isEmpty())
                 return notLoaded();
             const QString id = loaded->partSales().constFirst().id;
             // The update sends the same single line as the add, under a new bill number.
             const Json body = partSaleBody(tag);
             return kPartSales.start(
                 QStringLiteral("/sales-part/") + id,
                 [body, id](SalesProvider &holder) { return holder.updatePartSale(id, body); },
                 listed("/sales-part", "bill_no", tag));
         }},
    };
}

// ---- Bookings, job cards and gate passes
// -----------------------------------------------------------

// The booking form's body: a brake check of customer 2's vehicle 1 today under the job number.
Json bookingBody(const QString &jobNo) {
    // Serves two uses: read into a ServiceModel for the booking row, and posted as it is when a
    // job card is needed as groundwork.
    Json body = json(R"j({"job_no": "", "customer_id": "2", "vehicle_id": "1",
        "service_date": "", "title": "Brake check", "charge": 1500.5, "branch_id": "1"})j");
    // The job number links the records: the booking, its job card and the gate pass are each
    // looked up by it.
    body["job_no"] = utf8(jobNo);
    body["service_date"] = utf8(today());
    return body;
}

// How many records at `listPath` hold the job number.
int numbered(const char *listPath, const QString &jobNo) {
    // The same count as listed() gives, but made at once, so that a caller can compare two lists
    // within one count.
    return holding(E2eApi::get(QString::fromLatin1(listPath), Json{{"per_page", 1000}}).body,
                   "job_no", jobNo);
}

// A booking under the job number with its job card, made straight through the API; the job
// card's id, empty when either was refused.
QString jobCardMade(const QString &jobNo) {
    // The order matters: the job card's body needs the id the booking was given, so the booking
    // has to be made and answered first.
    const E2eApi::Reply booked = E2eApi::post(QStringLiteral("/services"), bookingBody(jobNo));
    const QString serviceId = JsonReader::readText(booked.data(), {"id"});
    // Without a booking no job card is tried; the empty id tells the caller.
    if (serviceId.isEmpty())
        return {};
    // The job number is repeated in the card although the booking's id is there too, and it is the
    // number by which the cards are counted.
    Json card = json(R"j({"job_no": "", "service_id": "", "cust_id": "2", "vehi_id": "1",
        "in_date": "", "out_date": "", "kms_run": "1200"})j");
    card["job_no"] = utf8(jobNo);
    card["service_id"] = utf8(serviceId);
    card["in_date"] = utf8(today());
    card["out_date"] = utf8(today());
    const E2eApi::Reply opened = E2eApi::post(QStringLiteral("/services/add-jobcard"), card);
    // Empty also when the card was refused after the booking was stored; that booking then remains
    // on the backend.
    return JsonReader::readText(opened.data(), {"id"});
}

// Both lists are loaded one after the other, the job cards first. The lambda is a coroutine, but
// it captures nothing and its holder lives until the task has been run, so nothing it uses is gone
// when it resumes.
const Held<JobCardProvider> kGatePasses{[](JobCardProvider &holder) -> QCoro::Task<> {
                                            co_await holder.fetchJobCards(true);
                                            co_await holder.fetchGatePasses(true);
                                        },
                                        [](JobCardProvider &holder) {
                                            // Both stores have to be at rest; with one still
                                            // loading, the holder would not be in the state its
                                            // page has when the user saves.
                                            return !holder.jobCardStore().loadRunning() &&
                                                   !holder.gatePassStore().loadRunning();
                                        }};

// Like notLoaded(), this leaves press and stored unset and gives just the reason.
Started jobCardNotMade() {
    Started started;
    started.failure = QStringLiteral("the booking's job card was not made");
    return started;
}

// The gate pass and job card rows make their own job card for each case, so they depend on no
// record already on the backend.
QList<Row> workshopRows() {
    return {
        {"booking with its job card", "POST", false, "CloseBook",
         [](const QString &tag) {
             // addService takes a model, so the form's body is read into one; the values sent are
             // those ServiceModel keeps.
             const ServiceModel booking = ServiceModel::fromJson(bookingBody(tag));
             // Local to this row and gone when it returns: start() uses the two functions while it
             // runs and does not keep them in the Started.
             const Held<ServiceProvider> held{
                 [](ServiceProvider &holder) { return holder.fetchServices(true); },
                 [](ServiceProvider &holder) { return !holder.serviceStore().loadRunning(); }};
             return held.start(
                 QStringLiteral("/services"),
                 [booking](ServiceProvider &holder) { return holder.addService(booking); },
                 // The booking counted once its job card is there once too.
                 [tag] {
                     // Two requests, one after the other, both for the same job number.
                     const int bookings = numbered("/services", tag);
                     const int cards = numbered("/jobcards", tag);
                     if (cards != bookings)
                         qWarning("%d bookings of %s, %d job cards", bookings, qPrintable(tag),
                                  cards);
                     // A mismatch gives -1, which equals neither the 0 expected before the write
                     // nor the 1 expected after it, so the test fails either way. One booking with
                     // one card gives 1, none of either gives 0, and one booking with two cards
                     // gives -1 with the two figures in the warning.
                     return cards == bookings ? bookings : -1;
                 });
         }},
        {"gate pass", "POST", false, "CloseGate",
         [](const QString &tag) {
             // Here the card just has to exist. Its id is not kept, because the gate pass names
             // the card by its job number.
             if (jobCardMade(tag).isEmpty())
                 return jobCardNotMade();
             Json body = json(R"j({"jobcard": "", "out_date": ""})j");
             // The job number and not the id, so the tag goes in directly.
             body["jobcard"] = utf8(tag);
             // Date and time in one text, the form being "yyyy-MM-dd 17:30:00".
             body["out_date"] = utf8(today() + QStringLiteral(" 17:30:00"));
             return kGatePasses.start(
                 QStringLiteral("/gatepass/store"),
                 [body](JobCardProvider &holder) { return holder.issueGatePass(body); },
                 [tag] { return numbered("/gatepass/list", tag); });
         }},
        {"job card", "POST", true, "EditJob",
         [](const QString &tag) {
             // The tag is the card's job number and does not appear in the update itself; the id
             // is what the write and the count use.
             const QString id = jobCardMade(tag);
             if (id.isEmpty())
                 return jobCardNotMade();
             // The status is the change that is counted. The tag has no place in this body, so the
             // count can't look for it.
             Json body = json(R"j({"kms_run": "12500", "assign_to": "1", "status": "Completed",
                 "notes": ""})j");
             return kGatePasses.start(
                 QStringLiteral("/jobcards/%1/process").arg(id),
                 [body, id](JobCardProvider &holder) { return holder.processJobCard(id, body); },
                 [id] {
                     // Reads the one card and gives 1 or 0, so it shows whether the change arrived
                     // but can't show it twice. It relies on a newly made card having another
                     // status, as the test expects 0 before the press.
                     const Json card = E2eApi::get(QStringLiteral("/jobcards/") + id).data();
                     return JsonReader::readText(card, {"status"}) == QLatin1String("Completed")
                                ? 1
                                : 0;
                 });
         }},
    };
}

// ---- Vehicles, branches and the rest ------------------------------------------------------------

bool vehicleLoadsEnded(VehicleProvider &holder) {
    // One check for the three Helds below, each with a different fetch: it waits for all five
    // stores, so whichever of them a fetch fills, none is still loading when the write is sent.
    return !holder.vehicleStore().loadRunning() && !holder.typeStore().loadRunning() &&
           !holder.brandStore().loadRunning() && !holder.modelStore().loadRunning() &&
           !holder.colorStore().loadRunning();
}

// For the rows that add or change a vehicle itself.
const Held<VehicleProvider> kVehicles{
    [](VehicleProvider &holder) { return holder.fetchVehicles(true); }, &vehicleLoadsEnded};
// For the types, brands, models and colours; the update rows take the id of the record to change
// from the stores this fills.
const Held<VehicleProvider> kCatalogues{
    [](VehicleProvider &holder) { return holder.fetchMasterData(true); }, &vehicleLoadsEnded};
// Fuel types have no update row, so no record is looked up through this one; it just prepares the
// holder for the add.
const Held<VehicleProvider> kFuelTypes{
    [](VehicleProvider &holder) { return holder.fetchMetadata(); }, &vehicleLoadsEnded};

// The vehicle form's body: a Maruti Swift of customer 2 at the main branch.
Json vehicleBody(const QString &plate) {
    // Keys such as "vehicabrand" and "chasicno" are part of the body that is sent, so correcting
    // their spelling here would change the write. The colour is a list, even for one.
    Json body = json(R"j({"vehical_id": 1, "vehicabrand": 1, "modelname": "Swift",
        "customer": 2, "branch": 1, "number_plate": "", "chasicno": "MA3EWB22S00123456",
        "engineno": "K12MN1234567", "fueltype": 2, "modelyear": "2022",
        "odometerreading": 1200, "color": ["Fiery Red"], "price": 0.0, "dom": ""})j");
    // The plate comes ready from the row, with its spaces removed and in capitals.
    body["number_plate"] = utf8(plate);
    return body;
}

// The same vehicle as vehicleBody() in the form of a model, which addVehicle and updateVehicle
// take beside the body. Plate, chassis, engine, year and odometer stand in both and must agree; a
// change to one function belongs in the other too.
VehicleModel shownVehicle(const QString &plate) {
    VehicleModel vehicle;
    vehicle.customerId = QStringLiteral("2");
    vehicle.vehicleType = QStringLiteral("Car");
    vehicle.brand = QStringLiteral("Maruti Suzuki");
    vehicle.model = QStringLiteral("Swift");
    vehicle.numberPlate = plate;
    vehicle.chassisNo = QStringLiteral("MA3EWB22S00123456");
    vehicle.engineNo = QStringLiteral("K12MN1234567");
    vehicle.modelYear = QStringLiteral("2022");
    vehicle.branchId = QStringLiteral("1");
    vehicle.odometerReading = 1200;
    return vehicle;
}

// A vehicle catalogue's entry: added under `tag` by `write`.
Row catalogueRow(const char *name, const char *path, const char *listPath, const char *key,
                 const char *tag, Held<VehicleProvider> held,
                 std::function<QCoro::Task<WriteOutcome>(VehicleProvider &, QString)> write) {
    // The write goes to `path` and the count reads `listPath`, which differ for these catalogues,
    // for example "/vehicles/types" and "/vehicles/types/list". The Held is copied into the row.
    // The inner `tag` is the case's text, the outer one its prefix.
    return {name, "POST", false, tag, [path, listPath, key, held, write](const QString &tag) {
                return held.start(
                    QString::fromLatin1(path),
                    [write, tag](VehicleProvider &holder) { return write(holder, tag); },
                    listed(listPath, key, tag));
            }};
}

Json branchBody(const QString &name) {
    // Phone, e-mail, address and the three place ids are repeated in the BranchModel of the branch
    // row, so the two have to be kept the same.
    Json body = json(R"j({"branch_name": "", "contact_number": "9822000002",
        "branch_email": "nashik@kestrove.test", "branch_address": "Datta Mandir Chowk",
        "country_id": 101, "state_id": 22, "city_id": 2765})j");
    // The branch's name is the tag and the key it is counted by.
    body["branch_name"] = utf8(name);
    return body;
}

// Each row names its own list and key, so records made by one catalogue's row are not counted by
// another's.
QList<Row> vehicleAndOtherRows() {
    QList<Row> rows{
        {"vehicle", "POST", false, "MH12CL",
         [](const QString &tag) {
             // The tag is made into a plate: "MH12CL 40 cut" becomes "MH12CL40CUT". Body, model
             // and count all use this text; the tag with its spaces would not be found.
             const QString plate = QString(tag).remove(QLatin1Char(' ')).toUpper();
             const Json body = vehicleBody(plate);
             return kVehicles.start(
                 QStringLiteral("/vehicles"),
                 [body, plate](VehicleProvider &holder) {
                     // The arguments are the body, an empty second one and the model of the same
                     // vehicle.
                     return holder.addVehicle(body, {}, shownVehicle(plate));
                 },
                 listed("/vehicles", "number_plate", plate));
         }},
        catalogueRow("vehicle type", "/vehicles/types", "/vehicles/types/list", "vehicle_type",
                     "CloseType", kCatalogues,
                     [](VehicleProvider &holder, QString tag) { return holder.addType(tag); }),
        catalogueRow(
            "vehicle brand", "/vehicles/brands", "/vehicles/brands/list", "vehicle_brand",
            "CloseBrand", kCatalogues,
            [](VehicleProvider &holder, QString tag) { return holder.addBrand("1", tag); }),
        catalogueRow(
            "vehicle model", "/vehicles/models", "/vehicles/models/list", "model_name",
            "CloseModel", kCatalogues,
            [](VehicleProvider &holder, QString tag) { return holder.addModel("1", tag); }),
        catalogueRow("vehicle colour", "/vehicles/colors", "/vehicles/colors/list", "color",
                     "CloseColour", kCatalogues,
                     [](VehicleProvider &holder, QString tag) {
                         // The colour's code is fixed, so cases differ by name alone. The product
                         // colour row posts to the same path, but its prefix "CloseTint" keeps its
                         // records out of this count.
                         return holder.addColor(tag, QStringLiteral("#32CD32"));
                     }),
        catalogueRow("fuel type", "/vehicles/fuel-types", "/vehicles/metadata", "fuel_type",
                     "CloseFuel", kFuelTypes,
                     [](VehicleProvider &holder, QString tag) { return holder.addFuelType(tag); }),
        {"vehicle", "PUT", true, "MH14ED",
         [](const QString &tag) {
             // Taken through the vehicle store's records; the first one is changed by each case in
             // turn.
             auto loaded = kVehicles.loadedHolder();
             if (!loaded || loaded->vehicleStore().records().isEmpty())
                 return notLoaded();
             const QString id = loaded->vehicleStore().records().constFirst().id;
             // Made in the same way as for a new vehicle, so that the text sent and the text
             // counted are equal.
             const QString plate = QString(tag).remove(QLatin1Char(' ')).toUpper();
             const Json body = vehicleBody(plate);
             VehicleModel shown = shownVehicle(plate);
             // The model is the one for a new vehicle and has no id of its own, so the id of the
             // changed vehicle is set before it is captured.
             shown.id = id;
             return kVehicles.start(
                 QStringLiteral("/vehicles/") + id,
                 [body, id, shown](VehicleProvider &holder) {
                     // The id is given three times over, in the path, in the call and in the
                     // model, and has to be the same in each.
                     return holder.updateVehicle(id, body, {}, shown);
                 },
                 listed("/vehicles", "number_plate", plate));
         }},
        {"vehicle type", "PUT", true, "EditType",
         [](const QString &tag) {
             auto loaded = kCatalogues.loadedHolder();
             if (!loaded || loaded->typeStore().records().isEmpty())
                 return notLoaded();
             // An id from the type store, as the path is that of the types; the stores of the
             // other catalogues are filled by the same fetch.
             const QString id = loaded->typeStore().records().constFirst().id;
             return kCatalogues.start(
                 QStringLiteral("/vehicles/types/") + id,
                 [id, tag](VehicleProvider &holder) { return holder.updateType(id, tag); },
                 listed("/vehicles/types/list", "vehicle_type", tag));
         }},
        {"vehicle colour", "PUT", true, "EditColour",
         [](const QString &tag) {
             auto loaded = kCatalogues.loadedHolder();
             if (!loaded || loaded->colorStore().records().isEmpty())
                 return notLoaded();
             // Likewise from the colour store, and valid because the list was found not to be
             // empty.
             const QString id = loaded->colorStore().records().constFirst().id;
             return kCatalogues.start(
                 QStringLiteral("/vehicles/colors/") + id,
                 [id, tag](VehicleProvider &holder) {
                     // The code differs from the one the add row uses, so the update sets a new
                     // name and a new code together.
                     return holder.updateColor(id, tag, QStringLiteral("#F5F5F0"));
                 },
                 listed("/vehicles/colors/list", "color", tag));
         }},
        {"branch", "POST", false, "CloseBranch",
         [](const QString &tag) {
             // Made on the spot because no other row needs the branches.
             const Held<BranchProvider> held{
                 loads(&BranchProvider::fetchBranches),
                 [](BranchProvider &holder) { return !holder.branchStore().loadRunning(); }};
             // Built at the start of the case and sent again unchanged by a second press.
             const Json body = branchBody(tag);
             return held.start(
                 QStringLiteral("/branch"),
                 [body, tag](BranchProvider &holder) {
                     // The model starts with an empty id, as the branch has none before it is
                     // stored. The other values repeat branchBody() by position, the country,
                     // state and city ids last.
                     BranchModel shown(QString(), tag, QStringLiteral("9822000002"),
                                       QStringLiteral("nashik@kestrove.test"),
                                       QStringLiteral("Datta Mandir Chowk"), 101, 22, 2765);
                     return holder.addBranch(shown, body);
                 },
                 listed("/branch/list", "branch_name", tag));
         }},
        {"vehicle brand", "PUT", true, "EditBrand",
         [](const QString &tag) {
             auto loaded = kCatalogues.loadedHolder();
             if (!loaded || loaded->brandStore().records().isEmpty())
                 return notLoaded();
             // The brand changed is the first one held, whatever it is called at that moment.
             const QString id = loaded->brandStore().records().constFirst().id;
             return kCatalogues.start(
                 QStringLiteral("/vehicles/brands/") + id,
                 [id, tag](VehicleProvider &holder) {
                     // The second argument is the fixed "1" that the add row passes too, so an
                     // update may also set that value on the record.
                     return holder.updateBrand(id, QStringLiteral("1"), tag);
                 },
                 listed("/vehicles/brands/list", "vehicle_brand", tag));
         }},
        {"vehicle model", "PUT", true, "EditModel",
         [](const QString &tag) {
             auto loaded = kCatalogues.loadedHolder();
             if (!loaded || loaded->modelStore().records().isEmpty())
                 return notLoaded();
             // The fetch for the catalogues fills this store along with the others, so no separate
             // load is needed for the models.
             const QString id = loaded->modelStore().records().constFirst().id;
             return kCatalogues.start(
                 QStringLiteral("/vehicles/models/") + id,
                 [id, tag](VehicleProvider &holder) {
                     return holder.updateModel(id, QStringLiteral("1"), tag);
                 },
                 listed("/vehicles/models/list", "model_name", tag));
         }},
        {"note", "POST", false, "CloseNote",
         [](const QString &tag) {
             // No check for a running load is given, so the case goes on once fetchNotes has
             // ended, and a list that could not be read does not stop it.
             const Held<NoteProvider> held{loads(&NoteProvider::fetchNotes)};
             return held.start(
                 QStringLiteral("/notes"),
                 [tag](NoteProvider &holder) {
                     // The tag is the third argument, and the count finds it under "notes"; the
                     // first two texts are the same in each case and would not tell the notes
                     // apart.
                     return holder.addNote(QStringLiteral("Asked for a quote"),
                                           QStringLiteral("customer"), tag);
                 },
                 listed("/notes", "notes", tag));
         }},
        {"custom field", "POST", false, "CloseField",
         [](const QString &tag) {
             // This provider has one store, reached by store(), so that is the one waited for.
             const Held<CustomFieldProvider> held{
                 loads(&CustomFieldProvider::fetchCustomFields),
                 [](CustomFieldProvider &holder) { return !holder.store().loadRunning(); }};
             CustomFieldModel field;
             field.formName = QStringLiteral("Vehicle");
             // The label is the tag and the key for the count; the form's name is the same for
             // each case.
             field.label = tag;
             return held.start(
                 QStringLiteral("/custom-fields"),
                 [field](CustomFieldProvider &holder) { return holder.addCustomField(field); },
                 listed("/custom-fields/list", "label", tag));
         }},
    };
    // The list can be built as often as needed: the rows are descriptions, and no request goes out
    // until a start function is called.
    return rows;
}

} // namespace

// The test calls this once to name its cases and again in each case to pick a row by its index, so
// the order must be the same at each call. The index is also part of the tag. With 54 rows and
// four ways to break an answer there are 216 cases.
QList<Row> all() {
    // The inventory's ten rows come first, which puts the people at 10 to 19 and the accounts from
    // 20 on. A row put in between moves the index, and with it the tag, of the rows behind it; one
    // added at the end leaves the others as they are.
    QList<Row> rows = inventoryRows();
    rows.append(peopleRows());
    rows.append(accountRows());
    rows.append(invoiceRows());
    rows.append(quotationAndSaleRows());
    rows.append(workshopRows());
    rows.append(vehicleAndOtherRows());
    return rows;
}

} // namespace BrokenAnswerRows
