/*
 * Checks how a setup checklist is read from JSON and how the provider loads, keeps and updates it
 * against a scripted server. The model rows go straight into SetupWizardStatus::fromJson; the
 * provider tests go the whole way, from a call through the recorded request to the state left in
 * status, error and isLoading. Answers are scripted before the call that needs them, and two
 * answers for one route are used in the order they were added. Tasks are run to their end with
 * runTask, except where a test wants to look at the provider while it is still busy.
 */
#include "models/setup_wizard_model.h"
#include "providers/setup_wizard_provider.h"
#include "reference_fixtures.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTest>

using namespace ReferenceFixtures;

namespace {

// The flag changes nothing but the second step: the counts, the percentage and current_active_step
// stay as written. Tests that tell two replies apart therefore compare the list of steps.
Json checklist(bool customerDone) {
    // The second step leaves out endpoint and action_name, while other entries give them as null,
    // so a successful load covers both forms.
    Json answer = json(R"({"status":true,"data":{
        "progress_percentage":22.5,"can_add_sample_data":true,"total_steps":2,"completed_steps":1,
        "is_all_completed":false,
        "current_active_step":{"step_key":"customer","title":"Add a customer","is_completed":false,
                               "step_number":2,"endpoint":null,"action_name":"add_customer"},
        "steps":[
          {"step_key":"general","title":"Garage details","is_completed":true,"step_number":1,
           "endpoint":"/setting","action_name":null},
          {"step_key":"customer","title":"Add a customer","is_completed":false,"step_number":2}
        ]}})");
    // Index 1 is the customer step; moving the entries above means changing this index too.
    answer["data"]["steps"][1]["is_completed"] = customerDone;
    return answer;
}

// Flattens the steps into one text so that keys, order and completion are compared at once, as in
// "general:done,customer:open". A step without a key gives ":open" or ":done", and no steps give
// an empty text.
QString stepsOf(const SetupWizardStatus &status) {
    QStringList steps;
    for (const SetupWizardStep &step : status.steps)
        steps.append(step.stepKey +
                     (step.isCompleted ? QStringLiteral(":done") : QStringLiteral(":open")));
    return steps.join(QLatin1Char(','));
}

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row, so
// a new case for the model is just a new row.
class SetupWizardModelTest : public QObject {
    Q_OBJECT
private slots:
    // When readable is false the last three columns are mere fillers, because reads() returns
    // before comparing them.
    void reads_data() {
        QTest::addColumn<Json>("data");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("canAddSampleData");
        QTest::addColumn<QString>("steps");
        // A wrongly typed percentage falls back to 0 and the status stays readable, unlike the
        // step counts further down, where text rejects everything.
        QTest::newRow("progress as text")
            << json(R"({"progress_percentage":"45"})") << true << 0.0 << false << "";
        QTest::newRow("progress whole")
            << json(R"({"progress_percentage":45})") << true << 45.0 << false << "";
        QTest::newRow("progress real")
            << json(R"({"progress_percentage":12.5})") << true << 12.5 << false << "";
        QTest::newRow("sample data text 1")
            << json(R"({"can_add_sample_data":"1"})") << true << 0.0 << false << "";
        QTest::newRow("sample data number 1")
            << json(R"({"can_add_sample_data":1})") << true << 0.0 << true << "";
        QTest::newRow("sample data true")
            << json(R"({"can_add_sample_data":true})") << true << 0.0 << true << "";
        // Numbers are not taken as flags by being non-zero: 1 counts as true, 2 does not.
        QTest::newRow("sample data 2")
            << json(R"({"can_add_sample_data":2})") << true << 0.0 << false << "";
        QTest::newRow("step completed as text")
            << json(R"({"steps":[{"step_key":"a","is_completed":"true"}]})") << true << 0.0 << false
            << "a:open";
        // The second entry has neither key nor flag. It is kept with an empty key and as not
        // completed, hence ":open" after the comma.
        QTest::newRow("step completed as 1")
            << json(R"({"steps":[{"step_key":"a","is_completed":1},{"title":"t"}]})") << true << 0.0
            << false << "a:done,:open";
        // An explicit null reads like an empty list or an absent step and does not reject the
        // status.
        QTest::newRow("null steps and current step")
            << json(R"({"steps":null,"current_active_step":null})") << true << 0.0 << false << "";
        // One badly typed member in one step makes the whole status unreadable; the step is not
        // skipped.
        QTest::newRow("step_number as text")
            << json(R"({"steps":[{"step_key":"a","step_number":"3"}]})") << false << 0.0 << false
            << "";
        // The parser keeps 3.0 as a real number, so it is refused as a step number although its
        // value is whole.
        QTest::newRow("step_number real")
            << json(R"({"steps":[{"step_key":"a","step_number":3.0}]})") << false << 0.0 << false
            << "";
        QTest::newRow("step_key a number")
            << json(R"({"steps":[{"step_key":5}]})") << false << 0.0 << false << "";
        QTest::newRow("endpoint a number")
            << json(R"({"steps":[{"endpoint":5}]})") << false << 0.0 << false << "";
        QTest::newRow("step not an object")
            << json(R"({"steps":["a"]})") << false << 0.0 << false << "";
        QTest::newRow("steps an object")
            << json(R"({"steps":{"a":1}})") << false << 0.0 << false << "";
        QTest::newRow("total_steps as text")
            << json(R"({"total_steps":"5"})") << false << 0.0 << false << "";
        QTest::newRow("completed_steps as text")
            << json(R"({"completed_steps":"1"})") << false << 0.0 << false << "";
        QTest::newRow("current step a text")
            << json(R"({"current_active_step":"customer"})") << false << 0.0 << false << "";
        // The current step is held to the same strict types as the listed ones, and a bad title in
        // it rejects the whole status.
        QTest::newRow("current step malformed")
            << json(R"({"current_active_step":{"title":7}})") << false << 0.0 << false << "";
        QTest::newRow("data a list") << json(R"([])") << false << 0.0 << false << "";
    }
    void reads() {
        QFETCH(Json, data);
        QFETCH(bool, readable);
        const std::optional<SetupWizardStatus> status = SetupWizardStatus::fromJson(data);
        QCOMPARE(status.has_value(), readable);
        // An absent status was already confirmed as expected by the comparison above; going on
        // would dereference an empty optional.
        if (!status)
            return;
        QTEST(status->progressPercentage, "progress");
        QTEST(status->canAddSampleData, "canAddSampleData");
        QTEST(stepsOf(*status), "steps");
    }
};

// Each test builds its own TestApp before the provider. Locals are destroyed in reverse order, so
// the app outlives the provider that talks to its server.
class SetupWizardProviderTest : public QObject {
    Q_OBJECT
private slots:
    void loadsOnceUnlessForced() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/setup-wizard", checklist(false));
        SetupWizardProvider provider;
        QVERIFY(app.fence());
        QVERIFY(app.server().requests().isEmpty()); // nothing until asked

        QSignalSpy spy(&provider, &ChangeNotifier::changed);
        runTask(provider.fetchStatus());
        QVERIFY(provider.status.has_value());
        QCOMPARE(provider.status->progressPercentage, 22.5);
        QVERIFY(provider.status->canAddSampleData);
        QCOMPARE(stepsOf(*provider.status), QStringLiteral("general:done,customer:open"));
        QCOMPARE(provider.status->steps.at(1).title, QStringLiteral("Add a customer"));
        QVERIFY(!provider.isLoading);
        QVERIFY(!provider.error);
        // The spy was attached just before the first load, so these two signals belong to that one
        // call.
        QCOMPARE(spy.count(), 2);
        const RecordedRequest first = app.server().lastRequest();
        // Recorded requests carry the version prefix in fullPath, while scripting and lookup use
        // the path without it.
        QCOMPARE(first.fullPath, QStringLiteral("/api/v1/setup-wizard"));
        QCOMPARE(first.header("authorization"), QByteArray("Bearer test-token"));

        // With a status already held, both the default argument and an explicit false send
        // nothing. The count is cumulative: 1 after these two calls, 2 after the forced one.
        runTask(provider.fetchStatus());
        runTask(provider.fetchStatus(false));
        QCOMPARE(app.server().requestsTo("GET", "/setup-wizard").size(), 1);
        runTask(provider.fetchStatus(true));
        QCOMPARE(app.server().requestsTo("GET", "/setup-wizard").size(), 2);
    }

    // The checklist loads on every dashboard visit: its debug line sums it up, never prints it.
    void loadingWritesASummaryNotTheReply() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/setup-wizard", checklist(false));
        SetupWizardProvider provider;
        // The capture has to exist before the load, or the debug line would be written before
        // anything listens.
        LogCapture capture;
        runTask(provider.fetchStatus());
        QVERIFY(provider.status.has_value());
        // The 22.5 is the reply's percentage. The reply has total_steps 2 and two listed steps, so
        // this text fits either source of the count.
        QVERIFY(capture.mentions(
            QStringLiteral("SETUP WIZARD API RESPONSE: status true, progress 22.5%, 2 steps")));
        // One text is a step's title and the other an action name; both occur in the reply but not
        // in the summary, so finding either would mean the body was printed.
        QVERIFY(!capture.mentions(QStringLiteral("Garage details")));
        QVERIFY(!capture.mentions(QStringLiteral("add_customer")));
    }

    void nothingIsSentWhileBusy() {
        TestApp app;
        app.server().on("GET", "/setup-wizard", late(checklist(false), 200));
        SetupWizardProvider provider;
        // The call runs up to its first wait before it returns, which is why isLoading can be
        // checked on the next line.
        QCoro::Task<> loading = provider.fetchStatus();
        QVERIFY(provider.isLoading);
        // A forced load is the hardest case: it ignores a held status, and none is held yet, so
        // the load in progress is what stops it.
        runTask(provider.fetchStatus(true));
        // The first load must finish before the requests are counted and before the provider goes
        // away.
        runTask(std::move(loading));
        QCOMPARE(app.server().requestsTo("GET", "/setup-wizard").size(), 1);
        QVERIFY(!provider.isLoading);
    }

    // Every row expects the same general text. Even the message "down" sent with the 500 is not
    // what the user gets to see.
    void failedLoadKeepsTheChecklist_data() {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("error");
        const QString failed = QStringLiteral("Failed to load setup wizard status");
        QTest::newRow("step_number as text")
            << ScriptedResponse::json(
                   json(R"({"status":true,"data":{"steps":[{"step_key":"a","step_number":"3"}]}})"))
            << failed;
        QTest::newRow("status true without data")
            << ScriptedResponse::json(json(R"({"status":true})")) << failed;
        QTest::newRow("status true, data a list")
            << ScriptedResponse::json(json(R"({"status":true,"data":[1]})")) << failed;
        // The data here is an acceptable empty object, so the refusal comes from status alone: it
        // must be true itself, although 1 passes for the flags inside the data.
        QTest::newRow("status not the JSON true")
            << ScriptedResponse::json(json(R"({"status":1,"data":{}})")) << failed;
        QTest::newRow("server error")
            << ScriptedResponse::json(json(R"({"message":"down"})"), 500) << failed;
    }
    void failedLoadKeepsTheChecklist() {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, error);
        TestApp app;
        // The first load takes this good reply and the second takes the row's answer, so there is
        // a checklist to lose when the failure arrives.
        app.server().onJson("GET", "/setup-wizard", checklist(false));
        app.server().on("GET", "/setup-wizard", answer);
        SetupWizardProvider provider;
        runTask(provider.fetchStatus());
        // Without the force the held status would satisfy the call and the failing answer would
        // never be asked for.
        runTask(provider.fetchStatus(true));
        QCOMPARE(provider.error, std::optional<QString>(error));
        QVERIFY(provider.status.has_value());
        QCOMPARE(stepsOf(*provider.status), QStringLiteral("general:done,customer:open"));
        QVERIFY(!provider.isLoading);
    }

    void acceptedStepIsSentAndTheChecklistReloaded() {
        TestApp app;
        app.signIn();
        // Two replies for one route: the open step answers the first load, the finished one the
        // reload after the submit.
        app.server().onJson("GET", "/setup-wizard", checklist(false));
        app.server().onJson("GET", "/setup-wizard", checklist(true));
        app.server().on("POST", "/setup-wizard",
                        late(json(R"({"status":true,"message":"Saved"})"), 100));
        SetupWizardProvider provider;
        runTask(provider.fetchStatus());
        // Drops the first load from the record, so index 0 below is the submit and index 1 the
        // reload.
        app.server().clearRequests();

        Json fields = Json::object();
        fields["first_name"] = "Asha";
        fields["mobile"] = "98765";
        fields["email"] = "";
        // The answer is scripted to come late, which leaves time to see the provider busy before
        // the task is run to its end.
        QCoro::Task<WriteOutcome> submitting =
            provider.submitStep(QStringLiteral("customer"), fields);
        QVERIFY(provider.isLoading);
        QVERIFY(runTask(std::move(submitting)));

        QCOMPARE(app.server().requests().size(), 2);
        const RecordedRequest sent = app.server().requests().at(0);
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.fullPath, QStringLiteral("/api/v1/setup-wizard"));
        // The comparison is on text, so it also fixes the order: step first, then the fields as
        // they were added. An empty value is sent as it is, not dropped.
        QCOMPARE(dumped(sent.json()),
                 QStringLiteral(
                     R"({"step":"customer","first_name":"Asha","mobile":"98765","email":""})"));
        QCOMPARE(sent.header("authorization"), QByteArray("Bearer test-token"));
        const RecordedRequest reload = app.server().requests().at(1);
        QCOMPARE(reload.method, QByteArray("GET"));
        QCOMPARE(reload.path, QStringLiteral("/setup-wizard"));
        // The reply to the submit holds no steps, so customer:done can only have come from the
        // second GET.
        QCOMPARE(stepsOf(*provider.status), QStringLiteral("general:done,customer:done"));
        QVERIFY(!provider.isLoading);
        QVERIFY(!provider.error);
    }

    void refusedStep_data() {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused with a message")
            << ScriptedResponse::json(json(R"({"status":false,"message":"Mobile already used"})"),
                                      422)
            << "ApiException: [422] Mobile already used";
        // When field errors come along, the first error's text is shown instead of the general
        // message "Invalid".
        QTest::newRow("validation errors")
            << ScriptedResponse::json(
                   json(R"({"message":"Invalid","errors":{"mobile":["Mobile is required"]}})"), 422)
            << "ApiException: [422] Mobile is required";
        QTest::newRow("2xx without status true or message")
            << ScriptedResponse::json(json(R"({"success":true})")) << "Failed to submit step";
        // A message does not make up for the absent status: the step still counts as refused, and
        // the message becomes the error.
        QTest::newRow("2xx with a message but no status")
            << ScriptedResponse::json(json(R"({"message":"Pending review"})")) << "Pending review";
        // The connection closed after the step went out: it may be stored, and saving again
        // sends the same values once more.
        QTest::newRow("connection closed, outcome unknown")
            << unreachable()
            << "The connection broke before the server's answer was complete. It is not known "
               "whether it was saved: saving again sends the same values once more and makes no "
               "second record.";
    }
    void refusedStep() {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, error);
        TestApp app;
        app.server().on("POST", "/setup-wizard", answer);
        SetupWizardProvider provider;
        LogCapture capture;
        QVERIFY(!runTask(provider.submitStep(QStringLiteral("customer"), Json::object())));
        QCOMPARE(provider.error, std::optional<QString>(error));
        QVERIFY(!provider.isLoading);
        // A refused step does not trigger the reload that follows an accepted one.
        QVERIFY(app.server().requestsTo("GET", "/setup-wizard").isEmpty());
        // The log line is checked for the rows with an HTTP error status; the others go without
        // this check.
        if (error.startsWith(QLatin1String("ApiException")))
            QVERIFY(
                capture.mentions(QStringLiteral("Error submitting setup wizard step customer: ")));
    }

    void sampleData() {
        TestApp app;
        // The first answer is accepted; the second has the text "ok" as its status, which is not
        // true, and is refused with the general error.
        app.server().onJson("POST", "/setup-wizard/sample-data", json(R"({"status":true})"));
        app.server().onJson("POST", "/setup-wizard/sample-data", json(R"({"status":"ok"})"));
        app.server().onJson("GET", "/setup-wizard", checklist(true));
        SetupWizardProvider provider;

        QVERIFY(runTask(provider.addSampleData()));
        // The accepted call makes two requests, the POST without a body and then the reload that
        // fills status.
        QCOMPARE(app.server().requests().size(), 2);
        const RecordedRequest sent = app.server().requests().at(0);
        QCOMPARE(sent.fullPath, QStringLiteral("/api/v1/setup-wizard/sample-data"));
        QVERIFY(sent.body.isEmpty());
        QVERIFY(provider.status.has_value());

        QVERIFY(!runTask(provider.addSampleData()));
        QCOMPARE(provider.error,
                 std::optional<QString>(QStringLiteral("Failed to add sample data")));
    }
};

KESTROVE_TEST(SetupWizardModelTest)
KESTROVE_TEST(SetupWizardProviderTest)
#include "setup_wizard_test.moc"
