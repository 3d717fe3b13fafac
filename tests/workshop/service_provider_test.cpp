// The service calls on the wire (method, path, query, JSON or multipart with `_method` and files)
// and the service holder: its start-up loads, the booking with its job card, updates and deletes
// with their outcomes, notifications and roll-back positions, and late answers.

#include "core/utils/json_reader.h"
#include "providers/service_provider.h"
#include "services/api/service_service.h"
#include "support/log_capture.h"
#include "support/record_ids.h"
#include "support/request_parts.h"
#include "support/started_holder.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Tests address these services by position: at(1) is id 2 and at(2) is id 3. Keep the order when
// adding records, and note that modelname is what the holder shows as vehicleName.
const Json kServices = Json::parse(R"({"status": true, "data": [
    {"id": 1, "job_no": "J1", "modelname": "City"},
    {"id": 2, "job_no": "J2", "modelname": "Swift"},
    {"id": 3, "job_no": "J3", "modelname": "Activa"}]})");

// A holder made against the scripted server, its two start-up loads ended.
std::unique_ptr<ServiceProvider> loadedHolder(TestApp &app, const Json &services = kServices) {
    // Sign-in and both answers must be in place before the holder is made, because it starts its
    // loads by itself.
    app.signIn();
    app.server().onJson("GET", "/services", services);
    app.server().onJson("GET", "/services/metadata",
                        Json::parse(R"({"data": {"next_job_no": "JOB-77"}})"));
    // The 2 stands for the list and metadata requests that freshHolderStartsBothLoads checks. A
    // further start-up load would need a higher number here. The tests then count their own
    // requests from zero.
    return startedHolder<ServiceProvider>(app, 2);
}

// The booking has no id, so tests can tell an id given by the server from one made locally.
// Customer and vehicle ids are texts here; the create body carries the customer id as a number,
// while the job card carries both as texts.
ServiceModel booking() {
    ServiceModel s;
    s.jobNo = "JOB-2026-0009";
    s.customerId = "42";
    s.customerName = "Asha Rao";
    s.vehicleId = "7";
    s.vehicleName = "City";
    s.serviceDate = "2026-03-01";
    s.estimatedCost = 1500;
    s.kms = "12000";
    // These entries end up beside the ordinary fields of the request, not nested under a key of
    // their own. out_date is also needed later for the job card, and notes shows how a list
    // travels in a multipart form.
    s.customFields = Json{{"out_date", "2026-03-02 18:00"}, {"notes", Json::array({"a"})}};
    return s;
}

} // namespace

class ServiceProviderTest : public QObject {
    Q_OBJECT
private slots:
    void freshHolderStartsBothLoads() {
        TestApp app;
        app.signIn();
        ServiceProvider holder;
        // Checked before the event loop has run: a new holder does not yet report loading,
        // although its two requests are about to go out.
        QVERIFY(!holder.isLoading());
        QVERIFY(holder.services().isEmpty());
        // Five repair categories are there before any answer has come, so the holder starts with
        // metadata of its own.
        QCOMPARE(holder.metadata().repairCategories.size(), 5);
        // QTRY_COMPARE keeps the event loop running until both requests have arrived or its time
        // is up. A plain comparison would look too early.
        QTRY_COMPARE(app.server().requests().size(), 2);
        const QList<RecordedRequest> lists = app.server().requestsTo("GET", "/services");
        QCOMPARE(lists.size(), 1);
        QCOMPARE(lists.constFirst().rawQuery, QStringLiteral("per_page=50"));
        QCOMPARE(app.server().requestsTo("GET", "/services/metadata").constFirst().rawQuery,
                 QString());
    }

    void loadsFillListAndMetadata() {
        TestApp app;
        auto holder = loadedHolder(app);
        QCOMPARE(idsOf(holder->services()), (QStringList{"1", "2", "3"}));
        QCOMPARE(holder->metadata().nextJobNo, QStringLiteral("JOB-77"));
        // The scripted metadata names no repair categories. The five built-in ones are gone, so an
        // accepted answer replaces the starting metadata and does not add to it.
        QVERIFY(holder->metadata().repairCategories.isEmpty());
    }

    void listForms_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("data list") << json(R"({"data": [{"id": 5}]})") << QStringList{"5"};
        QTest::newRow("data.data list")
            << json(R"({"data": {"data": [{"id": 5}]}})") << QStringList{"5"};
        // A list under an unknown key is read as no services at all: the three held ones go and no
        // error is set. The observation library keeps its points in the same case.
        QTest::newRow("other key") << json(R"({"data": {"items": [{"id": 5}]}})") << QStringList{};
        QTest::newRow("no data") << json(R"({"status": true})") << QStringList{};
    }
    void listForms() {
        QFETCH(Json, answer);
        QFETCH(QStringList, ids);
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson("GET", "/services", answer);
        runTask(holder->fetchServices());
        QCOMPARE(idsOf(holder->services()), ids);
        QVERIFY(!holder->errorMessage());
    }

    void failedLoadKeepsTheListAndSetsTheError_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("server error")
            << 500 << QByteArray(R"({"message": "down"})") << "ApiException: [500] down";
        // One element that is not an object turns down the whole answer. The good record with id 9
        // is not taken over, and the held list stays.
        QTest::newRow("stray element") << 200 << QByteArray(R"({"data": [{"id": 9}, 4]})")
                                       << "The list answer holds an element that is not an object";
    }
    void failedLoadKeepsTheListAndSetsTheError() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        TestApp app;
        auto holder = loadedHolder(app);
        // The capture must exist before the fetch, since the error is logged while the fetch runs.
        LogCapture log;
        const ScriptedResponse response = scriptedAnswer(status, body);
        app.server().on("GET", "/services", response);
        QSignalSpy changed(holder.get(), &ChangeNotifier::changed);
        runTask(holder->fetchServices());
        QCOMPARE(idsOf(holder->services()), (QStringList{"1", "2", "3"}));
        QCOMPARE(holder->errorMessage(), std::optional<QString>(error));
        QVERIFY(!holder->isLoading());
        QVERIFY(log.has("ServiceProvider.fetchServices error: " + error));
        QCOMPARE(changed.size(), 2); // start and end
    }

    void silentLoadShowsNoLoadingState() {
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson("GET", "/services", kServices);
        QSignalSpy changed(holder.get(), &ChangeNotifier::changed);
        bool sawLoading = false;
        // The spy only counts notifications. This second listener looks at isLoading() at the
        // moment of each one, which would catch a loading state that is over again when the task
        // ends.
        connect(holder.get(), &ChangeNotifier::changed, this,
                [&] { sawLoading = sawLoading || holder->isLoading(); });
        // The argument true asks for a silent load. It notifies once, where an ordinary load
        // notifies at its start and again at its end.
        runTask(holder->fetchServices(true));
        QCOMPARE(changed.size(), 1);
        QVERIFY(!sawLoading);
    }

    void failedMetadataKeepsTheHeldOne() {
        TestApp app;
        app.signIn();
        // A number stands where the customers should be, so the answer cannot be read. It is
        // scripted before the holder is made, so that the start-up load can meet it too.
        app.server().onJson("GET", "/services/metadata", json(R"({"data": {"customers": 5}})"));
        ServiceProvider holder;
        QTRY_COMPARE(app.server().requestsTo("GET", "/services/metadata").size(), 1);
        runTask(holder.fetchMetadata());
        // An accepted answer without repair categories would have left none, as in
        // loadsFillListAndMetadata. Five still being there shows that the answer was turned down.
        QCOMPARE(holder.metadata().repairCategories.size(), 5);
    }

    void bookingSendsTheServiceThenItsJobCard() {
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson("POST", "/services", json(R"({"status": true, "data": {
            "id": 57, "job_no": "JOB-2026-0009", "customer_id": 42, "vehicle_id": 7,
            "service_date": "2026-03-01", "kms_run": 12000, "modelname": "City"}})"));
        app.server().onJson("POST", "/services/add-jobcard", json(R"({"success": true})"));
        QSignalSpy changed(holder.get(), &ChangeNotifier::changed);
        const WriteOutcome outcome = runTask(holder->addService(booking()));
        QVERIFY(outcome.ok);
        QVERIFY(outcome.message.isEmpty());
        // Two requests and no more. The order matters, because the job card needs the id 57 that
        // only the answer to the first request brings.
        QCOMPARE(app.server().requests().size(), 2);
        const RecordedRequest create = app.server().requests().at(0);
        QCOMPARE(create.header("content-type"), QByteArray("application/json"));
        // The customer id "42" of the booking is sent as the number 42, and out_date is lifted out
        // of customFields to the top level of the body.
        COMPARE_JSON(create.json()["customer_id"], Json(42));
        COMPARE_JSON(create.json()["out_date"], Json("2026-03-02 18:00"));
        const RecordedRequest jobCard = app.server().requests().at(1);
        QCOMPARE(jobCard.method, QByteArray("POST"));
        QCOMPARE(jobCard.path, QStringLiteral("/services/add-jobcard"));
        // The job card mixes two sources. The id 57 comes from the server's record, while out_date
        // comes from the booking, as the answer holds none. Ids and kilometres go out as texts
        // here, even though the server gave them as numbers.
        COMPARE_JSON(jobCard.json(), json(R"({"job_no": "JOB-2026-0009", "service_id": "57",
            "cust_id": "42", "vehi_id": "7", "in_date": "2026-03-01",
            "out_date": "2026-03-02 18:00", "kms_run": "12000"})"));
        // A new service goes to the front of the list, which moves every service held before one
        // place down. Later tests count on this.
        QCOMPARE(idsOf(holder->services()), (QStringList{"57", "1", "2", "3"}));
        QVERIFY(!holder->isSaving());
        // Exactly at the start and at the end, the new service already held at the end.
        QCOMPARE(changed.size(), 2);
    }

    void aRecordWithoutItsDateIsBookedOnTheRequestsDate() {
        TestApp app;
        auto holder = loadedHolder(app);
        // The record names nothing but its id, so the job card must get its date from elsewhere.
        app.server().onJson("POST", "/services", json(R"({"data": {"id": 58}})"));
        app.server().onJson("POST", "/services/add-jobcard", json(R"({"success": true})"));
        QVERIFY(runTask(holder->addService(booking())).ok);
        const Json body = app.server().lastRequest().json();
        COMPARE_JSON(body["in_date"], Json("2026-03-01"));
        // Only the date falls back to the booking. The kilometres are null although the booking
        // said 12000.
        COMPARE_JSON(body["kms_run"], Json());
        // The held service is built from the server's record, so without a date there it shows
        // "Today" and not the date of the booking.
        QCOMPARE(holder->services().constFirst().serviceDate, QStringLiteral("Today"));
    }

    void picturesGoAsMultipart() {
        TestApp app;
        auto holder = loadedHolder(app);
        // The directory deletes its files when it goes out of scope, so it has to live until the
        // upload has ended.
        QTemporaryDir dir;
        const QString first = dir.filePath("front.jpg");
        const QString second = dir.filePath("back.jpg");
        for (const QString &path : {first, second}) {
            // Each file is closed at the end of its round, which writes the buffered bytes to disk
            // before the upload reads them.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("JPEG");
        }
        app.server().onJson("POST", "/services", json(R"({"data": {"id": 60}})"));
        app.server().onJson("POST", "/services/add-jobcard", json(R"({"success": true})"));
        ServiceModel s = booking();
        s.markers.append(DamageMarker::fromJson(json(R"({"x": 1, "y": 2})"), 1));
        QVERIFY(runTask(holder->addService(s, {first, second})).ok);
        // Picked by method and path, since the last request of a booking is the job card and not
        // the creation.
        const RecordedRequest create = app.server().requestsTo("POST", "/services").constFirst();
        const QStringList parts = partTexts(create);
        QVERIFY(parts.contains("customer_id=42"));
        // In a form every value is text: the cost 1500 is a floating-point number and goes out as
        // 1500.0. Markers and notes are sent as JSON text, and the marker gets its number, point
        // and colour although its source held only x and y.
        QVERIFY(parts.contains("charge=1500.0"));
        QVERIFY(
            parts.contains(R"(markers=[{"x":1.0,"y":2.0,"number":1,"point":1,"color":"red"}])"));
        QVERIFY(parts.contains(R"(notes=["a"])"));
        // An empty branch is left out of the form, where it would otherwise arrive as the word
        // "null".
        QVERIFY(!parts.contains("branch_id=null"));
        // The pictures come last, in the order given, all under the same part name.
        QCOMPARE(parts.mid(parts.size() - 2),
                 (QStringList{"image[]=file:front.jpg", "image[]=file:back.jpg"}));
        // A creation is a true POST. Only an update with pictures carries _method.
        QVERIFY(!parts.contains("_method=PUT"));
    }

    void failedBookingIsNotDone_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << 422 << QByteArray(R"({"message": "Plate taken"})")
                                 << "ApiException: [422] Plate taken";
        // An HTTP 200 with "status": false is a failure like any other, and the error text keeps
        // the 200 in its brackets.
        QTest::newRow("status false")
            << 200 << QByteArray(R"({"status": false, "message": "No slot"})")
            << "ApiException: [200] No slot";
        // A list where the record should be is an error, not an answer without a record. With no
        // data at all the booking counts as confirmed, see
        // answerWithoutRecordKeepsTheGivenService.
        QTest::newRow("unreadable data")
            << 200 << QByteArray(R"({"data": [1]})") << "The answer's data is not an object";
    }
    void failedBookingIsNotDone() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        TestApp app;
        auto holder = loadedHolder(app);
        const ScriptedResponse response = scriptedAnswer(status, body);
        app.server().on("POST", "/services", response);
        const WriteOutcome outcome = runTask(holder->addService(booking()));
        QVERIFY(!outcome.ok);
        QCOMPARE(holder->errorMessage(), std::optional<QString>(error));
        QCOMPARE(idsOf(holder->services()), (QStringList{"1", "2", "3"}));
        // The job card is not tried once the creation has failed, as there is no service it could
        // belong to.
        QVERIFY(app.server().requestsTo("POST", "/services/add-jobcard").isEmpty());
        QVERIFY(!holder->isSaving());
    }

    void bookingWithoutNetworkIsNotDone() {
        TestApp app;
        auto holder = loadedHolder(app);
        ScriptedResponse dropped;
        dropped.dropConnection = true;
        app.server().on("POST", "/services", dropped);
        const WriteOutcome outcome = runTask(holder->addService(booking()));
        QVERIFY(!outcome.ok);
        // A dropped connection brings no status, so only the presence of an error is checked and
        // not its wording.
        QVERIFY(holder->errorMessage());
        QCOMPARE(holder->services().size(), 3);
    }

    void answerWithoutRecordKeepsTheGivenService() {
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson("POST", "/services", json(R"({"status": true})"));
        QVERIFY(runTask(holder->addService(booking())).ok);
        const ServiceModel local = holder->services().constFirst();
        // With no id from the server and none in the booking, the holder makes one that starts
        // with "SRV-". Other calls know a local service by this prefix.
        QVERIFY(local.id.startsWith("SRV-"));
        QCOMPARE(local.customerName, QStringLiteral("Asha Rao"));
        // A booking that brings its own id keeps it; the SRV- id is made only when there is none.
        ServiceModel own = booking();
        own.id = "BK-1";
        QVERIFY(runTask(holder->addService(own)).ok);
        QCOMPARE(holder->services().constFirst().id, QStringLiteral("BK-1"));
        QVERIFY(app.server().requestsTo("POST", "/services/add-jobcard").isEmpty());

        // A local service is changed and deleted here only.
        app.server().clearRequests();
        // BK-1 was added in front, so the local service is now at position 1. The requests were
        // cleared just before, so the count of zero below shows that neither the change nor the
        // removal was sent.
        QVERIFY(runTask(holder->updateService(local.id, json(R"({"job_no": "EDITED"})"))).ok);
        QCOMPARE(holder->services().at(1).jobNo, QStringLiteral("EDITED"));
        QVERIFY(runTask(holder->deleteService(local.id)).ok);
        QCOMPARE(idsOf(holder->services()), (QStringList{"BK-1", "1", "2", "3"}));
        QCOMPARE(app.server().requests().size(), 0);
    }

    // A booking the server confirmed without a record it can name: the booking is found in the
    // services read again and its job card opened once, for the server's record.
    void aBookingConfirmedWithoutItsRecordOpensItsJobCard_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("no data") << QByteArray(R"({"status": true})");
        // The record matches the booking by its job number, but without an id it cannot be used
        // for a job card.
        QTest::newRow("no id") << QByteArray(
            R"({"status": true, "data": {"job_no": "JOB-2026-0009"}})");
        QTest::newRow("null") << QByteArray("null");
    }
    void aBookingConfirmedWithoutItsRecordOpensItsJobCard() {
        QFETCH(QByteArray, answer);
        TestApp app;
        auto holder = loadedHolder(app);
        FakeRestServer &server = app.server();
        // The booking as the server would list it: the same fields, plus the id 90 that the answer
        // to the creation leaves out.
        Json listed = booking().toJson();
        listed["id"] = 90;
        Json after = kServices;
        after["data"].push_back(listed);
        // The listener below is tied to this object. It is declared after the values the listener
        // captures and so destroyed before them, which ends the connection while they are still
        // alive.
        QObject storing;
        connect(&server, &FakeRestServer::requestReceived, &storing, [&] {
            // The list gains the booking only when the creation arrives, so it cannot be found
            // earlier. The exact path keeps the job card request from matching, and the method
            // keeps out the reads of the list.
            if (server.lastRequest().path == QLatin1String("/services") &&
                server.lastRequest().method == "POST")
                server.replaceJson("GET", "/services", after);
        });
        server.on("POST", "/services", scriptedAnswer(200, answer));
        server.onJson("POST", "/services/add-jobcard", json(R"({"success": true})"));
        const WriteOutcome outcome = runTask(holder->addService(booking()));
        QVERIFY2(outcome.ok, qPrintable(outcome.message));
        QCOMPARE(outcome.message, QString());
        const QList<RecordedRequest> jobCards = server.requestsTo("POST", "/services/add-jobcard");
        // Finding the booking again must not open a second job card, and the check on POST
        // /services below makes sure it is not booked twice either.
        QCOMPARE(jobCards.size(), 1);
        COMPARE_JSON(jobCards.constFirst().json()["service_id"], Json("90"));
        COMPARE_JSON(jobCards.constFirst().json()["job_no"], Json("JOB-2026-0009"));
        QCOMPARE(server.requestsTo("POST", "/services").size(), 1);
        // The held service carries the server's id 90 and not a local SRV- one, so later changes
        // to it are sent.
        QCOMPARE(holder->services().constFirst().id, QStringLiteral("90"));
    }

    // Confirmed without its record and not among the services read again: booked, and said
    // plainly that its job card could not be opened.
    void aBookingNotFoundSaysItsJobCardWasNotOpened() {
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson("POST", "/services", json(R"({"status": true})"));
        const WriteOutcome outcome = runTask(holder->addService(booking()));
        // The outcome is ok and still has a message. Callers must look at the message after a
        // success too, or the user does not learn that the job card is missing.
        QVERIFY(outcome.ok);
        QCOMPARE(outcome.message, QStringLiteral("The service was booked, but its job card was not "
                                                 "opened: the booked service was not found among "
                                                 "the services."));
        QVERIFY(holder->services().constFirst().id.startsWith("SRV-"));
        QVERIFY(app.server().requestsTo("POST", "/services/add-jobcard").isEmpty());
    }

    void jobCardNotOpened_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("why");
        QTest::newRow("success false")
            << 200 << QByteArray(R"({"success": false})") << "the server did not confirm it.";
        // Opening a job card is confirmed by "success": true alone. The "status": true that
        // confirms other writes does not count here.
        QTest::newRow("status only")
            << 200 << QByteArray(R"({"status": true})") << "the server did not confirm it.";
        // When the server gives a reason, it replaces the general wording, without the
        // "ApiException: [500]" in front that errorMessage() would show.
        QTest::newRow("error") << 500 << QByteArray(R"({"message": "No bay free"})")
                               << "No bay free";
    }
    void jobCardNotOpened() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, why);
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson("POST", "/services", json(R"({"data": {"id": 61}})"));
        const ScriptedResponse response = scriptedAnswer(status, body);
        app.server().on("POST", "/services/add-jobcard", response);
        const WriteOutcome outcome = runTask(holder->addService(booking()));
        QVERIFY(outcome.ok);
        QCOMPARE(outcome.message,
                 "The service was booked, but its job card was not opened: " + why);
        QCOMPARE(holder->services().constFirst().id, QStringLiteral("61"));
        // The missing job card is reported only through the outcome. errorMessage() stays unset,
        // because the booking itself went through.
        QVERIFY(!holder->errorMessage());
    }

    void updateOnTheWire() {
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson("PUT", "/services/2",
                            json(R"({"data": {"id": 2, "job_no": "J2", "modelname": "Baleno"}})"));
        // The model name differs from the one in the answer on purpose: the held service must show
        // Baleno, from the server's record, and not the text that was sent.
        const Json body = json(R"({"job_no": "J2", "modelname": "ignored", "charge": 10})");
        QVERIFY(runTask(holder->updateService("2", body)).ok);
        COMPARE_JSON(app.server().lastRequest().json(), body);
        QCOMPARE(holder->services().at(1).vehicleName, QStringLiteral("Baleno"));

        // Without the server's record the body's service goes in under its own id.
        app.server().onJson("PUT", "/services/3", json(R"({"status": true})"));
        QVERIFY(runTask(holder->updateService("3", json(R"({"job_no": "J3B"})"))).ok);
        QCOMPARE(holder->services().at(2).jobNo, QStringLiteral("J3B"));
        QCOMPARE(holder->services().at(2).id, QStringLiteral("3"));

        // An id the list does not hold is sent; the list stays.
        app.server().onJson("PUT", "/services/99", json(R"({"data": {"id": 99}})"));
        // The answer does hold a record for id 99, but an update only replaces a held service and
        // does not add one.
        QVERIFY(runTask(holder->updateService("99", body)).ok);
        QCOMPARE(idsOf(holder->services()), (QStringList{"1", "2", "3"}));

        // An id with a "?" travels inside its one segment, never as a query.
        app.server().onJson("PUT", "/services/a?b", json(R"({"status": true})"));
        QVERIFY(runTask(holder->updateService("a?b", body)).ok);
        QCOMPARE(app.server().lastRequest().path, QStringLiteral("/services/a?b"));
        QCOMPARE(app.server().lastRequest().rawQuery, QString());
    }

    void updateWithPicturesIsAMultipartPost() {
        TestApp app;
        auto holder = loadedHolder(app);
        QTemporaryDir dir;
        const QString path = dir.filePath("side.jpg");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("JPEG");
        // Closed by hand, because the file object lives until the end of the test and its buffered
        // bytes might otherwise not be on disk when the upload reads them.
        file.close();
        // Scripted as a POST to the service's own path. With pictures the update travels as a
        // form, and the _method part carries the PUT.
        app.server().onJson("POST", "/services/2", json(R"({"status": true})"));
        QVERIFY(runTask(holder->updateService("2", json(R"({"kms": 5, "car_detail": {"a": 1}})"),
                                              {path}))
                    .ok);
        const RecordedRequest request = app.server().lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        // The whole list is compared, so the order counts: the fields as they stand in the body,
        // then _method, then the files. The nested object becomes JSON text.
        QCOMPARE(partTexts(request), (QStringList{"kms=5", R"(car_detail={"a":1})", "_method=PUT",
                                                  "image[]=file:side.jpg"}));
    }

    void failedUpdateChangesNothing_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << 500 << QByteArray(R"({"message": "down"})")
                                 << "ApiException: [500] down";
        // The refusal has no message, so a general sentence takes its place.
        QTest::newRow("status false")
            << 200 << QByteArray(R"({"status": false})")
            << "ApiException: [200] Something went wrong. Please try again.";
    }
    void failedUpdateChangesNothing() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        TestApp app;
        auto holder = loadedHolder(app);
        const ScriptedResponse response = scriptedAnswer(status, body);
        app.server().on("PUT", "/services/2", response);
        const WriteOutcome outcome =
            runTask(holder->updateService("2", json(R"({"job_no": "CHANGED"})")));
        QVERIFY(!outcome.ok);
        QCOMPARE(holder->errorMessage(), std::optional<QString>(error));
        // An update touches the list only after the server has confirmed it, so there is nothing
        // to roll back. A delete takes the service out first.
        QCOMPARE(holder->services().at(1).jobNo, QStringLiteral("J2"));
        QVERIFY(!holder->isSaving());
    }

    void deleteOutcome_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("done");
        QTest::newRow("success true") << 200 << QByteArray(R"({"success": true})") << true;
        // A delete needs "success": true. With "status": true alone it counts as failed, and the
        // service comes back.
        QTest::newRow("status only") << 200 << QByteArray(R"({"status": true})") << false;
        QTest::newRow("error reply") << 500 << QByteArray(R"({"message": "down"})") << false;
        // A time-out is rolled back like any other error, and the count at the end of the test
        // shows that the delete is not sent again.
        QTest::newRow("time-out") << 408 << QByteArray(R"({"message": "slow"})") << false;
    }
    void deleteOutcome() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, done);
        TestApp app;
        auto holder = loadedHolder(app);
        ScriptedResponse response = scriptedAnswer(status, body);
        // Long enough for the booking below to be answered first on a slow, busy machine.
        response.delayMs = 600;
        app.server().on("DELETE", "/services/2", response);
        app.server().onJson("POST", "/services", json(R"({"data": {"id": 50}})"));
        app.server().onJson("POST", "/services/add-jobcard", json(R"({"success": true})"));
        // The task is kept, not run to its end. The call alone has already taken the service out
        // of the list, before the server has answered, as the next check shows.
        auto removal = holder->deleteService("2");
        QCOMPARE(idsOf(holder->services()), (QStringList{"1", "3"}));
        // A service booked meanwhile stays; a roll-back puts the removed one back at its place.
        QVERIFY(runTask(holder->addService(booking())).ok);
        const WriteOutcome outcome = runTask(std::move(removal));
        QCOMPARE(outcome.ok, done);
        // The roll-back uses the old index and not the old neighbours. Service 2 was at index 1;
        // the booking turns 1, 3 into 50, 1, 3; putting 2 back at index 1 gives 50, 2, 1, 3.
        QCOMPARE(idsOf(holder->services()),
                 done ? (QStringList{"50", "1", "3"}) : (QStringList{"50", "2", "1", "3"}));
        QCOMPARE(bool(holder->errorMessage()), !done);
        QCOMPARE(app.server().requestsTo("DELETE", "/services/2").size(), 1);
    }

    void detail() {
        TestApp app;
        auto holder = loadedHolder(app);
        LogCapture log;
        // The service lies one level deeper here, under data.service, while the list and the
        // writes have it straight under data.
        app.server().onJson("GET", "/services/12",
                            json(R"({"data": {"service": {"id": 12, "job_no": "J12"}}})"));
        const auto detail = runTask(holder->getServiceDetail("12"));
        QVERIFY(detail);
        QCOMPARE(detail->service.jobNo, QStringLiteral("J12"));
        app.server().onJson("GET", "/services/13", json(R"({"data": [1]})"));
        QVERIFY(!runTask(holder->getServiceDetail("13")));
        QVERIFY(log.hasStartingWith("ServiceProvider.getServiceDetail error: "));
        // An answer without data gives no detail, even though its status is true.
        app.server().onJson("GET", "/services/14", json(R"({"status": true})"));
        QVERIFY(!runTask(holder->getServiceDetail("14")));
        app.server().clearRequests();
        // An empty id and a local SRV- id are turned down before anything is sent, since the
        // server has no service to show for them.
        QVERIFY(!runTask(holder->getServiceDetail("")));
        QVERIFY(!runTask(holder->getServiceDetail("SRV-17")));
        QCOMPARE(app.server().requests().size(), 0);
    }

    void addJobcardOutcome_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<bool>("done");
        QTest::newRow("success true") << json(R"({"success": true})") << true;
        QTest::newRow("success false") << json(R"({"success": false})") << false;
        QTest::newRow("status only") << json(R"({"status": true})") << false;
    }
    void addJobcardOutcome() {
        QFETCH(Json, answer);
        QFETCH(bool, done);
        TestApp app;
        app.signIn();
        app.server().onJson("POST", "/services/add-jobcard", answer);
        const Json body = json(R"({"service_id": "5", "job_no": "J5", "cust_id": "1",
                                   "vehi_id": "2"})");
        // Calls the service layer without a holder. An unconfirmed answer comes back as false
        // here; the holder turns that into the message checked in jobCardNotOpened.
        QCOMPARE(runTask(ServiceService::instance().addJobcard(body)), done);
        COMPARE_JSON(app.server().lastRequest().json(), body);
    }

    void lateAnswersAreDropped() {
        TestApp app;
        auto holder = loadedHolder(app);
        ScriptedResponse slow = ScriptedResponse::json(json(R"({"data": {"id": 70}})"));
        // The delays keep both answers back until the holder is gone. Without them the test could
        // pass without meeting a late answer.
        slow.delayMs = 100;
        app.server().on("POST", "/services", slow);
        ScriptedResponse slowList = ScriptedResponse::json(json(R"({"data": [{"id": 80}]})"));
        slowList.delayMs = 100;
        app.server().on("GET", "/services", slowList);
        // Both calls are begun while the holder lives, and the test keeps the tasks, so they can
        // still be run to their end after the reset.
        auto booking1 = holder->addService(booking());
        auto load = holder->fetchServices();
        holder.reset();
        // The holder is gone: the answers change nothing and nothing fails.
        QVERIFY(runTask(std::move(booking1)).ok);
        runTask(std::move(load));
    }
};

KESTROVE_TEST(ServiceProviderTest)
#include "service_provider_test.moc"
