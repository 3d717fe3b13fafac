// The observation library's calls on the wire and its holder: reading checkpoints, the list and
// metadata answers (a failure keeps what is held), the grouping by vehicle model and category,
// and the add, rename and delete writes with what each changes.

#include "providers/observation_provider.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The five records cover the grouping cases: vehicle id 0, the id 9 that the metadata does not
// list, the id 7 once as a number and once as text, and a record without category_name. The list
// lies under data.observation_library here, while other tests put it straight under data. Several
// tests rely on these names, their order and their number.
const Json kObservationList = Json::parse(R"({"status": true, "data": {"observation_library": [
    {"id": 1, "category_name": "Engine", "vehicle_id": 0, "checkpoint_name": "Oil level"},
    {"id": 2, "category_name": "Body", "vehicle_id": 7, "checkpoint_name": "Dents"},
    {"id": 3, "category_name": "Engine", "vehicle_id": 9, "checkpoint_name": "Belt"},
    {"id": 4, "category_name": "Body", "vehicle_id": "7", "checkpoint_name": "Scratches"},
    {"id": 5, "vehicle_id": 7, "checkpoint_name": "Horn"}]}})");

// Two models share the name Swift, but only id 7 has checkpoints in the list above. Model 0 has a
// name of its own, Zero, so that the grouping test can show vehicle id 0 still landing under
// General.
const Json kObservationMetadata = Json::parse(R"({"status": true, "data": {
    "vehicle_models": [{"id": "7", "model_name": "Swift"}, {"id": 8, "model_name": "Swift"},
                       {"id": 0, "model_name": "Zero"}],
    "checkout_categories": [{"category_name": "Engine"}, {"category_name": "Body"}]}})");

QStringList observationNames(const ObservationProvider &holder) {
    QStringList names;
    for (const ObservationPointModel &point : holder.points())
        names.append(point.checkpointName);
    return names;
}

// "Model/Category: name, name" per category, in shown order.
QStringList observationGroups(const ObservationProvider &holder) {
    QStringList shown;
    for (const ObservationProvider::Group &group : holder.groupedPoints()) {
        for (const ObservationProvider::Category &category : group.categories) {
            QStringList names;
            // The points come as pointers. Their names are copied out here, so the returned texts
            // do not depend on how long the groups live.
            for (const ObservationPointModel *point : category.points)
                names.append(point->checkpointName);
            shown.append(group.modelName + QLatin1Char('/') + category.name + QStringLiteral(": ") +
                         names.join(QStringLiteral(", ")));
        }
    }
    return shown;
}

// Fills the holder through its own fetch calls. The recorded requests and the script are cleared
// at the end, so that a later requestsTo(...).constFirst() meets the test's own request and not
// one sent while loading.
void loadObservations(TestApp &app, ObservationProvider &holder, bool withMetadata) {
    app.server().onJson("GET", "/observation/list", kObservationList);
    runTask(holder.fetchPoints());
    if (withMetadata) {
        app.server().onJson("GET", "/observation/metadata", kObservationMetadata);
        runTask(holder.fetchMetadata());
    }
    app.server().clearRequests();
    app.server().clearScript();
}

} // namespace

class ObservationProviderTest : public QObject {
    Q_OBJECT
private slots:
    // Making this holder sends nothing, unlike ServiceProvider, which starts two loads by itself.
    // Until fetchMetadata has brought an answer, metadata() converts to false, so callers must
    // test it before they use ->.
    void madeWithoutLoading() {
        TestApp app;
        app.signIn();
        ObservationProvider holder;
        QVERIFY(app.fence());
        QVERIFY(app.server().requests().isEmpty());
        QVERIFY(holder.points().isEmpty());
        QVERIFY(!holder.metadata());
    }

    void readsACheckpoint_data() {
        QTest::addColumn<Json>("record");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<qint64>("categoryId");
        QTest::addColumn<QString>("categoryName");
        QTest::addColumn<qint64>("vehicleModelId");
        QTest::addColumn<QString>("name");
        // The fraction 12.9 is cut to 12, not rounded to 13. The id given as text "7" is read as
        // 7, and the absent category id becomes 0. category_type and o_point stand in for
        // category_name and checkpoint_name.
        QTest::newRow("other keys, texts and a fraction")
            << json(R"({"id": "7", "category_type": "Engine", "vehicle_id": 12.9,
                        "o_point": "Oil level", "created_at": "2026-01-01"})")
            << qint64(7) << qint64(0) << "Engine" << qint64(12) << "Oil level";
        // An absent category name becomes "General", but an absent checkpoint name stays empty.
        QTest::newRow("no category name") << json(R"({"id": 3, "checkpoint_category_id": "4"})")
                                          << qint64(3) << qint64(4) << "General" << qint64(0) << "";
        // A fraction is cut only in a number: the text "12.5" gives 0, not 12. A null
        // category_name counts as absent, so category_type is used. The category id comes from
        // o_type, and the number 5 becomes the text "5".
        QTest::newRow("null name gives way")
            << json(R"({"id": "12.5", "category_name": null, "category_type": "Body",
                        "o_type": 9, "observation_point": 5})")
            << qint64(0) << qint64(9) << "Body" << qint64(0) << "5";
    }
    void readsACheckpoint() {
        QFETCH(Json, record);
        TestApp app;
        app.signIn();
        // The record goes through a whole list answer, so the test covers the path the app takes
        // and not only the reading of one record.
        Json answer = json(R"({"status": true, "data": []})");
        answer["data"].push_back(record);
        app.server().onJson("GET", "/observation/list", answer);
        ObservationProvider holder;
        runTask(holder.fetchPoints());
        // QCOMPARE leaves the test when it fails, so constFirst() below is not reached with an
        // empty list.
        QCOMPARE(holder.points().size(), 1);
        const ObservationPointModel &point = holder.points().constFirst();
        QTEST(point.id, "id");
        QTEST(point.categoryId, "categoryId");
        QTEST(point.categoryName, "categoryName");
        QTEST(point.vehicleModelId, "vehicleModelId");
        QTEST(point.checkpointName, "name");
    }

    // A failed or unusable answer keeps the library held (an empty page would look like a lost
    // library); an empty list is an answer like any other.
    void listAnswers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QStringList>("names");
        // These are the names loadObservations leaves in the holder. A row that expects them says
        // that the answer was turned down and nothing was replaced.
        const QStringList held{"Oil level", "Dents", "Belt", "Scratches", "Horn"};
        QTest::newRow("list under data") << 200 << json(R"({"status": true, "data": [
            {"id": 9, "checkpoint_name": "Wipers"}]})")
                                         << QStringList{"Wipers"};
        QTest::newRow("empty list")
            << 200 << json(R"({"status": true, "data": []})") << QStringList{};
        // The data is a valid empty list, but the text "true" does not count as the boolean true,
        // so the five held points stay.
        QTest::newRow("status as text") << 200 << json(R"({"status": "true", "data": []})") << held;
        QTest::newRow("status false")
            << 200 << json(R"({"status": false, "message": "no"})") << held;
        QTest::newRow("server error") << 500 << json(R"({"message": "down"})") << held;
        // A confirmed answer without a list is not the same as an empty list: the first keeps the
        // held points, the second clears them.
        QTest::newRow("no list") << 200 << json(R"({"status": true, "data": {"x": 1}})") << held;
    }
    void listAnswers() {
        QFETCH(int, status);
        QFETCH(Json, answer);
        TestApp app;
        app.signIn();
        ObservationProvider holder;
        loadObservations(app, holder, false);
        app.server().onJson("GET", "/observation/list", answer, status);
        // The spy is made after the first load, so it counts the notifications of the second fetch
        // alone.
        QSignalSpy changed(&holder, &ChangeNotifier::changed);
        runTask(holder.fetchPoints());
        QTEST(observationNames(holder), "names");
        // Each row expects two notifications, the failed ones too, so a listener also hears of a
        // load that left the list as it was.
        QCOMPARE(changed.size(), 2);
        QVERIFY(!holder.isLoadingPoints());
        QCOMPARE(app.server().requestsTo("GET", "/observation/list").constFirst().rawQuery,
                 QString());
    }

    void metadataAnswers_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<bool>("replaced");
        // The new object takes the place of the held one as a whole. Nothing is merged, so the
        // categories held before are gone.
        QTest::newRow("object") << json(R"({"status": true, "data": {"vehicle_models": []}})")
                                << true;
        QTest::newRow("list") << json(R"({"status": true, "data": []})") << false;
        QTest::newRow("refused") << json(R"({"status": false})") << false;
    }
    void metadataAnswers() {
        QFETCH(Json, answer);
        QFETCH(bool, replaced);
        TestApp app;
        app.signIn();
        ObservationProvider holder;
        loadObservations(app, holder, true);
        app.server().onJson("GET", "/observation/metadata", answer);
        runTask(holder.fetchMetadata());
        QVERIFY(holder.metadata());
        // checkout_categories is in the first metadata and in none of the answers of the rows.
        // Finding it means the old object is still held; missing it means the new one was taken.
        QCOMPARE(holder.metadata()->contains("checkout_categories"), !replaced);
    }

    void groupsByModelAndCategory_data() {
        QTest::addColumn<bool>("withMetadata");
        QTest::addColumn<QStringList>("groups");
        // Ids compare as text ("7" is 7); an unknown model (9) and model 0 are "General".
        QTest::newRow("with metadata")
            << true
            << QStringList{"General/Engine: Oil level, Belt", "Swift/Body: Dents, Scratches",
                           "Swift/General: Horn"};
        // Without model names all five points fall into one General group. Engine, Body and
        // General follow the order in which the list first names them, not the alphabet. Horn has
        // no category name either, hence "General/General".
        QTest::newRow("without metadata")
            << false
            << QStringList{"General/Engine: Oil level, Belt", "General/Body: Dents, Scratches",
                           "General/General: Horn"};
    }
    void groupsByModelAndCategory() {
        QFETCH(bool, withMetadata);
        TestApp app;
        app.signIn();
        ObservationProvider holder;
        loadObservations(app, holder, withMetadata);
        QTEST(observationGroups(holder), "groups");
    }

    void addSendsOneRequestAndReloads_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("done");
        QTest::newRow("confirmed") << json(R"({"status": true})") << 200 << true;
        // A 200 reply is not enough: without "status": true the write counts as not done, and the
        // list is not read again.
        QTest::newRow("not confirmed") << json(R"({"message": "ok"})") << 200 << false;
        QTest::newRow("refused") << json(R"({"status": false, "message": "No"})") << 200 << false;
        QTest::newRow("failed") << json(R"({"message": "Bad"})") << 422 << false;
    }
    void addSendsOneRequestAndReloads() {
        QFETCH(Json, answer);
        QFETCH(int, status);
        QFETCH(bool, done);
        TestApp app;
        app.signIn();
        ObservationProvider holder;
        app.server().onJson("POST", "/observation", answer, status);
        app.server().onJson("GET", "/observation/list", kObservationList);
        // Both checkpoints travel in one body: "Brakes" goes out as checkpoint_name, the two texts
        // as the checkpoint list and {0} as veh_name.
        const WriteOutcome outcome = runTask(holder.addObservation(
            QStringLiteral("Brakes"), {QStringLiteral("Pads"), QStringLiteral("Fluid")}, {0}));
        QCOMPARE(outcome.ok, done);
        COMPARE_JSON(app.server().requestsTo("POST", "/observation").constFirst().json(),
                     json(R"({"veh_name": [0], "checkpoint_name": "Brakes",
                          "checkpoint": ["Pads", "Fluid"]})"));
        QCOMPARE(app.server().requestsTo("GET", "/observation/list").size(), done ? 1 : 0);
        // The holder starts empty here, so five points can only come from the reload after a
        // confirmed write.
        QCOMPARE(holder.points().size(), done ? 5 : 0);
    }

    void renameSendsItsBodyAndReloadsOnlyWhenConfirmed_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<bool>("done");
        QTest::newRow("confirmed") << json(R"({"status": true})") << true;
        QTest::newRow("status as text") << json(R"({"status": "true"})") << false;
        QTest::newRow("refused") << json(R"({"status": false})") << false;
    }
    void renameSendsItsBodyAndReloadsOnlyWhenConfirmed() {
        QFETCH(Json, answer);
        QFETCH(bool, done);
        TestApp app;
        app.signIn();
        ObservationProvider holder;
        loadObservations(app, holder, false);
        app.server().onJson("PUT", "/observation/2", answer);
        // The reload answer holds one record named X, unlike both the held list and the new name.
        // One name at the end therefore means the list was read again, and five mean it was left
        // alone.
        app.server().onJson(
            "GET", "/observation/list",
            json(R"({"status": true, "data": [{"id": 2, "checkpoint_name": "X"}]})"));
        const WriteOutcome outcome =
            runTask(holder.updateObservation(2, QStringLiteral("Deep dents"), 6));
        QCOMPARE(outcome.ok, done);
        // The one category id, 6, is sent under two keys, o_type_id and checkpoint_category_id.
        COMPARE_JSON(app.server().requestsTo("PUT", "/observation/2").constFirst().json(),
                     json(R"({"checkpoint_name": "Deep dents", "o_type_id": 6,
                          "checkpoint_category_id": 6})"));
        QCOMPARE(observationNames(holder).size(), done ? 1 : 5);
    }

    void deleteTakesOutOnlyWhatTheServerConfirmed_data() {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<Json>("answer");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("notifications");
        QTest::newRow("confirmed") << qint64(2) << json(R"({"status": true})") << true
                                   << QStringList{"Oil level", "Belt", "Scratches", "Horn"} << 1;
        // Id 42 is not held, so nothing is taken out, yet the outcome is ok and listeners are told
        // once.
        QTest::newRow("unknown id still tells")
            << qint64(42) << json(R"({"status": true})") << true
            << QStringList{"Oil level", "Dents", "Belt", "Scratches", "Horn"} << 1;
        // This delete needs "status": true, and "success": true does not confirm it. The delete of
        // a service wants it the other way round.
        QTest::newRow("not confirmed")
            << qint64(2) << json(R"({"success": true})") << false
            << QStringList{"Oil level", "Dents", "Belt", "Scratches", "Horn"} << 0;
    }
    void deleteTakesOutOnlyWhatTheServerConfirmed() {
        QFETCH(qint64, id);
        QFETCH(Json, answer);
        TestApp app;
        app.signIn();
        ObservationProvider holder;
        // The helper clears the script and this test sets no new list answer, so the names checked
        // below come from the held list itself, not from a reload.
        loadObservations(app, holder, false);
        app.server().onJson("DELETE", QStringLiteral("/observation/%1").arg(id), answer);
        QSignalSpy changed(&holder, &ChangeNotifier::changed);
        const WriteOutcome outcome = runTask(holder.deletePoint(id));
        QTEST(outcome.ok, "done");
        QTEST(observationNames(holder), "names");
        // QTEST reads the expected value in the type of the actual one, so the size is cast to
        // int, the type of the column.
        QTEST(int(changed.size()), "notifications");
    }
};

KESTROVE_TEST(ObservationProviderTest)
#include "observation_provider_test.moc"
