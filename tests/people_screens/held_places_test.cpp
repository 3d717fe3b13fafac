// Every form that edits an address sends back only the places its record holds or the user
// chose: a record without a state or town opens with none, and a save that changed something
// else sends no place nobody chose.

#include "core/utils/json_reader.h"
#include "models/branch_model.h"
#include "models/supplier_model.h"
#include "people_fixtures.h"
#include "people_kinds.h"
#include "screen_window.h"
#include "screens/admin/branch_form_screen.h"
#include "screens/inventory/supplier_form_screen.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_text_field.h"

#include <QTest>
#include <functional>
#include <optional>

using namespace PeopleFixtures;

Q_DECLARE_METATYPE(std::optional<QStringList>)

namespace {

// The places the server offers: India's states hold the names a record reads by default.
void scriptPlaces(TestApp &app) {
    app.signIn();
    FakeRestServer &server = app.server();
    const Json countries = Json::array({{{"id", 101}, {"name", "India"}}});
    server.onJson("GET", "/users/metadata",
                  Json{{"status", true},
                       {"data",
                        {{"countries", countries},
                         {"branches", Json::array({{{"id", 1}, {"branch_name", "Main"}},
                                                   {{"id", 2}, {"branch_name", "North"}}})}}}});
    server.onJson("GET", "/branch/metadata",
                  Json{{"status", true}, {"data", {{"countries", countries}}}});
    server.onJson("GET", "/branch/states/101",
                  Json{{"status", true},
                       {"data", Json::array({{{"id", 22}, {"name", "Maharashtra"}},
                                             {{"id", 5}, {"name", "Kerala"}}})}});
    server.onJson(
        "GET", "/branch/cities/22",
        Json{{"status", true}, {"data", Json::array({{{"id", 2707}, {"name", "Pune"}}})}});
}

// A person as the server keeps one added with the given places, the others null.
Json person(const QString &kind, const Json &countryId) {
    Json record{{"id", "E9"},          {"firstname", "Meera"},    {"lastname", "Das"},
                {"email", "m@das.in"}, {"mobile", "9000000009"},  {"gender", "female"},
                {"dob", "1990/02/03"}, {"country_id", countryId}, {"state_id", nullptr},
                {"city_id", nullptr},  {"address", "9 Lake Rd"},  {"branch_id", 2}};
    if (kind == QLatin1String("employees")) {
        record["join_date"] = "2019/06/01";
        record["designation"] = "Foreman";
    }
    if (kind == QLatin1String("staff"))
        record["role"] = "Floor Manager";
    return record;
}

Json supplier(const Json &countryId) {
    return Json{{"id", 7},
                {"company_name", "Rao Motors"},
                {"name", "Ravi Kumar"},
                {"email", "r@m.test"},
                {"mobile_no", "9847012345"},
                {"address", "MG Road"},
                {"country_id", countryId},
                {"state_id", nullptr},
                {"city_id", nullptr}};
}

Json branch() {
    return Json{{"id", 5},
                {"branch_name", "Nashik"},
                {"contact_number", "020 555"},
                {"branch_email", "n@garage.test"},
                {"branch_address", "Ring Rd"},
                {"country_id", 101},
                {"state_id", nullptr},
                {"city_id", nullptr}};
}

// An edit form of a record, the name of the text to change in it and its new value.
struct Edit {
    TestWindow::Builder form;
    QString changed;
};

Edit personEdit(const QString &kind, const Json &record) {
    const PeopleKinds::Kind k = PeopleKinds::kind(kind);
    return {[k, record](QWidget *parent) { return k.form(parent, record); },
            QStringLiteral("field_lastname")};
}

// The values of the place keys a write sent, as "key=value" (a JSON null as empty).
QStringList sentPlaces(const RecordedRequest &request) {
    QStringList fields;
    if (request.parts.isEmpty()) {
        const Json body = request.json();
        for (const auto &[key, value] : body.items())
            fields << QString::fromStdString(key) + QLatin1Char('=') + JsonReader::text(value);
    } else {
        fields = partsOf(request);
    }
    QStringList places;
    for (const QString &field : fields) {
        const QString key = field.section(QLatin1Char('='), 0, 0);
        if (key == QLatin1String("country_id") || key == QLatin1String("state_id") ||
            key == QLatin1String("city_id") || key == QLatin1String("city"))
            places << field;
    }
    return places;
}

} // namespace

class HeldPlacesTest : public QObject {
    Q_OBJECT
private slots:
    void anEditSendsNoPlaceNobodyChose_data() {
        QTest::addColumn<int>("row");
        // The place keys and values the body may hold; none: the form asks for a country and sends
        // nothing.
        QTest::addColumn<std::optional<QStringList>>("allowed");
        const std::optional<QStringList> countryOnly =
            QStringList{"country_id=101", "state_id=", "city_id=", "city="};
        const std::optional<QStringList> refused;
        QTest::newRow("customer, country only") << 0 << countryOnly;
        QTest::newRow("customer, no place") << 1 << refused;
        QTest::newRow("employee, country only") << 2 << countryOnly;
        QTest::newRow("support staff, country only") << 3 << countryOnly;
        QTest::newRow("accountant, country only") << 4 << countryOnly;
        QTest::newRow("branch administrator, country only") << 5 << countryOnly;
        QTest::newRow("supplier, country only") << 6 << countryOnly;
        QTest::newRow("supplier, no place") << 7 << refused;
        QTest::newRow("branch, country only") << 8 << countryOnly;
    }
    void anEditSendsNoPlaceNobodyChose() {
        QFETCH(int, row);
        using Allowed = std::optional<QStringList>;
        QFETCH(Allowed, allowed);
        const QList<Edit> edits{
            personEdit("customers", person("customers", 101)),
            personEdit("customers", person("customers", nullptr)),
            personEdit("employees", person("employees", 101)),
            personEdit("staff", person("staff", 101)),
            personEdit("accountants", person("accountants", 101)),
            personEdit("admins", person("admins", 101)),
            {[](QWidget *parent) {
                 return new SupplierFormScreen(SupplierModel::fromJson(supplier(101)), parent);
             },
             QStringLiteral("field_lastname")},
            {[](QWidget *parent) {
                 return new SupplierFormScreen(SupplierModel::fromJson(supplier(nullptr)), parent);
             },
             QStringLiteral("field_lastname")},
            {[](QWidget *parent) {
                 return new BranchFormScreen(BranchModel::fromJson(branch()), parent);
             },
             QStringLiteral("branchAddress")},
        };
        const Edit edit = edits.at(row);
        TestApp app;
        scriptPlaces(app);
        ScreenWindow screen(edit.form);
        AppTextField *changed = nullptr;
        QTRY_VERIFY((changed = screen.find<AppTextField>(edit.changed)));
        // The form's loads, and whatever they start, have ended.
        QVERIFY(app.allAnswered());
        QVERIFY(TestInput::retype(changed, QStringLiteral("Sharma")));
        app.server().clearRequests();
        QVERIFY(TestInput::click(screen.window(), "saveButton"));
        const auto writes = [&app] {
            QList<RecordedRequest> found;
            for (const RecordedRequest &request : app.server().requests())
                if (request.method != "GET")
                    found << request;
            return found;
        };
        if (!allowed) {
            // No country was held: none is chosen for the user, who is asked for one.
            QVERIFY(app.fence());
            QVERIFY2(writes().isEmpty(), qPrintable(sentPlaces(writes().value(0)).join('&')));
            return;
        }
        QTRY_VERIFY(!writes().isEmpty());
        QCOMPARE(writes().size(), 1);
        const RecordedRequest sent = writes().first();
        for (const QString &place : sentPlaces(sent))
            QVERIFY2(allowed->contains(place), qPrintable(place + " sent to " + sent.path));
    }
};

KESTROVE_TEST(HeldPlacesTest)
#include "held_places_test.moc"
