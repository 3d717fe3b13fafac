// Every money list reads its amounts as figures: a reload whose answer holds an amount sent as
// text ("abc", or a number written as text) or beyond the money rule's range (1e308) fails as a
// whole, says which value it could not read, and keeps every row and figure shown before. An
// unpaid invoice never turns "Paid" on an amount it could not read.

#include "composition/app_routes.h"
#include "core/route_names.h"
#include "providers/account_provider.h"
#include "providers/inventory_provider.h"
#include "providers/invoice_provider.h"
#include "providers/quotation_provider.h"
#include "providers/sales_provider.h"
#include "support/list_rows.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/record_table_view.h"

#include <QLabel>
#include <QTest>
#include <functional>

namespace {

// One money list: its page, the path its load asks, its two records (the second is the one
// spoilt, its figure 1800), how its answer wraps them, its amount keys, and its holder's list.
struct MoneyListPage {
    const char *name;
    const char *route;
    const char *path;
    const char *records;
    // Wraps the bare record array in the envelope its path answers with. The test calls it twice,
    // once with the good records and once with the spoilt ones, so the two answers differ in one
    // value only.
    std::function<Json(Json)> answer;
    // Each key listed here is spoilt in turn, one data row for each key and bad value, so a new
    // amount on a page is covered by adding its key.
    QList<const char *> amountKeys;
    // Counts the records in the provider's store. It is compared apart from the rows on the page,
    // because the store and the view could drift apart.
    std::function<int(ProviderRoot &)> held;
    // Starts the same load again straight on the provider and hands back its task, which the test
    // runs to its end.
    std::function<QCoro::Task<>(ProviderRoot &)> reload;
};

Json inData(Json records) {
    return Json{{"status", true}, {"data", std::move(records)}};
}

const QList<MoneyListPage> &moneyListPages() {
    // Built once and kept for the whole run. The data function passes only an index into this list
    // and the test takes a reference from it, so the order and the entries must not change between
    // the two.
    static const QList<MoneyListPage> all{
        {"invoices",
         Routes::invoiceList,
         "/invoices",
         R"j([{"id": 21, "invoice_number": "INV-SP000004", "customer_name": "Asha Rao",
               "date": "2026-12-03", "total_amount": 1170, "grand_total": 1170,
               "paid_amount": 1170, "discount": 0, "payment_status_code": 2},
              {"id": 22, "invoice_number": "INV-SP000005", "customer_name": "Priya Nair",
               "date": "2026-12-08", "total_amount": 1800, "grand_total": 1800,
               "paid_amount": 0, "discount": 0, "payment_status_code": 0}])j",
         inData,
         {"total_amount", "grand_total", "paid_amount", "discount"},
         [](ProviderRoot &root) {
             return int(root.read<InvoiceProvider>().invoiceStore().records().size());
         },
         [](ProviderRoot &root) { return root.read<InvoiceProvider>().fetchInvoices(); }},
        {"purchases",
         Routes::purchaseList,
         "/inventory/purchases",
         R"j([{"id": 1, "purchase_no": "P-2026-001", "supplier_id": 1,
               "supplier_name": "Malabar Auto Spares", "date": "2026-11-02",
               "items": [{"product_id": 1, "name": "Oil Filter", "qty": 2, "price": 585}],
               "total_amount": 1170, "paid_amount": 1170, "payment_status": 2},
              {"id": 2, "purchase_no": "P-2026-002", "supplier_id": 2,
               "supplier_name": "Deccan Lubricants", "date": "2026-11-05",
               "items": [{"product_id": 3, "name": "Engine Oil", "qty": 4, "price": 450}],
               "total_amount": 1800, "paid_amount": 0, "payment_status": 0}])j",
         [](Json records) {
             // Purchases sit one level deeper than the other lists: the array is under
             // data.purchases, not directly under data.
             return inData(Json{{"purchases", std::move(records)}});
         },
         {"total_amount", "paid_amount"},
         [](ProviderRoot &root) {
             return int(root.read<InventoryProvider>().purchaseStore().records().size());
         },
         [](ProviderRoot &root) { return root.read<InventoryProvider>().fetchPurchases(); }},
        {"part sales",
         Routes::salesPart,
         "/sales-part",
         R"j([{"id": 4, "bill_no": "SP000004", "date": "2026-12-03",
               "customer": {"id": 1, "name": "Asha Rao"}, "total_amount": 1170,
               "payment": "Cash", "payment_status": 2},
              {"id": 5, "bill_no": "SP000005", "date": "2026-12-08",
               "customer": {"id": 2, "name": "Priya Nair"}, "total_amount": 1800,
               "payment": "Credit", "payment_status": 0}])j",
         inData,
         {"total_amount"},
         [](ProviderRoot &root) {
             return int(root.read<SalesProvider>().partSaleStore().records().size());
         },
         [](ProviderRoot &root) { return root.read<SalesProvider>().fetchPartSales(); }},
        {"quotations",
         Routes::quotationList,
         "/quotations",
         R"j([{"id": 10, "quotation_no": "QUO-2026-0009", "customer_name": "Asha Rao",
               "date": "2026-12-18", "status_code": 0, "charge": 1170, "grand_total": 1170},
              {"id": 11, "quotation_no": "QUO-2026-0010", "customer_name": "Priya Nair",
               "date": "2026-12-20", "status_code": 0, "charge": 1800,
               "grand_total": 1800}])j",
         inData,
         {"grand_total", "charge"},
         [](ProviderRoot &root) {
             return int(root.read<QuotationProvider>().quotationStore().records().size());
         },
         [](ProviderRoot &root) { return root.read<QuotationProvider>().fetchQuotations(); }},
        {"vehicle sales",
         Routes::salesList,
         "/vehicle-sales",
         R"j([{"id": 1, "bill_number": "VSL-2025-0141", "customer_name": "Asha Rao",
               "vehicle_name": "Tata Nexon XZ+", "price": 1170, "discount": 0,
               "down_payment": 1170, "remaining_amount": 0, "sale_date": "2026-10-19"},
              {"id": 2, "bill_number": "VSL-2025-0158", "customer_name": "Priya Nair",
               "vehicle_name": "Honda Activa 6G", "price": 1800, "discount": 0,
               "down_payment": 0, "remaining_amount": 1800, "sale_date": "2026-11-13"}])j",
         inData,
         {"price", "discount", "down_payment", "remaining_amount"},
         [](ProviderRoot &root) {
             return int(root.read<SalesProvider>().vehicleSaleStore().records().size());
         },
         [](ProviderRoot &root) { return root.read<SalesProvider>().fetchVehicleSales(); }},
        {"payments",
         Routes::paymentList,
         "/invoices/payment",
         R"j([{"id": "21-1", "invoice_number": "INV-SP000004", "customer_name": "Asha Rao",
               "payment_date": "2026-12-03", "paid_amount": 1170, "payment_method": "Cash"},
              {"id": "22-1", "invoice_number": "INV-SP000005", "customer_name": "Priya Nair",
               "payment_date": "2026-12-08", "paid_amount": 1800,
               "payment_method": "UPI"}])j",
         inData,
         {"paid_amount"},
         [](ProviderRoot &root) {
             return int(root.read<AccountProvider>().paymentStore().records().size());
         },
         [](ProviderRoot &root) { return root.read<AccountProvider>().fetchPayments(); }},
    };
    return all;
}

// What the page shows: every painted row's text, every table cell, every label but the failure
// bar's own.
QStringList moneyPageTexts(TestWindow &screen) {
    // The texts are gathered in a fixed order: list rows, then table cells, then labels. The test
    // compares two such lists item by item, so a changed order would count as a difference just as
    // a changed figure does.
    QStringList texts = ListRows::texts(screen.listView());
    for (RecordTableView *table : screen.page()->findChildren<RecordTableView *>()) {
        // findChildren also returns hidden tables. Visibility is asked relative to the page, so
        // the answer does not depend on whether the window itself is on screen.
        if (!table->isVisibleTo(screen.page()))
            continue;
        // Cells are read from the model and not from what is painted, so rows scrolled out of view
        // are compared too.
        for (int row = 0; row < table->model()->rowCount(); ++row)
            for (int column = 0; column < table->model()->columnCount(); ++column)
                texts << table->model()->index(row, column).data().toString();
    }
    // The failure bar appears only after the bad reload, so its labels would make the texts before
    // and after differ even when every figure was kept. If there is no bar, all visible labels are
    // taken.
    QWidget *bar = screen.find(QStringLiteral("loadFailureBar"));
    for (QLabel *label : screen.page()->findChildren<QLabel *>())
        if (label->isVisibleTo(screen.page()) && !(bar && bar->isAncestorOf(label)))
            texts << label->text();
    return texts;
}

// The rows the page's list or table shows.
int rowsShown(TestWindow &screen) {
    // A page with a list view is counted by that list; otherwise the first visible table gives the
    // number.
    if (RecordListView *rows = screen.listView())
        return rows->model()->rowCount();
    for (RecordTableView *table : screen.page()->findChildren<RecordTableView *>())
        if (table->isVisibleTo(screen.page()))
            return table->model()->rowCount();
    // With neither a list nor a visible table the count is 0, so a test waiting for two rows goes
    // on waiting until the page has built its view.
    return 0;
}

// A bar that exists but is hidden counts as not shown, as does a page without one.
bool refreshFailureShown(TestWindow &screen) {
    QWidget *bar = screen.find(QStringLiteral("loadFailureBar"));
    return bar && bar->isVisibleTo(screen.page());
}

} // namespace

class ListUnreadableAmountTest : public QObject {
    Q_OBJECT
private slots:
    void anUnreadableAmountFailsTheReloadAndKeepsTheRows_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("key");
        QTest::addColumn<Json>("value");
        QTest::addColumn<QString>("why");
        // Each entry holds a name for the data row, the bad value and the words the failure must
        // contain. "1800" has the same digits as the good figure and differs only in being JSON
        // text, while 1e308 and -1e16 are real JSON numbers that are too large in size, one on
        // each side of zero.
        const QList<std::tuple<const char *, Json, const char *>> values{
            {"text", Json("abc"), "is not a number"},
            {"number as text", Json("1800"), "is not a number"},
            {"1e308", Json(1e308), "is beyond the range of an amount"},
            {"-1e16", Json(-1e16), "is beyond the range of an amount"},
        };
        // The six pages have 4, 2, 1, 2, 4 and 1 amount keys, 14 in all, and each meets four bad
        // values, which makes 56 data rows. A row is named like "invoices, paid_amount, 1e308", so
        // a failure tells the page, key and value.
        for (int list = 0; list < moneyListPages().size(); ++list) {
            for (const char *key : moneyListPages().at(list).amountKeys) {
                for (const auto &[name, value, why] : values)
                    QTest::addRow("%s, %s, %s", moneyListPages().at(list).name, key, name)
                        << list << QString::fromLatin1(key) << value << QString::fromLatin1(why);
            }
        }
    }
    void anUnreadableAmountFailsTheReloadAndKeepsTheRows() {
        QFETCH(int, list);
        QFETCH(QString, key);
        QFETCH(Json, value);
        QFETCH(QString, why);
        const MoneyListPage &money = moneyListPages().at(list);
        TestApp app;
        app.signIn();
        const Json records = Json::parse(money.records);
        // The good answer must be in place before the window opens, because opening the route
        // starts the first load.
        app.server().onJson("GET", QString::fromLatin1(money.path), money.answer(records));
        TestWindow screen(&AppRoutes::onGenerateInnerRoute, QString::fromLatin1(money.route),
                          QSize(1280, 800));
        // The store is waited for first and the view after it, so a timeout tells whether the load
        // or the page fell short.
        QTRY_COMPARE(money.held(screen.root()), 2);
        QTRY_COMPARE(rowsShown(screen), 2);
        // Taken only after both rows are shown; an earlier snapshot could hold a half-filled page
        // and never match the later one.
        const QStringList before = moneyPageTexts(screen);

        Json spoilt = records;
        // Only the second record changes, and only in one key. For invoices and paid_amount with
        // "abc", the first record stays fully readable, so keeping the old rows shows that the
        // answer is refused as a whole and not record by record.
        spoilt[1][key.toStdString()] = value;
        app.server().replaceJson("GET", QString::fromLatin1(money.path), money.answer(spoilt));
        // The reload is started on the provider and not through a control on the page, so the page
        // has to learn of the failure from the provider.
        runTask(money.reload(screen.root()));

        QTRY_VERIFY(refreshFailureShown(screen));
        const QString failure = screen.textOf(QStringLiteral("loadFailureText"));
        QVERIFY2(failure.startsWith(QStringLiteral("The list could not be refreshed: ")),
                 qPrintable(failure));
        // The message has to name the key in quotes followed by the reason, for example
        // "paid_amount" is not a number.
        QVERIFY2(failure.contains(QStringLiteral("\"%1\" %2").arg(key, why)), qPrintable(failure));
        // Two records still held means the failed answer neither emptied the store nor dropped the
        // spoilt record.
        QCOMPARE(money.held(screen.root()), 2);
        // An equal count is not enough, as a row could stay with a changed figure or status.
        // Comparing every text catches an amount that was quietly read as something else.
        QCOMPARE(moneyPageTexts(screen), before);
    }
};

KESTROVE_TEST(ListUnreadableAmountTest)
#include "list_unreadable_amount_test.moc"
