/*
 * Drives AuthProvider through login, restore, background profile refresh and logout against a
 * scripted server and fake stores. The tests script the answers, run the provider's tasks to their
 * end and then compare three views of the session: what the provider shows, what StorageService
 * and the fake stores hold, and which requests reached the server. Preferences and credential
 * store have to be prepared before the store's start-up load, and the provider is made after it.
 * Answers with a delay hold a refresh back, so that the state before and after it can be told
 * apart.
 */
#include "auth_fixtures.h"
#include "providers/auth_provider.h"
#include "records/api/api_client.h"
#include "support/log_capture.h"
#include "support/test_registry.h"

#include <QPointer>
#include <QTest>
#include <stdexcept>

using namespace AuthFixtures;

namespace {

// The blanks around both values matter: the login is expected on the wire without them, the
// password with them. Values without blanks could not show the difference.
const QString typedLogin = QStringLiteral("  asha@garage.in  ");
const QString typedPassword = QStringLiteral(" secret pw ");

// A preferences store that refuses, or fails hard on, one key.
class FaultyPreferences : public FakePreferences {
public:
    // Each field names one key; calls for other keys go through to FakePreferences, so a login can
    // get part of its data written before it fails.
    QString refusedKey;    // setValue answers false
    QString throwingKey;   // setValue throws
    QString unreadableKey; // value throws
    std::optional<QVariant> value(const QString &key) const override {
        if (key == unreadableKey)
            throw std::runtime_error("disk unreadable");
        return FakePreferences::value(key);
    }
    // The throw is tested before the refusal, so a key named in both fields throws. Either way the
    // base class is not reached and the map keeps the value it had for that key.
    bool setValue(const QString &key, const QVariant &value) override {
        if (key == throwingKey)
            throw std::runtime_error("disk full");
        if (key == refusedKey)
            return false;
        return FakePreferences::setValue(key, value);
    }
};

// Puts a faulty preferences store in place of the test's fake, keeping what it held.
FaultyPreferences *installFaultyPreferences(TestApp &app) {
    // The values are copied while app.plugins().preferences still points to the earlier fake. The
    // raw pointer is taken before the move, because faulty is empty afterwards and the registry
    // owns the store.
    auto faulty = std::make_unique<FaultyPreferences>();
    faulty->values = app.plugins().preferences->values;
    FaultyPreferences *raw = faulty.get();
    PluginRegistry::instance().registerPreferences(std::move(faulty));
    // The test app's own pointer has to follow, otherwise storedText() and direct looks at values
    // would go to the replaced store instead of the registered one.
    app.plugins().preferences = raw;
    return raw;
}

// The loading flag as listeners saw it at each notification.
struct LoadingTrace {
    // The connection lives as long as the provider, but the lambda also holds a pointer to this
    // trace. The trace must therefore stay in place and alive while the provider can still notify.
    explicit LoadingTrace(AuthProvider &auth) {
        QObject::connect(&auth, &ChangeNotifier::changed, &auth, [this, &auth] {
            loading.append(auth.isLoading());
            errors.append(auth.errorMessage().value_or(QStringLiteral("-")));
        });
    }
    // Both lists grow together, so the same index in each describes one notification; a dash in
    // errors means no error was shown at that moment.
    QList<bool> loading;
    QStringList errors;
};

// Starts the session store as start-up does.
void startStore() {
    runTask(StorageService::instance().init());
}

// Lets a request that is still on its way complete: the probe is answered after it.
void settleAfter(TestApp &app, int delayMs) {
    // The delay has to outlast what is left of the awaited request's own delay: a refresh answered
    // after 400 ms is covered by a probe of 800 ms. A failed check below only leaves this helper,
    // so the calling test goes on, though it is marked as failed.
    ScriptedResponse probe = ScriptedResponse::json(Json{{"status", true}});
    probe.delayMs = delayMs;
    app.server().on("GET", "/probe", probe);
    runTask(ApiClient::instance().get(QStringLiteral("/probe")));
    QVERIFY(app.allAnswered());
}

// Lets an absent value share a text column with real ones. A value that is itself a single dash
// could not be told from an absent one, so no row may use it as data.
QString orDash(const std::optional<QString> &text) {
    return text.value_or(QStringLiteral("-"));
}

} // namespace

// Each test makes its own TestApp first, then runs the store's start-up load and only then creates
// the provider. A new test should keep that order, since the provider works on what the store has
// loaded.
class AuthProviderTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives one server answer and the full state expected after it. The texts for user,
    // role and permissions serve twice: login() compares them with the preferences, and a dash
    // also means that the provider must hold no such object.
    void login_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("dropConnection");
        QTest::addColumn<bool>("rememberMe");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("error"); // "-" for none
        QTest::addColumn<QString>("token"); // stored token, "-" for none
        QTest::addColumn<QString>("user");  // stored texts, "-" for none
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("permissions");
        QTest::addColumn<QString>("displayName");

        // Expected when a login fails and the answer has nothing fit to show: no message, only
        // blanks, or the word Success beside a missing token.
        const QString failed = QStringLiteral("Login failed. Please verify your credentials.");
        const auto body = [](const Json &value) { return QByteArray::fromStdString(value.dump()); };

        QTest::newRow("full answer, remember me")
            << 200 << body(fullLoginAnswer()) << false << true << true << "-"
            << "tok-1" << storedUserOfFullAnswer << storedRoleOfFullAnswer
            << storedPermissionsOfFullAnswer << "Asha Rao";
        // Role and permissions that the server leaves out stay absent instead of being stored as
        // empty objects. With remember off the row still expects success, and login() then expects
        // the flag stored as false and the login saved.
        QTest::newRow("success flag only, no role or permissions, remember off")
            << 200
            << QByteArray(
                   R"({"success":true,"data":{"token":"tok-2","user":{"id":5,"name":"Ravi"}}})")
            << false << false << true << "-"
            << "tok-2"
            << R"({"id":5,"name":"Ravi","email":"","mobile_no":null,"gender":null,"address":null,"image":null,"branch_id":null,"created_at":null})"
            << "-"
            << "-"
            << "Ravi";
        // The token alone decides whether the login succeeds. Without a user or role to name, the
        // display name falls back to User.
        QTest::newRow("token without user")
            << 200 << QByteArray(R"({"status":true,"data":{"token":"tok-3"}})") << false << true
            << true << "-"
            << "tok-3"
            << "-"
            << "-"
            << "-"
            << "User";
        QTest::newRow("status only as text true")
            << 200 << QByteArray(R"({"status":"true","data":{"token":"tok-4"}})") << false << true
            << false << failed << "-"
            << "-"
            << "-"
            << "-"
            << "User";
        // The server claims success, but without a token there is no session. Its message would
        // read as good news beside a failure, so the general text is expected instead.
        QTest::newRow("success without token, message Success")
            << 200 << QByteArray(R"({"status":true,"message":"Success","data":{}})") << false
            << true << false << failed << "-"
            << "-"
            << "-"
            << "-"
            << "User";
        QTest::newRow("success without token, no message")
            << 200 << QByteArray(R"({"status":true,"data":{"user":{"id":1,"name":"Asha"}}})")
            << false << true << false << failed << "-"
            << "-"
            << "-"
            << "-"
            << "User";
        // An empty token counts as no token. Unlike the row with the message Success, this message
        // explains the failure and is therefore shown as it came.
        QTest::newRow("empty token with the server's message")
            << 200
            << QByteArray(
                   R"({"status":true,"message":"Account awaiting approval","data":{"token":""}})")
            << false << true << false << "Account awaiting approval"
            << "-"
            << "-"
            << "-"
            << "-"
            << "User";
        QTest::newRow("no flag, no message")
            << 200 << QByteArray("{}") << false << true << false << failed << "-"
            << "-"
            << "-"
            << "-"
            << "User";
        QTest::newRow("blank message")
            << 200 << QByteArray(R"({"message":"  "})") << false << true << false << failed << "-"
            << "-"
            << "-"
            << "-"
            << "User";
        // Valid JSON that is not an object must end as an ordinary failed login, not as an
        // unexpected error.
        QTest::newRow("list answer")
            << 200 << QByteArray("[1,2]") << false << true << false << failed << "-"
            << "-"
            << "-"
            << "-"
            << "User";
        QTest::newRow("refused with 401")
            << 401 << QByteArray(R"({"status":false,"message":"Invalid credentials"})") << false
            << true << false << "Invalid credentials"
            << "-"
            << "-"
            << "-"
            << "-"
            << "User";
        QTest::newRow("envelope failure inside 200")
            << 200 << QByteArray(R"({"status":false,"message":"Account disabled"})") << false
            << true << false << "Account disabled"
            << "-"
            << "-"
            << "-"
            << "-"
            << "User";
        // The text of the field error wins over the outer message: the user sees that the login
        // field is required, not just Invalid.
        QTest::newRow("validation errors")
            << 422
            << QByteArray(
                   R"({"message":"Invalid","errors":{"login":["The login field is required."]}})")
            << false << true << false << "The login field is required."
            << "-"
            << "-"
            << "-"
            << "-"
            << "User";
        // The body is no JSON, so none of it may reach the user; a general text stands in for it.
        QTest::newRow("server error page")
            << 500 << QByteArray("<html>boom</html>") << false << true << false
            << "Something went wrong. Please try again."
            << "-"
            << "-"
            << "-"
            << "-"
            << "User";
        // The status and empty body are only fillers here, since the dropped connection means that
        // no answer arrives.
        QTest::newRow("connection dropped") << 200 << QByteArray() << true << true << false
                                            << "No internet connection. Please check your network."
                                            << "-"
                                            << "-"
                                            << "-"
                                            << "-"
                                            << "User";
    }
    void login() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, dropConnection);
        QFETCH(bool, rememberMe);
        QFETCH(bool, result);
        QFETCH(QString, error);
        QFETCH(QString, token);
        QFETCH(QString, user);
        QFETCH(QString, role);
        QFETCH(QString, permissions);
        QFETCH(QString, displayName);

        TestApp app;
        startStore();
        ScriptedResponse answer;
        answer.status = status;
        answer.body = body;
        answer.dropConnection = dropConnection;
        app.server().on("POST", "/auth/login", answer);
        AuthProvider auth;
        // Attached before the call, so that the notification sent when the login starts is
        // recorded too.
        LoadingTrace trace(auth);

        QCOMPARE(runTask(auth.login(typedLogin, typedPassword, rememberMe)), result);

        // What went over the wire: no token, the login trimmed, the password as typed.
        // A write goes out once, also when the connection drops unanswered.
        const auto sent = app.server().requestsTo("POST", "/auth/login");
        QCOMPARE(sent.size(), 1);
        for (const RecordedRequest &request : sent) {
            QVERIFY(!request.hasHeader("Authorization"));
            QCOMPARE(dumped(request.json()),
                     QStringLiteral(R"({"login":"asha@garage.in","password":" secret pw "})"));
        }

        // What the holder shows.
        QCOMPARE(trace.loading, (QList<bool>{true, false}));
        // The first notification comes while the login is running, before its outcome is known, so
        // it must show no error even in the rows that fail.
        QCOMPARE(trace.errors.first(), QStringLiteral("-"));
        QCOMPARE(orDash(auth.errorMessage()), error);
        QCOMPARE(auth.isAuthenticated(), result);
        QCOMPARE(orDash(auth.token()), token);
        QCOMPARE(auth.userDisplayName(), displayName);
        QCOMPARE(auth.user().has_value(), user != QLatin1String("-"));
        QCOMPARE(auth.role().has_value(), role != QLatin1String("-"));
        QCOMPARE(auth.permissions().has_value(), permissions != QLatin1String("-"));
        // A failed login must not take over the choice made for it, so the flag is true only when
        // the login succeeded and remember was on. The saved login does not depend on the flag:
        // after success the trimmed login is held in both cases.
        QCOMPARE(auth.rememberMe(), result && rememberMe);
        QCOMPARE(orDash(auth.savedLogin()), result ? QStringLiteral("asha@garage.in") : "-");

        // What is stored: the token in the credential store only, the rest in the preferences.
        QCOMPARE(orDash(storedToken(app)), token);
        // The service has to agree with the credential store, after a failure as well: a token
        // that only one of them still knew would leave half a session.
        QCOMPARE(orDash(StorageService::instance().getTokenSync()), token);
        QVERIFY(!app.plugins().preferences->values.contains(StorageService::tokenKey));
        QCOMPARE(orDash(storedText(app, StorageService::userDataKey)), user);
        QCOMPARE(orDash(storedText(app, StorageService::roleDataKey)), role);
        QCOMPARE(orDash(storedText(app, StorageService::permissionsKey)), permissions);
        // After a success with remember off the key is present and reads false; it is absent only
        // when the login failed, because this test starts with empty preferences.
        QCOMPARE(orDash(storedText(app, StorageService::rememberMeKey)),
                 result ? QVariant(rememberMe).toString() : "-");
        QCOMPARE(orDash(storedText(app, StorageService::savedLoginKey)),
                 result ? QStringLiteral("asha@garage.in") : "-");
    }

    void errorClearedWhenNextLoginStarts() {
        TestApp app;
        startStore();
        // Two answers are queued for the same route and used in turn: the first attempt gets the
        // 401, the second the full answer.
        app.server().onJson("POST", "/auth/login",
                            json(R"({"status":false,"message":"Invalid credentials"})"), 401);
        app.server().onJson("POST", "/auth/login", fullLoginAnswer());
        AuthProvider auth;
        QVERIFY(!runTask(auth.login(typedLogin, QStringLiteral("wrong"), true)));
        QCOMPARE(orDash(auth.errorMessage()), QStringLiteral("Invalid credentials"));

        // Attached only now, so the trace holds nothing but the two notifications of the second
        // login. Both must be free of the old error, the first one included, which shows that it
        // is cleared at the start and not merely on success.
        LoadingTrace trace(auth);
        QVERIFY(runTask(auth.login(typedLogin, typedPassword, true)));
        QCOMPARE(trace.errors, (QStringList{"-", "-"}));
        QVERIFY(!auth.errorMessage());
    }

    // A session is stored whole or not at all: a save that fails after the server's answer
    // leaves neither the holder nor the store signed in, and the earlier saved login stays.
    void failedSaveLeavesNoSession_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("throws");
        // The store writes the new remember-me flag before the saved login, so a failure between
        // the two leaves no trace of the earlier choice to keep.
        QTest::addColumn<bool>("earlierChoiceKept");
        // The first three rows make setValue answer false, the others make it throw. Both kinds of
        // failure must lead to the same rollback, whichever part of the session was already
        // written.
        QTest::newRow("user refused") << StorageService::userDataKey << false << true;
        QTest::newRow("role refused") << StorageService::roleDataKey << false << true;
        QTest::newRow("permissions refused") << StorageService::permissionsKey << false << true;
        QTest::newRow("user write throws") << StorageService::userDataKey << true << true;
        QTest::newRow("permissions write throws") << StorageService::permissionsKey << true << true;
        QTest::newRow("saved login write throws") << StorageService::savedLoginKey << true << false;
    }
    void failedSaveLeavesNoSession() {
        QFETCH(QString, key);
        QFETCH(bool, throws);
        QFETCH(bool, earlierChoiceKept);
        TestApp app;
        // The earlier choice is put in before the start-up load, and the faulty store is installed
        // after it, so the load itself runs undisturbed and only the saving during login can fail.
        app.plugins().preferences->values.insert(StorageService::rememberMeKey, true);
        app.plugins().preferences->values.insert(StorageService::savedLoginKey,
                                                 QStringLiteral("old@garage.in"));
        startStore();
        FaultyPreferences *prefs = installFaultyPreferences(app);
        (throws ? prefs->throwingKey : prefs->refusedKey) = key;
        app.server().onJson("POST", "/auth/login", fullLoginAnswer());
        AuthProvider auth;
        // No token is stored, so this opens no session, but it brings the earlier choice into the
        // provider. The login below passes false and another login name, so a choice wrongly taken
        // over would show up as a changed flag or name.
        runTask(auth.initializeAuth());
        LogCapture log;

        QVERIFY(!runTask(auth.login(typedLogin, typedPassword, false)));

        // The server had accepted the login, so its message "Login successful" would mislead here.
        // The failure is a local one and gets the general text.
        QCOMPARE(orDash(auth.errorMessage()),
                 QStringLiteral("An unexpected error occurred. Please try again."));
        QVERIFY(!auth.isLoading());
        QVERIFY(!auth.isAuthenticated());
        QVERIFY(!auth.token());
        QVERIFY(!auth.user());
        QVERIFY(!auth.role());
        QVERIFY(!auth.permissions());
        QCOMPARE(auth.userDisplayName(), QStringLiteral("User"));
        // The provider must still show the old choice in all rows, including the one where the
        // store has already taken the new flag.
        QVERIFY(auth.rememberMe());
        QCOMPARE(orDash(auth.savedLogin()), QStringLiteral("old@garage.in"));

        QVERIFY(!storedToken(app));
        QVERIFY(!StorageService::instance().getTokenSync());
        QVERIFY(!storedText(app, StorageService::userDataKey));
        QVERIFY(!storedText(app, StorageService::roleDataKey));
        QVERIFY(!storedText(app, StorageService::permissionsKey));
        // In the saved-login row the flag has been written before the failure, so the stored texts
        // are left unchecked there. In the other rows the write fails earlier and both old values
        // must still be in place.
        if (earlierChoiceKept) {
            QCOMPARE(orDash(storedText(app, StorageService::rememberMeKey)),
                     QStringLiteral("true"));
            QCOMPARE(orDash(storedText(app, StorageService::savedLoginKey)),
                     QStringLiteral("old@garage.in"));
        }

        // The next request goes out without the rolled-back token.
        settleAfter(app, 0);
        QVERIFY(!app.server().lastRequest().hasHeader("Authorization"));
        // tok-1 is the default token of fullLoginAnswer(). The password is searched for without
        // its outer blanks, so a log line is caught whether it holds the typed or a trimmed form.
        QVERIFY(!log.mentions(QStringLiteral("tok-1")));
        QVERIFY(!log.mentions(typedPassword.trimmed()));
    }

    // Without a keyring the session lasts for this run, and the token never reaches the
    // preferences in the clear.
    void loginWithoutKeyringKeepsTokenInMemoryOnly() {
        TestApp app;
        // Switched off before the start-up load, so the store never sees a working keyring in this
        // test.
        app.plugins().credentialStore->available = false;
        startStore();
        app.server().onJson("POST", "/auth/login", fullLoginAnswer());
        AuthProvider auth;

        QVERIFY(runTask(auth.login(typedLogin, typedPassword, true)));

        QVERIFY(auth.isAuthenticated());
        QCOMPARE(orDash(StorageService::instance().getTokenSync()), QStringLiteral("tok-1"));
        // Looks through the values of all keys and for the token as a part of them, because it
        // could also end up inside a stored JSON text and not just under the token key.
        for (auto it = app.plugins().preferences->values.cbegin();
             it != app.plugins().preferences->values.cend(); ++it)
            QVERIFY2(!it.value().toString().contains(QLatin1String("tok-1")), qPrintable(it.key()));
    }

    // The name is chosen in steps: a user name that is not empty, then the role's name if a role
    // is held, then User. The rows cover each step and the change from one to the next.
    void displayName_data() {
        QTest::addColumn<Json>("data");
        QTest::addColumn<QString>("expected");
        QTest::newRow("user name wins")
            << json(R"({"user":{"name":"Asha"},"role":{"role_name":"Manager"}})") << "Asha";
        QTest::newRow("empty user name, role name")
            << json(R"({"user":{"name":""},"role":{"role_name":"Manager"}})") << "Manager";
        // A role that is present ends the search even when its name is empty, so the result is an
        // empty text and not User.
        QTest::newRow("empty user name, empty role name")
            << json(R"({"user":{"name":""},"role":{"role_name":""}})") << "";
        QTest::newRow("role only") << json(R"({"role":{"role_name":"Manager"}})") << "Manager";
        QTest::newRow("empty user name, no role") << json(R"({"user":{"name":""}})") << "User";
        QTest::newRow("neither") << json("{}") << "User";
    }
    void displayName() {
        QFETCH(Json, data);
        QFETCH(QString, expected);
        TestApp app;
        startStore();
        // The token is added to each row here, because a login without one would fail and leave
        // nothing to name.
        data["token"] = "tok-5";
        app.server().onJson("POST", "/auth/login", Json{{"status", true}, {"data", data}});
        AuthProvider auth;
        // Checked before the login too, since without a session the fallback applies.
        QCOMPARE(auth.userDisplayName(), QStringLiteral("User"));
        QVERIFY(runTask(auth.login(typedLogin, typedPassword, true)));
        QCOMPARE(auth.userDisplayName(), expected);
    }

    // The rows vary the stored token and user text; the role, the permissions and the remembered
    // login come from storeSession() and stay the same. That is why a lost user shows the role
    // name Manager.
    void restore_data() {
        QTest::addColumn<QString>("token");    // "-": none stored
        QTest::addColumn<QString>("userText"); // stored under auth_user_data
        QTest::addColumn<bool>("authenticated");
        QTest::addColumn<QString>("userName"); // "-": no user held
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<int>("notifications");
        QTest::addColumn<int>("profileRequests");

        const QString storedUser = QStringLiteral(R"({"id":17,"name":"Asha Rao"})");
        QTest::newRow("stored session") << "tok-s" << storedUser << true << "Asha Rao"
                                        << "Asha Rao" << 1 << 1;
        // Damaged user text costs only the user, not the session: the token still counts, one
        // notification is sent and the profile is requested, which can bring the user back.
        QTest::newRow("user that is not JSON") << "tok-s"
                                               << "{not json" << true << "-"
                                               << "Manager" << 1 << 1;
        QTest::newRow("user stored as a list") << "tok-s"
                                               << R"([{"name":"Asha"}])" << true << "-"
                                               << "Manager" << 1 << 1;
        // Without a token, the stored user, role and permissions must not be shown although they
        // are still in the preferences. Nothing is announced and no profile is requested; an empty
        // token is treated the same way.
        QTest::newRow("no token") << "-" << storedUser << false << "-"
                                  << "User" << 0 << 0;
        QTest::newRow("empty token") << "" << storedUser << false << "-"
                                     << "User" << 0 << 0;
    }
    void restore() {
        QFETCH(QString, token);
        QFETCH(QString, userText);
        QFETCH(bool, authenticated);
        QFETCH(QString, userName);
        QFETCH(QString, displayName);
        QFETCH(int, notifications);
        QFETCH(int, profileRequests);

        TestApp app;
        // This already runs the start-up load with a token that the test does not want. The
        // entries are then replaced by those of the row, and the second load below makes the store
        // take them up.
        storeSession(app, QStringLiteral("unused"), true, QStringLiteral("asha@garage.in"));
        app.plugins().credentialStore->secrets.clear();
        if (token != QLatin1String("-"))
            app.plugins().credentialStore->secrets.insert(StorageService::credentialKey(), token);
        app.plugins().preferences->values.insert(StorageService::userDataKey, userText);
        startStore();
        // The refresh is answered late, so what is seen first is the stored session alone.
        ScriptedResponse profile = ScriptedResponse::json(
            json(R"({"status":true,"data":{"user":{"id":17,"name":"Fresh Name"}}})"));
        // Long enough for the checks on user and display name to run before the fresh name
        // arrives.
        profile.delayMs = 300;
        app.server().on("GET", "/auth/me", profile);
        AuthProvider auth;
        int changes = 0;
        connect(&auth, &ChangeNotifier::changed, &auth, [&changes] { ++changes; });

        runTask(auth.initializeAuth());

        QCOMPARE(auth.isAuthenticated(), authenticated);
        QCOMPARE(auth.user() ? auth.user()->name : QStringLiteral("-"), userName);
        QCOMPARE(auth.userDisplayName(), displayName);
        QCOMPARE(auth.role().has_value(), authenticated);
        QCOMPARE(auth.permissions().has_value(), authenticated);
        // Guards the lines below, which reach into role and permissions and must not do so when
        // there are none.
        if (authenticated) {
            QCOMPARE(auth.role()->roleName, QStringLiteral("Manager"));
            QVERIFY(auth.permissions()->value(QStringLiteral("customers.view")));
            QVERIFY(!auth.permissions()->value(QStringLiteral("reports.view")));
        }
        // Expected in all rows, also without a token: the remembered login belongs to the login
        // form and outlives the session.
        QVERIFY(auth.rememberMe());
        QCOMPARE(orDash(auth.savedLogin()), QStringLiteral("asha@garage.in"));
        QVERIFY(!auth.isLoading());
        QCOMPARE(changes, notifications);
        // initializeAuth() returns without waiting for the refresh, so the request may reach the
        // server a little later and has to be waited for.
        QTRY_COMPARE(app.server().requestsTo("GET", "/auth/me").size(), profileRequests);
        if (profileRequests)
            QCOMPARE(app.server().requestsTo("GET", "/auth/me").first().header("Authorization"),
                     QByteArray("Bearer ") + token.toUtf8());
    }

    void restoreFailureKeepsWhatWasRead() {
        TestApp app;
        storeSession(app, QStringLiteral("tok-s"), true, QStringLiteral("asha@garage.in"));
        // Installed after storeSession(), whose start-up load would otherwise meet the fault
        // itself. Only reading the user fails; the other keys can still be read.
        installFaultyPreferences(app)->unreadableKey = StorageService::userDataKey;
        AuthProvider auth;
        LogCapture log;

        runTask(auth.initializeAuth());

        // The exception ends inside initializeAuth() and shows up only as this log line, with the
        // exception's text at its end.
        QVERIFY(
            log.lines().contains(QStringLiteral("Error restoring auth session: disk unreadable")));
        QVERIFY(!log.mentions(QStringLiteral("tok-s")));
        // The token, the flag and the saved login survive the failure, so they must be taken over
        // before the user is read. Reading the user first would lose them here.
        QVERIFY(auth.isAuthenticated());
        QVERIFY(auth.rememberMe());
        QCOMPARE(orDash(auth.savedLogin()), QStringLiteral("asha@garage.in"));
        QVERIFY(!auth.user());
        QVERIFY(app.fence());
        // A restore that broke off must not go on to the profile refresh.
        QCOMPARE(app.server().requestsTo("GET", "/auth/me").size(), 0);
    }

    void refreshReplacesUserAndKeepsMissingRole() {
        TestApp app;
        storeSession(app, QStringLiteral("tok-s"), true, QStringLiteral("asha@garage.in"));
        // The answer has a new user and new permissions but no role, so one run shows both the
        // replacing of what was sent and the keeping of what was not.
        ScriptedResponse profile = ScriptedResponse::json(json(
            R"({"status":true,"data":{"user":{"id":17,"name":"Asha R. Rao","email":"asha@garage.in"},"permissions":{"reports.view":true}}})"));
        profile.delayMs = 300;
        app.server().on("GET", "/auth/me", profile);
        AuthProvider auth;
        int changes = 0;
        connect(&auth, &ChangeNotifier::changed, &auth, [&changes] { ++changes; });

        runTask(auth.initializeAuth());
        // Restoring does not wait for the refresh.
        QCOMPARE(auth.user()->name, QStringLiteral("Asha Rao"));
        QCOMPARE(changes, 1);

        QTRY_COMPARE(auth.user()->name, QStringLiteral("Asha R. Rao"));
        // One notification for the restore and one for the refresh. User and permissions arrive
        // together, so listeners never see the new user beside the old permissions.
        QCOMPARE(changes, 2);
        QCOMPARE(auth.role()->roleName, QStringLiteral("Manager"));
        QVERIFY(auth.permissions()->value(QStringLiteral("reports.view")));
        // The permissions are replaced as a whole, not merged: customers.view was granted before,
        // is missing from the answer and so must be gone.
        QVERIFY(!auth.permissions()->contains(QStringLiteral("customers.view")));
        // The text is written anew from the model, so the keys that the three-key text of
        // storeSession() lacked now appear as null.
        QCOMPARE(
            orDash(storedText(app, StorageService::userDataKey)),
            QStringLiteral(
                R"({"id":17,"name":"Asha R. Rao","email":"asha@garage.in","mobile_no":null,"gender":null,"address":null,"image":null,"branch_id":null,"created_at":null})"));
        QCOMPARE(
            orDash(storedText(app, StorageService::roleDataKey)),
            QStringLiteral(
                R"({"role_id":2,"role_slug":"manager","role_name":"Manager","is_admin":false})"));
        QCOMPARE(orDash(storedText(app, StorageService::permissionsKey)),
                 QStringLiteral(R"({"reports.view":true})"));
        // A refresh renews the profile only; the token must stay as it was.
        QCOMPARE(orDash(storedToken(app)), QStringLiteral("tok-s"));
    }

    // A refused or unreadable refresh changes nothing: the holder keeps the restored session and
    // the store keeps it too (only start-up ends a session on a 401 from "/auth/me").
    void refreshFailureChangesNothing_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("401 refused") << 401 << QByteArray(R"({"message":"Unauthenticated."})");
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"boom"})");
        // A 200 alone is not enough for a refresh to count. This answer has the success flag but
        // no user, the next one a user but no flag, and both must be ignored.
        QTest::newRow("success without user") << 200 << QByteArray(R"({"status":true,"data":{}})");
        QTest::newRow("no success flag")
            << 200 << QByteArray(R"({"data":{"user":{"name":"Other"}}})");
    }
    void refreshFailureChangesNothing() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestApp app;
        storeSession(app, QStringLiteral("tok-s"), false, QStringLiteral("asha@garage.in"));
        // A copy taken after the session is stored, so the comparison at the end covers each
        // preference key and would also notice added or removed ones.
        const auto before = app.plugins().preferences->values;
        ScriptedResponse profile;
        profile.status = status;
        profile.body = body;
        app.server().on("GET", "/auth/me", profile);
        AuthProvider auth;
        int changes = 0;
        connect(&auth, &ChangeNotifier::changed, &auth, [&changes] { ++changes; });

        runTask(auth.initializeAuth());
        // First waits until the request has arrived, then lets its answer be handled. Without both
        // steps the checks below could pass before the refresh had any effect.
        QTRY_COMPARE(app.server().requestsTo("GET", "/auth/me").size(), 1);
        settleAfter(app, 50);

        // The single notification is that of the restore; a failed refresh must not announce
        // anything.
        QCOMPARE(changes, 1);
        QVERIFY(auth.isAuthenticated());
        QCOMPARE(auth.user()->name, QStringLiteral("Asha Rao"));
        QCOMPARE(auth.role()->roleName, QStringLiteral("Manager"));
        // The refresh runs in the background without the user having asked for it, so its failure
        // is not shown as an error.
        QVERIFY(!auth.errorMessage());
        QCOMPARE(orDash(storedToken(app)), QStringLiteral("tok-s"));
        QCOMPARE(app.plugins().preferences->values, before);
    }

    // A refresh answered after the session ended never brings it back, also not over a new one.
    void lateRefreshAfterLogout_data() {
        QTest::addColumn<bool>("loginAgain");
        QTest::newRow("logged out") << false;
        QTest::newRow("logged in again as someone else") << true;
    }
    void lateRefreshAfterLogout() {
        QFETCH(bool, loginAgain);
        TestApp app;
        storeSession(app, QStringLiteral("tok-old"), false, QStringLiteral("asha@garage.in"));
        ScriptedResponse profile = ScriptedResponse::json(json(
            R"({"status":true,"data":{"user":{"id":99,"name":"Stale Session"},"role":{"role_name":"Stale"},"permissions":{"stale":true}}})"));
        // The answer is held back long enough for the logout and the second login to finish while
        // it is still under way.
        profile.delayMs = 400;
        app.server().on("GET", "/auth/me", profile);
        app.server().onJson("POST", "/auth/logout", Json{{"status", true}});
        // The new session differs from the old one in token and user name, and its role differs
        // from the late answer's, so any mixing of the sessions can be seen.
        Json next = fullLoginAnswer(QStringLiteral("tok-new"));
        next["data"]["user"]["name"] = "Ben Das";
        app.server().onJson("POST", "/auth/login", next);
        AuthProvider auth;

        runTask(auth.initializeAuth());
        // The logout must come after the refresh has reached the server; otherwise there might be
        // no late answer to test.
        QTRY_COMPARE(app.server().requestsTo("GET", "/auth/me").size(), 1);
        runTask(auth.logout());
        if (loginAgain)
            QVERIFY(runTask(auth.login(QStringLiteral("ben"), QStringLiteral("pw"), false)));
        // Counting starts only after the logout and the possible login, whose own notifications do
        // not matter here. Any change from now on would come from the late answer.
        int changes = 0;
        connect(&auth, &ChangeNotifier::changed, &auth, [&changes] { ++changes; });
        settleAfter(app, 800); // the refresh's answer has arrived by now

        QCOMPARE(changes, 0);
        QVERIFY(!storedUserIsStale(app));
        // With a new login a token is held again, so checking merely that some session exists
        // would not be enough to reject the late answer. It has to be tied to the session that
        // asked for it.
        if (loginAgain) {
            QCOMPARE(orDash(auth.token()), QStringLiteral("tok-new"));
            QCOMPARE(auth.user()->name, QStringLiteral("Ben Das"));
            QCOMPARE(auth.role()->roleName, QStringLiteral("Administrator"));
            QCOMPARE(orDash(storedToken(app)), QStringLiteral("tok-new"));
            QVERIFY(
                storedText(app, StorageService::userDataKey)->contains(QLatin1String("Ben Das")));
        } else {
            QVERIFY(!auth.isAuthenticated());
            QVERIFY(!auth.user());
            QVERIFY(!auth.role());
            QVERIFY(!auth.permissions());
            QVERIFY(!storedToken(app));
            QVERIFY(!storedText(app, StorageService::userDataKey));
            QVERIFY(!storedText(app, StorageService::roleDataKey));
            QVERIFY(!storedText(app, StorageService::permissionsKey));
        }
    }

    // The rows cross the remember flag with a server that confirms, fails or does not answer. The
    // local session must end in the same way in all of them.
    void logout_data() {
        QTest::addColumn<bool>("rememberMe");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("dropConnection");
        QTest::newRow("remember on, server confirms")
            << true << 200 << QByteArray(R"({"status":true})") << false;
        QTest::newRow("remember off, server confirms")
            << false << 200 << QByteArray(R"({"status":true})") << false;
        QTest::newRow("remember on, server fails")
            << true << 500 << QByteArray(R"({"message":"boom"})") << false;
        QTest::newRow("remember off, no answer") << false << 200 << QByteArray() << true;
    }
    void logout() {
        QFETCH(bool, rememberMe);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, dropConnection);
        TestApp app;
        startStore();
        app.server().onJson("POST", "/auth/login", fullLoginAnswer());
        ScriptedResponse answer;
        answer.status = status;
        answer.body = body;
        answer.dropConnection = dropConnection;
        app.server().on("POST", "/auth/logout", answer);
        AuthProvider auth;
        QVERIFY(runTask(auth.login(typedLogin, typedPassword, rememberMe)));
        // Attached after the login, so it records the notifications of the logout only.
        LoadingTrace trace(auth);

        runTask(auth.logout());

        const auto sent = app.server().requestsTo("POST", "/auth/logout");
        // The number of requests is left open, since a logout that was not confirmed may be sent
        // again.
        QVERIFY(!sent.isEmpty());
        for (const RecordedRequest &request : sent) {
            // The request must still carry the token of the session that is ending, so the token
            // has to be kept for it until the request is signed.
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-1"));
            QVERIFY(request.body.isEmpty());
        }

        QCOMPARE(trace.loading, (QList<bool>{true, false}));
        QVERIFY(!auth.isAuthenticated());
        QVERIFY(!auth.token());
        QVERIFY(!auth.user());
        QVERIFY(!auth.role());
        QVERIFY(!auth.permissions());
        QCOMPARE(auth.userDisplayName(), QStringLiteral("User"));
        // The provider goes on showing the choice and the login that were last used, also with
        // remember off. The store differs: see the last two checks, where remember off leaves
        // neither of them for the next start.
        QCOMPARE(auth.rememberMe(), rememberMe);
        QCOMPARE(orDash(auth.savedLogin()), QStringLiteral("asha@garage.in"));

        QVERIFY(!storedToken(app));
        QVERIFY(!StorageService::instance().getTokenSync());
        QVERIFY(!storedText(app, StorageService::userDataKey));
        QVERIFY(!storedText(app, StorageService::roleDataKey));
        QVERIFY(!storedText(app, StorageService::permissionsKey));
        QCOMPARE(orDash(storedText(app, StorageService::rememberMeKey)),
                 rememberMe ? QStringLiteral("true") : "-");
        QCOMPARE(orDash(storedText(app, StorageService::savedLoginKey)),
                 rememberMe ? QStringLiteral("asha@garage.in") : "-");
    }

    // A sign-out that could mark nothing where it used to (settings read-only, a locked keyring
    // that keeps the token, the server's logout failing): the notice says only what is true, the
    // sign-out is sent again until the server confirms, and the next start does not open a session
    // with the token, its keyring unlocked or not.
    void aSignOutTheServerDidNotConfirmIsSentAgainAndItsTokenNeverUsed_data() {
        QTest::addColumn<bool>("settingsWritable");
        QTest::newRow("settings read-only") << false;
        QTest::newRow("settings writable") << true;
    }
    void aSignOutTheServerDidNotConfirmIsSentAgainAndItsTokenNeverUsed() {
        QFETCH(bool, settingsWritable);
        TestApp app;
        startStore();
        // The three logout answers are used in turn: two refusals and then a confirmation. This
        // fixes the number of logout requests expected further down at three.
        app.server().onJson("POST", "/auth/login", fullLoginAnswer());
        app.server().onJson("POST", "/auth/logout", json(R"({"message":"Unavailable"})"), 503);
        app.server().onJson("POST", "/auth/logout", json(R"({"message":"Unavailable"})"), 503);
        app.server().onJson("POST", "/auth/logout", json(R"({"status":true})"));
        AuthProvider auth;
        QVERIFY(runTask(auth.login(typedLogin, typedPassword, true)));
        FakeCredentialStore &keyring = *app.plugins().credentialStore;
        // Switched only after the login, which needs writable settings to store its session.
        app.plugins().preferences->readOnly = !settingsWritable;
        keyring.ignoresRemoval = true; // locked: answers the removal, keeps the entry

        runTask(auth.logout());
        QVERIFY(!auth.isAuthenticated());
        // Proves that the removal had no effect, which the rest of the test depends on: the token
        // is still there to be misused at the next start.
        QCOMPARE(storedToken(app), std::optional<QString>(QStringLiteral("tok-1")));
        const std::optional<StorageService::SignOutNotice> notice =
            StorageService::instance().takeSignOutNotice();
        QVERIFY(notice);
        // The token must be reported as kept and as marked in both rows, so the mark may not
        // depend on writable settings alone.
        QVERIFY(notice->tokenKept);
        QVERIFY(notice->tokenMarked);
        QVERIFY(!notice->serverConfirmed);

        // Sent again, signed with the ended session's token, until the server confirms.
        QTRY_COMPARE_WITH_TIMEOUT(app.server().requestsTo("POST", "/auth/logout").size(), 3, 20000);
        // The provider holds no session any more, yet the repeated requests need the old token;
        // without it the server could not tell which session to end.
        for (const RecordedRequest &request : app.server().requestsTo("POST", "/auth/logout"))
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-1"));

        // The next start, the keyring unlocked: the token opens no session and leaves the keyring.
        StorageService &storage = StorageService::instance();
        // Makes the service forget what it holds in memory, as a new run of the program would.
        // Keyring and settings are opened up before the load, so the old token could be read
        // again.
        storage.resetForTesting();
        keyring.ignoresRemoval = false;
        app.plugins().preferences->readOnly = false;
        startStore();
        // The keyring still held the token when the load began, so an empty answer here means that
        // the token was turned down, not that it was missing.
        QVERIFY(!storage.getTokenSync());
        AuthProvider next;
        runTask(next.initializeAuth());
        QVERIFY(!next.isAuthenticated());
        // The entry may leave the keyring only after the start-up load has returned, so its
        // removal is waited for.
        QTRY_VERIFY(!storedToken(app));
    }

    void noSecretInDebugLines() {
        TestApp app;
        // The session is stored before the log capture starts, so only the lines written during
        // the four steps below are searched.
        storeSession(app, QStringLiteral("tok-stored"), true, QStringLiteral("asha@garage.in"));
        app.server().onJson("GET", "/auth/me", json(R"({"message":"Unauthenticated."})"), 401);
        app.server().onJson("POST", "/auth/logout", Json{{"status", true}});
        app.server().onJson("POST", "/auth/login", json(R"({"status":false,"message":"Nope"})"),
                            401);
        app.server().onJson("POST", "/auth/login", fullLoginAnswer());
        LogCapture log;
        AuthProvider auth;

        // Goes through the paths that handle a secret: a restore with a refused refresh, a logout,
        // a refused login and an accepted one. The pause after the first step lets the refusal be
        // handled before the logout begins.
        runTask(auth.initializeAuth());
        settleAfter(app, 50);
        runTask(auth.logout());
        QVERIFY(!runTask(auth.login(typedLogin, typedPassword, true)));
        QVERIFY(runTask(auth.login(typedLogin, typedPassword, true)));

        // The password is given without its outer blanks, so it is found in either form. On
        // failure the captured lines are printed to show where the secret appeared.
        for (const QString &secret :
             {QStringLiteral("tok-stored"), QStringLiteral("tok-1"), QStringLiteral("secret pw")})
            QVERIFY2(!log.mentions(secret), qPrintable(log.lines().join('\n')));
    }

private:
    // No stored user counts as not stale, which is the expected state after a plain logout. It
    // stands outside the slots section because QTest would run a private slot as a test.
    static bool storedUserIsStale(TestApp &app) {
        const auto stored = storedText(app, StorageService::userDataKey);
        return stored && stored->contains(QLatin1String("Stale"));
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the moc output has to be included
// below, after the class definition.
KESTROVE_TEST(AuthProviderTest)
#include "auth_provider_test.moc"
