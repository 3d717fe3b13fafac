// The inventory holder against the development backend: its seeds read (lists, metadata, stock
// rows with ids of their own, purchases in three payment states), a product and a supplier
// added, updated and deleted, part of a purchase paid, a stock level set and a catalogue edited.

#include "e2e_session.h"
#include "providers/account_provider.h"
#include "providers/inventory_provider.h"
#include "support/test_registry.h"

#include <QTest>

namespace {

// Returns the first product whose name matches exactly, case included, or nullptr when none does.
// The pointer leads to the list element itself and not to a copy, so check it for null and don't
// keep it across a fetch or write that may change the list.
const ProductModel *productNamed(const InventoryProvider &holder, const QString &name) {
    for (const ProductModel &product : holder.products()) {
        if (product.name == name)
            return &product;
    }
    return nullptr;
}

} // namespace

// Each slot signs in with its own session and fills its own holder, so none relies on what another
// slot loaded. The round trips delete what they add and compare against a count taken at their
// start, while the seed and catalogue checks expect fixed counts.
class InventoryBackendTest : public QObject {
    Q_OBJECT
private slots:
    void seedsReadThroughTheHolder() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        // Declared before the holder, so it is destroyed after it and the session outlives the
        // object that talks through it.
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));

        InventoryProvider holder;
        runTask(holder.fetchProducts());
        runTask(holder.fetchSuppliers());
        runTask(holder.fetchPurchases());
        runTask(holder.fetchStockList());
        runTask(holder.fetchMetadata());
        // The fetch results are not kept, so the holder's error message is what reports a failure
        // here. value_or gives the description a string even when no error is set.
        QVERIFY2(!holder.errorMessage(), qPrintable(holder.errorMessage().value_or(QString())));
        QCOMPARE(holder.products().size(), 12);
        QCOMPARE(holder.suppliers().size(), 4);
        QCOMPARE(holder.purchases().size(), 3);
        QCOMPARE(holder.stockList().size(), 12);

        const ProductModel *battery = productNamed(holder, QStringLiteral("Battery 35Ah"));
        // QVERIFY leaves the slot on failure, so the null result of a missing product is never
        // dereferenced below.
        QVERIFY(battery);
        QCOMPARE(battery->category, QStringLiteral("Exide"));
        QCOMPARE(battery->unit, QStringLiteral("Pcs"));
        QCOMPARE(battery->supplierName,
                 std::optional<QString>(QStringLiteral("Karnataka Battery House")));
        QCOMPARE(battery->salePrice, 4800.0);
        // If the two ids were equal, code that passed one in place of the other would still appear
        // to work.
        for (const StockItemModel &row : holder.stockList())
            QVERIFY(row.stockId != row.productId);

        QStringList states;
        for (const PurchaseModel &purchase : holder.purchases()) {
            states.append(purchase.paymentStatus);
            QVERIFY(!purchase.items.isEmpty());
            QVERIFY(!purchase.supplierName.isEmpty());
        }
        // Sorting makes the check independent of the order in which purchases arrive. With three
        // purchases and three different expected strings, it also proves that each state occurs
        // exactly once.
        states.sort();
        QCOMPARE(states, QStringList({"Paid", "Partially Paid", "Unpaid"}));

        QVERIFY(holder.metadata());
        QCOMPARE(holder.metadata()->productTypes.size(), 5);
        QCOMPARE(holder.metadata()->units.size(), 4);
        QVERIFY(!holder.metadata()->colors.isEmpty());
        QCOMPARE(holder.metadata()->suppliers.size(), 4);

        AccountProvider accounts;
        runTask(accounts.fetchTaxRates());
        QCOMPARE(accounts.taxRates().size(), 5);
        QCOMPARE(accounts.taxRates().constFirst().rate, 18.0);
    }

    void productAndStockRoundTrip() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        InventoryProvider holder;
        runTask(holder.fetchProducts());
        // Later counts are relative to this one: one more after the add, the same again after the
        // delete.
        const qsizetype seeded = holder.products().size();

        // The text fields as the product form sends them: ids for the catalogues.
        const Json fields = {{"product_no", "PR-2001"},
                             {"p_no", "PR-2001"},
                             {"name", "Brake Fluid DOT4"},
                             {"product_type_id", "2"},
                             {"p_type", "2"},
                             {"unit_id", "2"},
                             {"unit", "2"},
                             {"supplier_id", "2"},
                             {"sup_id", "2"},
                             {"color_id", ""},
                             {"price", "300"},
                             {"selling_price", "390"},
                             {"Tax[0]", "1"},
                             {"notes[0][note_text]", "Seal after use"}};
        const WriteOutcome added = runTask(holder.addProduct(fields));
        QVERIFY2(added.ok, qPrintable(added.message));
        // A copy, because the list changes with the calls below while the id is still needed, even
        // after the product is deleted. A new product is expected at the front of the list.
        const ProductModel product = holder.products().constFirst();
        QCOMPARE(product.name, QStringLiteral("Brake Fluid DOT4"));
        // The form sent ids and the model holds names: type 2 reads back as Castrol, unit 2 as
        // Litre and supplier 2 as Deccan Lubricants.
        QCOMPARE(product.category, QStringLiteral("Castrol"));
        QCOMPARE(product.unit, QStringLiteral("Litre"));
        QCOMPARE(product.supplierName, std::optional<QString>(QStringLiteral("Deccan Lubricants")));
        QCOMPARE(product.taxIds, std::optional<QStringList>(QStringList{"1"}));
        QCOMPARE(product.notesText, std::optional<QString>(QStringLiteral("Seal after use")));

        // Only the changed fields are sent. The key "price" sets purchasePrice, which goes from
        // 300 to 320; the sale price has its own key, "selling_price".
        QVERIFY(runTask(holder.updateProduct(product.id,
                                             Json{{"name", "Brake Fluid DOT 4"}, {"price", "320"}}))
                    .ok);
        // Read without a fetch in between, so the holder's own list must already show the update
        // when the task ends.
        QCOMPARE(holder.products().constFirst().purchasePrice, 320.0);

        // The quantity comes first, then the product id and not the stock row's id.
        QVERIFY(runTask(holder.updateStock(15, product.id)).ok);
        QCOMPARE(holder.products().constFirst().stockQuantity, 15);
        // Both lists are read again so that the checks below see what the server stored. The count
        // of seeded + 1 also shows that the update changed the product instead of adding a second
        // one.
        runTask(holder.fetchStockList());
        runTask(holder.fetchProducts());
        QCOMPARE(holder.products().size(), seeded + 1);
        QCOMPARE(holder.products().constFirst().name, QStringLiteral("Brake Fluid DOT 4"));
        QCOMPARE(holder.products().constFirst().stockQuantity, 15);
        QCOMPARE(holder.stockList().constFirst().productId, product.id);
        QCOMPARE(holder.stockList().constFirst().currentStock, 15);

        QVERIFY(runTask(holder.deleteProduct(product.id)).ok);
        runTask(holder.fetchProducts());
        QCOMPARE(holder.products().size(), seeded);
        // Looked up by the new name, since the update renamed the product.
        QVERIFY(!productNamed(holder, QStringLiteral("Brake Fluid DOT 4")));
        // A product the server does not hold is not deleted, and says so.
        const WriteOutcome missing = runTask(holder.deleteProduct(product.id));
        QVERIFY(!missing.ok);
        QCOMPARE(missing.message, QStringLiteral("Record not found"));
    }

    void supplierRoundTrip() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        InventoryProvider holder;
        runTask(holder.fetchSuppliers());
        const qsizetype seeded = holder.suppliers().size();

        const Json fields = {{"company_name", "Zenith Spares"},
                             {"firstname", "Asha"},
                             {"lastname", "Menon"},
                             {"email", "asha@zenith.test"},
                             {"mobile", "9000000001"},
                             {"mobile_no", "9000000001"},
                             {"landline_no", ""},
                             {"address", "MG Road"},
                             {"country_id", "101"}};
        QVERIFY(runTask(holder.addSupplier(fields)).ok);
        // Copied for its id, which the update and the delete below both use. The contact person is
        // the first and last name joined with a space, and country id 101 reads back as India.
        const SupplierModel supplier = holder.suppliers().constFirst();
        QCOMPARE(supplier.companyName, QStringLiteral("Zenith Spares"));
        QCOMPARE(supplier.contactPerson, QStringLiteral("Asha Menon"));
        QCOMPARE(supplier.mobile, QStringLiteral("9000000001"));
        QCOMPARE(supplier.country, QStringLiteral("India"));

        QVERIFY(
            runTask(holder.updateSupplier(supplier.id, Json{{"email", "orders@zenith.test"}})).ok);
        QCOMPARE(holder.suppliers().constFirst().email, QStringLiteral("orders@zenith.test"));
        // The email is checked twice: above in the holder's list right after the write, and here
        // after a fresh read from the server.
        runTask(holder.fetchSuppliers());
        QCOMPARE(holder.suppliers().constFirst().email, QStringLiteral("orders@zenith.test"));
        QCOMPARE(holder.suppliers().size(), seeded + 1);

        QVERIFY(runTask(holder.deleteSupplier(supplier.id)).ok);
        runTask(holder.fetchSuppliers());
        QCOMPARE(holder.suppliers().size(), seeded);
    }

    void purchasePaymentsAndCatalogues() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        InventoryProvider holder;
        runTask(holder.fetchPurchases());
        // Holds a copy of the purchase as it was before any payment, so its id and total stay
        // usable after the holder's list changes.
        std::optional<PurchaseModel> unpaid;
        for (const PurchaseModel &purchase : holder.purchases()) {
            if (purchase.paymentStatus == QLatin1String("Unpaid"))
                unpaid = purchase;
        }
        QVERIFY(unpaid);
        const Json payment = {{"amount", 10000.0},
                              {"payment_date", "2026-12-15"},
                              {"payment_mode", "UPI"},
                              {"notes", ""}};
        QVERIFY(runTask(holder.payForPurchase(unpaid->id, payment)).ok);
        // The purchase is found again by id, so its place in the list does not matter.
        for (const PurchaseModel &purchase : holder.purchases()) {
            if (purchase.id != unpaid->id)
                continue;
            QCOMPARE(purchase.paymentStatus, QStringLiteral("Partially Paid"));
            QCOMPARE(purchase.paidAmount, 10000.0);
        }
        const std::optional<Json> history = runTask(holder.fetchPurchasePayments(unpaid->id));
        QVERIFY(history);
        // size_t(1) because QCOMPARE needs both sides to have the same type.
        QCOMPARE(history->at("payments").size(), size_t(1));
        QVERIFY(history->at("payments").at(0).at("payment_mode") == Json("UPI"));
        // More than is due is refused, with the server's words.
        const Json tooMuch = {{"amount", unpaid->totalAmount}};
        // The full total is offered after 10000 has been paid, so it exceeds what is due by that
        // 10000.
        const WriteOutcome refused = runTask(holder.payForPurchase(unpaid->id, tooMuch));
        QVERIFY(!refused.ok);
        QCOMPARE(holder.errorMessage(),
                 std::optional<QString>(QStringLiteral("The amount is more than the due amount.")));

        QVERIFY(runTask(holder.addUnit(QStringLiteral("Box"))).ok);
        // This slot never fetches the metadata itself, so adding the unit must leave it loaded.
        QVERIFY(holder.metadata());
        // A new unit is expected at the end of its list, unlike products and suppliers, which
        // appear at the front. The copy keeps the id, a number here that deleteUnit takes as a
        // string.
        const MetadataUnitItem box = holder.metadata()->units.constLast();
        QCOMPARE(box.name, QStringLiteral("Box"));
        QVERIFY(runTask(holder.deleteUnit(QString::number(box.id))).ok);
        // Back to the four seeded units, so only Box was removed.
        QCOMPARE(holder.metadata()->units.size(), 4);
    }
};

// The .moc include has to follow the class, because Q_OBJECT is used in a .cpp file and the
// generated code needs the full class definition.
KESTROVE_TEST(InventoryBackendTest)
#include "inventory_backend_test.moc"
