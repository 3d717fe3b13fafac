// A people list longer than one page: every page is asked, the 51st customer is held, and the
// first page shows while the rest arrive.

#include "providers/user_provider.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTest>

namespace {

Json customers(int first, int count) {
    Json items = Json::array();
    for (int i = first; i < first + count; ++i)
        items.push_back(Json{{"id", i}, {"firstname", "Customer " + std::to_string(i)}});
    return Json{{"status", true}, {"data", items}};
}

} // namespace

class PagedHolderTest : public QObject {
    Q_OBJECT
private slots:
    void everyCustomerIsHeld() {
        TestApp app;
        app.signIn();
        // No paging fields: a full page means another may follow.
        app.server().onJson("GET", "/users/customers", customers(1, 50));
        app.server().onJson("GET", "/users/customers", customers(51, 50));
        app.server().onJson("GET", "/users/customers", customers(101, 7));
        UserProvider holder;
        QList<qsizetype> seen;
        connect(&holder, &ChangeNotifier::changed, this,
                [&seen, &holder] { seen.append(holder.customers().size()); });

        runTask(holder.fetchCustomers());

        QCOMPARE(holder.customers().size(), 107);
        QCOMPARE(holder.customers().at(50).fullName(), QStringLiteral("Customer 51"));
        QCOMPARE(seen, (QList<qsizetype>{0, 50, 107}));
        QVERIFY(!holder.isLoadingCustomers());
        const QList<RecordedRequest> requests = app.server().requestsTo("GET", "/users/customers");
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests.at(1).rawQuery, QStringLiteral("per_page=50&page=2"));
        QCOMPARE(requests.at(2).rawQuery, QStringLiteral("per_page=50&page=3"));
    }

    void aFailedLaterPageKeepsTheHeldList() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/users/employees", customers(1, 3));
        UserProvider holder;
        runTask(holder.fetchEmployees());
        QCOMPARE(holder.employees().size(), 3);
        app.server().clearScript();
        app.server().onJson("GET", "/users/employees", customers(1, 50));
        app.server().onJson("GET", "/users/employees", Json{{"message", "down"}}, 500);
        runTask(holder.fetchEmployees());
        // The first page showed, then the load failed: the list it replaced is back, never a
        // half-loaded one.
        QCOMPARE(holder.employees().size(), 3);
        QVERIFY(!holder.isLoadingEmployees());
    }
};
KESTROVE_TEST(PagedHolderTest)

#include "paged_holder_test.moc"
