/*
 * Checks how general settings and custom fields are read and written, and how SettingsProvider
 * keeps the shown settings in step with the server. The model tests turn small JSON records into
 * objects and compare a flattened text or single fields. The provider tests script the server
 * first, then fetch or save and compare what is shown before, during and after the call. A save
 * shows the merged values at once, then either reloads from the server or restores the earlier
 * values. The last test calls the service directly to see that failures are logged and returned
 * rather than thrown.
 */
#include "models/extra_system_models.h"
#include "providers/settings_provider.h"
#include "reference_fixtures.h"
#include "services/api/settings_service.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTest>

using namespace ReferenceFixtures;

namespace {

// The default currency, expected wherever a record brings none.
const QString rupee = QStringLiteral("INR (\u20B9)");

// The raw string needs the j delimiter because the currency value ends in a parenthesis followed
// by a quote, which would close a plain raw string. There is no cover_url, so flattened results
// from this record end in "-".
const Json serverSettings = json(R"j({"status":true,"data":{
    "settings":{"system_name":"Quick Fix Garage","phone_number":"022-555","email":"hi@qf.in",
                "address":"Dock Rd","currency":"USD ($)","date_format":"yyyy-mm-dd",
                "timezone":"Europe/Paris"},
    "logo_url":"cdn.example/logo.png"}})j");

// Flattens a summary into nine fields separated by bars so that one comparison covers them
// together. An empty text leaves nothing between its bars and an absent picture shows as "-",
// which keeps the two apart. A name followed by four bars thus means that phone, email and address
// are empty and the currency comes next.
QString identity(const GeneralSettingSummary &summary) {
    return QStringList({summary.systemName, summary.phoneNumber, summary.email, summary.address,
                        summary.currency, summary.dateFormat, summary.timezone,
                        summary.logoUrl.value_or(QStringLiteral("-")),
                        summary.coverUrl.value_or(QStringLiteral("-"))})
        .join(QLatin1Char('|'));
}

} // namespace

class GeneralSettingSummaryTest : public QObject {
    Q_OBJECT
private slots:
    void reads_data() {
        QTest::addColumn<Json>("data");
        QTest::addColumn<QString>("expected"); // identity(), or empty when the read must fail
        // When settings is an object, the text fields come from it alone: the outer email is
        // ignored and stays empty. The two pictures are taken from the outer level.
        QTest::newRow("settings with only a name")
            << json(
                   R"({"settings":{"system_name":"Acme"},"logo_url":"L","cover_url":"C","email":"outer@x"})")
            << QString("Acme||||" + rupee + "|dd-mm-yyyy|Asia/Kolkata|L|C");
        QTest::newRow("no settings: the data itself")
            << json(R"({"system_name":"Acme","email":"a@x","address":"Rd","timezone":"UTC"})")
            << QString("Acme||a@x|Rd|" + rupee + "|dd-mm-yyyy|UTC|-|-");
        // Null is treated like a missing key, so the fields are read from the outer object.
        QTest::newRow("settings null: the data itself")
            << json(R"({"settings":null,"system_name":"Acme"})")
            << QString("Acme||||" + rupee + "|dd-mm-yyyy|Asia/Kolkata|-|-");
        // The number 5551 becomes text. With no system_name in the record, the name falls back to
        // a default as well.
        QTest::newRow("phone as a number when phone_number is missing")
            << json(R"({"settings":{"phone":5551}})")
            << QString("Brindlecott|5551|||" + rupee + "|dd-mm-yyyy|Asia/Kolkata|-|-");
        QTest::newRow("phone_number wins over phone")
            << json(R"({"phone_number":"1","phone":"2"})")
            << QString("Brindlecott|1|||" + rupee + "|dd-mm-yyyy|Asia/Kolkata|-|-");
        // The inner logo_url is ignored, hence "-" for both pictures.
        QTest::newRow("pictures never come from settings")
            << json(R"({"settings":{"logo_url":"inner"}})")
            << QString("Brindlecott||||" + rupee + "|dd-mm-yyyy|Asia/Kolkata|-|-");
        // A settings value that is neither an object nor null refuses the record instead of
        // falling back to the outer level.
        QTest::newRow("settings a list") << json(R"({"settings":[1]})") << QString();
        QTest::newRow("settings a text") << json(R"({"settings":"x"})") << QString();
    }
    void reads() {
        QFETCH(Json, data);
        QFETCH(QString, expected);
        const std::optional<GeneralSettingSummary> summary =
            GeneralSettingSummary::tryFromJson(data);
        // An empty expectation can stand for a refused read because a flattened summary contains
        // its separators and is never empty.
        QCOMPARE(summary.has_value(), !expected.isEmpty());
        if (summary)
            QCOMPARE(identity(*summary), expected);
    }

    void writesServerKeys() {
        GeneralSettingSummary summary =
            GeneralSettingSummary::fromJson(json(R"({"system_name":"A"})"));
        // Absent pictures are left out of the output rather than written as null, so neither
        // picture key appears here.
        QCOMPARE(
            dumped(summary.toJson()),
            QStringLiteral(
                R"j({"system_name":"A","phone_number":"","email":"","address":"","currency":"INR (₹)","date_format":"dd-mm-yyyy","timezone":"Asia/Kolkata"})j"));
        // Setting one picture adds just its own key, at the end, and the other stays out.
        summary.coverUrl = QStringLiteral("c.png");
        QCOMPARE(keysOf(summary.toJson()).last(), QStringLiteral("cover_url"));
        QVERIFY(!summary.toJson().contains("logo_url"));
    }

    void copyWithKeepsZoneAndPictures() {
        const GeneralSettingSummary summary = GeneralSettingSummary::fromJson(
            json(R"({"timezone":"UTC","logo_url":"L","cover_url":"C","system_name":"Old"})"));
        // The arguments are address, currency, date format, email, phone and name. They are
        // neighbouring texts, so a swapped pair would still compile; each gets a distinct value
        // here so that the comparison reveals it. Time zone and pictures cannot be passed in this
        // call and must carry over.
        const GeneralSettingSummary copy =
            summary.copyWith("addr", "EUR", "dd/mm", "e@x", "9", "New");
        QCOMPARE(identity(copy), QStringLiteral("New|9|e@x|addr|EUR|dd/mm|UTC|L|C"));
    }
};

// Covers the several spellings in which a custom field can say that it is required or list its
// options, and the narrower form in which it is written.
class CustomFieldModelTest : public QObject {
    Q_OBJECT
private slots:
    void reads_data() {
        QTest::addColumn<Json>("record");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("required");
        QTest::addColumn<QStringList>("options");
        // Either key set to "yes" makes the field required; a "no" in the other does not cancel
        // it.
        QTest::newRow("required yes, always_visable no")
            << json(R"({"required":"yes","always_visable":"no"})") << true << true << QStringList();
        QTest::newRow("always_visable yes")
            << json(R"({"always_visable":"yes"})") << true << true << QStringList();
        // The comparison is case-sensitive, so "Yes" does not count.
        QTest::newRow("required Yes capitalised")
            << json(R"({"required":"Yes"})") << true << false << QStringList();
        QTest::newRow("is_required true")
            << json(R"({"is_required":true})") << true << true << QStringList();
        // is_required has to be the JSON boolean; the text "true" leaves the field optional.
        QTest::newRow("is_required text true")
            << json(R"({"is_required":"true"})") << true << false << QStringList();
        QTest::newRow("no option keys")
            << json(R"({"type":"radio"})") << true << false << QStringList();
        QTest::newRow("checkbox options as numbers")
            << json(R"({"checkbox_options":[1,2]})") << true << false << QStringList({"1", "2"});
        // The first option key that holds a list ends the search, even when that list is empty, so
        // radio_options is not consulted. A null, as in the next row, lets the search go on.
        QTest::newRow("empty options list wins")
            << json(R"({"options":[],"radio_options":["a"]})") << true << false << QStringList();
        QTest::newRow("null options fall through")
            << json(R"({"options":null,"radio_options":["a"]})") << true << false
            << QStringList({"a"});
        // Options of another type refuse the whole record; the text is not split at its comma.
        QTest::newRow("options not a list")
            << json(R"({"options":"a,b"})") << false << false << QStringList();
    }
    void reads() {
        QFETCH(Json, record);
        QFETCH(bool, readable);
        const std::optional<CustomFieldModel> field = CustomFieldModel::tryFromJson(record);
        QCOMPARE(field.has_value(), readable);
        if (!field)
            return;
        QTEST(field->isRequired, "required");
        QTEST(field->options, "options");
    }

    void readsDefaults() {
        const CustomFieldModel field = CustomFieldModel::fromJson(json(R"({"id":12})"));
        QCOMPARE(field.id, QStringLiteral("12"));
        QCOMPARE(field.formName, QStringLiteral("Customer"));
        QCOMPARE(field.label, QStringLiteral("Custom Field"));
        QCOMPARE(field.type, QStringLiteral("Text"));
        // A null record does not fail in fromJson, it gives a field with an empty id.
        QCOMPARE(CustomFieldModel::fromJson(Json()).id, QString());
    }

    void writes_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        // For this type the options are written twice, under options and again under c_label.
        QTest::newRow("dropdown")
            << "dropdown"
            << R"({"id":"3","form_name":"Customer","label":"Fuel","type":"dropdown","always_visable":"yes","required":"yes","options":["Petrol","Diesel"],"c_label":["Petrol","Diesel"]})";
        // The type is matched by exact case: with a capital letter both option keys disappear,
        // while the type itself is written as given.
        QTest::newRow("Dropdown capitalised")
            << "Dropdown"
            << R"({"id":"3","form_name":"Customer","label":"Fuel","type":"Dropdown","always_visable":"yes","required":"yes"})";
        QTest::newRow("radio")
            << "radio"
            << R"({"id":"3","form_name":"Customer","label":"Fuel","type":"radio","always_visable":"yes","required":"yes","options":["Petrol","Diesel"],"c_label":["Petrol","Diesel"]})";
        QTest::newRow("Checkbox capitalised")
            << "Checkbox"
            << R"({"id":"3","form_name":"Customer","label":"Fuel","type":"Checkbox","always_visable":"yes","required":"yes"})";
        QTest::newRow("text")
            << "text"
            << R"({"id":"3","form_name":"Customer","label":"Fuel","type":"text","always_visable":"yes","required":"yes"})";
    }
    void writes() {
        QFETCH(QString, type);
        QFETCH(QString, expected);
        // Each row gets the same two options and is required, so differences in the output come
        // from the type alone.
        const CustomFieldModel field(QStringLiteral("3"), QStringLiteral("Customer"),
                                     QStringLiteral("Fuel"), type, true, {"Petrol", "Diesel"});
        QCOMPARE(dumped(field.toJson()), expected);
        CustomFieldModel optional = field;
        optional.isRequired = false;
        // One flag feeds both keys. The empty fallback makes a missing key fail the comparison.
        QCOMPARE(optional.toJson().value("required", std::string()), std::string("no"));
        QCOMPARE(optional.toJson().value("always_visable", std::string()), std::string("no"));
    }
};

// The provider tests compare the flattened settings and count change notifications, since views
// depend on both being right.
class SettingsProviderTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithLocalDefaultsAndSendsNothing() {
        TestApp app;
        SettingsProvider provider;
        QVERIFY(app.fence());
        QVERIFY(app.server().requests().isEmpty());
        // Before a fetch the provider shows its own start name, which differs from the default
        // that a nameless record reads as.
        QCOMPARE(identity(provider.generalSettings),
                 QString("Lumaforge||||" + rupee + "|dd-mm-yyyy|Asia/Kolkata|-|-"));
        QVERIFY(provider.customFields.isEmpty());
    }

    void fetchReplacesIdentity() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/setting/general_setting/list", serverSettings);
        SettingsProvider provider;
        QSignalSpy spy(&provider, &ChangeNotifier::changed);
        runTask(provider.fetchGeneralSettings());
        QCOMPARE(identity(provider.generalSettings),
                 QStringLiteral("Quick Fix Garage|022-555|hi@qf.in|Dock Rd|USD ($)|yyyy-mm-dd|"
                                "Europe/Paris|cdn.example/logo.png|-"));
        // A successful settings fetch notifies once, after the new values are in place.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(app.server().lastRequest().fullPath,
                 QStringLiteral("/api/v1/setting/general_setting/list"));
        QCOMPARE(app.server().lastRequest().header("authorization"),
                 QByteArray("Bearer test-token"));
    }

    void failedFetchKeepsIdentity_data() {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::newRow("server error") << ScriptedResponse::json(json(R"({"message":"x"})"), 500);
        // Success requires the JSON boolean true; the text "true" is refused although the data
        // would be readable.
        QTest::newRow("status not the JSON true")
            << ScriptedResponse::json(json(R"({"status":"true","data":{"system_name":"X"}})"));
        QTest::newRow("data a list")
            << ScriptedResponse::json(json(R"({"status":true,"data":[]})"));
        // The outer system_name must not be used here, because the malformed settings value
        // refuses the record.
        QTest::newRow("settings not an object") << ScriptedResponse::json(
            json(R"({"status":true,"data":{"settings":"x","system_name":"X"}})"));
        QTest::newRow("unreachable") << unreachable();
    }
    void failedFetchKeepsIdentity() {
        QFETCH(ScriptedResponse, answer);
        TestApp app;
        app.server().on("GET", "/setting/general_setting/list", answer);
        SettingsProvider provider;
        QSignalSpy spy(&provider, &ChangeNotifier::changed);
        runTask(provider.fetchGeneralSettings());
        QCOMPARE(provider.generalSettings.systemName, QStringLiteral("Lumaforge"));
        // Nothing changed, so nothing is announced.
        QCOMPARE(spy.count(), 0);
    }

    // Each row gives the settings shown before the answer arrives, those shown once the save has
    // ended, and how many times the list is fetched again.
    void saveMergesAndReportsTheOutcome_data() {
        QTest::addColumn<Json>("body");
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("shownWhileSaving");
        QTest::addColumn<QString>("shownAfter");
        QTest::addColumn<int>("reloads");

        // Holds a value for each merge case: a number for the phone, a null email, and a time zone
        // and logo that are sent but not applied locally.
        const Json identityBody = json(
            R"({"system_name":"Renamed","phone_number":9800,"email":null,"address":"New Rd","currency":"EUR","date_format":"dd/mm/yyyy","timezone":"UTC","logo_url":"x.png"})");
        const QString held = "Quick Fix Garage|022-555|hi@qf.in|Dock Rd|USD "
                             "($)|yyyy-mm-dd|Europe/Paris|cdn.example/logo.png|-";
        // The held settings with the body laid over them: 9800 becomes text, the null email keeps
        // the old one, and time zone and logo stay as held.
        const QString merged = "Renamed|9800|hi@qf.in|New "
                               "Rd|EUR|dd/mm/yyyy|Europe/Paris|cdn.example/logo.png|-";
        // The 150 ms delay keeps the answer away while the intermediate state is checked.
        // Afterwards the reloaded record replaces the merged one, so the phone is 022-555 again
        // and not 9800.
        QTest::newRow("saved: reloaded from the server")
            << identityBody << late(json(R"({"status":true,"message":"Saved"})"), 150) << true
            << merged
            << "Server Name|022-555|hi@qf.in|Dock Rd|USD "
               "($)|yyyy-mm-dd|Europe/Paris|cdn.example/logo.png|-"
            << 1;
        QTest::newRow("refused: previous identity back")
            << identityBody << late(json(R"({"status":false,"message":"Invalid"})"), 150, 422)
            << false << merged << held << 0;
        // A 2xx answer alone does not count as saved; without status true the merge is undone and
        // nothing is reloaded.
        QTest::newRow("2xx without status true: previous identity back")
            << identityBody << late(json(R"({"message":"ok"})"), 150) << false << merged << held
            << 0;
        QTest::newRow("unreachable: previous identity back")
            << identityBody << unreachable() << false << merged << held << 0;
        // The body has no field to merge, so the held settings stay visible during the save, yet
        // success still triggers a reload.
        QTest::newRow("access rights only: nothing changes locally")
            << json(R"({"access_rights":{"1":{"customers":["view"]}}})")
            << late(json(R"({"status":true})"), 150) << true << held
            << "Server Name|022-555|hi@qf.in|Dock Rd|USD "
               "($)|yyyy-mm-dd|Europe/Paris|cdn.example/logo.png|-"
            << 1;
        QTest::newRow("time zone only: nothing changes locally")
            << json(R"({"timezone":"UTC"})") << late(json(R"({"status":true})"), 150) << true
            << held
            << "Server Name|022-555|hi@qf.in|Dock Rd|USD "
               "($)|yyyy-mm-dd|Europe/Paris|cdn.example/logo.png|-"
            << 1;
    }
    void saveMergesAndReportsTheOutcome() {
        QFETCH(Json, body);
        QFETCH(ScriptedResponse, answer);
        QFETCH(bool, result);
        QFETCH(QString, shownWhileSaving);
        QFETCH(QString, shownAfter);
        QFETCH(int, reloads);
        TestApp app;
        app.signIn();
        // The changed name tells the second answer from the first, which shows that the final
        // state came from a reload.
        Json reloaded = serverSettings;
        reloaded["data"]["settings"]["system_name"] = "Server Name";
        // Used in order: this answer serves the fetch that prepares the test, the next one serves
        // the reload after a save.
        app.server().onJson("GET", "/setting/general_setting/list", serverSettings);
        app.server().onJson("GET", "/setting/general_setting/list", reloaded);
        app.server().on("POST", "/setting/general_setting", answer);
        SettingsProvider provider;
        runTask(provider.fetchGeneralSettings());
        // Drops the preparing fetch from the record; otherwise the reload count at the end would
        // be one too high.
        app.server().clearRequests();

        QSignalSpy spy(&provider, &ChangeNotifier::changed);
        // The call runs until its first suspension, so the merge and its notification have already
        // happened when it returns. The checks that follow must come before runTask lets the
        // answer in.
        QCoro::Task<WriteOutcome> saving = provider.saveGeneralSettings(body);
        QCOMPARE(identity(provider.generalSettings), shownWhileSaving);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(runTask(std::move(saving)).ok, result);
        QCOMPARE(identity(provider.generalSettings), shownAfter);
        // The first notification came with the merge; the outcome must bring at least one more,
        // whether by reload or by restoring.
        QVERIFY(spy.count() >= 2);

        const RecordedRequest sent =
            app.server().requestsTo("POST", "/setting/general_setting").value(0);
        QCOMPARE(sent.fullPath, QStringLiteral("/api/v1/setting/general_setting"));
        QCOMPARE(dumped(sent.json()), dumped(body)); // the whole body, unchanged
        // The list must be fetched again after a success and left alone after a failure.
        QCOMPARE(app.server().requestsTo("GET", "/setting/general_setting/list").size(), reloads);
    }

    void serviceLogsFailures() {
        TestApp app;
        LogCapture capture;
        // No answer is scripted for this path, so the test server replies with 404. The service
        // turns the exception into a false result and a log line that carries its text.
        QVERIFY(!runTask(SettingsService::instance().updateGeneralSettings(Json::object())));
        QVERIFY(capture.mentions(QStringLiteral(
            "SettingsService.updateGeneralSettings error: ApiException: [404] Not found")));
        // The read fails the same way, but reports it with an empty optional.
        QVERIFY(!runTask(SettingsService::instance().getGeneralSettings()).has_value());
        QVERIFY(capture.mentions(QStringLiteral("SettingsService.getGeneralSettings error: ")));
    }
};

KESTROVE_TEST(GeneralSettingSummaryTest)
KESTROVE_TEST(CustomFieldModelTest)
KESTROVE_TEST(SettingsProviderTest)
#include "settings_reference_test.moc"
