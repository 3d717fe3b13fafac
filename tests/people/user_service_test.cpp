// The people service on the wire: method, path, query, headers, JSON and multipart bodies, and how
// each answer is read.

#include "people_test_support.h"
#include "records/api/api_client.h"
#include "services/api/user_service.h"
#include "support/record_ids.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QTest>
#include <stdexcept>

using namespace PeopleTest;

namespace {

// Runs the people service against a scripted test server and checks both the request it sends and
// what it makes of the answer. The helpers turn a kind's name into the matching collection, write
// form and record type, so one test body can run for several kinds as data rows. Most tests start
// a TestApp, script a response on its server, run a coroutine to its end through runTask, and then
// read the recorded request. The response has to be scripted before the task runs, and the request
// read after it. The last tests look at ids inside paths and at the text a JSON value takes in a
// multipart field.
UserService &service() {
    return UserService::instance();
}

// Returns a reference to the service's own collection, which updateOf relies on when it takes the
// address. Any name that is not one of the four compared here ends at the branch admins, so a
// misspelt kind does not fail in this function but tests the wrong collection.
const RestCollection &collectionOf(const QString &kind) {
    if (kind == QLatin1String("customers"))
        return UserService::customers();
    if (kind == QLatin1String("employees"))
        return UserService::employees();
    if (kind == QLatin1String("support-staff"))
        return UserService::supportStaff();
    if (kind == QLatin1String("accountants"))
        return UserService::accountants();
    return UserService::branchAdmins();
}

// Customers alone have their own write form; the other four kinds share one. The two differ in
// when they send JSON and in how they write null.
WriteForm formOf(const QString &kind) {
    return kind == QLatin1String("customers") ? UserService::customerForm()
                                              : UserService::personForm();
}

// Every page of the kind's list, as the holder's store asks it.
template <typename Record> QCoro::Task<QStringList> listIdsOf(QString kind) {
    // The kind comes in by value, so the coroutine frame holds its own copy while the call is
    // suspended. The raw items are fetched first and turned into typed records afterwards, so an
    // exception out of this helper can stem from either step.
    QCoro::Task<QList<Json>> call = collectionOf(kind).list();
    const QList<Json> items = co_await std::move(call);
    co_return idsOf(RestCollection::records<Record>(items));
}

// The record type is a template argument and has to be fixed at compile time, hence one branch for
// each kind. The names must match those in collectionOf, or items of one kind would be read as
// records of another.
QCoro::Task<QStringList> listIds(QString kind) {
    if (kind == QLatin1String("customers"))
        co_return co_await listIdsOf<CustomerModel>(kind);
    if (kind == QLatin1String("employees"))
        co_return co_await listIdsOf<EmployeeModel>(kind);
    if (kind == QLatin1String("support-staff"))
        co_return co_await listIdsOf<StaffModel>(kind);
    if (kind == QLatin1String("accountants"))
        co_return co_await listIdsOf<AccountantModel>(kind);
    co_return co_await listIdsOf<BranchAdminModel>(kind);
}

// An empty optional means that there is no detail to show: the answer had no data, or the id was
// one that is not sent.
QCoro::Task<std::optional<Json>> detail(QString kind, QString id) {
    co_return co_await collectionOf(kind).detail(id);
}

// The created record's id, or none.
template <typename Record>
QCoro::Task<std::optional<QString>> addOf(QString kind, Json fields, FileEntries files) {
    // The write goes out in the kind's form, and the service then reads the raw answer as a
    // record. An answer without a readable record is no error here: it becomes an empty optional,
    // which addCustomerWithPictureSendsMultipart and addAnswers count on.
    const Json answer = co_await collectionOf(kind).add(fields, files, formOf(kind));
    const WriteAnswer<Record> read = UserService::addAnswer<Record>(answer);
    if (!read.record)
        co_return std::nullopt;
    co_return read.record->id;
}

// Same dispatch as listIds, here choosing the record type that the add answer is read as.
QCoro::Task<std::optional<QString>> addKind(QString kind, Json fields, FileEntries files) {
    if (kind == QLatin1String("customers"))
        co_return co_await addOf<CustomerModel>(kind, fields, files);
    if (kind == QLatin1String("employees"))
        co_return co_await addOf<EmployeeModel>(kind, fields, files);
    if (kind == QLatin1String("support-staff"))
        co_return co_await addOf<StaffModel>(kind, fields, files);
    if (kind == QLatin1String("accountants"))
        co_return co_await addOf<AccountantModel>(kind, fields, files);
    co_return co_await addOf<BranchAdminModel>(kind, fields, files);
}

// The part of a WriteAnswer that does not depend on the record type, so that updateKind can return
// one type for five kinds. A missing recordId with confirmed set is a valid state: the save went
// through, but no matching record came back.
struct Answer {
    bool confirmed = false;
    std::optional<QString> recordId;
    QString message;
};

template <typename Record>
QCoro::Task<Answer> updateOf(QString kind, QString id, Json fields, FileEntries files) {
    // Unlike the add, no write form is passed; the service gets only the collection. That it still
    // picks the right form is checked by updatesOnTheWire, through the method and the text of
    // null.
    const WriteAnswer<Record> answer =
        co_await UserService::update<Record>(&collectionOf(kind), id, fields, files);
    co_return Answer{answer.confirmed,
                     answer.record ? std::optional<QString>(answer.record->id) : std::nullopt,
                     answer.message};
}

// The id and fields are passed on unchanged, so the rules for ids and for the form are the
// service's own and not softened by this helper.
QCoro::Task<Answer> updateKind(QString kind, QString id, Json fields, FileEntries files) {
    if (kind == QLatin1String("customers"))
        co_return co_await updateOf<CustomerModel>(kind, id, fields, files);
    if (kind == QLatin1String("employees"))
        co_return co_await updateOf<EmployeeModel>(kind, id, fields, files);
    if (kind == QLatin1String("support-staff"))
        co_return co_await updateOf<StaffModel>(kind, id, fields, files);
    if (kind == QLatin1String("accountants"))
        co_return co_await updateOf<AccountantModel>(kind, id, fields, files);
    co_return co_await updateOf<BranchAdminModel>(kind, id, fields, files);
}

// The collection does the request, while deleteConfirmed is handed in to judge the answer. Only
// that verdict is returned; the deletes test pins which bodies count as a yes.
QCoro::Task<bool> deleteKind(QString kind, QString id) {
    const DeleteAnswer answer =
        co_await collectionOf(kind).remove(id, &UserService::deleteConfirmed);
    co_return answer.confirmed;
}

// Keeps the order of the parts and any duplicates, so comparing the result with a list checks the
// order, a missing part and a surplus part at once.
QStringList partNames(const RecordedRequest &request) {
    QStringList names;
    for (const MultipartPart &part : request.parts)
        names << part.name;
    return names;
}

// A part that is absent gives "<missing>", while a part that is present but empty gives an empty
// text. Without this difference a dropped null field would pass as a field sent empty.
QString partText(const RecordedRequest &request, const QString &name) {
    const MultipartPart *part = request.part(name);
    return part ? part->text() : QStringLiteral("<missing>");
}

// What the customer form sends.
Json customerFields() {
    // The values cover the cases that the two encodings treat differently: text with outer blanks,
    // empty text, a number, nulls and a nested list. The order of the keys matters as well,
    // because the tests compare the dumped JSON and the part names in order.
    return Json{{"firstname", "Asha"},
                {"lastname", "Rao"},
                {"gender", "1"},
                {"mobile", "9876543210"},
                {"email", "asha@example.in"},
                {"password", "  my pass "},
                {"password_confirmation", "  my pass "},
                {"dob", "02/01/1990"},
                {"displayname", ""},
                {"company_name", "Acme"},
                {"landlineno", ""},
                {"tax_id", ""},
                {"branch", "2"},
                {"country_id", 101},
                {"state_id", nullptr},
                {"city_id", nullptr},
                {"city", nullptr},
                {"address", "Lane 4"},
                {"customField", Json::array({Json{{"id", 3}, {"answer", "Red"}}})}};
}

// Customers must stay first: several data functions take mid(1) to get the kinds that always send
// multipart.
const QStringList kAllKinds{"customers", "employees", "support-staff", "accountants",
                            "branch-admins"};
// Branch admins are left out here. The list also drives the detail tests, so it stands for the
// kinds tested for both reading one record and deleting it.
const QStringList kDeletableKinds{"customers", "employees", "support-staff", "accountants"};

} // namespace

// Qt Test runs a slot whose name ends in _data first and then calls the slot of the same name once
// for each row. Each such call builds its own TestApp, so requests recorded for one row are not
// counted in the next.
class UserServiceTest : public QObject {
    Q_OBJECT
private slots:
    void listsAskFiftyPerPage_data() {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : kAllKinds)
            QTest::newRow(qPrintable(kind)) << kind;
    }
    void listsAskFiftyPerPage() {
        QFETCH(QString, kind);
        TestApp app;
        app.signIn();
        // One id is a number and the other a text; both must come out as text, 1 as "1" and "b2"
        // unchanged.
        app.server().onJson("GET", pathOf(kind),
                            Json::parse(R"({"status": true, "data": [{"id": 1}, {"id": "b2"}]})"));

        QCOMPARE(runTask(listIds(kind)), (QStringList{"1", "b2"}));

        // Two records are far fewer than the fifty asked for, so the listing must stop after this
        // one request.
        QCOMPARE(app.server().requests().size(), 1);
        const RecordedRequest request = app.server().lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, pathOf(kind));
        // The whole query is compared, so any further parameter, such as a page number on the
        // first request, would fail here.
        QCOMPARE(request.rawQuery, QStringLiteral("per_page=50"));
        QCOMPARE(request.header("authorization"), QByteArray("Bearer test-token"));
        QCOMPARE(request.header("accept"), QByteArray("application/json"));
    }

    void listAnswers_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("ids");
        // When this column is true the test expects an exception and does not look at the ids
        // column.
        QTest::addColumn<bool>("fails");
        QTest::newRow("paged: data.data")
            << QByteArray(R"({"data": {"data": [{"id": 3}]}})") << QStringList{"3"} << false;
        QTest::newRow("plain list")
            << QByteArray(R"({"data": [{"id": 4}, {"id": 5}]})") << QStringList{"4", "5"} << false;
        // An object under data that holds no inner list counts as an empty list, not as an error.
        QTest::newRow("object without a list")
            << QByteArray(R"({"data": {"total": 0}})") << QStringList{} << false;
        QTest::newRow("no data") << QByteArray(R"({"status": true})") << QStringList{} << false;
        QTest::newRow("null data") << QByteArray(R"({"data": null})") << QStringList{} << false;
        // The valid record with id 4 is not returned on its own: one entry that is not an object
        // makes the whole call throw, so a list is not silently shortened.
        QTest::newRow("a text among the objects fails as a whole")
            << QByteArray(R"({"data": [{"id": 4}, "x"]})") << QStringList{} << true;
        // The list may also stand at the top of the body, without a data key around it.
        QTest::newRow("a bare list body")
            << QByteArray(R"([{"id": 6}])") << QStringList{"6"} << false;
    }
    void listAnswers() {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, ids);
        QFETCH(bool, fails);
        TestApp app;
        // The body is scripted as raw bytes, so the service has to parse exactly the text given in
        // the row.
        ScriptedResponse response;
        response.body = body;
        app.server().on("GET", "/users/customers", response);
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                     runTask(listIds(QStringLiteral("customers"))));
        } else {
            QCOMPARE(runTask(listIds(QStringLiteral("customers"))), ids);
        }
    }

    void listFailurePassesTheApiExceptionOn() {
        TestApp app;
        app.server().onJson("GET", "/users/employees", Json{{"message", "Server down"}}, 500);
        // A try block is used because the fields of the exception are checked, not just its type.
        // QFAIL is reached only when nothing was thrown.
        try {
            runTask(UserService::employees().list());
            QFAIL("no exception");
        } catch (const ApiException &error) {
            QCOMPARE(error.statusCode, 500);
            QCOMPARE(error.message, QStringLiteral("Server down"));
        }
    }

    void details_data() {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : kDeletableKinds)
            QTest::newRow(qPrintable(kind)) << kind;
    }
    void details() {
        QFETCH(QString, kind);
        TestApp app;
        app.signIn();
        // The same nested payload is used for each kind. It must come back whole and unchanged,
        // since detail hands out the content of data without reading it as a record.
        const Json payload = Json{{"customer", Json{{"id", 7}}}, {"vehicles", Json::array()}};
        app.server().onJson("GET", pathOf(kind) + "/7", Json{{"status", true}, {"data", payload}});

        const std::optional<Json> answer = runTask(detail(kind, QStringLiteral("7")));
        QVERIFY(answer);
        COMPARE_JSON(*answer, payload);
        const RecordedRequest request = app.server().lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, pathOf(kind) + "/7");
        // The page size belongs to lists only; a detail request has no query.
        QCOMPARE(request.rawQuery, QString());
        QCOMPARE(request.header("authorization"), QByteArray("Bearer test-token"));
    }

    void detailAnswers() {
        TestApp app;
        // Two answers that must be told apart: without data the detail is simply absent, but data
        // of the wrong shape, here a list, throws.
        app.server().onJson("GET", "/users/employees/1", Json{{"status", true}});
        QVERIFY(!runTask(UserService::employees().detail(QStringLiteral("1"))));
        app.server().onJson("GET", "/users/employees/2", Json{{"data", Json::array({1})}});
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 runTask(UserService::employees().detail(QStringLiteral("2"))));
    }

    void metadata() {
        TestApp app;
        app.server().onJson("GET", "/users/metadata", Json::parse(R"({"status": true, "data": {
                                "countries": [{"id": 101, "name": "India"}],
                                "branches": [{"id": 2, "branch_name": "North"}]}})"));
        // This call goes through the service instance, unlike the lists, which use the static
        // collections. The model is read from the content of data, with the branch id as a number
        // and the country name as text.
        const UserMetadataModel model = runTask(service().getUsersMetadata());
        QCOMPARE(model.countries.size(), 1);
        QCOMPARE(model.countries.first().name, QStringLiteral("India"));
        QCOMPARE(model.branches.first().id, 2);
        const RecordedRequest request = app.server().lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.rawQuery, QString());
    }

    // ---- Adds ---------------------------------------------------------------------------------

    void addCustomerWithoutPictureSendsJson() {
        TestApp app;
        app.signIn();
        // The id arrives as the number 9 and is compared below as the text "9", the form in which
        // records hold their ids.
        app.server().onJson("POST", "/users/customers",
                            Json{{"status", true}, {"data", Json{{"id", 9}, {"name", "Asha"}}}});

        const std::optional<QString> created =
            runTask(addKind(QStringLiteral("customers"), customerFields(), {}));

        QCOMPARE(created, std::optional<QString>("9"));
        const RecordedRequest request = app.server().lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QStringLiteral("/users/customers"));
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        QCOMPARE(request.header("authorization"), QByteArray("Bearer test-token"));
        // Same keys, same order, numbers stay numbers, the answers stay an array, the password
        // as typed.
        QCOMPARE(QString::fromStdString(request.json().dump()),
                 QString::fromStdString(customerFields().dump()));
        QVERIFY(request.json().at("country_id").is_number_integer());
        COMPARE_JSON(request.json().at("password"), Json("  my pass "));
    }

    void addCustomerWithPictureSendsMultipart() {
        TestApp app;
        app.signIn();
        // QTemporaryDir deletes its folder when it goes out of scope, so it has to live until the
        // request has been sent and the picture read.
        QTemporaryDir dir;
        const QString picture = writeFile(dir, QStringLiteral("photo.png"), "PNGDATA");
        // A success without data: the add goes through, yet there is no record to take an id from,
        // so the result below is empty.
        app.server().onJson("POST", "/users/customers", Json{{"status", true}});

        const std::optional<QString> created = runTask(addKind(
            QStringLiteral("customers"), customerFields(), {{QStringLiteral("image"), picture}}));

        QVERIFY(!created);
        const RecordedRequest request = app.server().lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QStringLiteral("/users/customers"));
        // Only the start is compared, because a multipart content type goes on with a boundary
        // that the test cannot know.
        QVERIFY(request.header("content-type").startsWith("multipart/form-data"));
        QCOMPARE(request.header("authorization"), QByteArray("Bearer test-token"));
        // The parts must follow the order of the form's keys, with the file after the last field.
        QStringList expectedNames = keysOf(customerFields());
        expectedNames << QStringLiteral("image");
        QCOMPARE(partNames(request), expectedNames);
        QCOMPARE(partText(request, "firstname"), QStringLiteral("Asha"));
        QCOMPARE(partText(request, "password"), QStringLiteral("  my pass "));
        QCOMPARE(partText(request, "country_id"), QStringLiteral("101"));
        // In the customer form a null is sent as the four letters "null". An empty text, as in
        // displayname below, stays an empty part and is not dropped.
        QCOMPARE(partText(request, "state_id"), QStringLiteral("null"));
        QCOMPARE(partText(request, "city"), QStringLiteral("null"));
        QCOMPARE(partText(request, "displayname"), QString());
        // A list of objects is written without quotes around keys or texts, so the answer "Red"
        // appears as a bare Red. textForms covers more of this notation.
        QCOMPARE(partText(request, "customField"), QStringLiteral("[{id: 3, answer: Red}]"));
        // The pointer can be used without a null check, because the comparison of part names above
        // has already ended the test if there is no image part.
        const MultipartPart *file = request.part("image");
        QCOMPARE(file->fileName, QStringLiteral("photo.png"));
        QCOMPARE(file->data, QByteArray("PNGDATA"));
    }

    void addOthersAlwaysSendMultipart_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("withPicture");
        // Skips customers, whose add without a picture goes out as JSON. For the other kinds the
        // content type must be multipart whether or not a file is attached.
        for (const QString &kind : kAllKinds.mid(1)) {
            QTest::addRow("%s without picture", qPrintable(kind)) << kind << false;
            QTest::addRow("%s with picture", qPrintable(kind)) << kind << true;
        }
    }
    void addOthersAlwaysSendMultipart() {
        QFETCH(QString, kind);
        QFETCH(bool, withPicture);
        TestApp app;
        app.signIn();
        // Declared outside the if, because the folder and the picture in it must still exist when
        // the task reads the file.
        QTemporaryDir dir;
        FileEntries files;
        if (withPicture)
            files.append(
                {QStringLiteral("image"), writeFile(dir, QStringLiteral("me.jpg"), "JPG")});
        app.server().onJson("POST", pathOf(kind),
                            Json{{"status", true}, {"data", Json{{"id", 31}}}});
        const Json fields =
            Json{{"firstname", "Ravi"}, {"password", " pw "},  {"branch", nullptr},
                 {"country_id", 101},   {"state_id", nullptr}, {"dob", "1990/01/02"}};

        QCOMPARE(runTask(addKind(kind, fields, files)), std::optional<QString>("31"));

        const RecordedRequest request = app.server().lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, pathOf(kind));
        QVERIFY(request.header("content-type").startsWith("multipart/form-data"));
        QStringList expectedNames{"firstname",  "password", "branch",
                                  "country_id", "state_id", "dob"};
        if (withPicture)
            expectedNames << QStringLiteral("image");
        QCOMPARE(partNames(request), expectedNames);
        QCOMPARE(partText(request, "password"), QStringLiteral(" pw "));
        // In this form null becomes an empty text, where the customer form writes "null". The part
        // itself is still sent, as the list of names above proves.
        QCOMPARE(partText(request, "branch"), QString());
        QCOMPARE(partText(request, "state_id"), QString());
        QCOMPARE(partText(request, "country_id"), QStringLiteral("101"));
        QCOMPARE(partText(request, "dob"), QStringLiteral("1990/01/02"));
        if (withPicture) {
            QCOMPARE(request.part("image")->fileName, QStringLiteral("me.jpg"));
            QCOMPARE(request.part("image")->data, QByteArray("JPG"));
        }
    }

    // The optional is empty wherever data is missing, null or not an object. A text under data
    // does not throw here, unlike the wrongly shaped data in detailAnswers.
    void addAnswers_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<std::optional<QString>>("id");
        QTest::newRow("record") << Json{{"data", Json{{"id", 9}}}} << std::optional<QString>("9");
        QTest::newRow("no data") << Json{{"status", true}} << std::optional<QString>();
        QTest::newRow("null data") << Json{{"data", nullptr}} << std::optional<QString>();
        QTest::newRow("data that is not a record")
            << Json{{"data", "created"}} << std::optional<QString>();
    }
    void addAnswers() {
        QFETCH(Json, answer);
        QFETCH(std::optional<QString>, id);
        TestApp app;
        app.server().onJson("POST", "/users/accountants", answer);
        QCOMPARE(runTask(addKind(QStringLiteral("accountants"), Json{{"firstname", "A"}}, {})), id);
    }

    void unreadablePictureSendsNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("update");
        for (const QString &kind : kAllKinds) {
            QTest::addRow("add %s", qPrintable(kind)) << kind << false;
            QTest::addRow("update %s", qPrintable(kind)) << kind << true;
        }
    }
    void unreadablePictureSendsNothing() {
        QFETCH(QString, kind);
        QFETCH(bool, update);
        TestApp app;
        QTemporaryDir dir;
        // The path lies in a fresh folder to which nothing was written, so the file is certain not
        // to exist.
        const FileEntries files{{QStringLiteral("image"), dir.filePath("missing.png")}};
        if (update) {
            QVERIFY_THROWS_EXCEPTION(
                std::runtime_error,
                runTask(updateKind(kind, "5", Json{{"firstname", "A"}}, files)));
        } else {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                     runTask(addKind(kind, Json{{"firstname", "A"}}, files)));
        }
        // The exception alone is not enough: the picture has to be read before anything is sent,
        // or the server would save the fields without it.
        QVERIFY(app.server().requests().isEmpty());
    }

    // ---- Updates ------------------------------------------------------------------------------

    void updatesOnTheWire_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("withPicture");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("multipart");
        // Qt Test stores a bare literal as a QString, which suits the kind column. The method
        // column holds a QByteArray, so its values have to be spelt out as such.
        QTest::newRow("customer without picture: JSON PUT")
            << "customers" << false << QByteArray("PUT") << false;
        QTest::newRow("customer with picture: multipart POST")
            << "customers" << true << QByteArray("POST") << true;
        for (const QString &kind : kAllKinds.mid(1)) {
            QTest::addRow("%s without picture", qPrintable(kind))
                << kind << false << QByteArray("POST") << true;
            QTest::addRow("%s with picture", qPrintable(kind))
                << kind << true << QByteArray("POST") << true;
        }
    }
    void updatesOnTheWire() {
        QFETCH(QString, kind);
        QFETCH(bool, withPicture);
        QFETCH(QByteArray, method);
        QFETCH(bool, multipart);
        TestApp app;
        app.signIn();
        QTemporaryDir dir;
        FileEntries files;
        if (withPicture)
            files.append({QStringLiteral("image"), writeFile(dir, QStringLiteral("p.png"), "IMG")});
        const Json fields = Json{
            {"firstname", "Ravi"}, {"password", " pw "}, {"state_id", nullptr}, {"country_id", 5}};
        // The response is registered under the method expected for the row, so the scripted answer
        // belongs to exactly that kind of request.
        app.server().onJson(method, pathOf(kind) + "/12", Json{{"success", true}});

        QVERIFY(runTask(updateKind(kind, QStringLiteral("12"), fields, files)).confirmed);

        const RecordedRequest request = app.server().lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.path, pathOf(kind) + "/12");
        QCOMPARE(request.header("authorization"), QByteArray("Bearer test-token"));
        // The JSON update is a real PUT. Its body must equal the fields exactly, so it has no
        // _method key, and the multipart checks below do not apply.
        if (!multipart) {
            QCOMPARE(request.header("content-type"), QByteArray("application/json"));
            QCOMPARE(QString::fromStdString(request.json().dump()),
                     QString::fromStdString(fields.dump()));
            return;
        }
        // A multipart update travels as a POST and names the intended method in a _method part.
        // That part comes after the fields and before the picture.
        QStringList expectedNames{"firstname", "password", "state_id", "country_id", "_method"};
        if (withPicture)
            expectedNames << QStringLiteral("image");
        QCOMPARE(partNames(request), expectedNames);
        QCOMPARE(partText(request, "_method"), QStringLiteral("PUT"));
        QCOMPARE(partText(request, "password"), QStringLiteral(" pw "));
        QCOMPARE(partText(request, "country_id"), QStringLiteral("5"));
        // The customer form's null is the text "null", the other forms' empty text.
        QCOMPARE(partText(request, "state_id"),
                 kind == QLatin1String("customers") ? QStringLiteral("null") : QString());
    }

    void updateAnswers_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("confirmed");
        // Each answer is matched by position with the list of expected results below, so an entry
        // added, removed or moved here needs the same change there.
        const QList<std::pair<const char *, QByteArray>> answers{
            {"success true", R"({"success": true})"},
            {"status true", R"({"status": true, "message": "Updated"})"},
            {"status as text", R"({"status": "true"})"},
            {"success as number", R"({"success": 1})"},
            {"neither flag nor data", R"({"message": "Saved?"})"},
            {"data without flags", R"({"data": {"id": 12}})"},
            {"null data", R"({"data": null})"},
            {"success false with data", R"({"success": false, "data": {"id": 12}})"},
            {"body that is not an object", "Saved"}};
        for (const QString &kind : kAllKinds) {
            // The kind matters for one answer only, the sixth: a record under data with no flag
            // confirms the update for the other kinds but not for customers. The flags themselves
            // must be the boolean true; the text "true" and the number 1 do not count.
            const bool customers = kind == QLatin1String("customers");
            // The last answer is no JSON at all: not a confirmation (see below).
            // Data beside `success` false is a refusal, not a saved record.
            const QList<bool> expected{true,       true,  false, false, false,
                                       !customers, false, false, false};
            for (qsizetype i = 0; i < answers.size(); ++i)
                QTest::addRow("%s: %s", qPrintable(kind), answers[i].first)
                    << kind << answers[i].second << expected[i];
        }
    }
    void updateAnswers() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, body);
        QFETCH(bool, confirmed);
        TestApp app;
        ScriptedResponse response;
        response.body = body;
        // The content type is changed only for the one body that is not JSON.
        if (!body.startsWith('{'))
            response.contentType = "text/plain";
        // No picture is attached in this test, so customers are updated by PUT and the other kinds
        // by POST. The registered method has to follow that rule.
        app.server().on(kind == QLatin1String("customers") ? "PUT" : "POST", pathOf(kind) + "/12",
                        response);
        if (!body.startsWith('{')) {
            // A page of a proxy or captive portal instead of the server's answer.
            try {
                runTask(updateKind(kind, QStringLiteral("12"), Json{{"firstname", "R"}}, {}));
                QFAIL("expected an ApiException");
            } catch (const ApiException &error) {
                // The HTTP status is a plain 200, so the exception comes from the unreadable body
                // and not from the status. This branch returns before the confirmed column is
                // used.
                QCOMPARE(error.statusCode, 200);
                QCOMPARE(error.message, ApiClient::invalidResponseMessage);
            }
            return;
        }
        QCOMPARE(
            runTask(updateKind(kind, QStringLiteral("12"), Json{{"firstname", "R"}}, {})).confirmed,
            confirmed);
    }

    void updateCarriesTheSavedRecordOfThatIdOnly_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<std::optional<QString>>("recordId");
        QTest::addColumn<QString>("message");
        QTest::newRow("record of the id")
            << Json{{"success", true}, {"message", "Updated"}, {"data", Json{{"id", 12}}}}
            << std::optional<QString>("12") << "Updated";
        // Record 12 was updated but the answer describes record 13. The save still counts as
        // confirmed, while the foreign record is dropped so that it cannot be taken for the one
        // saved.
        QTest::newRow("record of another id") << Json{{"success", true}, {"data", Json{{"id", 13}}}}
                                              << std::optional<QString>() << "";
        QTest::newRow("data without an id")
            << Json{{"success", true}, {"data", Json{{"updated", true}}}}
            << std::optional<QString>() << "";
        QTest::newRow("no data") << Json{{"status", true}} << std::optional<QString>() << "";
    }
    void updateCarriesTheSavedRecordOfThatIdOnly() {
        QFETCH(Json, answer);
        QFETCH(std::optional<QString>, recordId);
        QFETCH(QString, message);
        TestApp app;
        app.server().onJson("POST", "/users/employees/12", answer);
        const Answer got =
            runTask(updateKind(QStringLiteral("employees"), QStringLiteral("12"), Json{}, {}));
        // Holds for each row: whether a usable record came back has no bearing on the confirmation
        // when a flag is true.
        QVERIFY(got.confirmed);
        QCOMPARE(got.recordId, recordId);
        QCOMPARE(got.message, message);
    }

    // ---- Deletes ------------------------------------------------------------------------------

    void deletes_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("confirmed");
        for (const QString &kind : kDeletableKinds) {
            QTest::addRow("%s: status true", qPrintable(kind))
                << kind << QByteArray(R"({"status": true})") << true;
            QTest::addRow("%s: success true", qPrintable(kind))
                << kind << QByteArray(R"({"success": true})") << true;
            QTest::addRow("%s: status as text", qPrintable(kind))
                << kind << QByteArray(R"({"status": "true"})") << false;
            QTest::addRow("%s: success false", qPrintable(kind))
                << kind << QByteArray(R"({"success": false, "message": "In use"})") << false;
            // A delete that is answered with no body at all counts as done. A flag that is present
            // has to be the boolean true.
            QTest::addRow("%s: empty body", qPrintable(kind)) << kind << QByteArray() << true;
        }
    }
    void deletes() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, body);
        QFETCH(bool, confirmed);
        TestApp app;
        app.signIn();
        ScriptedResponse response;
        response.body = body;
        app.server().on("DELETE", pathOf(kind) + "/12", response);

        QCOMPARE(runTask(deleteKind(kind, QStringLiteral("12"))), confirmed);

        const RecordedRequest request = app.server().lastRequest();
        QCOMPARE(request.method, QByteArray("DELETE"));
        QCOMPARE(request.path, pathOf(kind) + "/12");
        QCOMPARE(request.header("authorization"), QByteArray("Bearer test-token"));
    }

    // ---- Ids in paths ---------------------------------------------------------------------------

    void idsThatNoServerRecordHasAreNeverSent_data() {
        // Two groups of ids: empty or made up locally, a known prefix followed by digits, and the
        // dot names, which URL rules resolve as steps in the path. With ".." a delete below
        // /users/customers would point at /users.
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << "";
        QTest::newRow("local customer") << "CUST-1712345678901";
        QTest::newRow("local employee") << "EMP-1";
        QTest::newRow("local support staff") << "STF-22";
        QTest::newRow("local accountant") << "ACC-3";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
    }
    void idsThatNoServerRecordHasAreNeverSent() {
        QFETCH(QString, id);
        TestApp app;
        // Each id is tried on each kind, so the refusal does not depend on the prefix fitting the
        // kind: "EMP-1" is refused for customers too. The refusal shows as an empty or unconfirmed
        // result, not as an exception.
        for (const QString &kind : kDeletableKinds) {
            QVERIFY(!runTask(detail(kind, id)));
            QVERIFY(!runTask(deleteKind(kind, id)));
        }
        // Branch admins join in here because they can be updated, although they are not among the
        // kinds tested for deletion.
        for (const QString &kind : kAllKinds)
            QVERIFY(!runTask(updateKind(kind, id, Json{{"firstname", "A"}}, {})).confirmed);
        QVERIFY(app.server().requests().isEmpty());
    }

    void idsArePercentEncodedAsOneSegment_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("segment");
        // The slash becomes %2F and the blank %20, so the id "a/b c" stays a single path segment
        // instead of splitting into two.
        QTest::newRow("slash and blank") << "a/b c" << QByteArray("a%2Fb%20c");
        QTest::newRow("query and fragment") << "7?x=1#f" << QByteArray("7%3Fx%3D1%23f");
        QTest::newRow("climbing up") << "../../auth/me" << QByteArray("..%2F..%2Fauth%2Fme");
        // The percent sign is itself escaped, 50% becoming 50%25; otherwise a receiver could read
        // it as the start of an escape.
        QTest::newRow("percent") << "50%" << QByteArray("50%25");
        // The letter after the digits means that this id does not match the local pattern, so it
        // is sent, and without any change.
        QTest::newRow("looks local but is not") << "CUST-12x" << QByteArray("CUST-12x");
    }
    void idsArePercentEncodedAsOneSegment() {
        QFETCH(QString, id);
        QFETCH(QByteArray, segment);
        TestApp app;
        // The request line is compared as it was sent, because a decoded path would no longer show
        // whether the slash had been escaped. The one scripted body serves the three calls.
        RawRequestLines raw(R"({"status": true, "data": {"id": 1}})");
        // The client is a shared instance, so this sends the calls below to the raw listener. It
        // has to happen before the first of them.
        ApiClient::instance().setApiBase(raw.apiBase());

        // runTask finishes each call before the next begins, which fixes the order of the recorded
        // lines: GET, DELETE, PUT. The results are ignored, as only the lines matter.
        runTask(detail(QStringLiteral("customers"), id));
        runTask(deleteKind(QStringLiteral("employees"), id));
        runTask(updateKind(QStringLiteral("customers"), id, Json{{"firstname", "A"}}, {}));

        QCOMPARE(raw.lines.size(), 3);
        QCOMPARE(raw.lines.at(0), "GET /api/v1/users/customers/" + segment + " HTTP/1.1");
        QCOMPARE(raw.lines.at(1), "DELETE /api/v1/users/employees/" + segment + " HTTP/1.1");
        QCOMPARE(raw.lines.at(2), "PUT /api/v1/users/customers/" + segment + " HTTP/1.1");
    }

    // ---- Text forms of multipart fields -------------------------------------------------------

    void textForms_data() {
        QTest::addColumn<Json>("value");
        // The second column is the text in the customer form, the third the text in the form of
        // the other kinds. They differ for null and for lists with content.
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("plain");
        QTest::newRow("text kept as typed") << Json(" a b ") << " a b "
                                            << " a b ";
        QTest::newRow("null") << Json() << "null"
                              << "";
        QTest::newRow("whole number") << Json(101) << "101"
                                      << "101";
        QTest::newRow("real number") << Json(2.5) << "2.5"
                                     << "2.5";
        QTest::newRow("flag") << Json(true) << "true"
                              << "true";
        QTest::newRow("empty list") << Json::array() << "[]"
                                    << "[]";
        // The same list in both notations. The customer form drops all quotes and puts a blank
        // after commas and colons, so the text "x" and a word without quotes look alike. The plain
        // form is compact JSON, which keeps the quotes. A null inside the list is null in both,
        // although a null on its own is empty in the plain form.
        QTest::newRow("answers")
            << Json::array({Json{{"id", 3}, {"answer", "Red"}},
                            Json{{"id", "x"}, {"answer", Json::array({"a", 1})}},
                            Json{{"id", 4}, {"answer", nullptr}}})
            << "[{id: 3, answer: Red}, {id: x, answer: [a, 1]}, {id: 4, answer: null}]"
            << R"([{"id":3,"answer":"Red"},{"id":"x","answer":["a",1]},{"id":4,"answer":null}])";
    }
    void textForms() {
        QFETCH(Json, value);
        QFETCH(QString, customer);
        QFETCH(QString, plain);
        // Both functions are static and work on the value alone, so this test needs no app and no
        // server.
        QCOMPARE(UserService::customerTextForm(value), customer);
        QCOMPARE(UserService::plainTextForm(value), plain);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included in this same
// file, after the class definition.
KESTROVE_TEST(UserServiceTest)
#include "user_service_test.moc"
