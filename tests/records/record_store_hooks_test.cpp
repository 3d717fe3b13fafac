// The store's hooks for a holder's own rules, over two record types: a confirmed add answered
// without a record keeps the record given, a failed load is told before the listeners hear of its
// end, values the holder derives from the list are brought up to date before every notification,
// and every write not done is settled by the holder's rules (its log line, its fallback text)
// before the caller has its outcome, a local record's update or delete refused without a request
// when the holder says so.

#include "core/utils/log_categories.h"
#include "models/vehicle_model.h"
#include "records/store/record_store.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QTest>

namespace {

// The rules below keep this object's address, so it must outlive the stores built on them; a
// function-local static does.
const RestCollection &hookedThings() {
    static const RestCollection collection(QStringLiteral("/things"), QStringLiteral("LOC-[0-9]+"));
    return collection;
}

// Only the add mode is set here; a test that needs a confirmed update sets that mode itself on the
// rules it gets back.
template <typename Record> typename RecordStore<Record>::Rules confirmedRules() {
    typename RecordStore<Record>::Rules rules;
    rules.collection = &hookedThings();
    rules.addMode = WriteMode::Confirmed;
    // The number is the count of held records plus one, so a store still empty when the id is
    // drawn gives LOC-1. The result has to match the collection's LOC-[0-9]+ pattern.
    rules.newLocalId = [](const RecordStore<Record> &store) {
        return QStringLiteral("LOC-") + QString::number(store.records().size() + 1);
    };
    return rules;
}

// Filling the fields by name asks only for a default constructor, an id and a name, so one helper
// serves both record types.
template <typename Record> Record named(const QString &id, const QString &name) {
    Record record;
    record.id = id;
    record.name = name;
    return record;
}

// The request says "Sent", the record passed in says "Given" and an answered record says "Server",
// so the name held afterwards shows which of the three the store kept.
template <typename Record>
void confirmedAddKeeps(const QString &givenId, const QByteArray &answer, const QString &heldId,
                       const QString &heldName) {
    TestApp app;
    ScriptedResponse response;
    response.body = answer;
    app.server().on("POST", "/things", response);
    ChangeNotifier holder;
    RecordStore<Record> store(&holder, confirmedRules<Record>());
    const WriteOutcome outcome =
        runTask(store.add(Json{{"name", "Sent"}}, {}, named<Record>(givenId, "Given")));
    QVERIFY(outcome.ok);
    // Checked before the reads below, since constFirst needs a list that is not empty.
    QCOMPARE(store.records().size(), 1);
    QCOMPARE(store.records().constFirst().id, heldId);
    QCOMPARE(store.records().constFirst().name, heldName);
}

// The listener copies what has been told so far at each notification, so the copy left at the end
// dates from the last one. Were the hook called after that notification, the copy would lack the
// failure.
template <typename Record> void loadFailureIsToldFirst() {
    TestApp app;
    app.server().onJson("GET", "/things", Json{{"message", "down"}}, 500);
    ChangeNotifier holder;
    auto rules = confirmedRules<Record>();
    QStringList told;
    // The flag is folded into the text, so one list comparison checks the description, the flag
    // and that the hook ran exactly once.
    rules.loadFailed = [&told](const QString &description, bool newest) {
        told.append(description + (newest ? QStringLiteral(" (newest)") : QString()));
    };
    RecordStore<Record> store(&holder, std::move(rules));
    QStringList seenAtEnd;
    QObject::connect(&holder, &ChangeNotifier::changed, &holder,
                     [&seenAtEnd, &told] { seenAtEnd = told; });
    const std::optional<QString> failure = runTask(store.load());
    QCOMPARE(failure, std::optional<QString>("ApiException: [500] down"));
    QCOMPARE(told, QStringList{"ApiException: [500] down (newest)"});
    QCOMPARE(seenAtEnd, told);
}

template <typename Record> void derivedValuesComeFirst() {
    TestApp app;
    // The answered id 7 matters to the next step: the update asks for "7" and its request goes to
    // /things/7.
    app.server().onJson("POST", "/things",
                        Json{{"status", true}, {"data", {{"id", 7}, {"name", "A"}}}});
    // No record comes back here, so the name "B" can only come from the record handed to the
    // update.
    app.server().onJson("PUT", "/things/7", Json{{"status", true}});
    ChangeNotifier holder;
    auto rules = confirmedRules<Record>();
    rules.updateMode = WriteMode::Confirmed;
    // What a holder keeps beside the list (here the first name), as listeners should find it.
    auto derived = std::make_shared<QString>();
    // The hook needs the store, but the store is built from the rules that carry the hook. The
    // hook therefore captures this pointer by reference, and it must be set before the first
    // notification. Declared ahead of the store, it also outlives it.
    RecordStore<Record> *held = nullptr;
    // Reads the first record without a check, which holds because both writes below leave one in
    // the list.
    rules.changed = [derived, &held] { *derived = held->records().constFirst().name; };
    RecordStore<Record> store(&holder, std::move(rules));
    held = &store;
    QStringList seen;
    QObject::connect(&holder, &ChangeNotifier::changed, &holder,
                     [&seen, derived] { seen.append(*derived); });
    QVERIFY(runTask(store.add(Json{{"name", "A"}}, {}, named<Record>(QString(), "A"))).ok);
    QVERIFY(runTask(store.update(QStringLiteral("7"), Json::object(), {},
                                 named<Record>(QStringLiteral("7"), "B")))
                .ok);
    // The add sets the derived name to "A" before the listener reads it, and the update sets it to
    // "B". With listeners called first, the list would be an empty name, then "A". Two entries
    // also mean one notification for each write.
    QCOMPARE(seen, (QStringList{"A", "B"}));
}

// `write` ("add", "update" or "delete") of the record `id` with the holder settling the outcome:
// what the holder was told, the text the caller shows and how many requests went out.
template <typename Record>
void writeIsSettled(const QString &write, const QString &id, const QByteArray &answer,
                    const QString &told, const QString &shown, int sent) {
    TestApp app;
    ScriptedResponse response;
    response.body = answer;
    // The same answer is set for all three methods, so the row's write alone decides which is
    // used. An add has no id and goes to /things; the others go to, say, /things/7.
    for (const char *method : {"POST", "PUT", "DELETE"})
        app.server().on(method, id.isEmpty() ? QStringLiteral("/things") : "/things/" + id,
                        response);
    ChangeNotifier holder;
    auto rules = confirmedRules<Record>();
    // Without this the LOC-1 rows would not be turned down before sending, and their count of 0
    // requests rests on it.
    rules.refuseLocal = true;
    rules.writes = WriteTexts::logging(&lcVehicles,
                                       "add: ", "update: ", "delete: ", WriteTexts::Logged::Always);
    // One text for all three writes, expected only in rows where the server gave no message of its
    // own.
    rules.writes.addFailed = rules.writes.updateFailed = rules.writes.removeFailed =
        QStringLiteral("Could not save");
    RecordStore<Record> store(&holder, std::move(rules));
    LogCapture capture;
    // Put straight into the state, so no request is counted for them and both the local and the
    // server id have a record to act on.
    store.state().prepend(named<Record>(QStringLiteral("LOC-1"), "Local"));
    store.state().prepend(named<Record>(QStringLiteral("7"), "Held"));
    WriteOutcome outcome;
    if (write == QLatin1String("add"))
        outcome = runTask(store.add(Json{{"name", "New"}}, {}, named<Record>(QString(), "New")));
    else if (write == QLatin1String("update"))
        outcome =
            runTask(store.update(id, Json{{"name", "Changed"}}, {}, named<Record>(id, "Changed")));
    else
        outcome = runTask(store.remove(id));
    QStringList settled;
    // Other lines may be logged meanwhile, so only those with this write's prefix are kept.
    // Comparing the whole list then also catches a line logged twice.
    for (const QString &line : capture.lines()) {
        if (line.startsWith(write + QStringLiteral(": ")))
            settled << line;
    }
    QCOMPARE(settled, told.isEmpty() ? QStringList() : QStringList{told});
    // An empty expected text stands for success, so each row for a failed write must name the text
    // shown.
    QCOMPARE(outcome.ok, shown.isEmpty());
    QCOMPARE(outcome.message, shown);
    // Counts requests to any path, so an unexpected extra one fails the row too.
    QCOMPARE(app.server().requests().size(), sent);
}

} // namespace

// The moc tool does not take class templates, so the checks are free function templates and the
// slots choose the record type from a string in the row.
class RecordStoreHooksTest : public QObject {
    Q_OBJECT
private slots:
    void confirmedAddWithoutRecordKeepsTheGivenOne_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("givenId");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("heldId");
        QTest::addColumn<QString>("heldName");
        const QByteArray bare(R"({"status": true})");
        const QByteArray withRecord(R"({"status": true, "data": {"id": 9, "name": "Server"}})");
        for (const char *record : {"type", "fuel"}) {
            const QString kind = QString::fromLatin1(record);
            // With an empty id and no record answered, the id comes from newLocalId: 0 held plus 1
            // gives LOC-1.
            QTest::addRow("%s, no id: a local one", record) << kind << QString() << bare << "LOC-1"
                                                            << "Given";
            QTest::addRow("%s, own id kept", record) << kind << "42" << bare << "42"
                                                     << "Given";
            // The answered number 9 is held as the text "9", and the answered name replaces
            // "Given".
            QTest::addRow("%s, the server's record first", record)
                << kind << QString() << withRecord << "9"
                << "Server";
        }
    }
    void confirmedAddWithoutRecordKeepsTheGivenOne() {
        QFETCH(QString, record);
        QFETCH(QString, givenId);
        QFETCH(QByteArray, answer);
        QFETCH(QString, heldId);
        QFETCH(QString, heldName);
        if (record == QLatin1String("type"))
            confirmedAddKeeps<VehicleTypeModel>(givenId, answer, heldId, heldName);
        else
            confirmedAddKeeps<FuelTypeModel>(givenId, answer, heldId, heldName);
    }

    void writesAreSettledByTheHolder_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("told");  // the holder's log line; empty: none
        QTest::addColumn<QString>("shown"); // the caller's text; empty: done
        QTest::addColumn<int>("sent");
        // The local rows use this answer as well: had their request gone out, it would have met a
        // success, so their failure must come from the store itself.
        const QByteArray done(R"({"status": true, "data": {"id": 9, "name": "New"}})");
        const QByteArray refused(R"({"status": false, "message": "In use"})");
        const QByteArray silent(R"({"status": false})");
        for (const char *record : {"type", "fuel"}) {
            const QString kind = QString::fromLatin1(record);
            QTest::addRow("%s: add done", record)
                << kind << "add" << QString() << done << QString() << QString() << 1;
            // A refusal in the envelope arrives as the client's failure; without a word of the
            // server's, the write's own text shows.
            QTest::addRow("%s: delete refused with a message", record)
                << kind << "delete"
                << "7" << refused << "delete: ApiException: [200] In use"
                << "In use" << 1;
            // Log and caller differ here: the log keeps the client's general message, while the
            // caller gets the holder's fallback.
            QTest::addRow("%s: update refused without a word", record)
                << kind << "update"
                << "7" << silent
                << "update: ApiException: [200] Something went wrong. Please try again."
                << "Could not save" << 1;
            // Nothing was sent, so there is no failure to describe and the log line is the bare
            // prefix, trailing space included.
            QTest::addRow("%s: a local record's update is not sent", record)
                << kind << "update"
                << "LOC-1" << done << "update: "
                << "Could not save" << 0;
            QTest::addRow("%s: a local record's delete is not sent", record)
                << kind << "delete"
                << "LOC-1" << done << "delete: "
                << "Could not save" << 0;
        }
    }
    void writesAreSettledByTheHolder() {
        QFETCH(QString, record);
        QFETCH(QString, write);
        QFETCH(QString, id);
        QFETCH(QByteArray, answer);
        QFETCH(QString, told);
        QFETCH(QString, shown);
        QFETCH(int, sent);
        if (record == QLatin1String("type"))
            writeIsSettled<VehicleTypeModel>(write, id, answer, told, shown, sent);
        else
            writeIsSettled<FuelTypeModel>(write, id, answer, told, shown, sent);
    }

    void hooksRunBeforeListenersHear_data() {
        QTest::addColumn<QString>("record");
        QTest::newRow("type") << "type";
        QTest::newRow("fuel") << "fuel";
    }
    void hooksRunBeforeListenersHear() {
        QFETCH(QString, record);
        if (record == QLatin1String("type")) {
            // Each helper builds its own app, holder and store, so neither call depends on what
            // the other left behind.
            loadFailureIsToldFirst<VehicleTypeModel>();
            derivedValuesComeFirst<VehicleTypeModel>();
        } else {
            loadFailureIsToldFirst<FuelTypeModel>();
            derivedValuesComeFirst<FuelTypeModel>();
        }
    }
};
KESTROVE_TEST(RecordStoreHooksTest)

#include "record_store_hooks_test.moc"
