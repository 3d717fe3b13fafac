// The collection helper on the wire: every page of a list, failure told apart from an empty list,
// ids as one encoded segment, ids no server record can have never sent, writes and deletes; and,
// over two record types, the list read into records off the UI thread: the first request of a
// collection that never asked per_page is sent as before, paging fields lead to the following
// pages, the first page reaches the sink at once, a failure on any page fails the load, and
// records and failures are those the UI thread reads.

#include "models/report_model.h"
#include "models/vehicle_sale_model.h"
#include "records/api/api_client.h"
#include "records/api/rest_collection.h"
#include "services/api/compliance_service.h"
#include "services/api/sales_service.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include "core/utils/json_reader.h"
#include "core/utils/shared_texts.h"
#include "support/record_ids.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <string>

// The record types the typed list's table runs over.
enum class ListKind { Sales, Tax };
// Lets a ListKind be kept in a QVariant, which the test tables need for their "kind" column. The
// macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespaces below.
Q_DECLARE_METATYPE(ListKind)

namespace {

// The second argument is the form of the collection's local ids: "TH-1712345678901" fits it and is
// kept off the wire, "VEH-12" does not and is sent like a server's id. The object is built on the
// first call and shared by the tests after that.
const RestCollection &things() {
    static const RestCollection collection(QStringLiteral("/things"), QStringLiteral("TH-[0-9]+"));
    return collection;
}

// Ids run from `first` to `first + count - 1`, so itemsFrom(51, 50) gives 51 to 100. Ranges that
// do not overlap make pages that differ, which matters because a repeated page ends a load.
Json itemsFrom(int first, int count) {
    Json items = Json::array();
    for (int i = first; i < first + count; ++i)
        items.push_back(Json{{"id", i}});
    return items;
}

// A record of one text, read as every model reads its texts.
struct NamedThing {
    QString id;
    QString name;
    // The hook records<NamedThing>() builds each record through. Both texts have to come from
    // JsonReader, since the test of shared texts compares the buffers that reader hands out.
    static NamedThing fromJson(const Json &json) {
        return {JsonReader::readText(json, {"id"}), JsonReader::readText(json, {"name"})};
    }
};

// Queries in the order given, undecoded, so the order and the exact text of the parameters are
// compared too. A request without a query leaves an empty string in its place, so no request drops
// out of the comparison.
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
        // `pages` are the answers in order, `queries` the raw query of each expected request,
        // `count` the records the whole load must return.
        QTest::addColumn<QList<Json>>("pages");
        QTest::addColumn<QStringList>("queries");
        QTest::addColumn<int>("count");
        // 50 is also the per_page asked for, so these two pages are full and, having no paging
        // fields, lead to another request. The third holds 3 of 50 and ends the list: 50 + 50 + 3
        // = 103.
        const Json full1 = Json{{"data", itemsFrom(1, 50)}};
        const Json full2 = Json{{"data", itemsFrom(51, 50)}};
        const Json short3 = Json{{"data", itemsFrom(101, 3)}};
        QTest::newRow("short first page: one request")
            << QList<Json>{Json{{"data", itemsFrom(1, 49)}}} << QStringList{"per_page=50"} << 49;
        QTest::newRow("full pages without paging fields, then a short one")
            << QList<Json>{full1, full2, short3}
            << QStringList{"per_page=50", "per_page=50&page=2", "per_page=50&page=3"} << 103;
        // With exactly 50 records the full page cannot tell that it is the last one, so a second
        // request is expected, and its empty answer ends the load without adding anything.
        QTest::newRow("full page then an empty one")
            << QList<Json>{full1, Json{{"data", Json::array()}}}
            << QStringList{"per_page=50", "per_page=50&page=2"} << 50;
        // Paging fields win over the length of the page: 2 records of 50 would end the list, but
        // current_page 1 of last_page 2 asks for page 2. There 2 of 2 ends it, with 4 records.
        QTest::newRow("paginator says more although the page is short")
            << QList<
                   Json>{Json{{"data",
                               {{"current_page", 1}, {"last_page", 2}, {"data", itemsFrom(1, 2)}}}},
                         Json{{"data",
                               {{"current_page", 2}, {"last_page", 2}, {"data", itemsFrom(3, 2)}}}}}
            << QStringList{"per_page=50", "per_page=50&page=2"} << 4;
        // The reverse case: 50 of 50 records would ask for more, but current_page 1 of last_page 1
        // stops after one request.
        QTest::newRow("paginator says last although the page is full")
            << QList<Json>{Json{
                   {"data", {{"current_page", 1}, {"last_page", 1}, {"data", itemsFrom(1, 50)}}}}}
            << QStringList{"per_page=50"} << 50;
        // Every page holds a single record, so only the paging fields can lead on: `meta` says
        // page 1 of 3, then `links.next` holds an address, then it is null and the load ends.
        QTest::newRow("meta and links forms")
            << QList<Json>{Json{{"data", itemsFrom(1, 1)},
                                {"meta", {{"current_page", 1}, {"last_page", 3}}}},
                           Json{{"data", itemsFrom(2, 1)},
                                {"links", {{"next", "http://x/?page=3"}}}},
                           Json{{"data", itemsFrom(3, 1)}, {"links", {{"next", nullptr}}}}}
            << QStringList{"per_page=50", "per_page=50&page=2", "per_page=50&page=3"} << 3;
        // A next_page_url that is present but null means there is no further page, which differs
        // from the field being absent: the same full page without it would lead to a second
        // request.
        QTest::newRow("next_page_url null stops")
            << QList<Json>{Json{{"data", {{"next_page_url", nullptr}, {"data", itemsFrom(1, 50)}}}}}
            << QStringList{"per_page=50"} << 50;
        // The one scripted answer is given to page 2 as well. Its records are those of page 1, so
        // they are not added again (the count stays 50) and page 3 is never asked for; without
        // that stop a full page would lead on each time.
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

        // What each call of the sink was told: how many records had come so far, and whether more
        // were to follow.
        QList<int> seen;
        QList<bool> more;
        // The sink is given the whole list up to now and not just the new page, which is why its
        // last size has to equal the size of the returned list.
        const QList<Json> items =
            runTask(things().list(Json::object(), [&](const QList<Json> &soFar, bool hasMore) {
                seen.append(int(soFar.size()));
                more.append(hasMore);
            }));

        QCOMPARE(items.size(), count);
        QCOMPARE(queriesOf(app.server().requestsTo("GET", "/things")), queries);
        // The caller saw the first page at once and was told when the last had come.
        QVERIFY(!seen.isEmpty());
        // The QVERIFY above leaves the test when the sink was never called, so constLast() is not
        // reached on an empty list.
        QCOMPARE(more.constLast(), false);
        QCOMPARE(seen.constLast(), count);
        if (items.size() >= 2)
            QCOMPARE(idsOf(items).constFirst(), QStringLiteral("1"));
    }

    // Thousands of records repeat a few texts: the records of one load hold each of them once,
    // across its pages, while each reads as it was sent.
    void recordsOfOneLoadShareTheTextsTheyRepeat() {
        TestApp app;
        app.signIn();
        // One character over the longest text that is shared, so this text falls just outside the
        // sharing.
        const std::string longText(SharedTexts::kLongestShared + 1, 'x');
        // Wraps two records as page `number` of 2. The paging fields are needed here, as 2 records
        // of 50 would otherwise count as the last page and the sharing across pages would go
        // untested.
        const auto page = [](int number, Json items) {
            return Json{
                {"data", {{"current_page", number}, {"last_page", 2}, {"data", std::move(items)}}}};
        };
        app.server().onJson("GET", "/things",
                            page(1, Json::array({Json{{"id", 1}, {"name", "Maruti Swift"}},
                                                 Json{{"id", 2}, {"name", longText}}})));
        app.server().onJson("GET", "/things",
                            page(2, Json::array({Json{{"id", 3}, {"name", "Maruti Swift"}},
                                                 Json{{"id", 4}, {"name", longText}}})));

        // The list is const and constData() does not detach, so the addresses compared below are
        // those of the buffers the load itself produced.
        const QList<NamedThing> read = runTask(things().records<NamedThing>());

        QCOMPARE(read.size(), 4);
        QCOMPARE(read.at(0).name, QStringLiteral("Maruti Swift"));
        QCOMPARE(read.at(2).name, QStringLiteral("Maruti Swift"));
        QCOMPARE(read.at(3).name, QString::fromStdString(longText));
        // One copy of the repeated text for both pages; a long text is kept as read.
        QCOMPARE(read.at(0).name.constData(), read.at(2).name.constData());
        // Pointers are compared, not characters: the two long texts read the same yet have to lie
        // in separate buffers.
        QVERIFY(read.at(1).name.constData() != read.at(3).name.constData());
        // Outside a load nothing is shared.
        const Json same = "Maruti Swift";
        // Both temporaries live until the end of the full expression, so the second cannot be
        // given the freed buffer of the first and look shared by chance.
        QVERIFY(JsonReader::text(same).constData() != JsonReader::text(same).constData());
    }

    // The page size is added to the caller's parameters and does not replace them. The answer
    // holds one record and no paging fields, so there is no second request and lastRequest() is
    // the first one.
    void listKeepsTheCallersQuery() {
        TestApp app;
        app.server().onJson("GET", "/things", Json{{"data", itemsFrom(1, 1)}});
        runTask(things().list(Json{{"search", "rao"}}));
        QCOMPARE(app.server().lastRequest().query.queryItemValue("search"), QStringLiteral("rao"));
        QCOMPARE(app.server().lastRequest().query.queryItemValue("per_page"), QStringLiteral("50"));
    }

    // The page limit ends a load that the server's answers would keep going.
    void listStopsAtTheUpperBound() {
        // A collection built without a limit, as things() is, takes the default one.
        QCOMPARE(things().maxPages(), RestCollection::defaultMaxPages);
        // The last two arguments are the page size, 50, and the page limit, 5. Eight different
        // pages are scripted below, more than the limit, so neither a repeated page nor a lack of
        // answers can be what ends the load after 5.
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

    // Ten years of a busy workshop: 50,000 records come in 1,000 pages of 50, and every page is
    // read (one record a page here keeps the answers small).
    // Ten years of a busy workshop run to far more pages than an earlier limit of 400 let through.
    void listReadsPastFourHundredPages() {
        // Each page holds a single record, so only last_page keeps the load going, and each has
        // its own id, so none is taken for a repeat. With 450 pages the last record has to carry
        // id 450.
        constexpr int pages = 450;
        TestApp app;
        for (int page = 1; page <= pages; ++page)
            app.server().onJson("GET", "/things",
                                Json{{"data",
                                      {{"current_page", page},
                                       {"last_page", pages},
                                       {"data", itemsFrom(page, 1)}}}});
        const QList<Json> items = runTask(things().list());
        QCOMPARE(app.server().requestsTo("GET", "/things").size(), pages);
        QCOMPARE(items.size(), pages);
        // The default of 0 makes a record without an id fail the comparison instead of being an
        // error of its own.
        QCOMPARE(items.constLast().value("id", 0), pages);
    }

    // The table draws the line between empty and failed: an answer without any list counts as an
    // empty list, while an HTTP error, `status` false or a list item that is no object has to
    // throw.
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
        // Starts with one element on purpose: the check for an empty list at the end then proves
        // that the load returned one, and not merely that `items` was left untouched.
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

    // The first page is full and has no paging fields, so page 2 is asked for and answers 500. The
    // 50 records already read are not returned as if they were the whole list; the caller gets the
    // exception.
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
        // Sent as it stands, this id would give the path "/things/a/b" and the query "c=1"; the
        // checks on path and rawQuery below would both fail.
        QTest::newRow("slash and query") << "a/b?c=1";
        QTest::newRow("blank and hash") << "x y#z";
        QTest::newRow("dots inside") << "a..b";
        // This does not fit the "TH-" form of things(), so it goes out: only the collection's own
        // local form is held back.
        QTest::newRow("other collection's local form") << "VEH-12";
    }
    void idsGoAsOneEncodedSegment() {
        QFETCH(QString, id);
        TestApp app;
        app.server().onJson("DELETE", "/things/" + id, Json{{"success", true}});
        // The rule passed in decides what counts as a confirmation; successTrue reads the
        // `success` field scripted above.
        const DeleteAnswer answer = runTask(things().remove(id, &DeleteRules::successTrue));
        QVERIFY(answer.confirmed);
        QCOMPARE(app.server().requests().size(), 1);
        // The recorded path is compared with the plain id, so encoding and decoding have to bring
        // back exactly the same characters.
        QCOMPARE(app.server().lastRequest().path, "/things/" + id);
        QCOMPARE(app.server().lastRequest().rawQuery, QString());
        // Exactly two slashes, the leading one and the one before the id. An unencoded "a/b" would
        // make three.
        QCOMPARE(things().recordPath(id).count(QLatin1Char('/')), 2);
    }

    // An empty id would leave the path of the collection itself, and "." and ".." are path
    // segments that URL resolution removes, so these requests would address something other than a
    // record. The last row is an id of the local form "TH-[0-9]+".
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
        // Each call reports the held-back request in its own way: detail() gives an empty result,
        // remove() an answer with `sent` false, and update() throws std::invalid_argument. A
        // caller of update() therefore has to be ready for an exception that is not an
        // ApiException.
        QVERIFY(!runTask(things().detail(id)));
        const DeleteAnswer answer = runTask(things().remove(id, &DeleteRules::successTrue));
        QVERIFY(!answer.sent);
        QVERIFY(!answer.confirmed);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 runTask(things().update(id, Json::object(), {}, WriteForm())));
        QCOMPARE(app.server().requests().size(), 0);
    }

    void deleteRules_data() {
        // `success` is what successTrue has to say of the answer, `either` what
        // successOrStatusTrue has to say.
        QTest::addColumn<Json>("answer");
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("either");
        QTest::newRow("success true") << Json{{"success", true}} << true << true;
        QTest::newRow("status true only") << Json{{"status", true}} << false << true;
        // Only the boolean confirms a delete; the text "true" does not, under either rule.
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

    // An update with files goes out as a multipart POST that names the real method in a `_method`
    // part. The parts keep a fixed order: the fields as given, then `_method`, then the files.
    void multipartUpdateFlattensListsAndEndsWithMethod() {
        TestApp app;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("car.png"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("PNG");
        // Closing writes out what QFile has buffered, so the file is complete before the update
        // opens it by its path.
        out.close();
        app.server().onJson("POST", "/things/5", Json{{"status", true}});
        // One value of each awkward kind: a list of one, which still gets an index ("color[0]"), a
        // list of two, a price that has to stay "0.0" and not become "0", and a null.
        const Json fields = Json{{"color", Json::array({"Red"})},
                                 {"description", Json::array({"a", "b"})},
                                 {"price", 0.0},
                                 {"dom", nullptr}};
        WriteForm form;
        // The form decides how a single value is written as text. Here a null becomes the word
        // "null", which is why "dom=null" is expected among the parts.
        form.textForm = [](const Json &value) {
            return value.is_null() ? QStringLiteral("null") : JsonReader::text(value);
        };
        runTask(things().update("5", fields, {{"image[]", file}}, form));
        const RecordedRequest request = app.server().lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QStringList names;
        // A part with a file name is shown by that name, any other by its text. The name expected
        // is "car.png", so the folder of the local file is not sent.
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
        // The keys are given as b, then a, and the body has to keep that order; a JSON type that
        // sorts its keys would send a first and fail here.
        runTask(things().update("5", Json{{"b", 1}, {"a", 2}}, {}, WriteForm()));
        QCOMPARE(app.server().lastRequest().method, QByteArray("PUT"));
        QCOMPARE(app.server().lastRequest().body, QByteArray(R"({"b":1,"a":2})"));
        runTask(things().add(Json{{"b", 1}}, {}, WriteForm()));
        QCOMPARE(app.server().lastRequest().method, QByteArray("POST"));
        QCOMPARE(app.server().lastRequest().path, QStringLiteral("/things"));
    }
};
KESTROVE_TEST(RestCollectionTest)

namespace {

// Each record type: the path of its collection, one item as the server
// sends it, and the list as the service reads it today (one request without a query).
template <typename Record> struct Sample;

template <> struct Sample<VehicleSaleModel> {
    static QString path() { return QStringLiteral("/vehicle-sales"); }
    // The number, the buyer and the price follow `i`, so a record that is lost, doubled or out of
    // place shows. item(3) is "VSL-3" of "Buyer 3" at 80003.5, "Completed" because 3 is odd;
    // item(4) is "Pending".
    static Json item(int i) {
        return Json{{"id", i},
                    {"bill_number", "VSL-" + std::to_string(i)},
                    {"customer", {{"name", "Buyer " + std::to_string(i)}}},
                    {"vehicle_name", "Tata Nexon"},
                    {"price", 80000.5 + i},
                    {"status", i % 2 ? "Completed" : "Pending"}};
    }
    static QCoro::Task<QList<VehicleSaleModel>> serviceList() {
        return SalesService::instance().getVehicleSales();
    }
};

template <> struct Sample<ComplianceModel> {
    static QString path() { return QStringLiteral("/rto"); }
    // One tax is a number and the other a text, so both ways of reading an amount are run. item(7)
    // has the plate "MH12AB7" and a registration tax of 1007, while the road tax stays "249.60" in
    // each record.
    static Json item(int i) {
        return Json{
            {"id", i},
            {"vehicle_id", i},
            {"vehicle",
             {{"model_name", "Honda City"}, {"number_plate", "MH12AB" + std::to_string(i)}}},
            {"customer", {{"name", "Owner " + std::to_string(i)}}},
            {"registration_tax", 1000 + i},
            {"muncipal_road_tax", "249.60"}};
    }
    static QCoro::Task<QList<ComplianceModel>> serviceList() {
        return ComplianceService::instance().getCompliances();
    }
};

// Runs `check` with the record type of `kind`.
template <typename Check> void withRecord(ListKind kind, Check check) {
    // The check is a lambda with a template parameter and no arguments, so the type cannot be
    // deduced and has to be named on operator(). The word `template` is needed because the type of
    // `check` is itself a template parameter.
    if (kind == ListKind::Sales)
        check.template operator()<VehicleSaleModel>();
    else
        check.template operator()<ComplianceModel>();
}

// The names become row names, or the first part of them, in the tables below; a further record
// type needs an entry here, a Sample and a branch in withRecord.
const std::pair<const char *, ListKind> kKinds[] = {{"vehicle sales", ListKind::Sales},
                                                    {"tax records", ListKind::Tax}};

// Kept apart from addKindRows() because Qt Test wants all columns declared before the first row: a
// table with more columns calls this, adds its own, and only then adds rows.
void addKindColumn() {
    QTest::addColumn<ListKind>("kind");
}

// One row per record type.
void addKindRows() {
    addKindColumn();
    for (const auto &[name, kind] : kKinds)
        QTest::newRow(name) << kind;
}

template <typename Record> Json sampleItems(int first, int count) {
    Json items = Json::array();
    // The range works as in itemsFrom: sampleItems(21, 20) gives the items 21 to 40.
    for (int i = first; i < first + count; ++i)
        items.push_back(Sample<Record>::item(i));
    return items;
}

template <typename Record> RestCollection plainCollection() {
    // FirstPage::AsIs keeps per_page out of the request. The page size of 50 and the default page
    // limit are spelled out only because this argument comes after them.
    return RestCollection(Sample<Record>::path(), QString(), 50, RestCollection::defaultMaxPages,
                          FirstPage::AsIs);
}

// Records are compared through the JSON they write, so a field that toJson() leaves out is not
// covered by the comparison.
template <typename Record> QStringList written(const QList<Record> &records) {
    QStringList json;
    for (const Record &record : records)
        json.append(QString::fromStdString(record.toJson().dump()));
    return json;
}

// What a failure told the caller: its type, and its message and code when an ApiException.
template <typename Call> QString failureOf(Call call) {
    // The ApiException handler has to come first, since the general one below would take that
    // exception too and lose its status code. A call that throws nothing gives "none", which
    // callers have to rule out before they compare two results.
    try {
        call();
    } catch (const ApiException &error) {
        return error.toString();
    } catch (const std::exception &error) {
        return QStringLiteral("other: ") + QString::fromUtf8(error.what());
    }
    return QStringLiteral("none");
}

} // namespace

// The slots fetch their row first and then hand the whole check to withRecord. A failing QCOMPARE
// leaves only the lambda, not the slot, so code added after a withRecord call would still run.
class TypedListTest : public QObject {
    Q_OBJECT
private slots:
    void firstRequestWithoutPerPageIsSentAsBefore_data() { addKindRows(); }
    void firstRequestWithoutPerPageIsSentAsBefore() {
        QFETCH(ListKind, kind);
        withRecord(kind, []<typename Record>() {
            TestApp app;
            app.signIn();
            // More than a page of 50 and no paging fields: nothing tells of another page.
            const Json answer{{"status", true}, {"data", sampleItems<Record>(1, 60)}};
            app.server().onJson("GET", Sample<Record>::path(), answer);
            // The service's request goes out first, which makes it requests.at(0) below and the
            // typed list's request at(1).
            runTask(Sample<Record>::serviceList());
            app.server().onJson("GET", Sample<Record>::path(), answer);
            const RestCollection collection = plainCollection<Record>();
            const QList<Record> records = runTask(collection.template records<Record>());

            const QList<RecordedRequest> requests =
                app.server().requestsTo("GET", Sample<Record>::path());
            QCOMPARE(requests.size(), 2);
            QCOMPARE(requests.at(1).fullPath, requests.at(0).fullPath);
            QCOMPARE(requests.at(1).rawQuery, requests.at(0).rawQuery);
            // Equality alone would also hold if both requests carried the same query, so this pins
            // both to none at all.
            QCOMPARE(requests.at(1).rawQuery, QString());
            QCOMPARE(requests.at(1).headers, requests.at(0).headers);
            // All 60 records are kept: the page size of 50 does not cut an answer that holds more.
            QCOMPARE(records.size(), 60);
        });
    }

    // Each row: the paging fields of pages 1 and 2 (page 3 has none and is the last).
    void pagedAnswerLeadsToTheFollowingPages_data() {
        addKindColumn();
        QTest::addColumn<Json>("firstPaging");
        QTest::addColumn<Json>("secondPaging");
        QTest::addColumn<bool>("inData"); // the paging fields sit beside the list in `data`
        const Json lastPage1{{"current_page", 1}, {"last_page", 3}};
        const Json lastPage2{{"current_page", 2}, {"last_page", 3}};
        // Serves as the paging of page 1 and of page 2. Although it says page=2 both times, the
        // third request has to be "page=3": the number is counted up and not taken from the
        // address.
        const Json nextUrl{{"next_page_url", "http://x/?page=2"}};
        const Json links{{"links", {{"next", "http://x/?page=2"}}}};
        for (const auto &[name, kind] : kKinds) {
            QTest::addRow("%s, last_page", name) << kind << lastPage1 << lastPage2 << true;
            QTest::addRow("%s, next_page_url", name) << kind << nextUrl << nextUrl << true;
            // `links` stands beside `data` at the top of the answer, not inside it, hence false
            // for `inData`.
            QTest::addRow("%s, links.next", name) << kind << links << links << false;
        }
    }
    void pagedAnswerLeadsToTheFollowingPages() {
        QFETCH(ListKind, kind);
        QFETCH(Json, firstPaging);
        QFETCH(Json, secondPaging);
        QFETCH(bool, inData);
        withRecord(kind, [&]<typename Record>() {
            TestApp app;
            app.signIn();
            // 20, 20 and 5 records are all under the page size of 50, so nothing but the paging
            // fields can lead to pages 2 and 3. Page 3 has no such fields and its 5 records end
            // the load.
            const QList<Json> pages{sampleItems<Record>(1, 20), sampleItems<Record>(21, 20),
                                    sampleItems<Record>(41, 5)};
            const QList<Json> paging{firstPaging, secondPaging, Json::object()};
            // The raw items of all pages in order, read again at the end as the reference for the
            // typed records.
            QList<Json> served;
            for (qsizetype page = 0; page < pages.size(); ++page) {
                Json answer{{"status", true}};
                if (inData) {
                    // Starts from the paging fields and puts the list among them, which gives for
                    // page 1 {"current_page": 1, "last_page": 3, "data": [...]} as the value of
                    // `data`.
                    Json data = paging.at(page);
                    data["data"] = pages.at(page);
                    answer["data"] = data;
                } else {
                    // update() merges the paging keys into the top level of the answer, next to
                    // `status`.
                    answer.update(paging.at(page));
                    answer["data"] = pages.at(page);
                }
                app.server().onJson("GET", Sample<Record>::path(), answer);
                for (const Json &item : pages.at(page))
                    served.append(item);
            }

            QList<qsizetype> seen;
            // How many requests the server had received at each call of the sink; a first value of
            // 1 shows that page 1 was not held back until page 2 had been asked for.
            QList<int> askedWhenSeen;
            // Given its full type because records<Record>() takes a sink and not just any lambda.
            // It holds references to locals, which is sound as runTask waits for the load to end
            // before they go.
            RestCollection::RecordSink<Record> sink = [&](const QList<Record> &soFar, bool) {
                seen.append(soFar.size());
                askedWhenSeen.append(
                    int(app.server().requestsTo("GET", Sample<Record>::path()).size()));
            };
            const RestCollection collection = plainCollection<Record>();
            const QList<Record> records =
                runTask(collection.template records<Record>(Json::object(), sink));

            QCOMPARE(queriesOf(app.server().requestsTo("GET", Sample<Record>::path())),
                     (QStringList{QString(), "page=2", "page=3"}));
            // The first page reached the sink before the second was asked for.
            QCOMPARE(seen, (QList<qsizetype>{20, 40, 45}));
            QCOMPARE(askedWhenSeen.constFirst(), 1);
            // The records are those the UI thread reads from the same items.
            QCOMPARE(written(records), written(RestCollection::records<Record>(served)));
        });
    }

    void failureOnALaterPageFailsTheLoad_data() { addKindRows(); }
    void failureOnALaterPageFailsTheLoad() {
        QFETCH(ListKind, kind);
        withRecord(kind, []<typename Record>() {
            TestApp app;
            app.signIn();
            app.server().onJson("GET", Sample<Record>::path(),
                                Json{{"status", true},
                                     {"data",
                                      {{"current_page", 1},
                                       {"last_page", 2},
                                       {"data", sampleItems<Record>(1, 3)}}}});
            app.server().onJson("GET", Sample<Record>::path(), Json{{"message", "down"}}, 500);
            // Starts false and is overwritten by each call of the sink. Being true at the end
            // shows both that page 1 was delivered with more to come and that no later call
            // announced the list as complete after page 2 had failed.
            bool more = false;
            RestCollection::RecordSink<Record> sink = [&](const QList<Record> &, bool hasMore) {
                more = hasMore;
            };
            const RestCollection collection = plainCollection<Record>();
            const QString failure = failureOf(
                [&] { runTask(collection.template records<Record>(Json::object(), sink)); });
            QCOMPARE(failure, QStringLiteral("ApiException: [500] down"));
            QVERIFY(more);
        });
    }

    // Each row: an answer whose decoding fails; the typed list must fail exactly as the UI
    // thread's reading of the same answer does.
    void failedDecodeReachesTheCallerAsBefore_data() {
        addKindColumn();
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        const QByteArray json("application/json");
        // 300 arrays, one inside the other. The text is well-formed JSON, so what this row tries
        // is the depth and not a syntax error.
        const QByteArray deep = QByteArray(300, '[') + QByteArray(300, ']');
        for (const auto &[name, kind] : kKinds) {
            QTest::addRow("%s, not JSON", name) << kind << 200 << json << QByteArray("<html>");
            QTest::addRow("%s, too deep", name) << kind << 200 << json << deep;
            // The byte 0xFF cannot occur in UTF-8, though the content type declares that charset.
            QTest::addRow("%s, not UTF-8", name)
                << kind << 200 << QByteArray("application/json; charset=utf-8")
                << QByteArray("{\"data\": [\"\xff\"]}");
            // The HTTP status is 200, so this failure lies only in the answer's own `status`
            // field.
            QTest::addRow("%s, status false", name)
                << kind << 200 << json << QByteArray(R"({"status": false, "message": "Refused"})");
            QTest::addRow("%s, validation errors", name)
                << kind << 422 << json
                << QByteArray(R"({"message": "Invalid", "errors": {"page": ["Too far"]}})");
            // The answer itself is in order and only its one item is not an object, so the failure
            // concerns the items and not the envelope.
            QTest::addRow("%s, an item that is not an object", name)
                << kind << 200 << json << QByteArray(R"({"status": true, "data": [1]})");
        }
    }
    void failedDecodeReachesTheCallerAsBefore() {
        QFETCH(ListKind, kind);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        withRecord(kind, [&]<typename Record>() {
            TestApp app;
            app.signIn();
            ScriptedResponse response;
            response.status = status;
            response.contentType = contentType;
            response.body = body;
            // Scripted twice, once for the plain reading and once for the typed one.
            app.server().on("GET", Sample<Record>::path(), response);
            app.server().on("GET", Sample<Record>::path(), response);
            // The reference takes both steps, the call and taking the items out of its answer, so
            // a failure in either one is what the typed list has to match.
            const QString before = failureOf([&] {
                const Json answer = runTask(ApiClient::instance().get(Sample<Record>::path()));
                RestCollection::itemsOf(answer);
            });
            const RestCollection collection = plainCollection<Record>();
            const QString typed =
                failureOf([&] { runTask(collection.template records<Record>()); });
            // Without this, two readings that both succeed would give "none" twice and pass as
            // equal.
            QVERIFY(before != QStringLiteral("none"));
            QCOMPARE(typed, before);
        });
    }
};
KESTROVE_TEST(TypedListTest)

#include "rest_collection_test.moc"
