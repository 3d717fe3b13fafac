/*
 * Runs the settings provider against a fake REST server and checks the requests it sends, the data
 * it then holds, and the texts it reports. Creating the provider already starts a load, so a test
 * signs in and scripts the answers first, then waits for that load to end before it clears the
 * recorded requests or swaps an answer. From there it awaits one fetch, save or delete and
 * compares the requests, the message and the held sections. Accepted saves and deletes are
 * followed by a fresh read of what they changed, while failures must leave the held data alone.
 */
#include "providers/general_setting_provider.h"
#include "settings_fixtures.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace SettingsFixtures;
using Section = GeneralSettingProvider::Section;

namespace {

// The order counts, since the first test compares it with the recorded requests one by one: the
// general list first, then the seven sections. Only the first branch address is listed, because
// the second is asked only when the first gives no usable answer.
const QStringList fullLoadPaths{
    "/setting/general_setting/list", "/setting/stripe/list",
    "/setting/email_setting/list",   "/setting/timezone/list",
    "/setting/accessrights/show",    "/setting/customerOnboarding/list",
    "/setting/hours/list",           "/branch_setting/list",
};

// The holder as the root makes it, once the load its creation started has ended.
std::unique_ptr<GeneralSettingProvider> loadedProvider() {
    // The load starts here, so sign-in and scripted answers must be in place before this call.
    auto provider = std::make_unique<GeneralSettingProvider>();
    // On a timeout QTRY_VERIFY leaves its function with a bare return, which does not compile in a
    // function that returns a pointer. The void lambda gives it a place to return from. After a
    // timeout the provider is still handed back, with the test already marked as failed.
    [&] { QTRY_VERIFY(provider->loadEnded() && !provider->isLoading()); }();
    return provider;
}

// Gives one text for each request, such as "GET /setting/hours/list", in the order received and
// with repeats kept, so that one comparison checks method, path, order and number.
QStringList pathsOf(const QList<RecordedRequest> &requests) {
    QStringList paths;
    for (const RecordedRequest &request : requests)
        paths.append(request.method + QLatin1Char(' ') + request.path);
    return paths;
}

QString text(const std::optional<QString> &value) {
    return value.value_or(QStringLiteral("<none>"));
}

} // namespace

class GeneralSettingProviderTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and each data row, so the kestrove debug
    // categories are on whatever ran before. The log checks can then see messages written at debug
    // level.
    void init() { QLoggingCategory::setFilterRules(QStringLiteral("kestrove.*.debug=true")); }

    void creationLoadsTheGeneralListThenEverySectionInTurn() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        auto provider = loadedProvider();

        // Each section must be asked exactly once and in turn; a repeated or swapped request fails
        // the comparison.
        QStringList expected;
        for (const QString &path : fullLoadPaths)
            expected.append(QStringLiteral("GET ") + path);
        QCOMPARE(pathsOf(app.server().requests()), expected);

        const GeneralSettingModel &settings = *provider->settings();
        QCOMPARE(settings.id, std::optional<qint64>(1)); // "1" read as the number
        QCOMPARE(settings.countryId, std::optional<qint64>(101));
        QCOMPARE(text(settings.systemName), QStringLiteral("Brindlecott Garage"));
        QCOMPARE(text(settings.startingYear), QStringLiteral("2012"));
        QCOMPARE(text(settings.currancy), QStringLiteral("INR"));
        QCOMPARE(settings.frontendService, std::optional<qint64>(0));
        QCOMPARE(settings.defaultEmp, std::optional<qint64>(2));
        QCOMPARE(text(provider->logoUrl()), QStringLiteral("http://127.0.0.1:1/logo.png"));
        QVERIFY(!provider->coverUrl());
        QCOMPARE(provider->countries().size(), 2);
        // The cast gives both sides of QCOMPARE the same type.
        QCOMPARE(provider->section(Section::AccessRights)->size(), std::size_t(3));
        QCOMPARE(dumped(*provider->section(Section::BranchSetting)),
                 QStringLiteral(R"({"select_branch":2})"));
        // The whole timezone answer is held beside the section, and the section is that answer's
        // "data" part, so the two must agree.
        QCOMPARE(dumped(provider->timezoneResponse()->at("data")),
                 dumped(*provider->section(Section::Timezone)));
        QVERIFY(!provider->message());
        QVERIFY(!provider->loadFailed());
        // The expected object has no entry for currancy, frontendService or defaultEmp, though the
        // model read all three above. The ids go out as numbers, even the one that came in as "1".
        COMPARE_JSON(settings.toJson(),
                     json(R"({"id":1,"System_Name":"Brindlecott Garage","start_year":"2012",
                        "Phone_Number":"+91 98460 00000","Email":"hello@garage.test",
                        "address":"42 Seaport Road, Kochi","country_id":101,"state_id":1,
                        "city_id":1,"Paypal_Id":"pp-77"})"));
    }

    void secretsAreDroppedAsTheSectionsAreRead() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        // Must exist before the provider, because the load that reads the secrets, and could log
        // them, starts at creation.
        LogCapture log;
        auto provider = loadedProvider();

        // The provider remembers that a secret exists without keeping its value, so the flag is
        // true while the key is gone from the section.
        QVERIFY(provider->secretIsSet(Section::Stripe));
        QVERIFY(provider->secretIsSet(Section::Email));
        QVERIFY(!provider->section(Section::Stripe)->contains("secret_key"));
        QCOMPARE(dumped(provider->section(Section::Stripe)->at("publish_key")),
                 QStringLiteral("\"pk_live_public\""));
        QVERIFY(!provider->section(Section::Email)->contains("MAIL_PASSWORD"));
        QVERIFY(!provider->generalData()->at("settings").contains("default_password"));
        QVERIFY(provider->generalData()->contains("currencies"));

        // Joins everything held from the answers that carry secrets into one text, so a secret is
        // found under whatever key it was kept.
        const QString held =
            dumped(*provider->generalData()) + dumped(*provider->section(Section::Stripe)) +
            dumped(*provider->section(Section::Email)) + dumped(*provider->timezoneResponse());
        // The secret doubles as the failure text, which tells which of the three was found.
        for (const char *secret : {stripeSecret, smtpPassword, defaultPassword}) {
            QVERIFY2(!held.contains(QLatin1String(secret)), secret);
            QVERIFY2(!log.mentions(QLatin1String(secret)), secret);
        }
        // These two messages prove that the capture was recording; without them an empty log would
        // pass the checks above.
        QVERIFY(log.has(QStringLiteral("Fetching settings from API...")));
        QVERIFY(log.has(QStringLiteral("Settings API Response: received")));
        // The load must not have written anything to the stored preferences either.
        QVERIFY(app.plugins().preferences->values.isEmpty());
    }

    void anEmptySecretCountsAsNotSet() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        app.server().replaceJson(
            "GET", "/setting/stripe/list",
            json(R"({"status":true,"data":{"publish_key":"pk","secret_key":""}})"));
        // Both password keys are present but null, so the presence of a key alone must not set the
        // flag.
        app.server().replaceJson(
            "GET", "/setting/email_setting/list",
            json(R"({"status":true,"data":{"MAIL_PASSWORD":null,"smtp_password":null}})"));
        auto provider = loadedProvider();
        QVERIFY(!provider->secretIsSet(Section::Stripe));
        QVERIFY(!provider->secretIsSet(Section::Email));
    }

    // Each row is an answer to a second general load that must be turned down, with the exact text
    // expected in message(). The rows cover a missing "data", a refusal, a server error and data
    // of the wrong kind.
    void aFailedGeneralLoadKeepsWhatWasHeld_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no data, a message")
            << json(R"({"status":true,"message":"Nothing yet"})") << 200 << "Nothing yet";
        QTest::newRow("no data, no message")
            << json(R"({"status":true})") << 200 << "Failed to load settings";
        // A refusal inside a 200 answer is reported like a failed request, with the HTTP status in
        // brackets; a mere lack of data gives the plain message.
        QTest::newRow("status false") << json(R"({"status":false,"message":"Denied"})") << 200
                                      << "ApiException: [200] Denied";
        QTest::newRow("server error")
            << json(R"({"message":"Server down"})") << 500 << "ApiException: [500] Server down";
        // The logo and the countries are well formed here and only "settings" is wrong. The whole
        // answer must be checked before any of it is stored, or the logo would change to "x" while
        // the old settings stayed.
        QTest::newRow("settings not an object")
            << json(R"({"status":true,"data":{"settings":[1],"logo_url":"x","countries":[]}})")
            << 200 << "The settings are not an object";
    }
    void aFailedGeneralLoadKeepsWhatWasHeld() {
        QFETCH(Json, answer);
        QFETCH(int, status);
        QFETCH(QString, message);
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        auto provider = loadedProvider();
        // Drops the eight requests of the first load, so the count below covers only the second
        // one.
        app.server().clearRequests();
        app.server().replaceJson("GET", "/setting/general_setting/list", answer, status);

        runTask(provider->fetchSettings());
        QCOMPARE(text(provider->message()), message);
        QVERIFY(provider->loadFailed());
        QVERIFY(!provider->isLoading());
        QCOMPARE(app.server().requests().size(), 1); // no section is asked
        // The name, the logo and the two countries are still those of the first load, so a failed
        // load neither empties nor half replaces what is held.
        QCOMPARE(text(provider->settings()->systemName), QStringLiteral("Brindlecott Garage"));
        QCOMPARE(text(provider->logoUrl()), QStringLiteral("http://127.0.0.1:1/logo.png"));
        QCOMPARE(provider->countries().size(), 2);
    }

    void theLatestOfOverlappingLoadsWins() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        // The two answers differ only in the name, which therefore tells whose data is held.
        Json older = generalAnswer();
        older["data"]["settings"]["system_name"] = "Older Name";
        Json newer = generalAnswer();
        newer["data"]["settings"]["system_name"] = "Newer Name";
        // The creation's load is answered late, the second one at once.
        ScriptedResponse late = ScriptedResponse::json(older);
        late.delayMs = 2000; // still running while the second load ends, even under a sanitizer
        // Puts the late answer first in line; the call after it adds the quick one behind. The
        // first request therefore gets the older name and the second the newer.
        app.server().replace("GET", "/setting/general_setting/list", late);
        app.server().onJson("GET", "/setting/general_setting/list", newer);
        auto provider = std::make_unique<GeneralSettingProvider>();
        // The first request must have reached the server before the second load starts, or the
        // second load could take the late answer and the roles would be swapped.
        QTRY_COMPARE(app.server().requests().size(), 1);
        bool secondEnded = false;
        // The lambda outlives its coroutine: the coroutine reads the captures after its first wait.
        const auto fetchAgain = [&]() -> QCoro::Task<> {
            co_await provider->fetchSettings();
            secondEnded = true;
        };
        // The task is kept in a variable so that the coroutine stays owned while the event loop
        // runs.
        auto second = fetchAgain();
        QTRY_VERIFY(secondEnded);
        QCOMPARE(text(provider->settings()->systemName), QStringLiteral("Newer Name"));
        QVERIFY(provider->isLoading()); // the older load still runs
        // Waits until the late answer has come in and been dealt with. Only after that does the
        // next check show that it did not overwrite the newer name.
        QTRY_VERIFY(!provider->isLoading());
        QCOMPARE(text(provider->settings()->systemName), QStringLiteral("Newer Name"));
        // The older load stops at its general answer: one section chain only.
        QCOMPARE(app.server().requestsTo("GET", "/setting/stripe/list").size(), 1);
    }

    // The column secondAsked is the number of requests expected at the second address, and held is
    // the section afterwards as dumped text. The second address holds "5" as a string, so the
    // value also tells which answer was kept.
    void branchSettingTriesItsSecondAddress_data() {
        QTest::addColumn<Json>("first");
        QTest::addColumn<int>("firstStatus");
        QTest::addColumn<int>("secondAsked");
        QTest::addColumn<QString>("held");
        QTest::newRow("first without data")
            << json(R"({"status":true})") << 200 << 1 << R"({"select_branch":"5"})";
        // Data without a status does not count as an answer: the 1 is ignored, and the second
        // address supplies the "5".
        QTest::newRow("first without status")
            << json(R"({"data":{"select_branch":1}})") << 200 << 1 << R"({"select_branch":"5"})";
        QTest::newRow("first answers") << json(R"({"status":true,"data":{"select_branch":3}})")
                                       << 200 << 0 << R"({"select_branch":3})";
        // An error is final. The second address is tried only after an answer that lacks
        // something, not after a request that failed.
        QTest::newRow("first fails") << json(R"({"message":"gone"})") << 500 << 0 << "<none>";
        // The status and the data are both there, so the second address is not asked, but a list
        // cannot serve as this section and nothing is held.
        QTest::newRow("first data a list")
            << json(R"({"status":true,"data":[]})") << 200 << 0 << "<none>";
    }
    void branchSettingTriesItsSecondAddress() {
        QFETCH(Json, first);
        QFETCH(int, firstStatus);
        QFETCH(int, secondAsked);
        QFETCH(QString, held);
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/branch_setting/list", first, firstStatus);
        app.server().onJson("GET", "/setting/branch_setting/list",
                            json(R"({"status":true,"data":{"select_branch":"5"}})"));
        auto provider = loadedProvider(); // the general list is unscripted: no sections
        // As the creation's load never reached the sections, this call alone accounts for the
        // requests counted below.
        runTask(provider->fetchBranchSetting());
        QCOMPARE(app.server().requestsTo("GET", "/setting/branch_setting/list").size(),
                 secondAsked);
        // When nothing was kept the section is an empty optional, so it is tested before it is
        // read.
        const auto &section = provider->section(Section::BranchSetting);
        QCOMPARE(section ? dumped(*section) : QStringLiteral("<none>"), held);
    }

    void aSectionOfTheWrongKindChangesNothing() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        auto provider = loadedProvider();
        // The two sections want opposite kinds: the hours get a list where an object is needed,
        // and the access rights an object where a list is needed.
        app.server().replaceJson("GET", "/setting/hours/list",
                                 json(R"({"status":true,"data":[]})"));
        app.server().replaceJson("GET", "/setting/accessrights/show",
                                 json(R"({"status":true,"data":{"role":1}})"));
        LogCapture log;
        // Attached after the first load, so it counts only the notices of the two fetches below.
        QSignalSpy spy(provider.get(), &ChangeNotifier::changed);
        runTask(provider->fetchHours());
        runTask(provider->fetchAccessRights());
        // The one change readers hear of: each section's failure, shown beside what is held.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(provider->sectionFailure(Section::Hours),
                 std::optional<QString>(QStringLiteral("The answer's data is not an object")));
        QCOMPARE(provider->sectionFailure(Section::AccessRights),
                 std::optional<QString>(QStringLiteral("The answer's data is not a list")));
        // The object from the first load is still there, with its "holidays" key, though the
        // newest answer was an empty list.
        QVERIFY(provider->section(Section::Hours)->contains("holidays"));
        // The tables read with the section stay as the last good answer left them.
        const auto rows = [](const QList<HoursEntry> &entries) {
            QStringList texts;
            for (const HoursEntry &entry : entries)
                texts << QStringList{entry.id,
                                     entry.wholeId ? QStringLiteral("whole") : QStringLiteral("-"),
                                     entry.first, entry.second, entry.third}
                             .join(QLatin1Char('|'));
            return texts;
        };
        // The id "abc" is not a whole number; the entry is kept with its id as text and marked
        // "-". The two bars side by side in that line are an empty second text.
        QCOMPARE(rows(provider->businessHours()),
                 QStringList({"1|whole|Monday|09:00 AM|06:00 PM", "abc|-|Sunday||01:00 PM"}));
        QCOMPARE(rows(provider->holidays()),
                 QStringList({"7|whole|2026-01-26|Republic Day|Closed"}));
        QCOMPARE(provider->section(Section::AccessRights)->size(), std::size_t(3));
        // The failure is also logged, with a prefix that names the section; the cause that follows
        // is left open here.
        QVERIFY(log.hasStartingWith(QStringLiteral("Error fetching business hours: ")));
        QVERIFY(log.hasStartingWith(QStringLiteral("Error fetching access rights: ")));
    }

    // Each row names a save, the address it posts to, the list it reads again and the text for a
    // refusal without a message. Holidays and business hours both read the hours list, because
    // that one section holds both tables.
    void yesNoSavesPostRefetchAndReport_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("refetch");
        QTest::addColumn<QString>("defaultFailure");
        QTest::newRow("timezone") << "timezone"
                                  << "/setting/timezone/store"
                                  << "/setting/timezone/list"
                                  << "Failed to save Timezone settings";
        // The 12 at the end of the path is the id given to saveAccessRights below.
        QTest::newRow("access rights") << "access"
                                       << "/setting/accessrights/access_store/12"
                                       << "/setting/accessrights/show"
                                       << "Failed to update access rights";
        QTest::newRow("onboarding") << "onboarding"
                                    << "/setting/customerOnboarding/store"
                                    << "/setting/customerOnboarding/list"
                                    << "Failed to save customer onboarding";
        QTest::newRow("holiday") << "holiday"
                                 << "/setting/holiday/store"
                                 << "/setting/hours/list"
                                 << "Failed to save holiday";
        QTest::newRow("hours") << "hours"
                               << "/setting/hours/store"
                               << "/setting/hours/list"
                               << "Failed to save business hour";
        QTest::newRow("branch") << "branch"
                                << "/branch_setting/store"
                                << "/branch_setting/list"
                                << "Failed to update branch setting";
    }
    void yesNoSavesPostRefetchAndReport() {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(QString, refetch);
        QFETCH(QString, defaultFailure);
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        auto provider = loadedProvider();
        const Json body = json(R"({"a":"1","b":2})");
        // Picks the method by the row's operation name. A name that matches none of the tests runs
        // the branch save, so a new data row needs its own case here.
        const auto run = [&] {
            if (operation == "timezone")
                return runTask(provider->saveTimezoneSetting(body));
            if (operation == "access")
                return runTask(provider->saveAccessRights(12, body));
            if (operation == "onboarding")
                return runTask(provider->saveCustomerOnboarding(body));
            if (operation == "holiday")
                return runTask(provider->saveHoliday(body));
            if (operation == "hours")
                return runTask(provider->saveBusinessHours(body));
            return runTask(provider->saveBranchSetting(body));
        };

        // Accepted: the body as given, then the section read again.
        app.server().clearRequests();
        app.server().replaceJson("POST", path, ok);
        QVERIFY(run());
        // Exactly two requests, the save first: reading before the save would bring back the old
        // section.
        QCOMPARE(pathsOf(app.server().requests()), QStringList({"POST " + path, "GET " + refetch}));
        // Compared as dumped text, so the string "1" and the number 2 must both arrive with their
        // own types.
        QCOMPARE(dumped(app.server().requests().at(0).json()), dumped(body));
        QVERIFY(!provider->message());
        QVERIFY(!provider->isLoading());

        // Refused with and without a message, and failed.
        app.server().replaceJson("POST", path, json(R"({"message":"Day is required"})"));
        // A refusal at the first branch address leads to the second, so that one must refuse too.
        // Its text is "second", yet the message expected below is the first address's "Day is
        // required".
        if (operation == "branch")
            app.server().replaceJson("POST", "/setting/branch_setting/store",
                                     json(R"({"message":"second"})"));
        QVERIFY(!run());
        QCOMPARE(text(provider->message()), QStringLiteral("Day is required"));
        // The string "true" is not the boolean, so this answer is a refusal. It carries no
        // message, which brings out the default text of the row.
        app.server().replaceJson("POST", path, json(R"({"status":"true"})"));
        if (operation == "branch")
            app.server().replaceJson("POST", "/setting/branch_setting/store", json(R"({})"));
        QVERIFY(!run());
        QCOMPARE(text(provider->message()), defaultFailure);
        // A failed request reports the HTTP status along with the server's message, unlike the
        // refusals above, which came with 200.
        app.server().replaceJson("POST", path, json(R"({"status":false,"message":"Invalid day"})"),
                                 422);
        app.server().clearRequests();
        QVERIFY(!run());
        QCOMPARE(text(provider->message()), QStringLiteral("ApiException: [422] Invalid day"));
        QCOMPARE(app.server().requests().size(), 1); // no second address after a failure
        QVERIFY(!provider->isLoading());
    }

    // Only the two save addresses are scripted. The first refuses, even with a message, and the
    // second accepts, so the save as a whole counts as done.
    void branchSaveFallsBackToTheSecondAddress() {
        TestApp app;
        app.signIn();
        auto provider = loadedProvider();
        app.server().onJson("POST", "/branch_setting/store", json(R"({"message":"old"})"));
        app.server().onJson("POST", "/setting/branch_setting/store", ok);
        QVERIFY(runTask(provider->saveBranchSetting(json(R"({"select_branch":"2"})"))));
        // The second address must get the same body as the first, unchanged.
        COMPARE_JSON(app.server().requestsTo("POST", "/setting/branch_setting/store").at(0).json(),
                     json(R"({"select_branch":"2"})"));
    }

    void saveSettingsSendsJsonOrMultipart() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        auto provider = loadedProvider();
        // Holds a text, a null, a boolean and a number, because JSON and multipart carry these
        // differently.
        const Json body = json(R"({"System_Name":"New","state_id":null,"flag":true,"n":7})");

        app.server().onJson("POST", "/setting/general_setting/store", ok);
        app.server().clearRequests();
        QVERIFY(runTask(provider->saveSettings(body)).ok);
        QCOMPARE(dumped(app.server().requests().at(0).json()), dumped(body)); // null stays
        // Looks only at the request right after the save. The reload it starts goes on to the
        // sections and may still be running here, so the full list is not yet settled.
        QCOMPARE(pathsOf(app.server().requests()).mid(1, 1),
                 QStringList({"GET /setting/general_setting/list"}));
        // The reload must end before the requests are cleared, or its late ones would mix with
        // those of the upload.
        QTRY_VERIFY(!provider->isLoading());

        QTemporaryDir dir;
        const QString cover = dir.filePath(QStringLiteral("cover.png"));
        QFile file(cover);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("PNGDATA");
        // Closing writes the buffered bytes to disk, so the upload finds a complete file.
        file.close();
        app.server().clearRequests();
        // The second argument is the logo, left out here, and the third the cover. One picture is
        // enough to turn the request into multipart.
        QVERIFY(runTask(provider->saveSettings(body, std::nullopt, cover)).ok);
        const RecordedRequest upload = app.server().requests().at(0);
        QStringList parts;
        // Shows a file part by its file name and a plain part by its text, so both kinds fit in
        // one list.
        for (const MultipartPart &part : upload.parts)
            parts.append(part.name + '=' + (part.fileName.isEmpty() ? part.text() : part.fileName));
        // The null state_id has no part at all, while the JSON form kept it. The boolean and the
        // number go as the texts "true" and "7", and the picture follows the fields.
        QCOMPARE(parts,
                 QStringList({"System_Name=New", "flag=true", "n=7", "Cover_Image=cover.png"}));
        // The upload goes out as a plain POST, without a header that asks the server to treat it
        // as another method.
        QVERIFY(!upload.hasHeader("x-http-method-override"));
    }

    // A refusal in a 200 answer gives "Exception: " and a text, and a failed request gives
    // "ApiException: " with the status. Without a server message the default depends on the way of
    // sending, so the withPicture column picks between JSON and multipart.
    void aRefusedSaveSettingsGivesItsText_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("withPicture");
        QTest::addColumn<QString>("expected");
        QTest::newRow("refused") << json(R"({"message":"Name taken"})") << 200 << false
                                 << "Exception: Name taken";
        QTest::newRow("refused, no message")
            << json(R"({})") << 200 << false << "Exception: Failed to save settings";
        QTest::newRow("refused upload, no message")
            << json(R"({})") << 200 << true << "Exception: Failed to upload settings with images";
        QTest::newRow("failed") << json(R"({"message":"Bad"})") << 422 << false
                                << "ApiException: [422] Bad";
    }
    void aRefusedSaveSettingsGivesItsText() {
        QFETCH(Json, answer);
        QFETCH(int, status);
        QFETCH(bool, withPicture);
        QFETCH(QString, expected);
        TestApp app;
        app.signIn();
        // Nothing is scripted for the creation's load, so it ends without data. The save under
        // test does not need any.
        auto provider = loadedProvider();
        QTemporaryDir dir;
        const QString logo = dir.filePath(QStringLiteral("logo.png"));
        QFile file(logo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        app.server().onJson("POST", "/setting/general_setting/store", answer, status);
        // The logo is passed only for the upload row; an empty optional keeps the request as JSON.
        const WriteOutcome outcome = runTask(
            provider->saveSettings(json(R"({"System_Name":"A"})"),
                                   withPicture ? std::optional<QString>(logo) : std::nullopt));
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.message, expected);
        // The same text is given to the caller and left in the provider, so a page can read it
        // from either place.
        QCOMPARE(text(provider->message()), expected);
        QVERIFY(!provider->isLoading());
    }

    void deletesRefetchTheHours_data() {
        QTest::addColumn<bool>("holiday");
        QTest::newRow("holiday") << true;
        QTest::newRow("business hour") << false;
    }
    // Both deletes use the id 7 and differ only in path and log text, so one body serves the two
    // rows.
    void deletesRefetchTheHours() {
        QFETCH(bool, holiday);
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        auto provider = loadedProvider();
        const QString path = holiday ? QStringLiteral("/setting/deleteholiday/7")
                                     : QStringLiteral("/setting/deletehours/7");
        const auto run = [&] {
            return runTask(holiday ? provider->deleteHoliday(7) : provider->deleteBusinessHour(7));
        };
        app.server().replaceJson("DELETE", path, ok);
        app.server().clearRequests();
        QSignalSpy spy(provider.get(), &ChangeNotifier::changed);
        QVERIFY(run());
        // Both kinds of delete read the hours list again, since the holidays and the business
        // hours come from it.
        QCOMPARE(pathsOf(app.server().requests()),
                 QStringList({"DELETE " + path, "GET /setting/hours/list"}));
        QCOMPARE(spy.count(), 1); // the hours only: the flag never moves

        // Started only now, so it holds nothing from the accepted delete.
        LogCapture log;
        app.server().replaceJson("DELETE", path, json(R"({"message":"No such id"})"), 404);
        QVERIFY(!run());
        // A failed delete leaves no message in the provider, unlike a failed save. The caller
        // learns of it from the false result, and the cause goes to the log alone.
        QVERIFY(!provider->message());
        QVERIFY(log.has((holiday ? QStringLiteral("Error deleting holiday: ")
                                 : QStringLiteral("Error deleting business hour: ")) +
                        QStringLiteral("ApiException: [404] No such id")));
    }

    void testEmailAnswersWhetherTheServerSentIt() {
        TestApp app;
        app.signIn();
        auto provider = loadedProvider();
        // The unscripted load has already left a failure text. Keeping it here lets the end of the
        // test show that sending a test mail does not touch it, whether it works or not.
        const QString before = text(provider->message());
        app.server().replaceJson("POST", "/setting/email_setting/sendTest", ok);
        QVERIFY(runTask(provider->sendTestEmail(QStringLiteral("a@b.test"))));
        COMPARE_JSON(app.server().lastRequest().json(), json(R"({"email":"a@b.test"})"));
        // A server error comes back as false rather than as an exception, so the caller needs no
        // handler.
        app.server().replaceJson("POST", "/setting/email_setting/sendTest",
                                 json(R"({"message":"SMTP down"})"), 500);
        QVERIFY(!runTask(provider->sendTestEmail(QStringLiteral("a@b.test"))));
        // A 200 answer that does not confirm the sending also counts as not sent.
        app.server().replaceJson("POST", "/setting/email_setting/sendTest", json(R"({})"));
        QVERIFY(!runTask(provider->sendTestEmail(QStringLiteral("a@b.test"))));
        QCOMPARE(text(provider->message()), before); // the load's failure, untouched
    }

    // Ids may come as numbers or as strings, and a comparison that minded the type would drop some
    // of the matching states and cities.
    void statesAndCitiesCompareIdsAsNumbers() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        auto provider = loadedProvider();
        runTask(provider->fetchStates(101));
        QStringList names;
        for (const Json &state : provider->states())
            names.append(QString::fromStdString(state.at("name").get<std::string>()));
        QCOMPARE(names, QStringList({"Kerala", "Karnataka"}));
        runTask(provider->fetchCities(1));
        QCOMPARE(provider->cities().size(), 2); // 1 and "1"
        // No state belongs to country 999, so the list is emptied rather than left with the states
        // of country 101. The cities are a list of their own, changed here only by fetchCities.
        runTask(provider->fetchStates(999));
        QVERIFY(provider->states().isEmpty());
        QCOMPARE(provider->cities().size(), 2); // kept
    }

    // The first argument is the position in the access rights list, not an id, and the change
    // lands in the held section itself.
    void permissionsAreTickedInPlace() {
        TestApp app;
        app.signIn();
        scriptFullLoad(app.server());
        auto provider = loadedProvider();
        provider->setPermission(0, QStringLiteral("add_customer"), true);
        // The third entry has the text "none" where the others have an object. The call must leave
        // it as it is instead of replacing it or throwing.
        provider->setPermission(2, QStringLiteral("view"), true); // no permissions object
        const Json &rights = *provider->section(Section::AccessRights);
        // Only the named key becomes true. The others keep their place and their mixed forms, such
        // as 1, "yes" and false, so ticking one does not tidy up the rest.
        QCOMPARE(
            dumped(rights.at(0).at("permissions")),
            QStringLiteral(
                R"({"view_customer":1,"add_customer":true,"edit_vehicle":"yes","delete_invoice":false})"));
        QCOMPARE(dumped(rights.at(2).at("permissions")), QStringLiteral("\"none\""));
    }
};

KESTROVE_TEST(GeneralSettingProviderTest)
#include "general_setting_provider_test.moc"
