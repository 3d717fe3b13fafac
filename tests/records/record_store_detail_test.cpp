// What the store reads for a holder: one record's detail by its id (the request sent, the record
// answered, the held one replaced, a failure told to the holder).

#include "models/vehicle_model.h"
#include "providers/record_store.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const RestCollection &detailedThings() {
    static const RestCollection collection(QStringLiteral("/things"), QStringLiteral("LOC-[0-9]+"));
    return collection;
}

VehicleTypeModel named(const QString &id, const QString &name) {
    return VehicleTypeModel{id, name};
}

} // namespace

class RecordStoreDetailTest : public QObject {
    Q_OBJECT
private slots:
    void detailReplacesTheHeldRecord_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answeredName"); // empty: none answered
        QTest::addColumn<QString>("answeredId");
        QTest::addColumn<QString>("heldName"); // the first held record's name after the load
        QTest::addColumn<int>("notified");
        QTest::addColumn<QString>("told"); // what the holder was told of a failure
        QTest::addColumn<int>("sent");
        const QString none;
        QTest::newRow("held, answered")
            << "7" << QByteArray(R"({"data": {"id": 7, "name": "Fresh"}})") << 200 << "Fresh"
            << "7"
            << "Fresh" << 1 << none << 1;
        QTest::newRow("answered without its id")
            << "7" << QByteArray(R"({"data": {"name": "Fresh"}})") << 200 << "Fresh"
            << "7"
            << "Fresh" << 1 << none << 1;
        QTest::newRow("not held: answered, nothing replaced")
            << "8" << QByteArray(R"({"data": {"id": 8, "name": "Other"}})") << 200 << "Other"
            << "8"
            << "Held" << 0 << none << 1;
        QTest::newRow("no record in the answer") << "7" << QByteArray(R"({"data": null})") << 200
                                                 << none << none << "Held" << 0 << none << 1;
        QTest::newRow("an answer of another shape")
            << "7" << QByteArray(R"({"data": [1, 2]})") << 200 << none << none << "Held" << 0
            << "The answer's data is not an object" << 1;
        QTest::newRow("not found")
            << "7" << QByteArray(R"({"message": "Not found"})") << 404 << none << none << "Held"
            << 0 << "ApiException: [404] Not found" << 1;
        QTest::newRow("a local record: nothing sent")
            << "LOC-1" << QByteArray(R"({"data": {"id": 9, "name": "Fresh"}})") << 200 << none
            << none << "Held" << 0 << none << 0;
    }
    void detailReplacesTheHeldRecord() {
        QFETCH(QString, id);
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, answeredName);
        QFETCH(QString, answeredId);
        QFETCH(QString, heldName);
        QFETCH(int, notified);
        QFETCH(QString, told);
        QFETCH(int, sent);
        TestApp app;
        app.signIn();
        ScriptedResponse response;
        response.body = answer;
        response.status = status;
        app.server().on("GET", "/things/" + id, response);
        ChangeNotifier holder;
        RecordStore<VehicleTypeModel>::Rules rules;
        rules.collection = &detailedThings();
        QStringList failures;
        rules.detailFailed = [&failures](const QString &description) { failures << description; };
        RecordStore<VehicleTypeModel> store(&holder, std::move(rules));
        store.state().prepend(named(QStringLiteral("7"), QStringLiteral("Held")));
        QSignalSpy changed(&holder, &ChangeNotifier::changed);

        const std::optional<VehicleTypeModel> read = runTask(store.detail(id));

        QCOMPARE(app.server().requestsTo("GET", "/things/" + id).size(), sent);
        QCOMPARE(read.has_value(), !answeredName.isEmpty());
        if (read) {
            QCOMPARE(read->name, answeredName);
            QCOMPARE(read->id, answeredId);
        }
        QCOMPARE(store.records().size(), 1);
        QCOMPARE(store.records().constFirst().name, heldName);
        QCOMPARE(changed.size(), notified);
        QCOMPARE(failures, told.isEmpty() ? QStringList() : QStringList{told});
    }
};
KESTROVE_TEST(RecordStoreDetailTest)

#include "record_store_detail_test.moc"
