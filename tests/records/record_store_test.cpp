// The store every holder keeps its lists in, over three record types: where a refused optimistic
// delete puts the record back, confirmed writes that change the list only with the server's word,
// local ids of running creates that never travel, answers arriving after the holder is gone, and
// failures told apart from refusals.

#include "models/report_model.h"
#include "models/user_model.h"
#include "models/vehicle_sale_model.h"
#include "records/api/api_client.h"
#include "records/store/record_store.h"
#include "services/api/compliance_service.h"
#include "services/api/sales_service.h"
#include "services/api/user_service.h"
#include "support/record_ids.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// How each record type is seen on the wire and in the list: its collection, a server record with
// an id and a name, and the name as the record holds it.
template <typename R> struct Kind;

template <> struct Kind<CustomerModel> {
    using Record = CustomerModel;
    static const RestCollection &collection() { return UserService::customers(); }
    static Json record(const QString &id, const char *name) {
        return Json{{"id", JsonReader::toUtf8(id)}, {"name", name}};
    }
    static QString nameOf(const CustomerModel &record) { return record.firstName; }
};

// Sales and tax records name their customer alike.
template <typename R, const RestCollection &(*Collection)()> struct CustomerNamed {
    using Record = R;
    static const RestCollection &collection() { return Collection(); }
    static Json record(const QString &id, const char *name) {
        return Json{{"id", JsonReader::toUtf8(id)}, {"customer_name", name}};
    }
    static QString nameOf(const R &record) { return record.customerName; }
};

template <>
struct Kind<VehicleSaleModel> : CustomerNamed<VehicleSaleModel, &SalesService::vehicleSales> {};
template <>
struct Kind<ComplianceModel> : CustomerNamed<ComplianceModel, &ComplianceService::rto> {};

// Runs `test` with the Kind of the row's record type.
template <typename Test> void withKind(const QString &type, Test test) {
    if (type == QLatin1String("customer"))
        test(Kind<CustomerModel>());
    else if (type == QLatin1String("vehicle sale"))
        test(Kind<VehicleSaleModel>());
    else
        test(Kind<ComplianceModel>());
}

void addTypeRows() {
    QTest::addColumn<QString>("type");
    for (const char *type : {"customer", "vehicle sale", "tax record"})
        QTest::newRow(type) << QString::fromLatin1(type);
}

// A holder with one store; every write of it in one mode.
template <typename Record> class Holder : public ChangeNotifier {
public:
    explicit Holder(WriteMode mode)
        : store(this, rulesFor(mode)) {}

    RecordStore<Record> store;

private:
    static typename RecordStore<Record>::Rules rulesFor(WriteMode mode) {
        typename RecordStore<Record>::Rules rules;
        rules.collection = &Kind<Record>::collection();
        rules.addMode = mode;
        rules.updateMode = mode;
        rules.removeMode = mode;
        return rules;
    }
};

// Fills the store from a load of records named after their ids, then forgets the requests.
template <typename K>
void seed(TestApp &app, RecordStore<typename K::Record> &store, const QStringList &ids) {
    Json items = Json::array();
    for (const QString &id : ids)
        items.push_back(K::record(id, "Seeded"));
    app.server().onJson("GET", K::collection().path(), Json{{"status", true}, {"data", items}});
    QVERIFY(!runTask(store.load()));
    app.server().clearScript();
    app.server().clearRequests();
}

ScriptedResponse delayed(const Json &body, int delayMs, int status = 200) {
    ScriptedResponse response = ScriptedResponse::json(body, status);
    response.delayMs = delayMs;
    return response;
}

} // namespace

class RecordStoreTest : public QObject {
    Q_OBJECT
private slots:
    // A refused optimistic delete puts the record back at its old place; what changed meanwhile
    // (another delete, an update) stays.
    void refusedOptimisticDeleteGoesBackToItsPlace_data() { addTypeRows(); }
    void refusedOptimisticDeleteGoesBackToItsPlace() {
        QFETCH(QString, type);
        withKind(type, [](auto kind) {
            using K = decltype(kind);
            using Record = typename K::Record;
            TestApp app;
            app.signIn();
            Holder<Record> holder(WriteMode::Optimistic);
            seed<K>(app, holder.store, {"A", "B", "C", "D"});
            const QString path = K::collection().path();
            app.server().on("DELETE", path + "/B",
                            delayed(Json{{"success", false}, {"message", "In use"}}, 300));
            app.server().onJson("DELETE", path + "/D", Json{{"status", true}});
            app.server().onJson("PUT", path + "/A", Json{{"status", true}});

            QCoro::Task<WriteOutcome> refused = holder.store.remove(QStringLiteral("B"));
            QCOMPARE(idsOf(holder.store.records()), (QStringList{"A", "C", "D"}));
            QVERIFY(runTask(holder.store.remove(QStringLiteral("D"))).ok);
            const Json renamed = K::record(QStringLiteral("A"), "Renamed");
            QVERIFY(runTask(holder.store.update(QStringLiteral("A"), renamed, {},
                                                Record::fromJson(renamed)))
                        .ok);
            QCOMPARE(idsOf(holder.store.records()), (QStringList{"A", "C"}));

            const WriteOutcome outcome = runTask(std::move(refused));
            QVERIFY(!outcome.ok);
            QCOMPARE(outcome.message, QStringLiteral("In use"));
            QVERIFY(!outcome.failure);
            QCOMPARE(idsOf(holder.store.records()), (QStringList{"A", "B", "C"}));
            QCOMPARE(K::nameOf(holder.store.records().at(0)), QStringLiteral("Renamed"));
            QCOMPARE(app.server().requestsTo("DELETE", path + "/B").size(), 1);
        });
    }

    // A record held without an id: neither its update nor its delete is sent, in either mode;
    // each says why, and the record stays as it was.
    void aRecordWithoutAnIdIsNeitherChangedNorDeleted_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("optimistic");
        for (const char *type : {"customer", "vehicle sale", "tax record"}) {
            QTest::addRow("%s, optimistic", type) << QString::fromLatin1(type) << true;
            QTest::addRow("%s, confirmed", type) << QString::fromLatin1(type) << false;
        }
    }
    void aRecordWithoutAnIdIsNeitherChangedNorDeleted() {
        QFETCH(QString, type);
        QFETCH(bool, optimistic);
        withKind(type, [optimistic](auto kind) {
            using K = decltype(kind);
            using Record = typename K::Record;
            TestApp app;
            app.signIn();
            Holder<Record> holder(optimistic ? WriteMode::Optimistic : WriteMode::Confirmed);
            seed<K>(app, holder.store, {"A", ""});
            QCOMPARE(idsOf(holder.store.records()), (QStringList{"A", ""}));
            for (const QString &id : {QString(), QStringLiteral(" ")}) {
                const WriteOutcome removed = runTask(holder.store.remove(id));
                QVERIFY(!removed.ok);
                QCOMPARE(removed.message,
                         QStringLiteral("This record has no id, so it cannot be deleted."));
                const WriteOutcome updated =
                    runTask(holder.store.update(id, K::record(id, "Renamed")));
                QVERIFY(!updated.ok);
                QCOMPARE(updated.message,
                         QStringLiteral("This record has no id, so it cannot be edited."));
            }
            QCOMPARE(idsOf(holder.store.records()), (QStringList{"A", ""}));
            QCOMPARE(K::nameOf(holder.store.records().at(1)), QStringLiteral("Seeded"));
            QVERIFY(app.fence());
            QCOMPARE(app.server().requests().size(), 0);
        });
    }

    // Confirmed writes leave the list as it is while the request runs; the server's record (or
    // its confirmation) changes it, a refusal changes nothing.
    void confirmedWritesChangeTheListOnlyOnConfirmation_data() { addTypeRows(); }
    void confirmedWritesChangeTheListOnlyOnConfirmation() {
        QFETCH(QString, type);
        withKind(type, [](auto kind) {
            using K = decltype(kind);
            using Record = typename K::Record;
            TestApp app;
            app.signIn();
            Holder<Record> holder(WriteMode::Confirmed);
            seed<K>(app, holder.store, {"A", "B"});
            const QString path = K::collection().path();
            QSignalSpy notified(&holder, &ChangeNotifier::changed);
            app.server().on("POST", path,
                            delayed(Json{{"status", true}, {"data", K::record("N", "New")}}, 200));
            app.server().on(
                "PUT", path + "/A",
                delayed(Json{{"status", true}, {"data", K::record("A", "Renamed")}}, 200));
            app.server().on("DELETE", path + "/B", delayed(Json{{"status", true}}, 200));
            app.server().onJson("PUT", path + "/N",
                                Json{{"success", false}, {"message", "Not allowed"}});

            QCoro::Task<WriteOutcome> add = holder.store.add(K::record(QString(), "New"));
            QTRY_COMPARE(app.server().requests().size(), 1);
            QCOMPARE(idsOf(holder.store.records()), (QStringList{"A", "B"}));
            QVERIFY(runTask(std::move(add)).ok);
            QCOMPARE(idsOf(holder.store.records()), (QStringList{"N", "A", "B"}));
            QCOMPARE(notified.size(), 1);

            QCoro::Task<WriteOutcome> update =
                holder.store.update(QStringLiteral("A"), K::record("A", "Typed"));
            QTRY_COMPARE(app.server().requests().size(), 2);
            QCOMPARE(K::nameOf(*holder.store.find(QStringLiteral("A"))), QStringLiteral("Seeded"));
            QVERIFY(runTask(std::move(update)).ok);
            QCOMPARE(K::nameOf(*holder.store.find(QStringLiteral("A"))), QStringLiteral("Renamed"));
            QCOMPARE(notified.size(), 2);

            QCoro::Task<WriteOutcome> remove = holder.store.remove(QStringLiteral("B"));
            QTRY_COMPARE(app.server().requests().size(), 3);
            QCOMPARE(idsOf(holder.store.records()), (QStringList{"N", "A", "B"}));
            QVERIFY(runTask(std::move(remove)).ok);
            QCOMPARE(idsOf(holder.store.records()), (QStringList{"N", "A"}));
            QCOMPARE(notified.size(), 3);

            const WriteOutcome refused =
                runTask(holder.store.update(QStringLiteral("N"), K::record("N", "Refused")));
            QVERIFY(!refused.ok);
            QCOMPARE(refused.message, QStringLiteral("Not allowed"));
            QCOMPARE(K::nameOf(holder.store.records().at(0)), QStringLiteral("New"));
            QCOMPARE(notified.size(), 3);
        });
    }

    // A write's answer is laid over the record as it was sent: a value the server answered wins,
    // one it did not answer (an answer of the id alone) stays as the user typed it; either way the
    // list holds the record.
    void anAnswerIsLaidOverWhatWasSent_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("optimistic");
        QTest::addColumn<bool>("named");
        for (const char *type : {"customer", "vehicle sale", "tax record"})
            for (const bool optimistic : {true, false})
                for (const bool named : {false, true})
                    QTest::addRow("%s, %s, %s", type, optimistic ? "optimistic" : "confirmed",
                                  named ? "named by the server" : "id alone")
                        << QString::fromLatin1(type) << optimistic << named;
    }
    void anAnswerIsLaidOverWhatWasSent() {
        QFETCH(QString, type);
        QFETCH(bool, optimistic);
        QFETCH(bool, named);
        withKind(type, [optimistic, named](auto kind) {
            using K = decltype(kind);
            using Record = typename K::Record;
            TestApp app;
            app.signIn();
            Holder<Record> holder(optimistic ? WriteMode::Optimistic : WriteMode::Confirmed);
            seed<K>(app, holder.store, {"A"});
            const QString path = K::collection().path();
            const auto answer = [named](const char *id) {
                return Json{{"status", true},
                            {"data", named ? K::record(QString::fromLatin1(id), "Server")
                                           : Json{{"id", id}}}};
            };
            app.server().onJson("POST", path, answer("S9"));
            app.server().onJson("PUT", path + "/A", answer("A"));

            const Json typed = K::record(QString(), "Typed");
            const WriteOutcome added =
                runTask(holder.store.add(typed, {}, Record::fromJson(typed)));
            QVERIFY(added.ok);
            QVERIFY(added.stored);
            QCOMPARE(idsOf(holder.store.records()), (QStringList{"S9", "A"}));
            QCOMPARE(K::nameOf(holder.store.records().at(0)),
                     named ? QStringLiteral("Server") : QStringLiteral("Typed"));

            const Json renamed = K::record(QStringLiteral("A"), "Renamed");
            const WriteOutcome updated = runTask(
                holder.store.update(QStringLiteral("A"), renamed, {}, Record::fromJson(renamed)));
            QVERIFY(updated.ok);
            QVERIFY(updated.stored);
            QCOMPARE(K::nameOf(*holder.store.find(QStringLiteral("A"))),
                     named ? QStringLiteral("Server") : QStringLiteral("Renamed"));
        });
    }

    // While its create runs, a record keeps its local id: changing it stays on this client, and
    // the server's record takes its place when the create is answered.
    void pendingLocalIdIsNeverSent_data() { addTypeRows(); }
    void pendingLocalIdIsNeverSent() {
        QFETCH(QString, type);
        withKind(type, [](auto kind) {
            using K = decltype(kind);
            using Record = typename K::Record;
            TestApp app;
            app.signIn();
            Holder<Record> holder(WriteMode::Optimistic);
            const QString path = K::collection().path();
            app.server().on(
                "POST", path,
                delayed(Json{{"status", true}, {"data", K::record("S1", "Saved")}}, 300));

            const Json draft = K::record(QString(), "Draft");
            QCoro::Task<WriteOutcome> add = holder.store.add(draft, {}, Record::fromJson(draft));
            QCOMPARE(holder.store.records().size(), 1);
            const QString localId = holder.store.records().at(0).id;
            QVERIFY(!localId.isEmpty());
            QVERIFY(holder.store.isPending(localId));
            QVERIFY(!holder.store.isServerId(localId));

            const Json edited = K::record(localId, "Edited");
            QVERIFY(runTask(holder.store.update(localId, edited, {}, Record::fromJson(edited))).ok);
            QCOMPARE(K::nameOf(holder.store.records().at(0)), QStringLiteral("Edited"));

            QVERIFY(runTask(std::move(add)).ok);
            QCOMPARE(idsOf(holder.store.records()), QStringList{"S1"});
            QVERIFY(!holder.store.isPending(localId));
            QCOMPARE(app.server().requests().size(), 1);
            const RecordedRequest request = app.server().lastRequest();
            QCOMPARE(request.method, QByteArray("POST"));
            QVERIFY(!request.body.contains(localId.toUtf8()));
        });
    }

    // The holder is deleted while a load and a write run: their answers touch nothing, and the
    // write still says what the server answered.
    void answerAfterTheHolderIsGoneIsDropped_data() { addTypeRows(); }
    void answerAfterTheHolderIsGoneIsDropped() {
        QFETCH(QString, type);
        withKind(type, [](auto kind) {
            using K = decltype(kind);
            using Record = typename K::Record;
            TestApp app;
            app.signIn();
            const QString path = K::collection().path();
            app.server().on(
                "POST", path,
                delayed(Json{{"status", true}, {"data", K::record("S1", "Saved")}}, 200));
            app.server().on("GET", path,
                            delayed(Json{{"status", true}, {"data", Json::array()}}, 200));
            auto holder = std::make_unique<Holder<Record>>(WriteMode::Optimistic);

            QCoro::Task<WriteOutcome> add = holder->store.add(K::record(QString(), "New"));
            QCoro::Task<std::optional<QString>> load = holder->store.load();
            QTRY_COMPARE(app.server().requests().size(), 2);
            holder.reset();

            QVERIFY(runTask(std::move(add)).ok);
            QVERIFY(!runTask(std::move(load)));
        });
    }

    // A load is under way until it ends, a silent one too, though only a shown one sets the
    // loading flag: readers that wait for the list to settle wait for both.
    void aLoadIsUnderWayUntilItEnds_data() {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<int>("status");
        QTest::newRow("shown, answered") << false << 200;
        QTest::newRow("silent, answered") << true << 200;
        QTest::newRow("silent, failed") << true << 500;
    }
    void aLoadIsUnderWayUntilItEnds() {
        QFETCH(bool, silent);
        QFETCH(int, status);
        withKind(QStringLiteral("customer"), [&](auto kind) {
            using K = decltype(kind);
            TestApp app;
            app.signIn();
            app.server().on("GET", K::collection().path(),
                            delayed(Json{{"status", true}, {"data", Json::array()}}, 100, status));
            Holder<typename K::Record> holder(WriteMode::Optimistic);
            QVERIFY(!holder.store.loadRunning());
            const typename RecordStore<typename K::Record>::LoadOptions options{.showLoading =
                                                                                    !silent};
            auto load = holder.store.load(options);
            QVERIFY(holder.store.loadRunning());
            QCOMPARE(holder.store.loading(), !silent);
            QCOMPARE(runTask(std::move(load)).has_value(), status != 200);
            QVERIFY(!holder.store.loadRunning());
            QVERIFY(!holder.store.loading());
        });
    }

    // A refusal is the server's answer (its message to show and to log); a failure carries what
    // the call threw, for writes and loads alike.
    void failuresAreToldApartFromRefusals_data() { addTypeRows(); }
    void failuresAreToldApartFromRefusals() {
        QFETCH(QString, type);
        withKind(type, [](auto kind) {
            using K = decltype(kind);
            using Record = typename K::Record;
            TestApp app;
            app.signIn();
            Holder<Record> holder(WriteMode::Confirmed);
            seed<K>(app, holder.store, {"A", "B"});
            const QString path = K::collection().path();
            app.server().onJson("PUT", path + "/A", Json{{"success", false}, {"message", "No"}});
            app.server().onJson("PUT", path + "/B", Json{{"message", "Down"}}, 500);
            app.server().onJson("GET", path, Json{{"message", "Down"}}, 500);

            const WriteOutcome refused =
                runTask(holder.store.update(QStringLiteral("A"), K::record("A", "X")));
            QVERIFY(!refused.ok);
            QCOMPARE(refused.message, QStringLiteral("No"));
            QCOMPARE(refused.description, QStringLiteral("No"));
            QVERIFY(!refused.failure);

            const WriteOutcome failed =
                runTask(holder.store.update(QStringLiteral("B"), K::record("B", "X")));
            QVERIFY(!failed.ok);
            QCOMPARE(failed.message, QStringLiteral("Down"));
            QCOMPARE(failed.description, QStringLiteral("ApiException: [500] Down"));
            QVERIFY(failed.failure);
            QCOMPARE(failureDescription(failed.failure), failed.description);

            const auto loadFailure = runTask(holder.store.loadOrFailure({}));
            QVERIFY(loadFailure);
            try {
                std::rethrow_exception(loadFailure.error);
            } catch (const ApiException &error) {
                QCOMPARE(error.statusCode, 500);
            } catch (...) {
                QFAIL("not the ApiException of the load");
            }
            QCOMPARE(runTask(holder.store.load()),
                     std::optional<QString>(QStringLiteral("ApiException: [500] Down")));
            QCOMPARE(idsOf(holder.store.records()), (QStringList{"A", "B"}));
        });
    }

    // A create without a number whose answer broke off is looked for, before it goes again, by
    // what it holds among the records made since its first attempt: a record alike held before
    // that attempt is not it; one new alike is it (not sent again); several, or one while the
    // list was not known at the first attempt, may each be it (unsure: nothing sent).
    void aCreateWithoutANumberIsLookedForByWhatItHolds_data() {
        QTest::addColumn<bool>("known"); // the list was loaded before the first attempt
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("seen"); // "found", "absent" or "unsure"
        // The holder asks the user about a record that may be it (else the store says so).
        QTest::addColumn<bool>("asks");
        QTest::newRow("one new alike") << true << QStringList{"A", "B", "N1"} << "found" << true;
        QTest::newRow("only the one held before")
            << true << QStringList{"A", "B"} << "absent" << true;
        QTest::newRow("two new alike")
            << true << QStringList{"A", "B", "N1", "N2"} << "unsure" << true;
        QTest::newRow("one new, the list unknown")
            << false << QStringList{"A", "B", "N1"} << "unsure" << true;
        QTest::newRow("two new alike, the store says so")
            << true << QStringList{"A", "B", "N1", "N2"} << "unsure" << false;
        QTest::newRow("one new, the list unknown, the store says so")
            << false << QStringList{"A", "B", "N1"} << "unsure" << false;
    }
    void aCreateWithoutANumberIsLookedForByWhatItHolds() {
        QFETCH(bool, known);
        QFETCH(QStringList, after);
        QFETCH(QString, seen);
        QFETCH(bool, asks);
        using K = Kind<CustomerModel>;
        TestApp app;
        app.signIn();
        // Records are told apart by name alone; "B" holds the name sent.
        auto rules = RecordStore<CustomerModel>::Rules::confirmed(K::collection());
        rules.asksWhenUnsure = asks;
        rules.sentContent = [](const Json &body) { return JsonReader::readText(body, {"name"}); };
        rules.heldContent = [](const CustomerModel &held) { return held.firstName; };
        ChangeNotifier owner;
        RecordStore<CustomerModel> store(&owner, rules);
        const auto listOf = [](const QStringList &ids) {
            Json items = Json::array();
            for (const QString &id : ids)
                items.push_back(K::record(id, id == "A" ? "Other" : "Asha"));
            return Json{{"status", true}, {"data", items}};
        };
        const QString path = K::collection().path();
        if (known) {
            app.server().onJson("GET", path, listOf({"A", "B"}));
            QVERIFY(!runTask(store.load()));
        }
        ScriptedResponse cut = ScriptedResponse::json(K::record("N1", "Asha"));
        cut.closeAfterBytes = 3;
        app.server().on("POST", path, cut);
        const WriteOutcome first = runTask(store.add(Json{{"name", "Asha"}}));
        QVERIFY(!first.ok);
        QVERIFY(first.unknown);
        // The list is read again at once for the user to look among its rows; that read ends
        // before the next save.
        QTRY_VERIFY(!store.loadRunning());

        app.server().clearScript();
        app.server().clearRequests();
        app.server().onJson("GET", path, listOf(after));
        app.server().onJson("POST", path,
                            Json{{"status", true}, {"data", K::record("N9", "Asha")}});
        const WriteOutcome again = runTask(store.add(Json{{"name", "Asha"}}));
        QCOMPARE(app.server().requestsTo("GET", path).size(), 1);
        QCOMPARE(app.server().requestsTo("POST", path).size(), seen == "absent" ? 1 : 0);
        QCOMPARE(again.ok, seen != "unsure");
        QCOMPARE(again.unsure, seen == "unsure" && asks);
        if (seen != "unsure")
            return;
        if (asks) {
            // Decided by the user: the next create goes straight out.
            store.settleUnsure(Json{{"name", "Asha"}});
        } else {
            // Told what was found: the next create goes straight out.
            QCOMPARE(again.message, UnsettledWrites::alikeText);
        }
        app.server().clearRequests();
        QVERIFY(runTask(store.add(Json{{"name", "Asha"}})).ok);
        QCOMPARE(app.server().requestsTo("GET", path).size(), 0);
        QCOMPARE(app.server().requestsTo("POST", path).size(), 1);
    }
};

KESTROVE_TEST(RecordStoreTest)
#include "record_store_test.moc"
