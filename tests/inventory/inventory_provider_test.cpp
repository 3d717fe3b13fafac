// The inventory holder: its loads (newest wins, a failed load keeps the list, the error texts),
// the metadata cache, and the outcome, list state, error text and notification of every write on
// success, refusal and failure; stock rows matched by their product.

#include "providers/account_provider.h"
#include "providers/inventory_provider.h"
#include "support/record_ids.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// Product 4 carries the full set of fields and product 5 only some, so the tests can check both
// values that are kept and values that were absent. Note that price becomes the purchase price and
// selling_price the sale price of the held product.
const Json kProducts = json(R"({"status": true, "data": {"products": [
    {"id": 4, "name": "Oil Filter", "product_type": "Bosch", "unit_name": "Pcs", "price": 280,
     "selling_price": 350, "stock_quantity": 15, "color_name": "Black"},
    {"id": 5, "name": "Engine Oil", "price": 650, "stock_quantity": 24}]}})");
// Supplier 2 is the one the write tests change. Its first and last name are held as one contact
// person, "Manoj Pillai", and mobile_no and city_name fill the mobile and city fields.
const Json kSuppliers = json(R"({"data": {"suppliers": [
    {"id": 2, "company_name": "Malabar", "firstname": "Manoj", "lastname": "Pillai",
     "email": "m@malabar.test", "mobile_no": "98470", "city_name": "Kochi"},
    {"id": 3, "company_name": "Kochi Motors"}]}})");
// The payment status arrives as a number and is held as a text: 0 on purchase 9 reads "Unpaid",
// which the payment test relies on.
const Json kPurchases = json(R"({"data": {"purchases": [
    {"id": 9, "purchase_no": "P100", "total_amount": 1000, "payment_status": 0},
    {"id": 10, "purchase_no": "P101", "payment_status": 2}]}})");
// Stock ids and product ids are different numbers: row 40 is product 4's, row 4 is product 9's.
const Json kStock = json(R"({"data": {"stock": [
    {"stock_id": 4, "product_id": 9, "product_name": "Brake Pad", "current_stock": 2},
    {"stock_id": 40, "product_id": 4, "product_name": "Oil Filter", "current_stock": 15},
    {"stock_id": 50, "product_id": 5, "product_name": "Engine Oil", "current_stock": 24}]}})");
// loadedHolder() does not load this answer, so a holder has no metadata until a test scripts it
// and a fetch or a catalogue write asks for it.
const Json kMetadata = json(R"({"data": {"product_types": [{"id": 1, "type": "Bosch"}],
    "units": [{"id": 1, "name": "Pcs"}], "colors": [], "suppliers": []}})");

// A holder with its four lists loaded from the scripted server; the script and the requests are
// empty again afterwards.
std::unique_ptr<InventoryProvider> loadedHolder(TestApp &app) {
    // The sign-in precedes the four loads, and the four answers are scripted before the holder
    // asks for them.
    app.signIn();
    app.server().onJson("GET", "/inventory/products", kProducts);
    app.server().onJson("GET", "/inventory/suppliers", kSuppliers);
    app.server().onJson("GET", "/inventory/purchases", kPurchases);
    app.server().onJson("GET", "/inventory/stock", kStock);
    auto holder = std::make_unique<InventoryProvider>();
    // The loads run one after another, each to its end, so all four lists are filled before the
    // script is cleared.
    runTask(holder->fetchProducts());
    runTask(holder->fetchSuppliers());
    runTask(holder->fetchPurchases());
    runTask(holder->fetchStockList());
    // Clearing the script keeps the loads' answers from serving a later request of the test.
    // Clearing the requests lets tests count from zero, as stockChangesNeedAServerProduct() does.
    app.server().clearScript();
    app.server().clearRequests();
    return holder;
}

// Gives each stock row as "product=quantity" in held order, for example "9=2", so one comparison
// covers the order, the product match and the number. The stock id is left out on purpose: rows
// are identified by product. A row whose answer had no current_stock shows 0.
QStringList stockOf(const InventoryProvider &holder) {
    QStringList rows;
    for (const StockItemModel &row : holder.stockList())
        rows.append(row.productId + QLatin1Char('=') + QString::number(row.currentStock));
    return rows;
}

// Reads the quantity held on the products themselves, in the same form as stockOf(). The two are
// separate copies of a stock figure, so a stock change has to reach both; the tests join the two
// lists to see that neither was left behind.
QStringList productStockOf(const InventoryProvider &holder) {
    QStringList rows;
    for (const ProductModel &product : holder.products())
        rows.append(product.id + QLatin1Char('=') + QString::number(product.stockQuantity));
    return rows;
}

using Write = std::function<QCoro::Task<WriteOutcome>(InventoryProvider &)>;
using View = std::function<QStringList(const InventoryProvider &)>;

// One write with its request, its replies and its expected effect. writeOutcomes() runs it against
// each kind of reply, and purchaseWritesReadTheStockAgain() reuses the purchase entries, so a
// change to an entry affects both tests.
struct WriteCase {
    // Takes the holder as an argument because the table is shared while each test row builds a
    // holder of its own.
    Write write;
    QByteArray method;
    QString path;
    // What confirms a write differs by kind: the add cases and updatePurchase answer with the
    // record under data, the product and supplier updates and the deletes of list records with
    // status true or code 200, and deleteUnit with a bare message.
    Json doneReply;
    // Reduces the holder to the strings this write may change. It is read before and after the
    // write, so it must show the old state as well as the new one.
    View view;
    QStringList afterDone;
    // Several of these are near misses: "200" as a text, status as 1 or "done", or success in
    // place of status. For the writes that need the record back, even status true is a refusal. A
    // null value means the write has no such case, and writeOutcomes_data() then leaves the row
    // out.
    Json refusal;        // a 2xx reply that does not confirm
    // The reply's own message when it has one, as in "In use", otherwise the fixed "Failed to ..."
    // text of that write.
    QString refusalText; // the error text it leaves
};

// The table is a function-local static, built on first use and kept until the program ends, so the
// references the tests take to its entries stay valid. The keys double as the names in the test
// rows; a renamed key must also be renamed in purchaseWritesReadTheStockAgain_data(), which looks
// entries up by name.
const QMap<QString, WriteCase> &writeCases() {
    static const QMap<QString, WriteCase> cases{
        {"addProduct",
         {[](InventoryProvider &h) { return h.addProduct(json(R"({"name": "Spark Plug"})")); },
          "POST",
          "/inventory/products",
          json(R"({"data": {"id": 6, "name": "Spark Plug"}})"),
          [](const InventoryProvider &h) { return idsOf(h.products()); },
          {"6", "4", "5"},
          json(R"({"message": "Nothing saved"})"),
          "Nothing saved"}},
        {"updateProduct",
         {[](InventoryProvider &h) {
              // The price is sent as the text "300", as a form would send it, and must be held as
              // a number. The reply holds no record, so the new values can only come from what was
              // sent.
              return h.updateProduct("4", json(R"({"name": "Air Filter", "price": "300"})"));
          },
          "POST",
          "/inventory/products/4",
          json(R"({"code": 200})"),
          [](const InventoryProvider &h) {
              // Index 0 is product 4, which keeps its place on an update. The name and the number
              // are both shown, so a merge that took only one of them fails.
              return QStringList{h.products().at(0).name,
                                 QString::number(h.products().at(0).purchasePrice)};
          },
          {"Air Filter", "300"},
          json(R"({"success": true})"),
          "Failed to update product"}},
        {"deleteProduct",
         {[](InventoryProvider &h) { return h.deleteProduct("4"); },
          "DELETE",
          "/inventory/products/4",
          json(R"({"status": true})"),
          [](const InventoryProvider &h) { return idsOf(h.products()) + stockOf(h); },
          {"5", "9=2", "5=24"},
          json(R"({"status": "done", "message": "In use"})"),
          "In use"}},
        {"addSupplier",
         {[](InventoryProvider &h) { return h.addSupplier(json(R"({"company_name": "X"})")); },
          "POST",
          "/inventory/suppliers",
          json(R"({"data": {"id": 7, "company_name": "X"}})"),
          [](const InventoryProvider &h) { return idsOf(h.suppliers()); },
          {"7", "2", "3"},
          json(R"({"status": true})"),
          "Failed to add supplier"}},
        {"updateSupplier",
         {[](InventoryProvider &h) {
              // The mobile number is sent as "mobile" although the loaded supplier had it as
              // "mobile_no"; both end up in the same field. Only a first name is sent, and the
              // contact person becomes "Ravi" without the old last name.
              return h.updateSupplier("2", json(R"({"firstname": "Ravi", "mobile": "111"})"));
          },
          "POST",
          "/inventory/suppliers/2",
          json(R"({"status": true})"),
          [](const InventoryProvider &h) {
              // Company, email and city are not part of the update and are listed to show that
              // they survive it.
              const SupplierModel &s = h.suppliers().at(0);
              return QStringList{s.companyName, s.contactPerson, s.mobile, s.email, s.city};
          },
          {"Malabar", "Ravi", "111", "m@malabar.test", "Kochi"},
          json(R"({"code": "200"})"),
          "Failed to update supplier"}},
        {"deleteSupplier",
         {[](InventoryProvider &h) { return h.deleteSupplier("2"); },
          "DELETE",
          "/inventory/suppliers/2",
          json(R"({"code": 200})"),
          [](const InventoryProvider &h) { return idsOf(h.suppliers()); },
          {"3"},
          json(R"({"success": true})"),
          "Failed to delete supplier"}},
        {"addPurchase",
         {[](InventoryProvider &h) { return h.addPurchase(json(R"({"supplier_id": 2})")); },
          "POST",
          "/inventory/purchases",
          json(R"({"data": {"id": 11}})"),
          [](const InventoryProvider &h) { return idsOf(h.purchases()); },
          {"11", "9", "10"},
          json(R"({"message": "Queued"})"),
          "Queued"}},
        {"updatePurchase",
         {[](InventoryProvider &h) { return h.updatePurchase("10", json(R"({"date": "x"})")); },
          "POST",
          "/inventory/purchases/10",
          json(R"({"data": {"id": 10, "purchase_no": "P101-B"}})"),
          [](const InventoryProvider &h) {
              // Purchase 10 is second in the list and must stay there: the ids remain 9, 10, and
              // the number of the second entry becomes P101-B. A purchase that is not held goes to
              // the front instead, see updatePurchaseNotHeldGoesToTheTop().
              return idsOf(h.purchases()) << h.purchases().at(1).purchaseNo;
          },
          {"9", "10", "P101-B"},
          json(R"({"status": true})"),
          "Failed to update purchase"}},
        {"deletePurchase",
         {[](InventoryProvider &h) { return h.deletePurchase("9"); },
          "DELETE",
          "/inventory/purchases/9",
          json(R"({"status": true})"),
          [](const InventoryProvider &h) { return idsOf(h.purchases()); },
          {"10"},
          json(R"({})"),
          "Failed to delete purchase"}},
        {"updateStock",
         {[](InventoryProvider &h) { return h.updateStock(30, "4"); },
          "POST",
          "/inventory/stock/manage",
          json(R"({"status": true})"),
          [](const InventoryProvider &h) { return productStockOf(h) + stockOf(h); },
          {"4=30", "5=24", "9=2", "4=30", "5=24"},
          json(R"({"status": 1})"),
          "Failed to update stock"}},
        {"deleteUnit",
         {[](InventoryProvider &h) { return h.deleteUnit("1"); },
          "DELETE",
          "/units/1",
          json(R"({"message": "Deleted"})"),
          [](const InventoryProvider &h) {
              // The holder starts this case without metadata, so "metadata" after the write shows
              // that a confirmed delete fetched it, and "-" after a failed one that it did not.
              return QStringList{h.metadata() ? QStringLiteral("metadata") : QStringLiteral("-")};
          },
          {"metadata"},
          Json(),
          QString()}},
    };
    return cases;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data only supplies the rows for the
// slot of the same name, which then runs once per row. The tests create their TestApp before the
// provider, so the provider is destroyed first, while the app still exists.
class InventoryProviderTest : public QObject {
    Q_OBJECT
private slots:
    // Creating a holder must cost nothing: the lists start empty, the metadata is unset, and
    // loading begins only when a fetch is called.
    void makesNoRequestWhenCreated() {
        TestApp app;
        InventoryProvider holder;
        QVERIFY(app.fence());
        QCOMPARE(app.server().requests().size(), 0);
        QVERIFY(holder.products().isEmpty());
        QVERIFY(!holder.metadata());
    }

    void loadsShowTheirStateAndTheirAnswer() {
        TestApp app;
        app.server().onJson("GET", "/inventory/products", kProducts);
        InventoryProvider holder;
        QList<bool> loadingSeen;
        // The flag is sampled at each change signal, since after the task has ended only the final
        // value could be seen. The first signal must already report loading and the last must
        // report that it is over.
        connect(&holder, &ChangeNotifier::changed, &holder,
                [&] { loadingSeen.append(holder.isLoadingProducts()); });
        runTask(holder.fetchProducts());
        QCOMPARE(idsOf(holder.products()), QStringList({"4", "5"}));
        QCOMPARE(loadingSeen.constFirst(), true);
        QCOMPARE(loadingSeen.constLast(), false);
        // The category is filled from product_type in the answer.
        QCOMPARE(holder.products().at(0).category, QStringLiteral("Bosch"));
    }

    // Two kinds of failure leave different texts. An error status shows the server's message as it
    // is, while a 200 answer of the wrong shape gets the "Could not load ... from server" text in
    // front of the reason. The log line has its own prefix per list, so it is given separately.
    void failedLoads_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("products, server")
            << "products" << QByteArray(R"({"message": "Server down"})") << 500 << "Server down"
            << "Products API Error: Server down";
        // The status is 200 and the body is valid JSON, but data is a text where a list is
        // expected. Such an answer counts as a failed load, not as an empty list.
        QTest::newRow("products, unreadable")
            << "products" << QByteArray(R"({"data": "none"})") << 200
            << "Could not load products from server: The list answer holds no list"
            << "Products General Error: The list answer holds no list";
        QTest::newRow("suppliers, server")
            << "suppliers" << QByteArray(R"({"message": "Denied"})") << 422 << "Denied"
            << "Suppliers API Exception: Denied";
        QTest::newRow("purchases, unreadable")
            << "purchases" << QByteArray(R"({"data": 5})") << 200
            << "Could not load purchases from server: The list answer holds no list"
            << "Purchases General Error: The list answer holds no list";
        QTest::newRow("stock, server")
            << "stock" << QByteArray(R"({"message": "Later"})") << 503 << "Later"
            << "Stock API Error: Later";
    }
    void failedLoads() {
        QFETCH(QString, list);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(QString, logLine);
        TestApp app;
        // The lists are filled first, so that keeping the old list can be told from never having
        // had one.
        auto holder = loadedHolder(app);
        ScriptedResponse response;
        response.status = status;
        response.body = body;
        app.server().on("GET", QStringLiteral("/inventory/") + list, response);
        // The expected line has to be registered before the load that prints it. Qt Test also
        // fails the test if the line never comes, so this checks the log as well as silencing it.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(logLine));
        // All four lists are joined, so a failure of one load that disturbs another list is caught
        // too.
        const QStringList before = idsOf(holder->products()) + idsOf(holder->suppliers()) +
                                   idsOf(holder->purchases()) + stockOf(*holder);
        // Used twice, for the failing load and for the good one after it. The last branch stands
        // for "stock", so a row with a new list name needs a branch of its own.
        const auto fetch = [&] {
            if (list == QLatin1String("products"))
                runTask(holder->fetchProducts());
            else if (list == QLatin1String("suppliers"))
                runTask(holder->fetchSuppliers());
            else if (list == QLatin1String("purchases"))
                runTask(holder->fetchPurchases());
            else
                runTask(holder->fetchStockList());
        };
        fetch();
        QCOMPARE(holder->errorMessage(), std::optional<QString>(error));
        QCOMPARE(idsOf(holder->products()) + idsOf(holder->suppliers()) +
                     idsOf(holder->purchases()) + stockOf(*holder),
                 before);
        // A failed load must lower its loading flag as a good one does, or the screen would appear
        // to load for ever.
        QVERIFY(!holder->isLoadingProducts() && !holder->isLoadingStock());
        // The next load starts without the old error.
        app.server().clearScript();
        // The answer here is a bare list under data, a form the loads accept beside the named
        // list. Being a good answer, it removes the error left by the failed load.
        app.server().onJson("GET", QStringLiteral("/inventory/") + list, json(R"({"data": []})"));
        fetch();
        QVERIFY(!holder->errorMessage());
    }

    // The counterpart of failedLoads(): an empty list from the server is a valid answer and
    // replaces what was held. Both forms are covered, the named list for stock and the bare one
    // for products.
    void anEmptyAnswerEmptiesTheList() {
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson("GET", "/inventory/stock", json(R"({"data": {"stock": []}})"));
        app.server().onJson("GET", "/inventory/products", json(R"({"data": []})"));
        runTask(holder->fetchStockList());
        runTask(holder->fetchProducts());
        QVERIFY(holder->stockList().isEmpty());
        QVERIFY(holder->products().isEmpty());
    }

    void theNewestLoadWins() {
        TestApp app;
        auto holder = loadedHolder(app);
        // The two answers are told apart by their product: 1 belongs to the older request, 2 to
        // the newer one. They are scripted in the order in which the requests will arrive.
        ScriptedResponse slow = ScriptedResponse::json(
            json(R"({"data": {"stock": [{"stock_id": 1, "product_id": 1}]}})"));
        // The delay makes the older answer arrive after the newer one, which is the order that
        // could overwrite fresh data with stale data.
        slow.delayMs = 300;
        app.server().on("GET", "/inventory/stock", slow);
        app.server().onJson("GET", "/inventory/stock",
                            json(R"({"data": {"stock": [{"stock_id": 2, "product_id": 2}]}})"));
        // The count so far is the base for the wait below, so the check does not depend on what
        // was asked earlier.
        const qsizetype asked = app.server().requestsTo("GET", "/inventory/stock").size();
        // The task starts running when it is called and sends its request; it is kept in a
        // variable so that the newer load can be started while it is still waiting.
        QCoro::Task<> older = holder->fetchStockList();
        // The older request is on the server before the newer one is sent.
        QTRY_COMPARE(app.server().requestsTo("GET", "/inventory/stock").size(), asked + 1);
        runTask(holder->fetchStockList());
        // The late answer must have been handled before the list is compared. Without this wait
        // the test could pass simply because the old answer had not come in yet.
        runTask(std::move(older));
        // The newer load had already put product 2 in the list, and the older answer with product
        // 1 was then dropped. The quantity is 0 because neither row gave a current_stock.
        QCOMPARE(stockOf(*holder), QStringList({"2=0"}));
        // The flag must be down once both loads have ended, whichever of them ended last.
        QVERIFY(!holder->isLoadingStock());
    }

    void metadataIsCached() {
        TestApp app;
        app.server().onJson("GET", "/inventory/products/metadata", kMetadata);
        InventoryProvider holder;
        runTask(holder.fetchMetadata());
        // The spy is created after the first load, so it counts only what the second call does. A
        // cached answer must neither signal a change nor reach the server.
        QSignalSpy changed(&holder, &ChangeNotifier::changed);
        runTask(holder.fetchMetadata());
        QCOMPARE(changed.size(), 0);
        QCOMPARE(app.server().requestsTo("GET", "/inventory/products/metadata").size(), 1);
        QCOMPARE(holder.metadata()->productTypes.constFirst().type, QStringLiteral("Bosch"));

        app.server().clearScript();
        app.server().onJson("GET", "/inventory/products/metadata",
                            json(R"({"data": {"units": [{"id": 2, "name": "Litre"}]}})"));
        // The argument true goes past the cache. The new answer replaces the held metadata as a
        // whole: it names no product types, so the earlier "Bosch" is gone, not merged in.
        runTask(holder.fetchMetadata(true));
        QCOMPARE(holder.metadata()->units.constFirst().name, QStringLiteral("Litre"));
        QVERIFY(holder.metadata()->productTypes.isEmpty());

        // A failed reload keeps what was held.
        app.server().clearScript();
        // One unit is the number 7 instead of an object, and that single bad entry makes the whole
        // answer fail.
        app.server().onJson("GET", "/inventory/products/metadata",
                            json(R"({"data": {"units": [7]}})"));
        QTest::ignoreMessage(QtDebugMsg, "Fetch Metadata Error: A product catalogue entry is "
                                         "not an object");
        runTask(holder.fetchMetadata(true));
        QCOMPARE(holder.metadata()->units.constFirst().name, QStringLiteral("Litre"));
        // The three requests are the first load, the forced reload and the failed one; the cached
        // call added none.
        QCOMPARE(app.server().requestsTo("GET", "/inventory/products/metadata").size(), 3);
    }

    // Builds a row for each write and reply, 11 writes with 3 replies less the one that has no
    // refusal, which gives 32 rows. A new entry in writeCases() is picked up here without further
    // changes.
    void writeOutcomes_data() {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("reply"); // done, refused or failed
        for (const QString &name : writeCases().keys()) {
            for (const char *reply : {"done", "refused", "failed"}) {
                // The reply is wrapped in QLatin1String so that the text is compared; two plain
                // char pointers would compare their addresses.
                if (writeCases()[name].refusal.is_null() && QLatin1String(reply) == "refused")
                    continue;
                QTest::newRow(qPrintable(name + QLatin1Char(' ') + QLatin1String(reply)))
                    << name << QString::fromLatin1(reply);
            }
        }
    }
    void writeOutcomes() {
        QFETCH(QString, write);
        QFETCH(QString, reply);
        const WriteCase &c = writeCases()[write];
        TestApp app;
        auto holder = loadedHolder(app);
        // Needed by deleteUnit, which loads the metadata once the server has confirmed. The other
        // writes do not use it.
        app.server().onJson("GET", "/inventory/products/metadata", kMetadata);
        // Taken after the loads and before the write, as the state that a refused or failed write
        // must leave in place.
        const QStringList before = c.view(*holder);
        if (reply == QLatin1String("done"))
            app.server().onJson(c.method, c.path, c.doneReply);
        else if (reply == QLatin1String("refused"))
            app.server().onJson(c.method, c.path, c.refusal);
        else
            app.server().onJson(c.method, c.path, json(R"({"message": "Server down"})"), 500);
        // Created after the loads so that their signals do not count. The exact number of signals
        // differs between writes, so only the presence of one is checked.
        QSignalSpy changed(holder.get(), &ChangeNotifier::changed);
        const WriteOutcome outcome = runTask(c.write(*holder));
        // Exactly one request: a write must not be repeated on its own after a refusal or failure,
        // since the server might then apply it twice.
        QCOMPARE(app.server().requestsTo(c.method, c.path).size(), 1);
        QVERIFY(changed.size() > 0);
        if (reply == QLatin1String("done")) {
            QVERIFY(outcome.ok);
            QCOMPARE(c.view(*holder), c.afterDone);
            QVERIFY(!holder->errorMessage());
            return;
        }
        // From here on the reply was a refusal or a failure. The two leave the same state behind
        // and differ only in where the text comes from.
        QVERIFY(!outcome.ok);
        QCOMPARE(c.view(*holder), before);
        const QString text =
            reply == QLatin1String("failed") ? QStringLiteral("Server down") : c.refusalText;
        // The text is given twice, in the holder for screens that watch it and in the outcome for
        // the caller, and the two must agree.
        QCOMPARE(holder->errorMessage(), std::optional<QString>(text));
        QCOMPARE(outcome.message, text);
    }

    void updateMergesOnlyWhatWasSent() {
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson("POST", "/inventory/products/4", json(R"({"status": true})"));
        // The values are sent as texts, and the quantity "20.0" must become the whole number 20.
        // The price is not sent, so the purchase price stays at 280 while the sale price goes from
        // 350 to 400.
        QVERIFY(runTask(holder->updateProduct(
                            "4", json(R"({"selling_price": "400", "stock_quantity": "20.0"})")))
                    .ok);
        const ProductModel &product = holder->products().at(0);
        QCOMPARE(product.salePrice, 400.0);
        QCOMPARE(product.purchasePrice, 280.0);
        QCOMPARE(product.stockQuantity, 20);
        QCOMPARE(product.name, QStringLiteral("Oil Filter"));
        QVERIFY(!product.colorName); // until the next load
        // Without a first or last name the contact person stays; the place is kept.
        app.server().onJson("POST", "/inventory/suppliers/2", json(R"({"status": true})"));
        // Only the email is sent. The contact person is built from the name parts, so an update
        // without them must not rebuild it as an empty text.
        QVERIFY(runTask(holder->updateSupplier("2", json(R"({"email": "k@m.test"})"))).ok);
        QCOMPARE(holder->suppliers().at(0).contactPerson, QStringLiteral("Manoj Pillai"));
        QCOMPARE(holder->suppliers().at(0).email, QStringLiteral("k@m.test"));
        QCOMPARE(holder->suppliers().at(0).city, QStringLiteral("Kochi"));
    }

    // The product form's whole update: the held product opens again as saved (its taxes, date
    // and choices) before the list is read again.
    void aFormUpdateKeepsWhatItSent() {
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson("POST", "/inventory/products/4", json(R"({"status": true})"));
        // The form sends its ids as texts, and they are held as numbers. An empty supplier_id
        // means that no supplier was chosen and is held as no value, not as 0.
        QVERIFY(runTask(holder->updateProduct("4", json(R"({"product_no": "PR4",
            "purchase_date": "2026-11-02", "name": "Oil Filter", "branch_id": "5",
            "product_type_id": "3", "unit_id": "6", "supplier_id": "", "color_id": "8",
            "price": "280", "Tax[0]": "t2", "Tax[1]": "t1"})")))
                    .ok);
        const ProductModel &product = holder->products().at(0);
        // The taxes come as separate fields Tax[0] and Tax[1] and are gathered by their index, so
        // the order is t2, t1 and not that of the ids themselves.
        QCOMPARE(product.taxIds, QStringList({"t2", "t1"}));
        QCOMPARE(product.productDate, QStringLiteral("2026-11-02"));
        QCOMPARE(product.branchId, 5);
        QCOMPARE(product.productTypeId, 3);
        QCOMPARE(product.unitId, 6);
        QVERIFY(!product.supplierId);
        QCOMPARE(product.colorId, 8);
    }

    void stockChangesNeedAServerProduct() {
        TestApp app;
        auto holder = loadedHolder(app);
        QSignalSpy changed(holder.get(), &ChangeNotifier::changed);
        // "P-7" is not a numeric server id, so the holder refuses the change itself, before any
        // request, with the same text as a refusal by the server.
        const WriteOutcome outcome = runTask(holder->updateStock(3, "P-7"));
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.message, QStringLiteral("Failed to update stock"));
        QCOMPARE(app.server().requests().size(), 0);
        QCOMPARE(productStockOf(*holder), QStringList({"4=15", "5=24"}));
        // The single signal announces the refusal; the quantities above did not change.
        QCOMPARE(changed.size(), 1);
    }

    // With product 9 no stock id matches, so a search by stock id would leave the row at 2. The
    // updateStock entry of writeCases() covers the opposite mistake: for product 4 such a search
    // would change the row of product 9.
    void stockRowsAreFoundByTheirProduct() {
        TestApp app;
        auto holder = loadedHolder(app);
        // Product 9 is not held, but its row is; the row with stock id 4 is not product 4's.
        app.server().onJson("POST", "/inventory/stock/manage", json(R"({"status": true})"));
        // The quantity comes first and the product id second. It is the new total, not a
        // difference: the row goes from 2 to 7, not to 9.
        QVERIFY(runTask(holder->updateStock(7, "9")).ok);
        // Ids are held as texts, but the product id must be sent as a number.
        COMPARE_JSON(app.server().lastRequest().json(),
                     json(R"({"product_id": 9, "quantity": 7})"));
        QCOMPARE(stockOf(*holder), QStringList({"9=7", "4=15", "5=24"}));
        QCOMPARE(productStockOf(*holder), QStringList({"4=15", "5=24"}));
    }

    void updatePurchaseNotHeldGoesToTheTop() {
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson("POST", "/inventory/purchases/12",
                            json(R"({"data": {"id": 12, "purchase_no": "P9"}})"));
        // The server's record is kept even though the list had no purchase 12, and it is placed at
        // the front like a newly added one.
        QVERIFY(runTask(holder->updatePurchase("12", json(R"({"date": "x"})"))).ok);
        QCOMPARE(idsOf(holder->purchases()), QStringList({"12", "9", "10"}));
    }

    // A purchase moves its products' stock on the server: once one is made, changed or deleted,
    // the products and the stock rows read before are read again; a refused one reads nothing.
    void purchaseWritesReadTheStockAgain_data() {
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("done");
        for (const char *write : {"addPurchase", "updatePurchase", "deletePurchase"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 done").arg(write))) << write << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 refused").arg(write))) << write << false;
        }
    }
    void purchaseWritesReadTheStockAgain() {
        QFETCH(QString, write);
        QFETCH(bool, done);
        const WriteCase &c = writeCases()[write];
        TestApp app;
        auto holder = loadedHolder(app);
        // The refusal here is an error status with a message, unlike the 2xx refusals in
        // writeCases().
        app.server().onJson(c.method, c.path,
                            done ? c.doneReply : json(R"({"message": "Refused"})"),
                            done ? 200 : 422);
        // These answers differ from the loaded ones on purpose: product 4 has 19 instead of 15,
        // and the stock row of product 9 is missing. The lists therefore show whether they were
        // read again or merely kept.
        app.server().onJson("GET", "/inventory/products", json(R"({"data": {"products": [
            {"id": 4, "name": "Oil Filter", "stock_quantity": 19},
            {"id": 5, "name": "Engine Oil", "stock_quantity": 24}]}})"));
        app.server().onJson("GET", "/inventory/stock", json(R"({"data": {"stock": [
            {"stock_id": 40, "product_id": 4, "product_name": "Oil Filter", "current_stock": 19},
            {"stock_id": 50, "product_id": 5, "product_name": "Engine Oil",
             "current_stock": 24}]}})"));
        QCOMPARE(runTask(c.write(*holder)).ok, done);
        // The counts below are taken only after this check on the outstanding answers, because the
        // reloads are separate requests from the write.
        QVERIFY(app.allAnswered());
        QCOMPARE(app.server().requestsTo("GET", "/inventory/products").size(), done ? 1 : 0);
        QCOMPARE(app.server().requestsTo("GET", "/inventory/stock").size(), done ? 1 : 0);
        // The comparison is retried because the write's task may end before the reloaded lists are
        // in place.
        QTRY_COMPARE(productStockOf(*holder) + stockOf(*holder),
                     done ? (QStringList{"4=19", "5=24", "4=19", "5=24"})
                          : (QStringList{"4=15", "5=24", "9=2", "4=15", "5=24"}));
    }

    void paymentReloadsThePurchasesFirst_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("done");
        QTest::newRow("done") << QByteArray(R"({"status": true})") << true;
        QTest::newRow("not done") << QByteArray(R"({"message": "Over the due"})") << false;
    }
    void paymentReloadsThePurchasesFirst() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, done);
        TestApp app;
        auto holder = loadedHolder(app);
        ScriptedResponse response;
        // Only the body is set, so both rows are answered with the same default status and the
        // body alone decides the outcome.
        response.body = reply;
        app.server().on("POST", "/purchases/9/pay", response);
        app.server().onJson("GET", "/inventory/purchases", json(R"({"data": [
            {"id": 9, "paid_amount": 500, "payment_status": 1}]})"));
        const WriteOutcome outcome =
            runTask(holder->payForPurchase("9", json(R"({"amount": 500})")));
        QCOMPARE(outcome.ok, done);
        // The list is checked straight after the task, without a retry: the reload must be
        // finished before the payment reports success, so that the caller sees the new status at
        // once. A payment that is not confirmed reads nothing.
        QCOMPARE(app.server().requestsTo("GET", "/inventory/purchases").size(), done ? 1 : 0);
        // The reloaded purchase has payment status 1 and reads "Partially Paid". Without a reload
        // the record loaded at the start is still there and reads "Unpaid".
        QCOMPARE(holder->purchases().at(0).paymentStatus,
                 done ? QStringLiteral("Partially Paid") : QStringLiteral("Unpaid"));
        if (!done)
            QCOMPARE(holder->errorMessage(),
                     std::optional<QString>(QStringLiteral("Over the due")));
    }

    void detailsReplaceTheHeldRecord() {
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson("GET", "/inventory/products/5",
                            json(R"({"data": {"id": 5, "name": "Engine Oil 1L"}})"));
        app.server().onJson("GET", "/purchases/9/payments",
                            json(R"({"data": {"purchase": {"id": 9}, "payments": []}})"));
        QSignalSpy changed(holder.get(), &ChangeNotifier::changed);
        QVERIFY(runTask(holder->fetchProductDetail("5")));
        // Product 5 is replaced at its own place, the second, and the signal count below shows
        // that this is announced once.
        QCOMPARE(holder->products().at(1).name, QStringLiteral("Engine Oil 1L"));
        QCOMPARE(changed.size(), 1);
        // The payments are handed to the caller as the JSON under data, so the test looks for the
        // key directly in the result.
        const std::optional<Json> payments = runTask(holder->fetchPurchasePayments("9"));
        QVERIFY(payments);
        QVERIFY(payments->contains("payments"));
        QTest::ignoreMessage(QtDebugMsg,
                             "Fetch Supplier Detail Error: ApiException: [404] Not found");
        app.server().onJson("GET", "/inventory/suppliers/2", json(R"({"message": "Not found"})"),
                            404);
        // A failed detail request gives the caller an empty result and leaves the held supplier as
        // it was.
        QVERIFY(!runTask(holder->fetchSupplierDetail("2")));
        QCOMPARE(holder->suppliers().at(0).companyName, QStringLiteral("Malabar"));
    }

    void catalogueChangesReloadTheMetadata() {
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson("POST", "/vehicles/colors", json(R"({"message": "Saved"})"));
        app.server().onJson("GET", "/inventory/products/metadata",
                            json(R"({"data": {"colors": [{"id": 3, "color": "Red"}]}})"));
        // For the catalogue writes a reply with only a message is a confirmation, unlike for the
        // products or suppliers. The metadata had not been loaded before, so the colour can only
        // come from the reload that follows.
        QVERIFY(runTask(holder->addColor("Red")).ok);
        QCOMPARE(holder->metadata()->colors.constFirst().color, QStringLiteral("Red"));
        app.server().onJson("POST", "/manufacturers", json(R"({"message": "Taken"})"), 422);
        const WriteOutcome refused = runTask(holder->addManufacturer("Bosch"));
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, QStringLiteral("Taken"));
        // Still the one request made for the colour: the refused manufacturer must not cause a
        // reload.
        QCOMPARE(app.server().requestsTo("GET", "/inventory/products/metadata").size(), 1);
    }

    void stockAdjustmentsStayInMemory() {
        TestApp app;
        InventoryProvider holder;
        QSignalSpy changed(&holder, &ChangeNotifier::changed);
        StockAdjustmentModel first;
        first.reference = QStringLiteral("ADJ1");
        first.productId = QStringLiteral("4");
        // The first two adjustments share the reference ADJ1 and differ in their product, as the
        // lines of one adjustment would.
        StockAdjustmentModel second = first;
        second.productId = QStringLiteral("5");
        StockAdjustmentModel other = first;
        other.reference = QStringLiteral("ADJ2");
        holder.addStockAdjustment(first);
        holder.addStockAdjustment(second);
        holder.addStockAdjustment(other);
        // New adjustments go to the front, so the last one added comes first.
        QCOMPARE(holder.stockAdjustments().constFirst().reference, QStringLiteral("ADJ2"));
        holder.removeStockAdjustment(QStringLiteral("ADJ1"));
        // Removing by reference takes both ADJ1 entries and leaves only ADJ2.
        QCOMPARE(holder.stockAdjustments().size(), 1);
        // Three additions and one removal make four signals; the removal signals once although it
        // took two entries. A reference that is not held changes nothing and signals nothing, so
        // the count stays at four below.
        QCOMPARE(changed.size(), 4);
        holder.removeStockAdjustment(QStringLiteral("none"));
        QCOMPARE(changed.size(), 4);
        QCOMPARE(app.server().requests().size(), 0);
    }

    // The answer uses two sets of field names, taxname with tax and name with rate, and one rate
    // is a text. Both entries must be read into the same fields.
    void taxRatesLoadAndSurviveAFailure() {
        TestApp app;
        app.server().onJson("GET", "/tax-rates", json(R"({"data": [
            {"id": 1, "taxname": "GST 18", "tax": "18"}, {"id": 2, "name": "GST 5", "rate": 5}]})"));
        AccountProvider accounts;
        runTask(accounts.fetchTaxRates());
        QCOMPARE(accounts.taxRates().size(), 2);
        QCOMPARE(accounts.taxRates().at(0).name, QStringLiteral("GST 18"));
        QCOMPARE(accounts.taxRates().at(1).rate, 5.0);
        app.server().clearScript();
        app.server().onJson("GET", "/tax-rates", json(R"({"message": "Down"})"), 500);
        // As with the inventory lists, a failed load keeps the two rates that were held.
        runTask(accounts.fetchTaxRates());
        QCOMPARE(accounts.taxRates().size(), 2);
    }
};

// The class is declared in a source file, so the moc output for its Q_OBJECT has to be included at
// the end, after the class is complete.
KESTROVE_TEST(InventoryProviderTest)
#include "inventory_provider_test.moc"
