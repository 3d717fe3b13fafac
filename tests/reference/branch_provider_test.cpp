/*
 * Runs a BranchProvider against the scripted server of TestApp and checks what it holds, what it
 * sends and when it announces a change. Creating the provider starts loading the branches and the
 * metadata, so their answers are scripted first; several answers for one path are served in order.
 * A failed reload keeps the branches and metadata held, but a failed states or cities request
 * empties its list. Added and changed branches show at once and are taken back when the server
 * does not confirm them. Answers to states or cities requests that a newer choice has replaced are
 * dropped.
 */
#include "core/utils/json_reader.h"
#include "models/branch_model.h"
#include "providers/branch_provider.h"
#include "records/api/api_client.h"
#include "reference_fixtures.h"
#include "services/api/branch_service.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace ReferenceFixtures;

namespace {

// Only Main carries branch_status 1, so East reads as Inactive. Tests below rely on the order:
// East, with the id 2, is at index 1.
const Json twoBranches = json(
    R"({"status":true,"data":[{"id":1,"branch_name":"Main","branch_status":1},{"id":2,"branch_name":"East"}]})");
// Starts with the same two branches as above, so a reload that replaces this list shows as West
// going away.
const Json threeBranches = json(
    R"({"status":true,"data":[{"id":1,"branch_name":"Main"},{"id":2,"branch_name":"East"},{"id":3,"branch_name":"West"}]})");
const Json indiaMetadata =
    json(R"({"status":true,"data":{"countries":[{"id":91,"name":"India"}],"custom_fields":[]}})");

// Keeps the order of the list, so comparing names also checks positions, such as a new branch
// standing on top.
QStringList namesOf(const QList<BranchModel> &branches) {
    QStringList names;
    for (const BranchModel &branch : branches)
        names.append(branch.branchName);
    return names;
}

// An object without a name gives an empty text and is not skipped, so a missing name shows in the
// comparison. A name that is not text would throw.
QStringList namesOf(const QList<Json> &objects) {
    QStringList names;
    for (const Json &object : objects)
        names.append(QString::fromStdString(object.value("name", std::string())));
    return names;
}

// The holder as the root makes it, once the loads its creation started have answered.
// `notifications`: how many changes those answers bring (1 for the branch list, 1 more when the
// metadata is readable).
std::unique_ptr<BranchProvider> startedProvider(int notifications) {
    // The spy is connected right after creation. The answers arrive later, through the event loop,
    // so their changes are counted.
    auto provider = std::make_unique<BranchProvider>();
    QSignalSpy spy(provider.get(), &ChangeNotifier::changed);
    // When QTRY_COMPARE fails it leaves the enclosing function with a plain return, which does not
    // compile in a function that returns a pointer. The lambda gives it a void function to leave.
    // After a failure the holder is still returned, with the test already marked as failed.
    [&] { QTRY_COMPARE(spy.count(), notifications); }();
    // After waiting for a single change, the metadata request may still be open, because
    // unreadable metadata announces nothing.
    return provider;
}

// The ids 91, 4 and 7 are the country, state and city, the same as in the body that addBranch
// sends.
BranchModel localBranch(const QString &id, const QString &name) {
    return BranchModel(id, name, QStringLiteral("555"), QStringLiteral("b@g.in"),
                       QStringLiteral("High St"), 91, 4, 7);
}

} // namespace

// A path with nothing scripted answers 404. Many tests leave the metadata unscripted in this way,
// which is why they wait for one change at the start and not two.
class BranchProviderTest : public QObject {
    Q_OBJECT private slots : void creationLoadsBranchesAndMetadataOnce() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/branch/list", twoBranches);
        app.server().onJson("GET", "/branch/metadata", indiaMetadata);

        auto provider = startedProvider(2);
        QCOMPARE(namesOf(provider->branches()), QStringList({"Main", "East"}));
        QCOMPARE(provider->branches().at(0).status, QStringLiteral("Active"));
        QVERIFY(provider->metadata.has_value());
        QCOMPARE(provider->metadata->countries.size(), 1);
        // States and cities are not part of the start-up; they stay empty until a country or a
        // state is asked for.
        QVERIFY(provider->states.isEmpty() && provider->cities.isEmpty());

        QVERIFY(app.allAnswered());
        // Two requests in all means that neither load was sent twice.
        QCOMPARE(app.server().requests().size(), 2);
        const RecordedRequest list = app.server().requestsTo("GET", "/branch/list").value(0);
        QCOMPARE(list.fullPath, QStringLiteral("/api/v1/branch/list"));
        QVERIFY(list.rawQuery.isEmpty());
        QCOMPARE(list.header("authorization"), QByteArray("Bearer test-token"));
        QCOMPARE(app.server().requestsTo("GET", "/branch/metadata").size(), 1);
    }

    void wholeAddressesFollowTheApiBase() {
        TestApp app;
        // Must come before the provider is created, because creation already starts the first two
        // requests. The base has a path of its own, which has to stay in front of each request's
        // path.
        ApiClient::instance().setApiBase(app.server().baseUrl().toString() +
                                         QStringLiteral("/tenant-7/api/v2"));
        auto provider = startedProvider(1);
        runTask(provider->fetchStates(5));
        // The list load fails here, with nothing scripted, yet still brings the one change waited
        // for above. The metadata request may reach the server later, so the count is awaited and
        // not read once.
        QTRY_COMPARE(app.server().requests().size(), 3);
        QStringList paths;
        for (const RecordedRequest &request : app.server().requests())
            paths.append(request.fullPath);
        // The two start-up requests may arrive in either order, so the paths are sorted before
        // they are compared.
        paths.sort();
        QCOMPARE(paths,
                 QStringList({"/tenant-7/api/v2/branch/list", "/tenant-7/api/v2/branch/metadata",
                              "/tenant-7/api/v2/branch/states/5"}));
    }

    void laterBranchAnswers_data() {
        QTest::addColumn<Json>("first");
        QTest::addColumn<ScriptedResponse>("second");
        QTest::addColumn<QStringList>("expected");
        // The server's own empty list: the branches were deleted.
        QTest::newRow("held three, empty answer")
            << threeBranches << ScriptedResponse::json(json(R"({"status":true,"data":[]})"))
            << QStringList();
        // A missing list is not an empty one: without data the answer is unusable and the held
        // branches stay.
        QTest::newRow("held three, list missing")
            << threeBranches << ScriptedResponse::json(json(R"({"status":true})"))
            << QStringList({"Main", "East", "West"});
        QTest::newRow("held three, server error")
            << threeBranches << ScriptedResponse::json(json(R"({"message":"down"})"), 500)
            << QStringList({"Main", "East", "West"});
        // Only the JSON value true counts as success. The text "yes" does not, so the branch 9 is
        // not taken over.
        QTest::newRow("held three, status not true")
            << threeBranches
            << ScriptedResponse::json(json(R"({"status":"yes","data":[{"id":9}]})"))
            << QStringList({"Main", "East", "West"});
        QTest::newRow("held three, new list replaces")
            << threeBranches << ScriptedResponse::json(twoBranches)
            << QStringList({"Main", "East"});
        QTest::newRow("held none, empty answer")
            << json(R"({"status":true,"data":[]})")
            << ScriptedResponse::json(json(R"({"status":true,"data":[]})")) << QStringList();
        // One wrong item refuses the whole answer; the valid branch 4 is not shown either.
        QTest::newRow("a list item that is not an object")
            << threeBranches
            << ScriptedResponse::json(json(R"({"status":true,"data":[{"id":4},"x"]})"))
            << QStringList({"Main", "East", "West"});
    }
    void laterBranchAnswers() {
        QFETCH(Json, first);
        QFETCH(ScriptedResponse, second);
        QFETCH(QStringList, expected);
        TestApp app;
        app.server().onJson("GET", "/branch/list", first);
        // The first answer is used up by the start-up load, this one by the explicit fetch below.
        app.server().on("GET", "/branch/list", second);
        auto provider = startedProvider(1);

        // A new spy, so that the change of the start-up load is not counted again.
        QSignalSpy spy(provider.get(), &ChangeNotifier::changed);
        runTask(provider->fetchBranches());
        QCOMPARE(namesOf(provider->branches()), expected);
        QCOMPARE(spy.count(), 2); // when it starts and when it ends
        QCOMPARE(app.server().requestsTo("GET", "/branch/list").size(), 2);
    }

    void unreadableMetadataKeepsWhatIsHeld() {
        TestApp app;
        app.server().onJson("GET", "/branch/metadata", indiaMetadata);
        // Countries as a single object are a form the strict metadata reader refuses.
        app.server().onJson(
            "GET", "/branch/metadata",
            json(R"({"status":true,"data":{"countries":{"id":1,"name":"Nepal"}}})"));
        auto provider = startedProvider(2);
        QSignalSpy spy(provider.get(), &ChangeNotifier::changed);
        runTask(provider->fetchMetadata());
        // Nothing held has changed, so nothing is announced. The branch list differs: it announces
        // the start and the end of each fetch, even a failed one.
        QCOMPARE(spy.count(), 0);
        QVERIFY(provider->metadata.has_value());
        QCOMPARE(provider->metadata->countries.value(0).value("name", std::string()),
                 std::string("India"));
    }

    void stateAndCityCascade() {
        TestApp app;
        app.server().onJson(
            "GET", "/branch/states/91",
            json(
                R"({"status":true,"data":[{"id":21,"name":"Kerala"},{"state_id":22,"name":"Goa"}]})"));
        app.server().onJson("GET", "/branch/cities/21",
                            json(R"({"status":true,"data":[{"city_id":5,"name":"Kochi"}]})"));
        app.server().onJson("GET", "/branch/states/92", json(R"({"status":true,"data":[]})"));
        auto provider = startedProvider(1);

        runTask(provider->fetchStates(91));
        QCOMPARE(namesOf(provider->states), QStringList({"Kerala", "Goa"}));
        // The entries are kept as the server sent them: state_id is not renamed to id, so whoever
        // reads the list has to expect both keys.
        QCOMPARE(dumped(provider->states.at(1)), QStringLiteral(R"({"state_id":22,"name":"Goa"})"));
        runTask(provider->fetchCities(21));
        QCOMPARE(namesOf(provider->cities), QStringList({"Kochi"}));

        // Another country: its states, and the cities of the old state are gone.
        runTask(provider->fetchStates(92));
        QVERIFY(provider->states.isEmpty());
        QVERIFY(provider->cities.isEmpty());
    }

    // Unlike the branch list, these lists must not keep old entries after a failure, since those
    // could belong to a country or state no longer chosen.
    void failedCascadeRequestsEmptyTheLists_data() {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::newRow("server error") << ScriptedResponse::json(json(R"({"message":"boom"})"), 500);
        QTest::newRow("data not a list")
            << ScriptedResponse::json(json(R"({"status":true,"data":{"id":1}})"));
        QTest::newRow("item not an object")
            << ScriptedResponse::json(json(R"({"status":true,"data":[{"id":1},7]})"));
    }
    void failedCascadeRequestsEmptyTheLists() {
        QFETCH(ScriptedResponse, answer);
        TestApp app;
        const Json states = json(R"({"status":true,"data":[{"id":3,"name":"A"}]})");
        const Json cities = json(R"({"status":true,"data":[{"id":4,"name":"B"}]})");
        // The answers are used up in this order: the states succeed and then fail; the cities
        // succeed, fail and succeed again.
        app.server().onJson("GET", "/branch/states/1", states);
        app.server().on("GET", "/branch/states/1", answer);
        app.server().onJson("GET", "/branch/cities/3", cities);
        app.server().on("GET", "/branch/cities/3", answer);
        app.server().onJson("GET", "/branch/cities/3", cities);
        auto provider = startedProvider(1);
        runTask(provider->fetchStates(1));
        runTask(provider->fetchCities(3));
        QCOMPARE(provider->cities.size(), 1);

        runTask(provider->fetchCities(3)); // fails
        QVERIFY(provider->cities.isEmpty());
        // A failed cities request leaves the states alone, as the chosen country has not changed.
        QCOMPARE(provider->states.size(), 1);

        // Fills the cities again, so that the failing states request below has something to clear.
        // Without this the last check would pass on a list that was empty anyway.
        runTask(provider->fetchCities(3));
        QCOMPARE(provider->cities.size(), 1);
        // The cities hang on a state of the old list, so they go together with it.
        runTask(provider->fetchStates(1)); // fails
        QVERIFY(provider->states.isEmpty());
        QVERIFY(provider->cities.isEmpty());
    }

    // A user who picks one country and then another sees the second country's states, even when
    // the first answer arrives last.
    void staleStatesAnswerIsDropped() {
        TestApp app;
        // Held back so that it arrives after the answer for country 2, although it was asked for
        // first.
        app.server().on("GET", "/branch/states/1",
                        late(json(R"({"status":true,"data":[{"id":10,"name":"Old"}]})"), 400));
        app.server().onJson("GET", "/branch/states/2",
                            json(R"({"status":true,"data":[{"id":20,"name":"New"}]})"));
        auto provider = startedProvider(1);

        // A QCoro task starts running when it is called, so both requests are under way before
        // either one is waited for.
        QCoro::Task<> first = provider->fetchStates(1);
        QCoro::Task<> second = provider->fetchStates(2);
        runTask(std::move(second));
        QCOMPARE(namesOf(provider->states), QStringList({"New"}));
        // Waits until the late answer has been dealt with. Stopping after the second task would
        // pass even if the old states overwrote the new ones a moment later.
        runTask(std::move(first));
        QCOMPARE(namesOf(provider->states), QStringList({"New"}));
        // Shows that the first request really was sent, so it was its answer that was dropped.
        QCOMPARE(app.server().requestsTo("GET", "/branch/states/1").size(), 1);
    }

    void staleCitiesAnswerIsDropped() {
        TestApp app;
        app.server().on("GET", "/branch/cities/1",
                        late(json(R"({"status":true,"data":[{"id":10,"name":"Old town"}]})"), 400));
        app.server().onJson("GET", "/branch/cities/2",
                            json(R"({"status":true,"data":[{"id":20,"name":"New town"}]})"));
        auto provider = startedProvider(1);

        QCoro::Task<> first = provider->fetchCities(1);
        // The same race one level down: a second state is picked while the cities of the first are
        // still on their way.
        QCoro::Task<> second = provider->fetchCities(2);
        runTask(std::move(second));
        runTask(std::move(first));
        QCOMPARE(namesOf(provider->cities), QStringList({"New town"}));
    }

    void citiesOfACountryLeftBehindAreDropped() {
        TestApp app;
        // The late answer belongs to a state of the country that is left before it arrives.
        app.server().on("GET", "/branch/cities/1",
                        late(json(R"({"status":true,"data":[{"id":10,"name":"Old town"}]})"), 400));
        app.server().onJson("GET", "/branch/states/2",
                            json(R"({"status":true,"data":[{"id":20,"name":"New state"}]})"));
        auto provider = startedProvider(1);

        QCoro::Task<> cities = provider->fetchCities(1);
        // Asking for other states must also outdate a cities request still under way. Emptying the
        // list alone would not do, as the late answer would fill it again with Old town.
        runTask(provider->fetchStates(2));
        runTask(std::move(cities));
        QCOMPARE(namesOf(provider->states), QStringList({"New state"}));
        QVERIFY(provider->cities.isEmpty());
    }

    void addBranch_data() {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("topId");
        // The raw string needs the delimiter j because the name contains )" in "South (server)",
        // which would end a plain R"( literal. The server's record takes the place of the local
        // one, so both the name and the id change.
        QTest::newRow("saved with the server's record")
            << late(
                   json(
                       R"j({"status":true,"data":{"id":41,"branch_name":"South (server)","branch_status":1}})j"),
                   150)
            << true << QStringList({"South (server)", "Main", "East"}) << "41";
        // Success without a record leaves the local branch on top with the id the client gave it.
        QTest::newRow("accepted without a record")
            << late(json(R"({"status":true,"message":"Created"})"), 150) << true
            << QStringList({"South", "Main", "East"}) << "BR-1700000000001";
        QTest::newRow("refused by the server")
            << late(json(R"({"status":false,"message":"Branch code taken"})"), 150, 422) << false
            << QStringList({"Main", "East"}) << "1";
        // A 2xx code alone is no confirmation: without status true the branch is taken out again.
        QTest::newRow("2xx without status true") << late(json(R"({"message":"queued"})"), 150)
                                                 << false << QStringList({"Main", "East"}) << "1";
        QTest::newRow("server unreachable")
            << unreachable() << false << QStringList({"Main", "East"}) << "1";
    }
    void addBranch() {
        QFETCH(ScriptedResponse, answer);
        QFETCH(bool, result);
        QFETCH(QStringList, names);
        QFETCH(QString, topId);
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/branch/list", twoBranches);
        app.server().on("POST", "/branch", answer);
        auto provider = startedProvider(1);

        const Json body = json(
            R"({"branch_name":"South","contact_number":"555","country_id":91,"state_id":4,"city_id":7})");
        // The call runs up to its first wait before it returns, so the new branch can be checked
        // without the event loop having turned. The delays in the table keep the answer from being
        // part of that.
        QCoro::Task<WriteOutcome> adding = provider->addBranch(
            localBranch(QStringLiteral("BR-1700000000001"), QStringLiteral("South")), body);
        // Shown before the server answers.
        QCOMPARE(provider->branches().first().id, QStringLiteral("BR-1700000000001"));
        QCOMPARE(runTask(std::move(adding)).ok, result);

        QCOMPARE(namesOf(provider->branches()), names);
        QCOMPARE(provider->branches().first().id, topId);
        const RecordedRequest sent = app.server().requestsTo("POST", "/branch").value(0);
        QCOMPARE(sent.fullPath, QStringLiteral("/api/v1/branch"));
        // The body goes out as it was passed in and is not built from the model: the local branch
        // has an email and an address, the body has neither.
        QCOMPARE(dumped(sent.json()), dumped(body));
        QCOMPARE(sent.header("content-type"), QByteArray("application/json"));
    }

    void updateBranch_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<bool>("result");       // done (on the server, or here only)
        QTest::addColumn<QString>("shownName"); // of the entry with that id, afterwards
        QTest::addColumn<QString>("sentPath");  // empty when nothing may be sent
        QTest::newRow("saved") << "2" << late(json(R"({"status":true,"data":{"id":2}})"), 150)
                               << true << "East renamed"
                               << "/branch/2";
        QTest::newRow("refused") << "2"
                                 << late(json(R"({"status":false,"message":"Invalid"})"), 150, 422)
                                 << false << "East"
                                 << "/branch/2";
        QTest::newRow("accepted flag missing")
            << "2" << late(json(R"({"data":{"id":2}})"), 150) << false << "East"
            << "/branch/2";
        QTest::newRow("unreachable") << "2" << unreachable() << false << "East"
                                     << "/branch/2";
        // The list is served with this very id for East, so it is the id that keeps the change
        // local: nothing is sent, the new name stays and the outcome is a success.
        QTest::newRow("never confirmed id")
            << "BR-1700000000001" << ScriptedResponse() << true << "East renamed"
            << "";
        // Without an id there is no path to send to, so the change is refused and the list stays
        // as it was.
        QTest::newRow("empty id") << "" << ScriptedResponse() << false << ""
                                  << "";
        // Put behind /branch/ this id would resolve to /users: the first .. removes the 2, the
        // second removes branch. It is refused before anything is sent.
        QTest::newRow("id with a path in it")
            << "2/../../users" << ScriptedResponse() << false << ""
            << "";
    }
    void updateBranch() {
        QFETCH(QString, id);
        QFETCH(ScriptedResponse, answer);
        QFETCH(bool, result);
        QFETCH(QString, shownName);
        QFETCH(QString, sentPath);
        TestApp app;
        // A copy, so that the id set below does not reach the constant the other tests share.
        Json list = twoBranches;
        list["data"][1]["id"] =
            JsonReader::toUtf8(id == QLatin1String("BR-1700000000001") ? id : "2");
        app.server().onJson("GET", "/branch/list", list);
        // Rows that may send nothing get no PUT scripted.
        if (!sentPath.isEmpty())
            app.server().on("PUT", sentPath, answer);
        auto provider = startedProvider(1);
        // Drops the start-up requests from the record. The metadata request may still turn up
        // after this, so the check at the end looks for a PUT and does not expect an empty record.
        app.server().clearRequests();

        const BranchModel before = provider->branches().at(1);
        // The ids of country, state and city are not given, so the copy keeps them; only the name
        // differs from what is held.
        const BranchModel changed = before.copyWith(before.address, QStringLiteral("East renamed"),
                                                    before.contactNumber, before.email);
        const Json body = json(R"({"branch_name":"East renamed"})");
        QCoro::Task<WriteOutcome> updating = provider->updateBranch(id, changed, body);
        // False for the empty id and the one with a path, as the entry then has the id 2. For
        // those rows the whole list is compared at the end, and shownName is not used.
        const bool listed = provider->branches().at(1).id == id;
        if (listed) // shown before the server answers
            QCOMPARE(provider->branches().at(1).branchName, QStringLiteral("East renamed"));
        QCOMPARE(runTask(std::move(updating)).ok, result);

        // By now the outcome is known: a confirmed or local change keeps the new name, a failed
        // one is back to East.
        if (listed)
            QCOMPARE(provider->branches().at(1).branchName, shownName);
        else
            QCOMPARE(namesOf(provider->branches()), QStringList({"Main", "East"}));
        if (sentPath.isEmpty()) {
            QVERIFY(app.allAnswered());
            for (const RecordedRequest &request : app.server().requests())
                QVERIFY2(request.method != "PUT", qPrintable(request.fullPath));
        } else {
            const RecordedRequest sent = app.server().requestsTo("PUT", sentPath).value(0);
            QCOMPARE(sent.fullPath, QStringLiteral("/api/v1") + sentPath);
            QCOMPARE(dumped(sent.json()), dumped(body));
        }
    }

    void holderGoneBeforeTheAnswers() {
        TestApp app;
        // These answers are held back so that the provider is destroyed while its requests are
        // still open.
        app.server().on("GET", "/branch/list", late(twoBranches, 200));
        app.server().on("GET", "/branch/metadata", late(indiaMetadata, 200));
        app.server().on("GET", "/branch/states/1", late(json(R"({"status":true,"data":[]})"), 200));
        auto provider = std::make_unique<BranchProvider>();
        QCoro::Task<> states = provider->fetchStates(1);
        QCoro::Task<WriteOutcome> adding =
            provider->addBranch(localBranch("BR-1", "X"), Json::object());
        // Four requests: the two start-up loads, the states and the new branch. Waiting for all of
        // them makes sure that each is open on the server before the provider goes.
        QTRY_COMPARE(app.server().requests().size(), 4);
        provider.reset();
        // The tasks outlive the provider and must still run to their end without touching it.
        runTask(std::move(states));
        QVERIFY(!runTask(std::move(adding)).ok); // 404: not saved
        QVERIFY(app.allAnswered());
    }

    void serviceNeverFailsTowardsItsCaller() {
        TestApp app;
        app.server().on("GET", "/branch/metadata", unreachable());
        // Set up before the calls, so that the messages they log are captured.
        LogCapture capture;
        // A lost connection reaches the caller as an empty optional and a line in the log, not as
        // an exception, so callers have to check for a value.
        QVERIFY(!runTask(BranchService::instance().getMetadata()).has_value());
        QVERIFY(capture.mentions(QStringLiteral("BranchService.getMetadata error: ")));
        // Nothing is scripted for the list, so this covers the other kind of failure: the server
        // does answer, but with 404.
        QVERIFY(!runTask(BranchService::instance().getBranches()).has_value());
        QVERIFY(capture.mentions(
            QStringLiteral("BranchService.getBranches error: ApiException: [404]")));
    }
};

KESTROVE_TEST(BranchProviderTest)
#include "branch_provider_test.moc"
