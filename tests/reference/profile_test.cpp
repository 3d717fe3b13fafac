/*
 * Checks how a profile record is read from and written to JSON, and how the provider fetches and
 * updates it against a scripted server. The model tests hand JSON straight to ProfileModel. The
 * provider tests build a TestApp, script the answer for a path, create a ProfileProvider, run its
 * task to the end and then look at both the provider's state and the request the server recorded.
 * The answer has to be scripted before the task runs. Both groups share one good record, so the
 * values in many assertions come from it.
 */
#include "models/profile_model.h"
#include "providers/profile_provider.h"
#include "reference_fixtures.h"
#include "support/test_registry.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace ReferenceFixtures;

// The imagePath column below keeps this type as test data, which passes through Qt's metatype
// system. The macro must stand at global scope, outside the unnamed namespace and ahead of that
// use.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The value types are mixed: mobile is a number, gender and role_id are text. Reading evens them
// out, so tests built on this record expect mobile as text and the other two as numbers.
const Json profileAnswer = json(R"({"status":true,"data":{
    "id":12,"firstname":"Asha","lastname":"Rao","display_name":"Asha R","email":"asha@g.in",
    "mobile":9876543210,"gender":"1","dob":"1990-04-02","role":"Admin","role_id":"1",
    "branch_id":3,"image_url":"cdn.example/a.png","cover_image_url":null}})");

// The profile page's field map, in its order.
Json pageFields(bool withPassword) {
    // The order of these assignments is checked: the update tests compare the part names of the
    // sent form with this same sequence.
    Json fields = Json::object();
    // A single space here and the empty mobile below are edge values: the update tests expect both
    // to reach the server untouched, neither trimmed nor dropped.
    fields["firstname"] = " ";
    fields["lastname"] = "Rao";
    fields["email"] = "asha@g.in";
    fields["mobile"] = "";
    fields["gender"] = 1;
    fields["dob"] = "1990-04-02";
    if (withPassword)
        fields["password"] = "new secret";
    return fields;
}

// Keeps order and duplicates, so comparing the result with a list catches a missing, extra,
// repeated or misplaced part.
QStringList partNames(const RecordedRequest &request) {
    QStringList names;
    for (const MultipartPart &part : request.parts)
        names.append(part.name);
    return names;
}

} // namespace

// Pins down which odd values make a whole record unreadable and which merely leave one field
// absent. A wrongly typed id refuses the record; an unusable gender does not.
class ProfileModelTest : public QObject {
    Q_OBJECT
private slots:
    void reads_data() {
        QTest::addColumn<Json>("data");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<qint64>("gender");  // -1: absent
        QTest::addColumn<QString>("mobile"); // "<absent>" when absent
        // A missing id is accepted and reads as 0, the same as a null one.
        QTest::newRow("empty object")
            << json(R"({})") << true << qint64(0) << qint64(-1) << "<absent>";
        QTest::newRow("id null") << json(R"({"id":null})") << true << qint64(0) << qint64(-1)
                                 << "<absent>";
        QTest::newRow("id whole number")
            << json(R"({"id":12,"gender":0})") << true << qint64(12) << qint64(0) << "<absent>";
        QTest::newRow("id as text")
            << json(R"({"id":"12"})") << false << qint64(0) << qint64(-1) << "<absent>";
        // The JSON parser stores 12.0 as a floating-point number, so it is refused although its
        // value is whole.
        QTest::newRow("id real") << json(R"({"id":12.0})") << false << qint64(0) << qint64(-1)
                                 << "<absent>";
        // Unlike id, gender may arrive as text: "1" reads as 1.
        QTest::newRow("gender as text")
            << json(R"({"gender":"1"})") << true << qint64(0) << qint64(1) << "<absent>";
        QTest::newRow("gender 2") << json(R"({"gender":2})") << true << qint64(0) << qint64(2)
                                  << "<absent>";
        QTest::newRow("gender not a number")
            << json(R"({"gender":"female"})") << true << qint64(0) << qint64(-1) << "<absent>";
        // 9876543210 does not fit in 32 bits, so a conversion through a narrower integer would
        // show up here as different digits.
        QTest::newRow("mobile as a number")
            << json(R"({"mobile":9876543210})") << true << qint64(0) << qint64(-1) << "9876543210";
        // An empty text is a value of its own and must not be turned into an absent one.
        QTest::newRow("mobile empty")
            << json(R"({"mobile":""})") << true << qint64(0) << qint64(-1) << "";
        QTest::newRow("not an object")
            << json(R"([1])") << false << qint64(0) << qint64(-1) << "<absent>";
    }
    void reads() {
        QFETCH(Json, data);
        QFETCH(bool, readable);
        const std::optional<ProfileModel> profile = ProfileModel::tryFromJson(data);
        QCOMPARE(profile.has_value(), readable);
        // Rows that expect a refusal pass the comparison above with no profile, so they have to
        // leave before it is dereferenced.
        if (!profile)
            return;
        QTEST(profile->id, "id");
        QTEST(profile->gender.value_or(-1), "gender");
        QTEST(profile->mobile.value_or(QStringLiteral("<absent>")), "mobile");
        // No row supplies a first name or a picture, so these defaults hold for each readable row.
        QCOMPARE(profile->firstname, QString());
        QVERIFY(!profile->imageUrl && !profile->coverImageUrl);
    }

    // Compares the dumped text rather than parsed objects, which makes key order and the explicit
    // nulls for absent values part of the check. Gender goes in as "1" and comes out as 1; mobile
    // goes in as a number and comes out quoted.
    void writesAllKeysInOrder() {
        const ProfileModel profile = ProfileModel::fromJson(profileAnswer["data"]);
        QCOMPARE(
            dumped(profile.toJson()),
            QStringLiteral(
                R"({"id":12,"firstname":"Asha","lastname":"Rao","display_name":"Asha R","email":"asha@g.in","mobile":"9876543210","gender":1,"dob":"1990-04-02","role":"Admin","role_id":1,"branch_id":3,"address":null,"country_id":null,"country_name":null,"state_id":null,"state_name":null,"city_id":null,"city_name":null,"image":null,"image_url":"cdn.example/a.png","cover_image":null,"cover_image_url":null,"date_format":null})"));
        // Reading the written form back must give an equal profile, so the nulls have to be read
        // as absent again.
        QCOMPARE(ProfileModel::fromJson(profile.toJson()), profile);
    }
};

// Each test owns its TestApp and provider, so scripted answers and held profiles are set up
// afresh.
class ProfileProviderTest : public QObject {
    Q_OBJECT
private slots:
    void fetchesProfile() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/setting/profile", profileAnswer);
        ProfileProvider provider;
        QSignalSpy spy(&provider, &ChangeNotifier::changed);
        // The coroutine runs up to its first suspension as soon as it is called, which is why
        // isLoading can be checked before anything waits for the task. The spy is attached earlier
        // so that it also sees notifications sent during this call.
        QCoro::Task<> loading = provider.fetchProfile();
        QVERIFY(provider.isLoading);
        // A QCoro task cannot be copied, so it is moved into runTask, which waits for it to
        // finish.
        runTask(std::move(loading));
        QVERIFY(!provider.isLoading);
        QVERIFY(!provider.errorMessage);
        QVERIFY(provider.profile.has_value());
        QCOMPARE(provider.profile->displayName, QStringLiteral("Asha R"));
        QCOMPARE(provider.profile->gender, std::optional<qint64>(1));
        QCOMPARE(spy.count(), 2);
        const RecordedRequest sent = app.server().lastRequest();
        QCOMPARE(sent.fullPath, QStringLiteral("/api/v1/setting/profile"));
        QCOMPARE(sent.header("authorization"), QByteArray("Bearer test-token"));
    }

    void failedFetchKeepsTheHeldProfile_data() {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("error");
        // A success status is not enough: without data the fetch counts as failed and the provider
        // reports its own text. An unreadable record, as in the next row, ends the same way.
        QTest::newRow("status true without data")
            << ScriptedResponse::json(json(R"({"status":true})")) << "Failed to load profile data.";
        QTest::newRow("id not a whole number")
            << ScriptedResponse::json(json(R"({"status":true,"data":{"id":"12","firstname":"X"}})"))
            << "Failed to load profile data.";
        // When the server sends a message with its error status, that message is what the provider
        // shows.
        QTest::newRow("server message")
            << ScriptedResponse::json(json(R"({"message":"Session expired"})"), 401)
            << "Session expired";
        QTest::newRow("unreachable")
            << unreachable() << "No internet connection. Please check your network.";
    }
    void failedFetchKeepsTheHeldProfile() {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, error);
        TestApp app;
        // Two answers are scripted for one path and are used in order: the first fetch gets the
        // good record, the second gets the failing answer. Swapping these lines would leave no
        // held profile to keep.
        app.server().onJson("GET", "/setting/profile", profileAnswer);
        app.server().on("GET", "/setting/profile", answer);
        ProfileProvider provider;
        runTask(provider.fetchProfile());
        LogCapture capture;
        runTask(provider.fetchProfile());
        QCOMPARE(provider.errorMessage, std::optional<QString>(error));
        QVERIFY(provider.profile.has_value());
        QCOMPARE(provider.profile->firstname, QStringLiteral("Asha"));
        QVERIFY(!provider.isLoading);
    }

    void updateSendsMultipartWithImage() {
        TestApp app;
        app.signIn();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString imagePath = dir.filePath(QStringLiteral("avatar.png"));
        QFile image(imagePath);
        QVERIFY(image.open(QIODevice::WriteOnly));
        // The length is given explicitly: 1 byte, 3 letters, 4 control bytes and 4 letters make
        // 12. The received part is compared with the same 12 bytes.
        image.write(QByteArray("\x89PNG\r\n\x1a\nfake", 12));
        // Closing flushes the buffered bytes to disk, so the upload, which opens the file by its
        // path, finds the full content.
        image.close();
        Json saved = profileAnswer;
        // The answer repeats the blank name from the form, so the check after the update shows
        // that reading does not trim it.
        saved["data"]["firstname"] = " ";
        app.server().onJson("POST", "/setting/profile/update", saved);
        ProfileProvider provider;

        Json fields = pageFields(true);
        // A null field is left out of the form: the expected part names below do not contain it.
        // An empty text, such as mobile, is still sent as an empty part.
        fields["unused"] = nullptr;
        QVERIFY(runTask(provider.updateProfile(fields, imagePath)));
        QCOMPARE(provider.profile->firstname, QStringLiteral(" "));
        QVERIFY(!provider.errorMessage);

        const RecordedRequest sent = app.server().lastRequest();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.fullPath, QStringLiteral("/api/v1/setting/profile/update"));
        QVERIFY(sent.header("content-type").startsWith("multipart/form-data"));
        QCOMPARE(sent.header("authorization"), QByteArray("Bearer test-token"));
        QCOMPARE(partNames(sent), QStringList({"firstname", "lastname", "email", "mobile", "gender",
                                               "dob", "password", "image"}));
        QCOMPARE(sent.part("firstname")->text(), QStringLiteral(" "));
        QCOMPARE(sent.part("mobile")->text(), QString());
        QCOMPARE(sent.part("gender")->text(), QStringLiteral("1"));
        QCOMPARE(sent.part("password")->text(), QStringLiteral("new secret"));
        // Plain fields carry no file name; that is what sets them apart from the image part.
        QVERIFY(sent.part("gender")->fileName.isEmpty());
        const MultipartPart *file = sent.part(QStringLiteral("image"));
        // The name sent is the last component of the path, not the temporary directory.
        QCOMPARE(file->fileName, QStringLiteral("avatar.png"));
        QCOMPARE(file->data, QByteArray("\x89PNG\r\n\x1a\nfake", 12));
        // The update goes out as a real POST, with no form field that overrides the method.
        QVERIFY(!sent.part(QStringLiteral("_method")));
    }

    void updateWithoutImageSendsNoFile_data() {
        QTest::addColumn<std::optional<QString>>("imagePath");
        QTest::newRow("no image") << std::optional<QString>();
        QTest::newRow("empty path") << std::optional<QString>(QString());
        // A web address means the picture is unchanged, so it must not be opened as a local file
        // or uploaded.
        QTest::newRow("picture already on the server")
            << std::optional<QString>(QStringLiteral("https://cdn.example/a.png"));
    }
    void updateWithoutImageSendsNoFile() {
        QFETCH(std::optional<QString>, imagePath);
        TestApp app;
        app.server().onJson("POST", "/setting/profile/update", profileAnswer);
        ProfileProvider provider;
        QVERIFY(runTask(provider.updateProfile(pageFields(false), imagePath)));
        const RecordedRequest sent = app.server().lastRequest();
        QCOMPARE(partNames(sent),
                 QStringList({"firstname", "lastname", "email", "mobile", "gender", "dob"}));
        for (const MultipartPart &part : sent.parts)
            QVERIFY(part.fileName.isEmpty());
    }

    void failedUpdate_data() {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("imagePath");
        QTest::addColumn<QString>("error");
        // Tells whether the service is expected to log the failure. An answer with status true but
        // no data fails without a service log line, while the other rows log one.
        QTest::addColumn<bool>("logged");
        QTest::newRow("server refuses")
            << ScriptedResponse::json(json(R"({"message":"Email taken"})"), 422) << QString()
            << "Email taken" << true;
        QTest::newRow("status true without data")
            << ScriptedResponse::json(json(R"({"status":true})")) << QString()
            << "Failed to update profile." << false;
        // The scripted answer would succeed, so the failure can come only from the image path.
        QTest::newRow("unreadable image")
            << ScriptedResponse::json(profileAnswer) << "/no/such/dir/avatar.png"
            << "Failed to update profile." << true;
    }
    void failedUpdate() {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, imagePath);
        QFETCH(QString, error);
        QFETCH(bool, logged);
        TestApp app;
        app.server().onJson("GET", "/setting/profile", profileAnswer);
        app.server().on("POST", "/setting/profile/update", answer);
        ProfileProvider provider;
        runTask(provider.fetchProfile());
        LogCapture capture;
        QVERIFY(!runTask(provider.updateProfile(pageFields(false), imagePath)));
        QCOMPARE(provider.errorMessage, std::optional<QString>(error));
        QCOMPARE(provider.profile->firstname, QStringLiteral("Asha")); // the held one stays
        QVERIFY(!provider.isLoading);
        QCOMPARE(capture.mentions(QStringLiteral("ProfileService.updateProfile Error: ")), logged);
        // The form contains this e-mail address, and a failed update must not leak it into the
        // log.
        for (const QString &line : LogCapture::lines())
            QVERIFY2(!line.contains(QLatin1String("asha@g.in")), qPrintable(line));
    }
};

// Q_OBJECT classes defined in a .cpp file need the .moc file included after their definitions, as
// done below.
KESTROVE_TEST(ProfileModelTest)
KESTROVE_TEST(ProfileProviderTest)
#include "profile_test.moc"
