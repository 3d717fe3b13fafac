// The registration-tax service on the wire and its holder: loads told apart from failures,
// provisional records, roll-backs at the old places, counts and search.

#include "compliance_sales_test_support.h"
#include "providers/compliance_provider.h"
#include "records/api/write_answer.h"
#include "services/api/compliance_service.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QDate>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace SalesTest;

namespace {

const QString kRto = QStringLiteral("/rto");

Json record(int id, const char *plate = "MH12AB1234", const char *status = "Valid",
            double total = 1000) {
    return Json{{"id", id},
                {"vehicle_id", id * 10},
                {"vehicle_name", "City"},
                {"number_plate", plate},
                {"customer_name", "Aarav"},
                {"status", status},
                {"total_tax", total}};
}

// A holder holding the records 1, 2 and 3.
void loadThree(TestApp &app, ComplianceProvider &holder) {
    app.server().onJson("GET", kRto, listOf({record(1), record(2), record(3)}));
    runTask(holder.loadCompliances());
    QCOMPARE(idsOf(holder.compliances()), QStringList({"1", "2", "3"}));
    app.server().clearScript();
    app.server().clearRequests();
}

const Json kBody = json(R"({"v_id":12,"rto_tax":100.0,"num_plate_tax":0.0,"mun_tax":50.0,)"
                        R"("branch":2})");

} // namespace

class ComplianceTest : public QObject {
    Q_OBJECT
private slots:
    // ---- On the wire ---------------------------------------------------------------------------

    void listAsksRtoWithoutQuery() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", kRto, listOf({record(1)}));
        const QList<ComplianceModel> list = runTask(ComplianceService::instance().getCompliances());
        QCOMPARE(list.size(), 1);
        const QList<RecordedRequest> sent = app.server().requestsTo("GET", kRto);
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().rawQuery.isEmpty());
        QCOMPARE(sent.first().header("authorization"), QByteArray("Bearer test-token"));
        QVERIFY(app.server().requestsTo("GET", QStringLiteral("/rto/list")).isEmpty());
    }

    void answerWithoutStatusLeadsToTheSecondList() {
        TestApp app;
        app.server().onJson("GET", kRto, json(R"({"data":[{"id":9}]})"));
        app.server().onJson("GET", QStringLiteral("/rto/list"), listOf({record(4), record(5)}));
        const QList<ComplianceModel> list = runTask(ComplianceService::instance().getCompliances());
        QCOMPARE(idsOf(list), QStringList({"4", "5"}));
    }

    void itemsThatAreNotObjectsAreSkipped() {
        TestApp app;
        app.server().onJson("GET", kRto, json(R"({"status":true,"data":[{"id":1},"x",{"id":2}]})"));
        LogCapture log;
        QCOMPARE(idsOf(runTask(ComplianceService::instance().getCompliances())),
                 QStringList({"1", "2"}));
        QVERIFY(log.has(QStringLiteral(
            "ComplianceService.getCompliances: skipped 1 item(s) that are not objects")));
    }

    void writesGoToTheirAddresses() {
        TestApp app;
        app.server().onJson("POST", kRto, json(R"({"status":true,"data":{"id":31}})"));
        app.server().onJson("PUT", QStringLiteral("/rto/31"), json(R"({"status":true})"));
        app.server().onJson("DELETE", QStringLiteral("/rto/31"), json(R"({"status":true})"));
        const RestCollection &rto = ComplianceService::rto();

        const auto created =
            statusWriteAnswer<ComplianceModel>(runTask(rto.add(kBody, {}, WriteForm())));
        QVERIFY(created.confirmed);
        QCOMPARE(created.record->id, QStringLiteral("31"));
        const RecordedRequest post = app.server().lastRequest();
        QCOMPARE(keysOf(post.json()),
                 QStringList({"v_id", "rto_tax", "num_plate_tax", "mun_tax", "branch"}));
        COMPARE_JSON(post.json(), kBody);

        QVERIFY(statusWriteAnswer<ComplianceModel>(
                    runTask(rto.update(QStringLiteral("31"), kBody, {}, WriteForm())))
                    .confirmed);
        COMPARE_JSON(app.server().lastRequest().json(), kBody);
        QCOMPARE(app.server().lastRequest().method, QByteArray("PUT"));

        QVERIFY(runTask(rto.remove(QStringLiteral("31"), &DeleteRules::statusTrue)).confirmed);
        QCOMPARE(app.server().lastRequest().method, QByteArray("DELETE"));
        QCOMPARE(app.server().lastRequest().path, QStringLiteral("/rto/31"));
    }

    void deleteCountsOnlyStatus() {
        TestApp app;
        ComplianceProvider holder;
        loadThree(app, holder);
        app.server().onJson("DELETE", QStringLiteral("/rto/2"), json(R"({"success":true})"));
        QVERIFY(!runTask(holder.deleteCompliance(QStringLiteral("2"))).ok);
        QCOMPARE(app.server().lastRequest().path, QStringLiteral("/rto/2"));
    }

    void metadataReadsTheDataObject() {
        TestApp app;
        app.server().onJson("GET", QStringLiteral("/rto/metadata"),
                            json(R"({"status":true,"data":{"all_vehicles":[{"id":1}]}})"));
        const auto metadata = runTask(ComplianceService::instance().getMetadata());
        QVERIFY(metadata);
        QCOMPARE(metadata->allVehicles.size(), 1);
        app.server().clearScript();
        app.server().onJson("GET", QStringLiteral("/rto/metadata"), json("{}"), 500);
        QVERIFY(!runTask(ComplianceService::instance().getMetadata()));
    }

    // ---- Loads ---------------------------------------------------------------------------------

    void confirmedEmptyListEmpties() {
        TestApp app;
        ComplianceProvider holder;
        loadThree(app, holder);
        app.server().onJson("GET", kRto, listOf({}));
        QSignalSpy changes(&holder, &ChangeNotifier::changed);
        runTask(holder.loadCompliances());
        QVERIFY(holder.compliances().isEmpty());
        QCOMPARE(changes.count(), 2);
    }

    void failedLoadKeepsTheList_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("body");
        QTest::newRow("server error") << 500 << json(R"({"message":"down"})");
        QTest::newRow("status false") << 200 << json(R"({"status":false,"data":[]})");
        QTest::newRow("no list") << 200 << json(R"({"status":true,"data":{"a":1}})");
        QTest::newRow("never confirmed") << 200 << json(R"({"data":[]})");
    }
    void failedLoadKeepsTheList() {
        QFETCH(int, status);
        QFETCH(Json, body);
        TestApp app;
        ComplianceProvider holder;
        loadThree(app, holder);
        app.server().onJson("GET", kRto, body, status);
        app.server().onJson("GET", QStringLiteral("/rto/list"), body, status);
        QSignalSpy changes(&holder, &ChangeNotifier::changed);
        runTask(holder.loadCompliances());
        QCOMPARE(idsOf(holder.compliances()), QStringList({"1", "2", "3"}));
        QCOMPARE(changes.count(), 2);
        QVERIFY(!holder.isLoading());
    }

    void metadataFailureKeepsTheOldOne() {
        TestApp app;
        ComplianceProvider holder;
        app.server().onJson("GET", QStringLiteral("/rto/metadata"),
                            json(R"({"status":true,"data":{"branches":[{"id":1}]}})"));
        runTask(holder.loadMetadata());
        QVERIFY(holder.rtoMetadata());
        app.server().clearScript();
        app.server().onJson("GET", QStringLiteral("/rto/metadata"), json("{}"), 500);
        QSignalSpy changes(&holder, &ChangeNotifier::changed);
        runTask(holder.loadMetadata());
        QCOMPARE(holder.rtoMetadata()->branches.size(), 1);
        QCOMPARE(changes.count(), 0);
    }

    // ---- Adding --------------------------------------------------------------------------------

    void addShowsAProvisionalRecordThenTheServers() {
        TestApp app;
        ComplianceProvider holder;
        app.server().onJson(
            "GET", QStringLiteral("/rto/metadata"),
            json(R"({"status":true,"data":{"all_vehicles":[{"id":12,"modelname":"Nexon",)"
                 R"("number_plate":"MH14ZZ0001"}]}})"));
        runTask(holder.loadMetadata());
        loadThree(app, holder);
        app.server().on("POST", kRto,
                        delayed(json(R"({"status":true,"data":{"id":40,"total_tax":150}})"), 150));

        auto task = holder.addCompliance(kBody);
        // At once, before the server answers.
        const ComplianceModel provisional = holder.compliances().first();
        QVERIFY(QRegularExpression(QStringLiteral("^CMP-[1-9][0-9]{0,4}$|^CMP-0$"))
                    .match(provisional.id)
                    .hasMatch());
        QVERIFY(holder.complianceStore().isPending(provisional.id));
        QCOMPARE(provisional.vehicleName, QStringLiteral("Nexon"));
        QCOMPARE(provisional.numberPlate, QStringLiteral("MH14ZZ0001"));
        QCOMPARE(provisional.customerName, QStringLiteral("Customer"));
        QCOMPARE(provisional.totalTax, 150.0);
        QCOMPARE(provisional.branchId, std::optional<qint64>(2));
        QCOMPARE(provisional.issueDate,
                 QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

        QVERIFY(runTask(std::move(task)).ok);
        QCOMPARE(idsOf(holder.compliances()), QStringList({"40", "1", "2", "3"}));
        QVERIFY(!holder.complianceStore().isPending(provisional.id));
    }

    void failedAddRemovesTheProvisionalRecord_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("server error")
            << 500 << json(R"({"message":"Vehicle taken"})") << QStringLiteral("Vehicle taken");
        QTest::newRow("status false")
            << 200 << json(R"({"status":false,"message":"No"})") << QStringLiteral("No");
        QTest::newRow("not confirmed") << 201 << json(R"({"data":{"id":3}})") << QString();
    }
    void failedAddRemovesTheProvisionalRecord() {
        QFETCH(int, status);
        QFETCH(Json, body);
        QFETCH(QString, message);
        TestApp app;
        ComplianceProvider holder;
        loadThree(app, holder);
        app.server().onJson("POST", kRto, body, status);
        const WriteOutcome outcome = runTask(holder.addCompliance(kBody));
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.message, message);
        QCOMPARE(idsOf(holder.compliances()), QStringList({"1", "2", "3"}));
    }

    void confirmedAddWithoutRecordKeepsTheRowAndReloads() {
        TestApp app;
        ComplianceProvider holder;
        loadThree(app, holder);
        app.server().onJson("POST", kRto, json(R"({"status":true,"message":"Saved"})"));
        app.server().on("GET", kRto, delayed(listOf({record(7), record(1)}), 100));
        const WriteOutcome outcome = runTask(holder.addCompliance(kBody));
        QVERIFY(outcome.ok);
        QVERIFY(holder.compliances().first().id.startsWith(QStringLiteral("CMP-")));
        QCOMPARE(holder.compliances().size(), 4);
        QTRY_COMPARE(idsOf(holder.compliances()), QStringList({"7", "1"}));
    }

    void addWithABranchThatIsNotWholeChangesNothing() {
        TestApp app;
        ComplianceProvider holder;
        Json body = kBody;
        body["branch"] = "main";
        QVERIFY(!runTask(holder.addCompliance(body)).ok);
        QVERIFY(holder.compliances().isEmpty());
        QVERIFY(app.server().requests().isEmpty());
    }

    void provisionalIdsNeverRepeat() {
        TestApp app;
        ComplianceProvider holder;
        app.server().on("POST", kRto, delayed(json(R"({"message":"down"})"), 200, 500));
        auto first = holder.addCompliance(kBody);
        auto second = holder.addCompliance(kBody);
        auto third = holder.addCompliance(kBody);
        const QStringList ids = idsOf(holder.compliances());
        QCOMPARE(ids.size(), 3);
        QCOMPARE(QSet<QString>(ids.cbegin(), ids.cend()).size(), 3);
        runTask(std::move(first));
        runTask(std::move(second));
        runTask(std::move(third));
        QVERIFY(holder.compliances().isEmpty());
    }

    // ---- Updating ------------------------------------------------------------------------------

    void updateShowsAtOnceAndRollsBackInPlace() {
        TestApp app;
        ComplianceProvider holder;
        loadThree(app, holder);
        const ComplianceModel old = holder.compliances().at(1);
        app.server().on("PUT", QStringLiteral("/rto/2"),
                        delayed(json(R"({"message":"Refused"})"), 100, 422));
        auto task = holder.updateCompliance(QStringLiteral("2"), kBody);
        QCOMPARE(holder.compliances().at(1).totalTax, 150.0);
        QCOMPARE(holder.compliances().at(1).branchId, std::optional<qint64>(2));
        const WriteOutcome outcome = runTask(std::move(task));
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.message, QStringLiteral("Refused"));
        QCOMPARE(holder.compliances().at(1), old);
    }

    void confirmedUpdateTakesTheServersRecord() {
        TestApp app;
        ComplianceProvider holder;
        loadThree(app, holder);
        app.server().onJson("PUT", QStringLiteral("/rto/2"),
                            json(R"({"status":true,"data":{"id":2,"status":"Expired"}})"));
        Json body = json(R"({"rto_tax":"abc"})");
        QVERIFY(runTask(holder.updateCompliance(QStringLiteral("2"), body)).ok);
        QCOMPARE(holder.compliances().at(1).status, QStringLiteral("Expired"));
        COMPARE_JSON(app.server().lastRequest().json(), body);
    }

    void updateKeepsUnreadableAmounts() {
        TestApp app;
        ComplianceProvider holder;
        app.server().onJson(
            "GET", kRto,
            json(R"({"status":true,"data":[{"id":5,"registration_tax":10,"number_plate_charge":20,)"
                 R"("muncipal_road_tax":30,"branch_id":4}]})"));
        runTask(holder.loadCompliances());
        app.server().on("PUT", QStringLiteral("/rto/5"), delayed(json(R"({"status":true})"), 100));
        auto task =
            holder.updateCompliance(QStringLiteral("5"), json(R"({"rto_tax":"x","mun_tax":5})"));
        const ComplianceModel shown = holder.compliances().first();
        QCOMPARE(shown.registrationTax, 10.0);
        QCOMPARE(shown.totalTax, 35.0);
        QCOMPARE(shown.cost, 35.0);
        QCOMPARE(shown.branchId, std::optional<qint64>(4));
        QVERIFY(runTask(std::move(task)).ok);
        QCOMPARE(holder.compliances().first().totalTax, 35.0);
    }

    // ---- Deleting ------------------------------------------------------------------------------

    void deleteRollsBackAtTheOldPlace_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("body");
        QTest::newRow("server error") << 500 << json(R"({"message":"down"})");
        QTest::newRow("not confirmed") << 200 << json(R"({"success":true})");
    }
    void deleteRollsBackAtTheOldPlace() {
        QFETCH(int, status);
        QFETCH(Json, body);
        TestApp app;
        ComplianceProvider holder;
        loadThree(app, holder);
        app.server().on("DELETE", QStringLiteral("/rto/2"), delayed(body, 100, status));
        auto task = holder.deleteCompliance(QStringLiteral("2"));
        QCOMPARE(idsOf(holder.compliances()), QStringList({"1", "3"}));
        QVERIFY(!runTask(std::move(task)).ok);
        QCOMPARE(idsOf(holder.compliances()), QStringList({"1", "2", "3"}));
    }

    void confirmedDeleteRemoves() {
        TestApp app;
        ComplianceProvider holder;
        loadThree(app, holder);
        app.server().onJson("DELETE", QStringLiteral("/rto/3"), json(R"({"status":true})"));
        QVERIFY(runTask(holder.deleteCompliance(QStringLiteral("3"))).ok);
        QCOMPARE(idsOf(holder.compliances()), QStringList({"1", "2"}));
    }

    void provisionalAndUnknownRecordsSendNothing() {
        TestApp app;
        ComplianceProvider holder;
        app.server().on("POST", kRto, delayed(json(R"({"status":true,"data":{"id":8}})"), 150));
        auto add = holder.addCompliance(kBody);
        const QString provisional = holder.compliances().first().id;
        QVERIFY(runTask(holder.updateCompliance(provisional, json(R"({"rto_tax":1})"))).ok);
        QVERIFY(runTask(holder.deleteCompliance(provisional)).ok);
        QVERIFY(!runTask(holder.deleteCompliance(QStringLiteral("99"))).ok);
        runTask(std::move(add));
        QCOMPARE(app.server().requests().size(), 1); // the create only
        QVERIFY(holder.compliances().isEmpty());
    }

    // A holder made anew (a restart) while its writes run is never touched again.
    void writesOutliveTheirHolder() {
        TestApp app;
        auto holder = std::make_unique<ComplianceProvider>();
        app.server().on("POST", kRto, delayed(json(R"({"message":"down"})"), 100, 500));
        auto add = holder->addCompliance(kBody);
        auto remove = holder->deleteCompliance(holder->compliances().first().id);
        holder.reset();
        QVERIFY(!runTask(std::move(add)).ok);
        QVERIFY(runTask(std::move(remove)).ok); // provisional: removed locally
    }

    // ---- Counts and search ---------------------------------------------------------------------

    void countsLookAtEveryRecordAndFollowItsChanges() {
        TestApp app;
        ComplianceProvider holder;
        app.server().onJson(
            "GET", kRto,
            listOf({record(1, "MH 12 AB", "Valid", 100), record(2, "KA01", "VALID", 200),
                    record(3, "KA02", "Valid till March", 300),
                    record(4, "KA03", "Expiring Soon", 400), record(5, "KA04", "expired", 500),
                    record(6, "KA05", "EXPIRED", 600)}));
        runTask(holder.loadCompliances());
        // The page's search (kept in the holder) narrows the table, never the counts.
        holder.setSearchQuery(QStringLiteral("mh"));
        QCOMPARE(holder.totalRecords(), 6);
        QCOMPARE(holder.validCount(), 2);
        QCOMPARE(holder.expiringSoonCount(), 3);
        QCOMPARE(holder.totalStatutoryTax(), 2100.0);

        // Each write moves the counts by its own record, the roll-back of a refused one included.
        const auto counts = [&holder] {
            return QList<double>{double(holder.totalRecords()), double(holder.validCount()),
                                 double(holder.expiringSoonCount()), holder.totalStatutoryTax()};
        };
        app.server().onJson("DELETE", kRto + QStringLiteral("/4"), json(R"({"status":true})"));
        QVERIFY(runTask(holder.deleteCompliance(QStringLiteral("4"))).ok);
        QCOMPARE(counts(), (QList<double>{5, 2, 2, 1700}));
        app.server().on("DELETE", kRto + QStringLiteral("/2"),
                        delayed(json(R"({"message":"down"})"), 100, 500));
        auto refused = holder.deleteCompliance(QStringLiteral("2"));
        QCOMPARE(counts(), (QList<double>{4, 1, 2, 1500}));
        QVERIFY(!runTask(std::move(refused)).ok);
        QCOMPARE(counts(), (QList<double>{5, 2, 2, 1700}));
        // The record of 600 becomes one of 150 (the body's taxes) and stays expired.
        app.server().onJson("PUT", kRto + QStringLiteral("/6"), json(R"({"status":true})"));
        QVERIFY(runTask(holder.updateCompliance(QStringLiteral("6"), kBody)).ok);
        QCOMPARE(counts(), (QList<double>{5, 2, 2, 1250}));
        // A new load counts its own records.
        app.server().replaceJson("GET", kRto, listOf({record(8, "KA08", "Expired", 70)}));
        runTask(holder.loadCompliances());
        QCOMPARE(counts(), (QList<double>{1, 0, 1, 70}));
    }
};
KESTROVE_TEST(ComplianceTest)

#include "compliance_test.moc"
