/*
 * Starts backend processes, sends them plain HTTP requests and checks the JSON that comes back;
 * one test also checks what the detail screens make of it. JSON requests go through send(), which
 * blocks until the reply is finished. Tests that add records or load a seed file start a backend
 * of their own, while two that only read share m_plain and m_seeded, made on first need and
 * dropped in cleanupTestCase. Records asked for by count are made after the start line, so such a
 * backend is read only once its log says they are in.
 */
#include "e2e_session.h"
#include "records/common/elided_label.h"
#include "screens/users/accountant_screens.h"
#include "screens/users/customer_screens.h"
#include "screens/users/employee_screens.h"
#include "screens/users/support_staff_screens.h"
#include "support/record_ids.h"
#include "support/test_registry.h"

#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

using Json = nlohmann::ordered_json;

namespace {

// Makes the panel; its argument is the id of the customer the test added first, if any.
using PanelFactory = std::function<QWidget *(const QString &addedId)>;

// The status stays 0 when no HTTP answer came at all, so comparing it with 200 or 201 also catches
// a failed connection.
struct Answer {
    int status = 0;
    Json body;
};

// One request to the backend with the dev token, waited for; the answer's status and JSON body.
Answer send(const QString &apiBase, const QString &path, const QString &token, const QString &query,
            const Json *body) {
    QUrl url(apiBase + path);
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setRawHeader("Accept", "application/json");
    // The manager lives only as long as this call, and the reply belongs to it, so status and body
    // are copied into the answer before returning.
    QNetworkAccessManager manager;
    QNetworkReply *reply = nullptr;
    if (body) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        reply = manager.post(request, QByteArray::fromStdString(body->dump()));
    } else {
        reply = manager.get(request);
    }
    // The reply makes progress only while events run. Quitting on finished is connected before
    // exec(), so the signal cannot be missed.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray text = reply->readAll();
    // With exceptions off, text that is not JSON gives a discarded value instead of throwing here;
    // a test that checks the status first then fails on that.
    answer.body = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    reply->deleteLater();
    return answer;
}

Answer getJson(const QString &apiBase, const QString &path, const QString &token,
               const QString &query = QString()) {
    return send(apiBase, path, token, query, nullptr);
}

Answer postJson(const QString &apiBase, const QString &path, const QString &token,
                const Json &body) {
    return send(apiBase, path, token, QString(), &body);
}

// Callers look for a whole label text in this list, so a label that merely contains the wanted
// words does not match. Hidden labels are included too.
QStringList labelTexts(QWidget *root) {
    QStringList texts;
    // A label and value drawn as one rich text names its plain line accessibly.
    for (QLabel *label : root->findChildren<QLabel *>())
        texts << label->text() << label->accessibleName();
    for (ElidedLabel *label : root->findChildren<ElidedLabel *>())
        texts.append(label->text());
    return texts;
}

// A seed file with customers 4 to `last`, beside the three built-in ones.
QString writeManyCustomers(const QTemporaryDir &dir, int last) {
    Json customers = Json::array();
    // Ids 1 to 3 belong to the built-in customers, so the file starts at 4: with last = 60 it
    // holds 57 records and the backend lists 60. A file that cannot be opened gives an empty path.
    for (int id = 4; id <= last; ++id)
        customers.push_back({{"id", std::to_string(id)},
                             {"firstname", "Customer"},
                             {"lastname", std::to_string(id)},
                             {"email", "c" + std::to_string(id) + "@example.com"}});
    const QString path = dir.filePath(QStringLiteral("customers.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QByteArray::fromStdString(Json{{"/users/customers", customers}}.dump()));
    return path;
}

// The dev account's token on `backend`, signed in with a plain request.
QString tokenOf(const DevBackend &backend) {
    // Signing in needs no token yet, so an empty one is passed. An answer without a token in its
    // data gives an empty string, which the callers test for.
    const Answer answer = postJson(backend.apiBase(), QStringLiteral("/auth/login"), QString(),
                                   {{"login", DevBackend::login.toStdString()},
                                    {"password", DevBackend::password.toStdString()}});
    return QString::fromStdString(answer.body["data"].value("token", std::string()));
}

// A value as text: a string as it is, anything else as JSON.
QString textOf(const Json &value) {
    // This lets an id sent as the string "5" in one answer equal the number 5 in another. A null
    // becomes the text null.
    return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
}

// How many records a list answer says it has: its paging's `total`, else the list's length.
int listedCount(const Json &body) {
    const Json &data = body["data"];
    if (data.is_array())
        return int(data.size());
    // A paged answer carries only one page of rows, so its length would be too small. A missing
    // total gives -1, which cannot slip through the seed test: -1 in both answers fails against -1
    // + 40.
    return data.value("total", -1);
}

// The rows of a list answer, wherever its shape keeps them.
Json rowsOf(const Json &body) {
    const Json &data = body["data"];
    if (data.is_array())
        return data;
    // A paged answer is an object with its rows in one of its members. The first array found is
    // taken, so the member's name does not matter; with no array the result is an empty list,
    // which the seed test refuses.
    for (const auto &[key, value] : data.items()) {
        if (value.is_array())
            return value;
    }
    return Json::array();
}

// A backend started with `arguments` and signed in.
struct SignedInBackend {
    // The members are initialised in the order they are declared, so backend must stay above
    // token: signing in needs the address that starting it gives. After a failed start no login is
    // tried, and an empty token tells the tests of either failure.
    explicit SignedInBackend(const QStringList &arguments)
        : backend(arguments)
        , token(backend.apiBase().isEmpty() ? QString() : tokenOf(backend)) {}
    DevBackend backend;
    QString token;
};

// With the 3 built-in customers this makes 43, which still fits the one page of 50 the test asks
// for.
constexpr int kMadeCount = 40;

} // namespace

// The test table can only hold types known to Qt's meta-type system. The macro specialises a Qt
// template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(PanelFactory)

// What the development backend answers, read by the program's own screens where it has them.
class DevBackendAnswersTest : public QObject {
    Q_OBJECT
private slots:
    void detailPanelsShowThePersonAndWhatBelongsToThem_data() {
        // The table holds factories and not widgets, because it is filled before the test signs in
        // and before the added customer has an id.
        QTest::addColumn<PanelFactory>("panel");
        QTest::addColumn<QStringList>("shown");

        // Only the id is set in the models of this table, so a name, address or phone number found
        // on the panel must have come from the backend's answer.
        CustomerModel rohan;
        rohan.id = QStringLiteral("3");
        QTest::newRow("customer with vehicles, a quotation, an invoice, a payment")
            << PanelFactory([rohan](const QString &) { return new CustomerDetailScreen(rohan); })
            << QStringList{"Rohan Mehta",
                           "rohan.mehta@example.com",
                           "9876500003",
                           "22 Station Road, Bengaluru, Karnataka",
                           "Hyundai Creta",
                           "Royal Enfield Classic 350",
                           "Plate: KA01CD5678 | Chassis: MA3KA01CD5678C2 | Odo: 28730",
                           "JC-0002 - Hyundai Creta",
                           "QT-0001 - ₹8500",
                           "INV-0002 - ₹12500",
                           "₹5000 - Cash",
                           "Bengaluru East"};
        QTest::newRow("customer without vehicles")
            << PanelFactory([](const QString &addedId) {
                   // This customer is added by the test itself, so the id is known only when the
                   // factory is called. With nothing recorded for her, the panel has to show its
                   // texts for empty sections.
                   CustomerModel kavya;
                   kavya.id = addedId;
                   return new CustomerDetailScreen(kavya);
               })
            << QStringList{"Kavya Rao", "kavya.rao@example.com", "No vehicle details available",
                           "No job cards available"};
        EmployeeModel vikram;
        vikram.id = QStringLiteral("1");
        QTest::newRow("employee with a paid service")
            << PanelFactory([vikram](const QString &) { return new EmployeeDetailScreen(vikram); })
            << QStringList{"Vikram Patil", "vikram.patil@example.com", "3 Karve Road",
                           "Town/City: Pune",
                           // %1: the day the backend moved its first service to.
                           "JC-0001 | %1", "Aarav Sharma || Maruti Suzuki Swift"};
        StaffModel ramesh;
        ramesh.id = QStringLiteral("1");
        QTest::newRow("support staff") << PanelFactory([ramesh](const QString &) {
            return new SupportStaffDetailScreen(ramesh);
        }) << QStringList{"Ramesh Jadhav", "ramesh.jadhav@example.com", "9876520001",
                          "9 FC Road",     "State: Maharashtra",        "Town/City: Pune"};
        AccountantModel meera;
        meera.id = QStringLiteral("2");
        QTest::newRow("accountant")
            << PanelFactory([meera](const QString &) { return new AccountantDetailScreen(meera); })
            << QStringList{"Meera Iyer",       "meera.iyer@example.com",
                           "9876530002",       "5 Koramangala 4th Block",
                           "State: Karnataka", "Town/City: Bengaluru"};
    }

    void detailPanelsShowThePersonAndWhatBelongsToThem() {
        QFETCH(PanelFactory, panel);
        QFETCH(QStringList, shown);
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        DevBackend &backend = session.backend();
        const QString token = session.token();
        // A customer of one's own, who has nothing yet.
        const Answer added = postJson(
            backend.apiBase(), QStringLiteral("/users/customers"), token,
            {{"firstname", "Kavya"}, {"lastname", "Rao"}, {"email", "kavya.rao@example.com"}});
        QCOMPARE(added.status, 201);
        const QString addedId = QString::fromStdString(added.body["data"]["id"].get<std::string>());

        const Answer firstService =
            getJson(backend.apiBase(), QStringLiteral("/services/1"), token);
        // The service day depends on when the backend runs, so it is asked for and not written in
        // the table.
        const QString firstDay = QString::fromStdString(
            firstService.body["data"]["service"].value("service_date", std::string()));
        // QFETCH gives a local copy, so the texts can be changed in place. Rows without the
        // placeholder come through unaltered.
        for (QString &text : shown)
            text.replace(QStringLiteral("%1"), firstDay);

        // Declared after the session, so the panel is destroyed before the backend it reads from
        // is stopped.
        std::unique_ptr<QWidget> screen(panel(addedId));
        screen->resize(700, 760);
        screen->show();
        // The panel fills in after it is shown, so each text is waited for. On failure the message
        // is the text that did not appear.
        for (const QString &text : shown)
            QTRY_VERIFY2(labelTexts(screen.get()).contains(text), qPrintable(text));
        // Checked once and last: before the waits, a panel that had loaded nothing yet would pass.
        QVERIFY(!labelTexts(screen.get()).contains(QStringLiteral("Data not available")));
    }

    // The list says as many vehicles as the customer's detail shows, also after one is added.
    void customersCountTheirVehicles() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        DevBackend &backend = session.backend();
        const QString token = session.token();
        // The counts the list gives are those of the vehicle records, before and after an add.
        const auto listedCounts = [&] {
            const Answer list =
                getJson(backend.apiBase(), QStringLiteral("/users/customers"), token);
            QMap<QString, int> counts;
            for (const Json &customer : list.body["data"])
                counts.insert(QString::fromStdString(customer["id"].get<std::string>()),
                              customer["vehicles_count"].get<int>());
            return counts;
        };
        const auto recordCounts = [&] {
            const Answer vehicles = getJson(backend.apiBase(), QStringLiteral("/vehicles"), token);
            // A customer without vehicles appears in no vehicle record, but the customer list
            // gives a count of 0. The zeros put in first keep the two maps equal in that case;
            // without them the key would be missing here.
            QMap<QString, int> counts{{"1", 0}, {"2", 0}, {"3", 0}};
            const Json &data = vehicles.body["data"];
            // The vehicles may come as a plain list or as a page object with the rows under its
            // own data member; both are read.
            for (const Json &vehicle : data.is_object() ? data["data"] : data)
                ++counts[QString::fromStdString(vehicle["customer_id"].get<std::string>())];
            return counts;
        };
        const QMap<QString, int> before = listedCounts();
        QCOMPARE(before, recordCounts());

        // As the vehicle form sends it: the owner, type, brand and fuel by id.
        const Json vehicle = {{"customer", "2"},      {"vehical_id", "4"},
                              {"vehicabrand", "3"},   {"fueltype", "2"},
                              {"modelname", "Nexon"}, {"number_plate", "MH01ZZ0001"}};
        QCOMPARE(postJson(backend.apiBase(), QStringLiteral("/vehicles"), token, vehicle).status,
                 201);
        // The whole map is compared again, so the add must raise customer 2 by one and leave the
        // other customers' counts as they were.
        QMap<QString, int> expected = before;
        ++expected["2"];
        QCOMPARE(listedCounts(), expected);

        const Answer detail =
            getJson(backend.apiBase(), QStringLiteral("/users/customers/2"), token);
        // The detail gives the number twice, as a field and as the length of its vehicle list, and
        // both must agree with the customer list.
        QCOMPARE(detail.body["data"]["customer"]["vehicles_count"].get<int>(), expected["2"]);
        QCOMPARE(int(detail.body["data"]["vehicles"].size()), expected["2"]);
        QStringList names;
        for (const Json &row : detail.body["data"]["vehicles"])
            names.append(QString::fromStdString(row["brand_model_name"].get<std::string>()));
        // The request named the brand only by id 3, so the word Tata shows that the backend looked
        // the brand up and joined it with the model name.
        QVERIFY2(names.contains(QStringLiteral("Tata Nexon")), qPrintable(names.join(", ")));
    }

    void listsArePagedWhenAskedForPages_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("firstId");
        QTest::addColumn<int>("currentPage");
        QTest::addColumn<int>("lastPage");
        QTest::addColumn<int>("perPage");

        // The list has 60 customers with ids 1 to 60. At 50 a page that is 60 / 50 rounded up, 2
        // pages: ids 1 to 50, then the 10 from 51.
        QTest::newRow("first page of 50") << "per_page=50" << 50 << "1" << 1 << 2 << 50;
        QTest::newRow("second page of 50") << "per_page=50&page=2" << 10 << "51" << 2 << 2 << 50;
        // A page past the end is still answered with status 200: no rows, its own number 3 as
        // current page, and 2 as the last.
        QTest::newRow("past the last page") << "per_page=50&page=3" << 0 << "" << 3 << 2 << 50;
        // Without per_page a page has 15 rows, so 60 customers fill 4 pages and the fourth starts
        // at 3 x 15 + 1 = 46.
        QTest::newRow("page alone: 15 a page") << "page=4" << 15 << "46" << 4 << 4 << 15;
        // Values that are no count are not refused: the size falls back to 15 and the page to 1.
        QTest::newRow("odd values") << "per_page=x&page=-2" << 15 << "1" << 1 << 4 << 15;
        // The size is cut to 1000, and the answer reports the 1000 it used and not the 100000
        // asked for. All 60 rows then fit one page.
        QTest::newRow("too large a page") << "per_page=100000" << 60 << "1" << 1 << 1 << 1000;
    }

    void listsArePagedWhenAskedForPages() {
        QFETCH(QString, query);
        QFETCH(int, count);
        QFETCH(QString, firstId);
        QFETCH(int, currentPage);
        QFETCH(int, lastPage);
        QFETCH(int, perPage);
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        QTemporaryDir dir;
        E2eSession session({QStringLiteral("--seed"), writeManyCustomers(dir, 60)});
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        DevBackend &backend = session.backend();
        const QString token = session.token();

        const Answer answer =
            getJson(backend.apiBase(), QStringLiteral("/users/customers"), token, query);
        QCOMPARE(answer.status, 200);
        const Json &data = answer.body["data"];
        QVERIFY(data.is_object());
        QCOMPARE(int(data["data"].size()), count);
        // The page past the end has no first row, and constFirst() must not be called on an empty
        // list.
        if (count > 0)
            QCOMPARE(idsOf(data["data"]).constFirst(), firstId);
        QCOMPARE(data["current_page"].get<int>(), currentPage);
        QCOMPARE(data["last_page"].get<int>(), lastPage);
        QCOMPARE(data["per_page"].get<int>(), perPage);
        // The total counts the whole list, so it is 60 on whichever page is asked for, the empty
        // one too.
        QCOMPARE(data["total"].get<int>(), 60);
    }

    // Asked for a workshop's volume, every list holds that many records more than the built-in
    // seeds, in the shape and paging of the list.
    void aSeedCountAddsThatManyRecordsToEveryList_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");

        // Two of the lists below are asked for without paging. listedCount() and rowsOf() take
        // both shapes, so the test needs no case for them.
        const QString paged = QStringLiteral("per_page=50&page=1");
        QTest::newRow("customers") << "/users/customers" << paged;
        QTest::newRow("vehicles") << "/vehicles" << paged;
        QTest::newRow("services") << "/services" << paged;
        QTest::newRow("job cards") << "/jobcards" << paged;
        QTest::newRow("gate passes, one list") << "/gatepass/list" << QString();
        QTest::newRow("invoices") << "/invoices" << paged;
        QTest::newRow("quotations") << "/quotations" << paged;
        QTest::newRow("registration taxes") << "/rto" << paged;
        QTest::newRow("vehicle sales") << "/vehicle-sales" << paged;
        QTest::newRow("part sales, one list") << "/sales-part" << QString();
        QTest::newRow("suppliers") << "/inventory/suppliers" << paged;
        QTest::newRow("products") << "/inventory/products" << paged;
        QTest::newRow("purchases") << "/inventory/purchases" << paged;
        QTest::newRow("notes") << "/notes" << paged;
    }

    void aSeedCountAddsThatManyRecordsToEveryList() {
        QFETCH(QString, path);
        QFETCH(QString, query);
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        // Both are started on the first row and kept for the rest. Qt Test runs the slots in the
        // order they are declared, and this one must stay before the template test: that one makes
        // m_plain alone, and this check would then leave m_seeded null.
        if (!m_plain) {
            m_plain = std::make_unique<SignedInBackend>(QStringList());
            m_seeded = std::make_unique<SignedInBackend>(
                QStringList{QStringLiteral("--seed-count"), QString::number(kMadeCount)});
        }
        QVERIFY2(!m_plain->token.isEmpty(), qPrintable(m_plain->backend.error()));
        QVERIFY2(!m_seeded->token.isEmpty(), qPrintable(m_seeded->backend.error()));
        // The records are made while the server already answers; it says when they are in.
        QTRY_COMPARE_WITH_TIMEOUT(
            m_seeded->backend.logged(
                QStringLiteral("Seeded %1 records in each list").arg(kMadeCount)),
            1, 20000);

        const Answer plain = getJson(m_plain->backend.apiBase(), path, m_plain->token, query);
        const Answer seeded = getJson(m_seeded->backend.apiBase(), path, m_seeded->token, query);
        QCOMPARE(seeded.status, 200);
        // For the customers this is 3 in the plain backend and 43 in the seeded one. A fixed
        // number per list would have to follow each change of the built-in seeds.
        QCOMPARE(listedCount(seeded.body), listedCount(plain.body) + kMadeCount);
        // The made records look like the built-in ones: no field the built-in rows lack.
        std::set<std::string> builtInKeys;
        // Keys are gathered over all the built-in rows returned, because one row may carry a field
        // that another leaves out.
        for (const Json &row : rowsOf(plain.body))
            for (const auto &[key, value] : row.items())
                builtInKeys.insert(key);
        const Json rows = rowsOf(seeded.body);
        // Without this an empty list would pass, as the loop below would have nothing to check.
        QVERIFY(!rows.empty());
        for (const Json &row : rows) {
            QVERIFY(row.contains("id"));
            // The check goes one way: an added field fails and is named in the message, while a
            // field that a made row leaves out goes unnoticed, except for the id.
            for (const auto &[key, value] : row.items())
                QVERIFY2(builtInKeys.count(key) == 1, key.c_str());
        }
    }

    // A made service, its job card and its vehicle belong together, as a workshop's do.
    void madeRecordsLinkToEachOther() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        // Asked through the environment this time.
        qputenv("KESTROVE_DEV_SEED_COUNT", "12");
        // The child copies this process's environment when it is constructed, so the variable must
        // be set before this line. It is removed right after, or the backends started by later
        // tests would be seeded as well.
        SignedInBackend seeded({});
        qunsetenv("KESTROVE_DEV_SEED_COUNT");
        QVERIFY2(!seeded.token.isEmpty(), qPrintable(seeded.backend.error()));
        QTRY_COMPARE_WITH_TIMEOUT(
            seeded.backend.logged(QStringLiteral("Seeded 12 records in each list")), 1, 20000);
        const QString api = seeded.backend.apiBase();

        // The last service stored is the last one made.
        const Json services = rowsOf(getJson(api, QStringLiteral("/services"), seeded.token).body);
        // Taking the last row relies on the list keeping the order in which records were stored.
        // The job card below is taken the same way, so the two must have been made as a pair.
        const Json service = services.back();
        const Json vehicle =
            getJson(api,
                    QStringLiteral("/vehicles/%1")
                        .arg(QString::fromStdString(service["vehicle_id"].get<std::string>())),
                    seeded.token)
                .body["data"]["vehicle"];
        // The number plate and the owner are stored on the service and on the vehicle alike.
        // Comparing them as text lets an id be a string in one and a number in the other.
        QCOMPARE(textOf(service["number_plate"]), textOf(vehicle["number_plate"]));
        QCOMPARE(textOf(service["customer_id"]), textOf(vehicle["customer_id"]));
        const Json customer =
            getJson(api,
                    QStringLiteral("/users/customers/%1")
                        .arg(QString::fromStdString(service["customer_id"].get<std::string>())),
                    seeded.token)
                .body["data"]["customer"];
        QCOMPARE(textOf(service["customer_name"]),
                 textOf(customer["firstname"]) + QLatin1Char(' ') + textOf(customer["lastname"]));

        const Json jobCards = rowsOf(getJson(api, QStringLiteral("/jobcards"), seeded.token).body);
        QCOMPARE(textOf(jobCards.back()["job_no"]), textOf(service["job_no"]));
        QCOMPARE(textOf(jobCards.back()["service_id"]), textOf(service["id"]));
        // Every made number is its record's own.
        QSet<QString> numbers;
        for (const Json &row : services)
            numbers.insert(QString::fromStdString(row["job_no"].get<std::string>()));
        // The set drops repeats, so equal sizes mean no two services share a job number: 12
        // services with one repeat would give 11.
        QCOMPARE(numbers.size(), qsizetype(services.size()));
    }

    void aSeedCountThatIsNoCountStopsTheBackend_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("below zero") << QStringList{"--seed-count", "-3"};
        QTest::newRow("not a number") << QStringList{"--seed-count", "many"};
        QTest::newRow("past a million") << QStringList{"--seed-count", "1000001"};
    }

    void aSeedCountThatIsNoCountStopsTheBackend() {
        QFETCH(QStringList, arguments);
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        // A bare DevBackend is used, since nothing can be signed in to. Its constructor stops
        // waiting when the process exits and puts the child's stderr into error(), which is where
        // the message is looked for.
        DevBackend backend(arguments);
        QVERIFY(backend.apiBase().isEmpty());
        QVERIFY2(backend.error().contains(QStringLiteral("seed count must be a whole number")),
                 qPrintable(backend.error()));
    }

    // The template gallery's previews are pages as large as a card shows them on a screen of
    // pixel ratio 2 (about 270 pixels wide there): none is scaled up and blurred.
    void templatePreviewsAreLargeEnoughForTheGallery() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        // Only the plain backend is needed here. If the seed test has run, its backend is used
        // again; if this test runs alone, it starts one.
        if (!m_plain)
            m_plain = std::make_unique<SignedInBackend>(QStringList());
        QVERIFY2(!m_plain->token.isEmpty(), qPrintable(m_plain->backend.error()));
        const Answer answer = getJson(m_plain->backend.apiBase(),
                                      QStringLiteral("/invoices/templates"), m_plain->token);
        const Json &templates = answer.body["data"]["templates"];
        QVERIFY(templates.is_array() && !templates.empty());
        QNetworkAccessManager manager;
        // The picture is fetched from the address in the answer, without a token, so it must be
        // readable without signing in. Only the first template's picture is looked at.
        QNetworkReply *reply =
            manager.get(QNetworkRequest(QUrl(textOf(templates.front()["image_url"]))));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QImage picture = QImage::fromData(reply->readAll());
        reply->deleteLater();
        // Data that is no picture, such as an error page, gives a null image and stops here,
        // before its size is compared.
        QVERIFY(!picture.isNull());
        // 270 pixels at a pixel ratio of 2 make 540.
        QVERIFY2(picture.width() >= 540, qPrintable(QString::number(picture.width())));
        QVERIFY(picture.height() > picture.width()); // a page, upright
    }

    // Qt Test calls this once after the last test, wherever it is declared. Resetting destroys the
    // backends and so ends their processes; if the tests were skipped the pointers are null and
    // nothing happens.
    void cleanupTestCase() {
        m_plain.reset();
        m_seeded.reset();
    }

    void thePagesTogetherHoldTheWholeListOnce() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        QTemporaryDir dir;
        E2eSession session({QStringLiteral("--seed"), writeManyCustomers(dir, 60)});
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));
        DevBackend &backend = session.backend();
        const QString token = session.token();
        const QString path = QStringLiteral("/users/customers");

        // Without paging the whole list comes as it always did: a list under `data`.
        const Answer whole = getJson(backend.apiBase(), path, token);
        QVERIFY(whole.body["data"].is_array());
        const QStringList all = idsOf(whole.body["data"]);
        QCOMPARE(all.size(), 60);

        QStringList paged;
        // Two pages of 50 cover the 60 customers, 50 and then 10. A larger seed file would need
        // more rounds.
        for (int page = 1; page <= 2; ++page) {
            const Answer answer = getJson(backend.apiBase(), path, token,
                                          QStringLiteral("per_page=50&page=%1").arg(page));
            paged += idsOf(answer.body["data"]["data"]);
        }
        // Comparing the lists and not just their sizes finds a customer that is repeated, left out
        // or out of order where one page meets the next.
        QCOMPARE(paged, all);
    }

private:
    // Null until a test needs them. The 14 rows of the seed test share this pair, where a pair per
    // row would mean 28 processes. Tests using them may only read: a record added to one would
    // upset the comparison of their counts.
    std::unique_ptr<SignedInBackend> m_plain;
    std::unique_ptr<SignedInBackend> m_seeded;
};

KESTROVE_TEST(DevBackendAnswersTest)
#include "dev_backend_answers_test.moc"
