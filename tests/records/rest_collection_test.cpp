// The collection helper on the wire: every page of a list, failure told apart from an empty list,
// ids as one encoded segment, ids no server record can have never sent, writes and deletes.

#include "services/api/api_client.h"
#include "services/api/rest_collection.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include "core/utils/json_reader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const RestCollection &things() {
    static const RestCollection collection(QStringLiteral("/things"), QStringLiteral("TH-[0-9]+"));
    return collection;
}

Json itemsFrom(int first, int count) {
    Json items = Json::array();
    for (int i = first; i < first + count; ++i)
        items.push_back(Json{{"id", i}});
    return items;
}

QStringList idsOf(const QList<Json> &items) {
    QStringList ids;
    for (const Json &item : items)
        ids.append(QString::number(item.at("id").get<int>()));
    return ids;
}

QStringList queriesOf(const QList<RecordedRequest> &requests) {
    QStringList queries;
    for (const RecordedRequest &request : requests)
        queries.append(request.rawQuery);
    return queries;
}

} // namespace

class RestCollectionTest : public QObject {
    Q_OBJECT
private slots:
    // Each row: the answers to pages 1, 2, 3 (the last repeats) and the queries that must go out.
    void listAsksFollowingPages_data() {
        QTest::addColumn<QList<Json>>("pages");
        QTest::addColumn<QStringList>("queries");
        QTest::addColumn<int>("count");
        const Json full1 = Json{{"data", itemsFrom(1, 50)}};
        const Json full2 = Json{{"data", itemsFrom(51, 50)}};
        const Json short3 = Json{{"data", itemsFrom(101, 3)}};
        QTest::newRow("short first page: one request")
            << QList<Json>{Json{{"data", itemsFrom(1, 49)}}} << QStringList{"per_page=50"} << 49;
        QTest::newRow("full pages without paging fields, then a short one")
            << QList<Json>{full1, full2, short3}
            << QStringList{"per_page=50", "per_page=50&page=2", "per_page=50&page=3"} << 103;
        QTest::newRow("full page then an empty one")
            << QList<Json>{full1, Json{{"data", Json::array()}}}
            << QStringList{"per_page=50", "per_page=50&page=2"} << 50;
        QTest::newRow("paginator says more although the page is short")
            << QList<
                   Json>{Json{{"data",
                               {{"current_page", 1}, {"last_page", 2}, {"data", itemsFrom(1, 2)}}}},
                         Json{{"data",
                               {{"current_page", 2}, {"last_page", 2}, {"data", itemsFrom(3, 2)}}}}}
            << QStringList{"per_page=50", "per_page=50&page=2"} << 4;
        QTest::newRow("paginator says last although the page is full")
            << QList<Json>{Json{
                   {"data", {{"current_page", 1}, {"last_page", 1}, {"data", itemsFrom(1, 50)}}}}}
            << QStringList{"per_page=50"} << 50;
        QTest::newRow("meta and links forms")
            << QList<Json>{Json{{"data", itemsFrom(1, 1)},
                                {"meta", {{"current_page", 1}, {"last_page", 3}}}},
                           Json{{"data", itemsFrom(2, 1)},
                                {"links", {{"next", "http://x/?page=3"}}}},
                           Json{{"data", itemsFrom(3, 1)}, {"links", {{"next", nullptr}}}}}
            << QStringList{"per_page=50", "per_page=50&page=2", "per_page=50&page=3"} << 3;
        QTest::newRow("next_page_url null stops")
            << QList<Json>{Json{{"data", {{"next_page_url", nullptr}, {"data", itemsFrom(1, 50)}}}}}
            << QStringList{"per_page=50"} << 50;
        QTest::newRow("a server that ignores page: stops at the repeat")
            << QList<Json>{full1} << QStringList{"per_page=50", "per_page=50&page=2"} << 50;
    }
    void listAsksFollowingPages() {
        QFETCH(QList<Json>, pages);
        QFETCH(QStringList, queries);
        QFETCH(int, count);
        TestApp app;
        app.signIn();
        for (const Json &page : pages)
            app.server().onJson("GET", "/things", page);

        QList<int> seen;
        QList<bool> more;
        const QList<Json> items =
            runTask(things().list(Json::object(), [&](const QList<Json> &soFar, bool hasMore) {
                seen.append(int(soFar.size()));
                more.append(hasMore);
            }));

        QCOMPARE(items.size(), count);
        QCOMPARE(queriesOf(app.server().requestsTo("GET", "/things")), queries);
        // The caller saw the first page at once and was told when the last had come.
        QVERIFY(!seen.isEmpty());
        QCOMPARE(more.constLast(), false);
        QCOMPARE(seen.constLast(), count);
        if (items.size() >= 2)
            QCOMPARE(idsOf(items).constFirst(), QStringLiteral("1"));
    }

    void listKeepsTheCallersQuery() {
        TestApp app;
        app.server().onJson("GET", "/things", Json{{"data", itemsFrom(1, 1)}});
        runTask(things().list(Json{{"search", "rao"}}));
        QCOMPARE(app.server().lastRequest().query.queryItemValue("search"), QStringLiteral("rao"));
        QCOMPARE(app.server().lastRequest().query.queryItemValue("per_page"), QStringLiteral("50"));
    }

    void listStopsAtTheUpperBound() {
        QCOMPARE(things().maxPages(), RestCollection::defaultMaxPages);
        const RestCollection bounded(QStringLiteral("/things"), QString(), 50, 5);
        TestApp app;
        // A server that always claims another page, each page different.
        for (int page = 1; page <= 8; ++page)
            app.server().onJson("GET", "/things",
                                Json{{"data",
                                      {{"current_page", page},
                                       {"last_page", 100000},
                                       {"data", itemsFrom(page, 1)}}}});
        const QList<Json> items = runTask(bounded.list());
        QCOMPARE(app.server().requestsTo("GET", "/things").size(), 5);
        QCOMPARE(items.size(), 5);
    }

    void failedLoadIsNotAnEmptyList_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fails");
        QTest::newRow("confirmed empty") << 200 << QByteArray(R"({"data": []})") << false;
        QTest::newRow("no list at all") << 200 << QByteArray(R"({"status": true})") << false;
        QTest::newRow("server error") << 500 << QByteArray(R"({"message": "down"})") << true;
        QTest::newRow("status false") << 200 << QByteArray(R"({"status": false})") << true;
        QTest::newRow("an item that is not an object")
            << 200 << QByteArray(R"({"data": [1]})") << true;
    }
    void failedLoadIsNotAnEmptyList() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, fails);
        TestApp app;
        ScriptedResponse response;
        response.status = status;
        response.body = body;
        app.server().on("GET", "/things", response);
        bool threw = false;
        QList<Json> items{Json::object()};
        try {
            items = runTask(things().list());
        } catch (const std::exception &) {
            threw = true;
        }
        QCOMPARE(threw, fails);
        if (!fails)
            QVERIFY(items.isEmpty());
    }

    void failureOnALaterPageFailsTheLoad() {
        TestApp app;
        app.server().onJson("GET", "/things", Json{{"data", itemsFrom(1, 50)}});
        app.server().onJson("GET", "/things", Json{{"message", "down"}}, 500);
        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(things().list()));
    }

    // Unencoded, a slash would add a segment, "?" start a query and "#" cut the path: the server
    // sees the whole id as the last segment only when it went encoded.
    void idsGoAsOneEncodedSegment_data() {
        QTest::addColumn<QString>("id");
        QTest::newRow("plain") << "7";
        QTest::newRow("slash and query") << "a/b?c=1";
        QTest::newRow("blank and hash") << "x y#z";
        QTest::newRow("dots inside") << "a..b";
        QTest::newRow("other collection's local form") << "VEH-12";
    }
    void idsGoAsOneEncodedSegment() {
        QFETCH(QString, id);
        TestApp app;
        app.server().onJson("DELETE", "/things/" + id, Json{{"success", true}});
        const DeleteAnswer answer = runTask(things().remove(id, &DeleteRules::successTrue));
        QVERIFY(answer.confirmed);
        QCOMPARE(app.server().requests().size(), 1);
        QCOMPARE(app.server().lastRequest().path, "/things/" + id);
        QCOMPARE(app.server().lastRequest().rawQuery, QString());
        QCOMPARE(things().recordPath(id).count(QLatin1Char('/')), 2);
    }

    void idsNoServerRecordCanHaveAreNeverSent_data() {
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("local") << "TH-1712345678901";
    }
    void idsNoServerRecordCanHaveAreNeverSent() {
        QFETCH(QString, id);
        TestApp app;
        QVERIFY(!runTask(things().detail(id)));
        const DeleteAnswer answer = runTask(things().remove(id, &DeleteRules::successTrue));
        QVERIFY(!answer.sent);
        QVERIFY(!answer.confirmed);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 runTask(things().update(id, Json::object(), {}, WriteForm())));
        QCOMPARE(app.server().requests().size(), 0);
    }

    void deleteRules_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("either");
        QTest::newRow("success true") << Json{{"success", true}} << true << true;
        QTest::newRow("status true only") << Json{{"status", true}} << false << true;
        QTest::newRow("success as text") << Json{{"success", "true"}} << false << false;
        QTest::newRow("empty") << Json::object() << false << false;
    }
    void deleteRules() {
        QFETCH(Json, answer);
        QFETCH(bool, success);
        QFETCH(bool, either);
        QCOMPARE(DeleteRules::successTrue(answer), success);
        QCOMPARE(DeleteRules::successOrStatusTrue(answer), either);
    }

    void multipartUpdateFlattensListsAndEndsWithMethod() {
        TestApp app;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("car.png"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("PNG");
        out.close();
        app.server().onJson("POST", "/things/5", Json{{"status", true}});
        const Json fields = Json{{"color", Json::array({"Red"})},
                                 {"description", Json::array({"a", "b"})},
                                 {"price", 0.0},
                                 {"dom", nullptr}};
        WriteForm form;
        form.textForm = [](const Json &value) {
            return value.is_null() ? QStringLiteral("null") : JsonReader::text(value);
        };
        runTask(things().update("5", fields, {{"image[]", file}}, form));
        const RecordedRequest request = app.server().lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QStringList names;
        for (const MultipartPart &part : request.parts)
            names.append(part.name + QLatin1Char('=') +
                         (part.fileName.isEmpty() ? part.text() : part.fileName));
        QCOMPARE(names, (QStringList{"color[0]=Red", "description[0]=a", "description[1]=b",
                                     "price=0.0", "dom=null", "_method=PUT", "image[]=car.png"}));
    }

    void jsonWritesWithoutFiles() {
        TestApp app;
        app.server().onJson("PUT", "/things/5", Json{{"status", true}});
        app.server().onJson("POST", "/things", Json{{"status", true}});
        runTask(things().update("5", Json{{"b", 1}, {"a", 2}}, {}, WriteForm()));
        QCOMPARE(app.server().lastRequest().method, QByteArray("PUT"));
        QCOMPARE(app.server().lastRequest().body, QByteArray(R"({"b":1,"a":2})"));
        runTask(things().add(Json{{"b", 1}}, {}, WriteForm()));
        QCOMPARE(app.server().lastRequest().method, QByteArray("POST"));
        QCOMPARE(app.server().lastRequest().path, QStringLiteral("/things"));
    }
};
KESTROVE_TEST(RestCollectionTest)

#include "rest_collection_test.moc"
