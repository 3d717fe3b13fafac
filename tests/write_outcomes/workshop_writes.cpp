// The writes of the workshop: service bookings, job cards (their process step), gate passes,
// observation checkpoints and registration-tax records.

#include "core/utils/json_reader.h"
#include "models/service_model.h"
#include "providers/compliance_provider.h"
#include "providers/invoice_provider.h"
#include "providers/jobcard_provider.h"
#include "providers/observation_provider.h"
#include "providers/service_provider.h"
#include "screens/jobcards/jobcard_list_screen.h"
#include "screens/jobcards/jobcard_table.h"
#include "support/popup_menu_input.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_window.h"
#include "write_outcomes/write_table.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QTest>
#include <functional>
#include <utility>

namespace {

using namespace WriteTable;

// A holder's write as `held` makes it, after the routes its holder also reads on its own (its
// metadata, its other lists) were answered.
template <class Holder>
std::function<Press(TestApp &)>
workshopHeld(QList<std::pair<const char *, Json>> alsoRead,
             std::function<QCoro::Task<>(Holder &)> load,
             std::function<QCoro::Task<WriteOutcome>(Holder &)> write,
             std::function<bool(Holder &)> loaded = {}) {
    // Every run of the returned function makes a fresh holder, because the lambda from held
    // creates it when called, not here. Rows can therefore be started independently of one
    // another.
    const std::function<Press(TestApp &)> start = held<Holder>(load, write, loaded);
    return [alsoRead, start](TestApp &app) {
        // The answers are put up before start is called, since start makes the holder and runs its
        // load before it returns. An answer given afterwards would come too late for that load.
        for (const auto &[path, answer] : alsoRead)
            app.server().onJson("GET", QString::fromLatin1(path), answer);
        return start(app);
    };
}

// Here data is an empty object, where listOf puts an array of records under the same key. It
// serves the metadata routes, which a holder or screen reads beside its lists.
Json workshopEmptyData() {
    return json(R"j({"status": true, "data": {}})j");
}

// A gate pass issued from the job card queue as the user does it: the row's menu, "gate_pass".
std::function<Press(TestApp &)> queueGatePass() {
    // The work is split in two. The outer function shows the screen and waits for its row; the
    // Press it returns does the clicking and can be run again on the same screen.
    return [](TestApp &app) -> Press {
        // The job card has to agree with the "gate pass from the queue" row in jobCardWrites,
        // whose stored pass carries job_no JOB-30 and jobcard_id 5.
        app.server().onJson("GET", "/jobcards", json(R"j({"data": [{"id": 5, "job_no": "JOB-30",
                                                 "status": "Completed", "has_invoice": 1}]})j"));
        app.server().onJson("GET", "/jobcards/metadata", workshopEmptyData());
        TestWindow &window =
            app.show([](QWidget *parent) { return new JobCardListScreen(parent); });
        auto *page = qobject_cast<JobCardListScreen *>(window.page());
        // The press clicks in row 0, so the table must be on screen and hold exactly its one row
        // first. If that never happens, the start still returns a Press, one that reports a failed
        // attempt with a text naming the cause.
        if (!page || !TestWait::until([page] {
                return page->jobCardTable() && page->jobCardTable()->isVisible() &&
                       page->jobCardTable()->model()->rowCount() == 1;
            }))
            return [] { return Attempt{false, QStringLiteral("<no queue>"), false}; };
        // The press runs later than this function, and QPointer turns null if the screen is
        // deleted in between. The window is held as a plain pointer, so it has to outlive the
        // press.
        QPointer<JobCardListScreen> shown(page);
        TestWindow *on = &window;
        return [shown, on] {
            if (!shown)
                return Attempt{false, QStringLiteral("<no queue>"), false};
            // Read anew on each press, so that a message still standing from an earlier press is
            // not taken for the answer to this one.
            const QString before = on->snackText();
            QWidget *viewport = shown->jobCardTable()->viewport();
            // An item view gets its mouse events through its viewport, so the click goes there and
            // not to the table itself.
            QTest::mouseClick(viewport, Qt::LeftButton, {}, shown->menuButtonRect(0).center());
            QAbstractButton *entry = nullptr;
            // The condition both stores the entry and tests it for null, so entry can be used
            // without a further check once the wait has succeeded.
            if (!TestWait::until([&] {
                    return (entry = popupMenuEntry(on->window(), QStringLiteral("gate_pass")));
                }))
                return Attempt{false, QStringLiteral("<no Gate Pass step>"), false};
            entry->click();
            // A changed text alone is not enough: a snack bar that goes from an old message to an
            // empty one has changed as well, but has not yet said how this write ended.
            if (!TestWait::until(
                    [&] { return on->snackText() != before && !on->snackText().isEmpty(); }))
                return Attempt{false, QStringLiteral("<nothing said>"), false};
            const QString said = on->snackText();
            // The screen hands back no WriteOutcome, so success is read from the exact message. A
            // change to that wording in the screen makes this row report an unsaved attempt.
            return Attempt{said == QLatin1String("Gate Pass created successfully"), said, true};
        };
    };
}

QList<Write> serviceWrites() {
    QList<Write> all;
    const QList<std::pair<const char *, Json>> metadata{
        {"/services/metadata", workshopEmptyData()}};
    const auto loadServices = [](ServiceProvider &holder) { return holder.fetchServices(); };
    // The store's own flag is asked after fetchServices has ended, because a holder may have
    // started a load by itself too. held polls this until it is true.
    const auto servicesLoaded = [](ServiceProvider &holder) {
        return !holder.serviceStore().loadRunning();
    };
    // The record has id 1 because the update row below writes to /services/1 and so needs it in
    // the list already.
    const Json before = json(R"j([{"id": 1, "job_no": "JOB-0990", "customer_id": 3,
                                   "vehicle_id": 4, "title": "Oil change"}])j");
    const Json booking = json(R"j({"job_no": "JOB-1001", "customer_id": "3", "vehicle_id": "4",
                                   "service_date": "2026-12-20", "title": "Brake check",
                                   "charge": 1500})j");
    // The stored record is the booking passed through ServiceModel, the same conversion the write
    // below starts from, so both have the fields in the model's form. The booking has no id of its
    // own; 50 is the one the server gives it, and the check further down expects it back.
    Json storedBooking = ServiceModel::fromJson(booking).toJson();
    storedBooking["id"] = 50;
    Write add{"service booking",
              "POST",
              "/services",
              "/services",
              before,
              storedBooking,
              false,
              workshopHeld<ServiceProvider>(
                  metadata, loadServices,
                  [booking](ServiceProvider &holder) {
                      // The booking is captured by value, since this lambda runs long after
                      // serviceWrites has returned.
                      return holder.addService(ServiceModel::fromJson(booking));
                  },
                  servicesLoaded)};
    // The job card a booking opens once it is stored.
    add.start = [start = add.start](TestApp &app) {
        // The earlier start was copied into this lambda before add.start was replaced, so the call
        // below runs that one and does not recurse. The answer is in place before any press can
        // send the booking.
        app.server().onJson("POST", "/services/add-jobcard", json(R"j({"success": true})j"));
        return start(app);
    };
    // However the booking was settled as made (found on the retry, or looked for after `null`),
    // its job card is opened once, for the booking the server holds.
    add.checked = [](TestApp &app) -> QString {
        // This runs after the row is over, so the list holds the requests of all its presses
        // together.
        const QList<RecordedRequest> sent =
            app.server().requestsTo("POST", "/services/add-jobcard");
        // None would mean the booking was left without its job card, and two that the retry opened
        // a second one. Leaving here also keeps constFirst below from being called on an empty
        // list.
        if (sent.size() != 1)
            return QStringLiteral("%1 job cards sent").arg(sent.size());
        const Json body = sent.constFirst().json();
        // The id is compared as text: the stored booking has the number 50, while the expected
        // value here is the string.
        if (JsonReader::text(body["service_id"]) != QLatin1String("50") ||
            JsonReader::text(body["job_no"]) != QLatin1String("JOB-1001"))
            return QStringLiteral("job card sent: ") + QString::fromStdString(body.dump());
        return QString();
    };
    all.append(add);

    // The whole booking takes the place of record 1, so the job number and the other fields change
    // along with the title.
    Json changed = ServiceModel::fromJson(booking).toJson();
    changed["id"] = 1;
    changed["title"] = "Brake and clutch check";
    all.append(Write{"service booking", "PUT", "/services/1", "/services", before, changed, true,
                     workshopHeld<ServiceProvider>(
                         metadata, loadServices,
                         [changed](ServiceProvider &holder) {
                             // The captured value is const inside the lambda, so the id is removed
                             // from a copy. The id travels as the first argument, while changed
                             // keeps its own for the record the server is to list.
                             Json body = changed;
                             body.erase("id");
                             return holder.updateService(QStringLiteral("1"), body);
                         },
                         servicesLoaded)});
    return all;
}

QList<Write> jobCardWrites() {
    QList<Write> all;
    // The card ties JOB-30 to id 5. The gate pass below names its job card by number only, and its
    // stored record shows that same id.
    const Json jobCards = json(R"j({"status": true, "data": [{"id": 5, "job_no": "JOB-30",
                                    "status": "In Progress"}]})j");
    const Json noPasses = json(R"j({"status": true, "data": []})j");
    const auto loaded = [](JobCardProvider &holder) {
        // JobCardProvider has two lists, and a row goes on only when neither is loading. Each row
        // therefore needs answers for both: one comes from its list path, the other is passed to
        // workshopHeld.
        return !holder.jobCardStore().loadRunning() && !holder.gatePassStore().loadRunning();
    };
    all.append(Write{
        "gate pass", "POST", "/gatepass/store", "/gatepass/list",
        json(R"j([{"id": 1, "gatepass_no": "GP-1", "job_no": "JOB-29"}])j"),
        json(R"j({"id": 2, "gatepass_no": "GP-2", "job_no": "JOB-30", "jobcard_id": 5})j"), false,
        workshopHeld<JobCardProvider>(
            {{"/jobcards", jobCards}, {"/jobcards/metadata", workshopEmptyData()}},
            [](JobCardProvider &holder) { return holder.fetchGatePasses(); },
            [](JobCardProvider &holder) {
                return holder.issueGatePass(
                    json(R"j({"jobcard": "JOB-30", "out_date": "2026-12-20 17:30:00"})j"));
            },
            loaded)});
    // This is the same request with the same records as the row above, but sent from the screen.
    // It needs no workshopHeld, as queueGatePass puts up the job card answers itself.
    all.append(Write{"gate pass from the queue", "POST", "/gatepass/store", "/gatepass/list",
                     json(R"j([{"id": 1, "gatepass_no": "GP-1", "job_no": "JOB-29"}])j"),
                     json(R"j({"id": 2, "gatepass_no": "GP-2", "job_no": "JOB-30",
                               "jobcard_id": 5})j"),
                     false, queueGatePass()});
    // The write goes to a job card's path but its record appears among the invoices, so the holder
    // and the list path are those of the invoices.
    all.append(
        Write{"invoice from a job card", "POST", "/jobcards/5/create-invoice", "/invoices",
              json(R"j([{"id": 30, "invoice_number": "INV-2026-0030", "job_no": "JOB-29"}])j"),
              json(R"j({"id": 31, "invoice_number": "INV-2026-0031", "job_no": "JOB-30",
                  "grand_total": 4200})j"),
              false,
              workshopHeld<InvoiceProvider>(
                  {{"/invoices/metadata", workshopEmptyData()}},
                  [](InvoiceProvider &holder) { return holder.fetchInvoices(); },
                  [](InvoiceProvider &holder) {
                      // The invoice number, job number and grand total match the stored record
                      // above; id 31 comes from the server and is not sent.
                      return holder.addJobCardInvoice(
                          QStringLiteral("5"),
                          json(R"j({"invoice_number": "INV-2026-0031", "customer_id": 3,
                              "job_no": "JOB-30", "date": "2026-12-20", "total_amount": 4200,
                              "grand_total": 4200, "status": 0, "paid_amount": 0,
                              "branch_id": 1, "discount": 0, "details": ""})j"));
                  },
                  [](InvoiceProvider &holder) { return !holder.invoiceStore().loadRunning(); })});
    // Although it is a POST, this counts as an update: card 5 stays the same record and only its
    // status moves from In Progress to Completed.
    all.append(Write{
        "job card process", "POST", "/jobcards/5/process", "/jobcards",
        json(R"j([{"id": 5, "job_no": "JOB-30", "status": "In Progress"}])j"),
        json(R"j({"id": 5, "job_no": "JOB-30", "status": "Completed"})j"), true,
        workshopHeld<JobCardProvider>(
            {{"/gatepass/list", noPasses}, {"/jobcards/metadata", workshopEmptyData()}},
            [](JobCardProvider &holder) { return holder.fetchJobCards(); },
            [](JobCardProvider &holder) {
                return holder.processJobCard(
                    QStringLiteral("5"),
                    json(R"j({"kms_run": "12000", "assign_to": "7", "status": "Completed"})j"));
            },
            loaded)});
    return all;
}

QList<Write> observationWrites() {
    QList<Write> all;
    // These rows need no further routes and pass no loaded condition, so the press is ready as
    // soon as fetchPoints has ended.
    const QList<std::pair<const char *, Json>> none;
    const auto loadPoints = [](ObservationProvider &holder) { return holder.fetchPoints(); };
    const Json before = json(R"j([{"id": 1, "checkpoint_category_id": 2, "category_name": "Brakes",
                                   "vehicle_id": 0, "checkpoint_name": "Pad wear"}])j");
    all.append(Write{
        "observation checkpoints", "POST", "/observation", "/observation/list", before,
        json(R"j({"id": 8, "checkpoint_category_id": 3, "category_name": "Lights",
                               "vehicle_id": 0, "checkpoint_name": "Headlamp aim"})j"),
        false, workshopHeld<ObservationProvider>(none, loadPoints, [](ObservationProvider &holder) {
            // The category is given by name here, while the stored record has it both as Lights
            // and as id 3. The single 0 in the last list is the vehicle_id of that record.
            return holder.addObservation(QStringLiteral("Lights"), {QStringLiteral("Headlamp aim")},
                                         {0});
        })});
    all.append(Write{
        "observation checkpoint", "PUT", "/observation/1", "/observation/list", before,
        json(R"j({"id": 1, "checkpoint_category_id": 2, "category_name": "Brakes",
                               "vehicle_id": 0, "checkpoint_name": "Pad thickness"})j"),
        true, workshopHeld<ObservationProvider>(none, loadPoints, [](ObservationProvider &holder) {
            // The 1 is the id in the path, and the 2 is the category the record already has, so
            // only the checkpoint name differs from the list before.
            return holder.updateObservation(1, QStringLiteral("Pad thickness"), 2);
        })});
    return all;
}

QList<Write> complianceWrites() {
    QList<Write> all;
    const QList<std::pair<const char *, Json>> none;
    const auto loadRecords = [](ComplianceProvider &holder) { return holder.loadCompliances(); };
    // The key muncipal_road_tax is spelled this way in every record of these rows; the spelling
    // has to stay the same throughout.
    const Json before = json(R"j([{"id": 1, "vehicle_id": 4, "registration_tax": 900,
                                   "number_plate_charge": 200, "muncipal_road_tax": 300}])j");
    all.append(Write{
        "registration tax", "POST", "/rto", "/rto", before,
        json(R"j({"id": 6, "vehicle_id": 7, "registration_tax": 1200,
                               "number_plate_charge": 350, "muncipal_road_tax": 480.5,
                               "created_at": "2026-12-17T10:00:00"})j"),
        false, workshopHeld<ComplianceProvider>(none, loadRecords, [](ComplianceProvider &holder) {
            // The write takes other field names than the list shows: v_id 7 comes back as
            // vehicle_id 7, rto_tax 1200 as registration_tax, num_plate_tax 350 as
            // number_plate_charge and mun_tax 480.5 as muncipal_road_tax.
            return holder.addCompliance(json(
                R"j({"v_id": 7, "rto_tax": 1200,
                                                                   "num_plate_tax": 350,
                                                                   "mun_tax": 480.5,
                                                                   "branch": 1})j"));
        })});
    all.append(Write{
        "registration tax", "PUT", "/rto/1", "/rto", before,
        json(R"j({"id": 1, "vehicle_id": 4, "registration_tax": 950,
                               "number_plate_charge": 200, "muncipal_road_tax": 300})j"),
        true, workshopHeld<ComplianceProvider>(none, loadRecords, [](ComplianceProvider &holder) {
            // Only rto_tax changes, from 900 to 950; the other amounts are sent again as they
            // were.
            return holder.updateCompliance(QStringLiteral("1"), json(R"j({"v_id": 4, "rto_tax": 950,
                                                                   "num_plate_tax": 200,
                                                                   "mun_tax": 300,
                                                                   "branch": 1})j"));
        })});
    return all;
}

QList<Write> workshopWrites() {
    // The order of this sum is the order of the rows within the group, so moving a term shifts the
    // index of the rows after it.
    return serviceWrites() + jobCardWrites() + observationWrites() + complianceWrites();
}

// The constant exists for its initialiser, which runs at start-up and puts the group in the table.
// The name decides where the group stands among the others and must be unique, as contribute
// ignores a second group under a name already taken.
const int workshopContributed = contribute("workshop", &workshopWrites);

} // namespace
