/*
 * Runs the auth service against a scripted server and checks what it sends and what it makes of
 * the answer. A test builds its own TestApp, signs in if a token matters, scripts an answer for a
 * method and path, and then drives one service call to its end with runTask. The script must stand
 * before the call, since the call is answered while runTask runs. Afterwards the test looks at the
 * returned value, the thrown ApiException or the requests the server recorded.
 */
#include "auth_fixtures.h"
#include "records/api/api_client.h"
#include "services/api/auth_service.h"
#include "support/test_registry.h"

#include <QTest>

using namespace AuthFixtures;

class AuthServiceTest : public QObject {
    Q_OBJECT
private slots:
    void loginRequestOnTheWire() {
        TestApp app;
        app.signIn(QStringLiteral("left-over-token")); // must not be sent with a login
        app.server().onJson("POST", "/auth/login", fullLoginAnswer());

        // The login has blanks and a tab around it, the password blanks around and inside it. The
        // body check below expects the login trimmed but the password untouched, since blanks can
        // belong to a password.
        const AuthResponse response = runTask(AuthService::instance().login(
            QStringLiteral("  asha@garage.in \t"), QStringLiteral("  pa ss  ")));

        QCOMPARE(app.server().requests().size(), 1);
        const RecordedRequest request = app.server().lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        // Answers are scripted without the /api/v1 prefix; fullPath still has it, so a changed
        // prefix shows up here.
        QCOMPARE(request.fullPath, QStringLiteral("/api/v1/auth/login"));
        QVERIFY(!request.hasHeader("Authorization"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        // Comparing the whole body also fixes the key order and shows that no further field is
        // sent.
        QCOMPARE(request.body, QByteArray(R"({"login":"asha@garage.in","password":"  pa ss  "})"));
        QVERIFY(response.success);
        QCOMPARE(response.token, std::optional<QString>(QStringLiteral("tok-1")));
    }

    void loginPassesApiException() {
        TestApp app;
        app.server().onJson("POST", "/auth/login",
                            json(R"({"status":false,"message":"Invalid credentials"})"), 401);
        try {
            runTask(AuthService::instance().login(QStringLiteral("a"), QStringLiteral("b")));
            // QFAIL leaves the function, so a login that returns normally cannot pass by never
            // reaching the catch block.
            QFAIL("a refused login must throw");
        } catch (const ApiException &error) {
            QCOMPARE(error.statusCode, 401);
            QCOMPARE(error.message, QStringLiteral("Invalid credentials"));
        }
    }

    void profileRequestCarriesToken() {
        TestApp app;
        app.signIn(QStringLiteral("tok-9"));
        app.server().onJson("GET", "/auth/me",
                            json(R"({"status":true,"data":{"user":{"id":3,"name":"Ravi"}}})"));

        const AuthResponse response = runTask(AuthService::instance().getProfile());

        const RecordedRequest request = app.server().lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, QStringLiteral("/auth/me"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-9"));
        // QVERIFY returns on failure, so the next line never dereferences an empty user.
        QVERIFY(response.user);
        QCOMPARE(response.user->name, QStringLiteral("Ravi"));
    }

    // Logout counts as done on a JSON true under status or success, or on an empty 204. The text
    // "true" is not enough, and a server error or a dropped connection gives false, not an
    // exception.
    void logoutResult_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("dropConnection");
        QTest::addColumn<bool>("expected");
        QTest::newRow("status true") << 200 << QByteArray(R"({"status":true})") << false << true;
        QTest::newRow("success true") << 200 << QByteArray(R"({"success":true})") << false << true;
        QTest::newRow("empty 204") << 204 << QByteArray() << false << true;
        QTest::newRow("no flag") << 200 << QByteArray(R"({"message":"bye"})") << false << false;
        QTest::newRow("status text true")
            << 200 << QByteArray(R"({"status":"true"})") << false << false;
        QTest::newRow("envelope failure")
            << 200 << QByteArray(R"({"status":false})") << false << false;
        QTest::newRow("server error")
            << 500 << QByteArray(R"({"message":"boom"})") << false << false;
        QTest::newRow("connection dropped") << 200 << QByteArray() << true << false;
    }
    void logoutResult() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, dropConnection);
        QFETCH(bool, expected);
        TestApp app;
        app.signIn(QStringLiteral("tok-2"));
        ScriptedResponse response;
        response.status = status;
        response.body = body;
        response.dropConnection = dropConnection;
        app.server().on("POST", "/auth/logout", response);

        QCOMPARE(runTask(AuthService::instance().logout()), expected);

        // A write goes out once, also when the connection drops unanswered.
        const auto sent = app.server().requestsTo("POST", "/auth/logout");
        QCOMPARE(sent.size(), 1);
        for (const RecordedRequest &request : sent) {
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-2"));
            QVERIFY(request.body.isEmpty());
        }
    }
};

KESTROVE_TEST(AuthServiceTest)
#include "auth_service_test.moc"
