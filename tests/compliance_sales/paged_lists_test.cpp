// The vehicle-sale and tax lists over several pages, through their holders: the first request
// stays a plain GET, the answer's paging fields lead to the next page, every page's records end up
// held in order, and elements that are not objects are left out and counted in one debug line.

#include "compliance_sales_test_support.h"
#include "providers/compliance_provider.h"
#include "providers/sales_provider.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QTest>

using namespace SalesTest;

namespace {

enum class PagedList { Sales, Tax };

struct Paged {
    QString path;
    QString skippedLine;
};

Paged pagedOf(PagedList list) {
    if (list == PagedList::Sales)
        return {
            QStringLiteral("/vehicle-sales"),
            QStringLiteral("SalesService.getVehicleSales: skipped 1 item(s) that are not objects")};
    return {
        QStringLiteral("/rto"),
        QStringLiteral("ComplianceService.getCompliances: skipped 1 item(s) that are not objects")};
}

Json page(std::initializer_list<int> ids, const Json &paging, bool stray = false) {
    Json items = Json::array();
    for (int id : ids)
        items.push_back(Json{{"id", id}});
    if (stray)
        items.push_back("x");
    Json answer{{"status", true}, {"data", items}};
    for (const auto &[key, value] : paging.items())
        answer[key] = value;
    return answer;
}

// The ids a fresh holder of the list holds after one load.
QStringList loadedIds(PagedList list) {
    if (list == PagedList::Sales) {
        SalesProvider holder;
        runTask(holder.fetchVehicleSales());
        return idsOf(holder.vehicleSales());
    }
    ComplianceProvider holder;
    runTask(holder.loadCompliances());
    return idsOf(holder.compliances());
}

} // namespace

Q_DECLARE_METATYPE(PagedList)

class PagedListsTest : public QObject {
    Q_OBJECT
private slots:
    void everyPageIsHeld_data() {
        QTest::addColumn<PagedList>("list");
        QTest::addColumn<Json>("paging");
        const Json meta{{"meta", {{"current_page", 1}, {"last_page", 2}}}};
        const Json next{{"next_page_url", "http://x/?page=2"}};
        QTest::newRow("sales, meta") << PagedList::Sales << meta;
        QTest::newRow("sales, next page link") << PagedList::Sales << next;
        QTest::newRow("tax, meta") << PagedList::Tax << meta;
        QTest::newRow("tax, next page link") << PagedList::Tax << next;
    }
    void everyPageIsHeld() {
        QFETCH(PagedList, list);
        QFETCH(Json, paging);
        const Paged paged = pagedOf(list);
        TestApp app;
        app.signIn();
        app.server().onJson("GET", paged.path, page({1, 2}, paging));
        app.server().onJson("GET", paged.path, page({3}, Json::object(), true));
        LogCapture log;

        const QStringList ids = loadedIds(list);

        QCOMPARE(ids, QStringList({"1", "2", "3"}));
        const QList<RecordedRequest> sent = app.server().requestsTo("GET", paged.path);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).rawQuery, QString());
        QCOMPARE(sent.at(1).rawQuery, QStringLiteral("page=2"));
        QVERIFY(log.has(paged.skippedLine));
    }

    // Without paging fields a full-looking page is the whole list: nothing more is asked.
    void anUnpagedAnswerIsTheWholeList_data() {
        QTest::addColumn<PagedList>("list");
        QTest::newRow("sales") << PagedList::Sales;
        QTest::newRow("tax") << PagedList::Tax;
    }
    void anUnpagedAnswerIsTheWholeList() {
        QFETCH(PagedList, list);
        const Paged paged = pagedOf(list);
        TestApp app;
        app.signIn();
        Json answer{{"status", true}, {"data", Json::array()}};
        for (int id = 1; id <= 60; ++id)
            answer["data"].push_back(Json{{"id", id}});
        app.server().onJson("GET", paged.path, answer);
        const QStringList ids = loadedIds(list);
        QCOMPARE(ids.size(), 60);
        QCOMPARE(app.server().requestsTo("GET", paged.path).size(), 1);
    }
};

KESTROVE_TEST(PagedListsTest)

#include "paged_lists_test.moc"
