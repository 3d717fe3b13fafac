// What a holder starts its store from and what the store reads for it: one record's detail by its
// id (the request sent, the record answered, the held one replaced, a failure told to the holder),
// the confirmed preset with its writes' texts (the page's "Failed to ..." text, the holder's error
// kept), local ids stamped with the clock, and a write that answers only a flag.

#include "core/utils/log_categories.h"
#include "models/vehicle_model.h"
#include "records/store/record_store.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

namespace {

const RestCollection &detailedThings() {
    static const RestCollection collection(QStringLiteral("/things"), QStringLiteral("LOC-[0-9]+"));
    return collection;
}

VehicleTypeModel named(const QString &id, const QString &name) {
    return VehicleTypeModel{id, name};
}

// Every write not done logged under its kind.
WriteTexts loggedThings() {
    return WriteTexts::logging(&lcVehicles,
                               "add: ", "update: ", "delete: ", WriteTexts::Logged::Always);
}

QCoro::Task<bool> flagged(bool done) {
    co_return done;
}

QCoro::Task<bool> thrown() {
    throw std::runtime_error("disk full");
    co_return false;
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
        auto rules = RecordStore<VehicleTypeModel>::Rules::confirmed(detailedThings());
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

    // The confirmed preset: the list changes only once the server confirmed; a write refused
    // without a word shows the page's own text, and the holder keeps the text shown or the
    // failure's description as its error.
    void confirmedPresetSettlesWithThePageTexts_data() {
        QTest::addColumn<bool>("keepsDescription");
        QTest::addColumn<QString>("error");
        QTest::newRow("the text shown") << false << "Failed to update thing";
        QTest::newRow("the description")
            << true << "ApiException: [200] Something went wrong. Please try again.";
    }
    void confirmedPresetSettlesWithThePageTexts() {
        QFETCH(bool, keepsDescription);
        QFETCH(QString, error);
        TestApp app;
        app.signIn();
        app.server().onJson("PUT", "/things/7", Json{{"status", false}});
        ChangeNotifier holder;
        std::optional<QString> holderError;
        RecordStore<VehicleTypeModel> store(
            &holder, RecordStore<VehicleTypeModel>::Rules::confirmed(
                         detailedThings(), loggedThings()
                                               .failing(QStringLiteral("thing"))
                                               .keptIn(&holderError, keepsDescription)));
        store.state().prepend(named(QStringLiteral("7"), QStringLiteral("Held")));
        LogCapture capture;

        const WriteOutcome outcome = runTask(store.update(
            QStringLiteral("7"), Json{{"name", "Changed"}}, {}, named("7", "Changed")));

        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.message, QStringLiteral("Failed to update thing"));
        QCOMPARE(holderError, std::optional<QString>(error));
        QCOMPARE(store.records().constFirst().name, QStringLiteral("Held"));
        QVERIFY(capture.has(
            QStringLiteral("update: ApiException: [200] Something went wrong. Please try again.")));
    }

    // Records made here take the prefix and the clock's milliseconds, never the same twice, even
    // from two stores in the same millisecond.
    void stampedIdsNeverRepeat() {
        ChangeNotifier holder;
        auto rules = RecordStore<VehicleTypeModel>::Rules::confirmed(detailedThings());
        rules.newLocalId = RecordStore<VehicleTypeModel>::Rules::stampedIds("VT-");
        RecordStore<VehicleTypeModel> first(&holder, rules);
        RecordStore<VehicleTypeModel> second(&holder, rules);
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        QSet<QString> ids;
        for (int index = 0; index < 50; ++index) {
            ids << first.newLocalId();
            ids << second.newLocalId();
        }
        QCOMPARE(ids.size(), 100);
        for (const QString &id : std::as_const(ids)) {
            QVERIFY2(id.startsWith(QLatin1String("VT-")), qPrintable(id));
            QVERIFY2(id.mid(3).toLongLong() >= before, qPrintable(id));
        }
    }

    // A write that answers only a flag: done on true, else the page's text under its own label;
    // a call that fails shows its failure.
    void flagWriteIsSettledUnderItsLabel_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("logged");
        QTest::newRow("done") << "true" << true << QString() << QString();
        QTest::newRow("not done") << "false" << false << "Failed to save the change"
                                  << "Add Unit Error: ";
        QTest::newRow("failed") << "throws" << false << "disk full"
                                << "Add Unit Error: disk full";
    }
    void flagWriteIsSettledUnderItsLabel() {
        QFETCH(QString, answer);
        QFETCH(bool, done);
        QFETCH(QString, shown);
        QFETCH(QString, logged);
        ChangeNotifier holder;
        std::optional<QString> holderError;
        RecordStore<VehicleTypeModel> store(
            &holder, RecordStore<VehicleTypeModel>::Rules::confirmed(
                         detailedThings(), loggedThings().keptIn(&holderError)));
        store.state().prepend(named(QStringLiteral("7"), QStringLiteral("Held")));
        LogCapture capture;
        QCoro::Task<bool> call =
            answer == QLatin1String("throws") ? thrown() : flagged(answer == QLatin1String("true"));

        const WriteOutcome outcome = runTask(
            store.patchFlag(RecordWrite::Update, std::move(call),
                            "Add Unit Error: ", QStringLiteral("Failed to save the change")));

        QCOMPARE(outcome.ok, done);
        QCOMPARE(outcome.message, shown);
        QCOMPARE(holderError, done ? std::nullopt : std::optional<QString>(shown));
        QCOMPARE(capture.has(logged), !logged.isEmpty());
        QCOMPARE(store.records().size(), 1);
    }
};
KESTROVE_TEST(RecordStoreDetailTest)

#include "record_store_detail_test.moc"
