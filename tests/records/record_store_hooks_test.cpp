// The store's hooks for a holder's own rules, over two record types: a confirmed add answered
// without a record keeps the record given, a failed load is told before the listeners hear of its
// end, and values the holder derives from the list are brought up to date before every
// notification.

#include "models/vehicle_model.h"
#include "providers/record_store.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QTest>

namespace {

const RestCollection &hookedThings() {
    static const RestCollection collection(QStringLiteral("/things"), QStringLiteral("LOC-[0-9]+"));
    return collection;
}

template <typename Record> typename RecordStore<Record>::Rules confirmedRules() {
    typename RecordStore<Record>::Rules rules;
    rules.collection = &hookedThings();
    rules.addMode = WriteMode::Confirmed;
    rules.newLocalId = [](const RecordStore<Record> &store) {
        return QStringLiteral("LOC-") + QString::number(store.records().size() + 1);
    };
    return rules;
}

template <typename Record> Record named(const QString &id, const QString &name) {
    Record record;
    record.id = id;
    record.name = name;
    return record;
}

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
    QCOMPARE(store.records().size(), 1);
    QCOMPARE(store.records().constFirst().id, heldId);
    QCOMPARE(store.records().constFirst().name, heldName);
}

template <typename Record> void loadFailureIsToldFirst() {
    TestApp app;
    app.server().onJson("GET", "/things", Json{{"message", "down"}}, 500);
    ChangeNotifier holder;
    auto rules = confirmedRules<Record>();
    QStringList told;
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
    app.server().onJson("POST", "/things",
                        Json{{"status", true}, {"data", {{"id", 7}, {"name", "A"}}}});
    app.server().onJson("PUT", "/things/7", Json{{"status", true}});
    ChangeNotifier holder;
    auto rules = confirmedRules<Record>();
    rules.updateMode = WriteMode::Confirmed;
    // What a holder keeps beside the list (here the first name), as listeners should find it.
    auto derived = std::make_shared<QString>();
    RecordStore<Record> *held = nullptr;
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
    QCOMPARE(seen, (QStringList{"A", "B"}));
}

} // namespace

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
            QTest::addRow("%s, no id: a local one", record) << kind << QString() << bare << "LOC-1"
                                                            << "Given";
            QTest::addRow("%s, own id kept", record) << kind << "42" << bare << "42"
                                                     << "Given";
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

    void hooksRunBeforeListenersHear_data() {
        QTest::addColumn<QString>("record");
        QTest::newRow("type") << "type";
        QTest::newRow("fuel") << "fuel";
    }
    void hooksRunBeforeListenersHear() {
        QFETCH(QString, record);
        if (record == QLatin1String("type")) {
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
