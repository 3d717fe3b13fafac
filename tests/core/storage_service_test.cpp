/*
 * Exercises StorageService against fake stores: the session token belongs in the credential store,
 * while user data, role, permissions, remember-me and the sign-out mark go to preferences. Each
 * test first builds a TestApp, whose plugins() gives access to the fakes, then runs the service's
 * tasks through runTask and checks both its answers and what the fakes hold. init() brings the
 * token into memory for getTokenSync(). As the service is one shared instance, resetForTesting()
 * followed by init() plays the part of a new program start. A keyring slower than init() leaves a
 * pending token, which adoptPendingToken() settles.
 */
#include "records/api/api_client.h"
#include "records/api/sign_out_mark.h"
#include "records/api/storage_service.h"
#include "support/fake_plugins.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QList>
#include <QTest>

namespace {
StorageService &storage() {
    return StorageService::instance();
}
} // namespace

class StorageServiceTest : public QObject {
    Q_OBJECT
private slots:
    void tokenSyncNeedsInit() {
        TestApp app;
        app.plugins().credentialStore->secrets.insert(StorageService::credentialKey(),
                                                      QStringLiteral("kept"));
        // The synchronous getter answers from memory alone, so before init() it finds nothing
        // although the store holds a token.
        QVERIFY(!storage().getTokenSync());
        // Before init the token is read from the credential store.
        QCOMPARE(runTask(storage().getToken()).value_or(QString()), QStringLiteral("kept"));
        runTask(storage().init());
        QCOMPARE(storage().getTokenSync().value_or(QString()), QStringLiteral("kept"));
    }

    void noTokenStored() {
        TestApp app;
        runTask(storage().init());
        QVERIFY(!storage().getTokenSync());
        QVERIFY(!runTask(storage().getToken()));
    }

    // A token found in preferences is moved, not copied: it is usable at once, lies in the
    // credential store afterwards, and its old entry is gone.
    void tokenLeftInPreferencesMovesToCredentialStore() {
        TestApp app;
        app.plugins().preferences->values.insert(QStringLiteral("auth_api_token"),
                                                 QStringLiteral("legacy"));
        runTask(storage().init());
        QCOMPARE(storage().getTokenSync().value_or(QString()), QStringLiteral("legacy"));
        QVERIFY(!app.plugins().preferences->values.contains(QStringLiteral("auth_api_token")));
        QCOMPARE(app.plugins().credentialStore->secrets.value(StorageService::credentialKey()),
                 QStringLiteral("legacy"));
    }

    void withoutKeyringTheTokenStaysInMemoryOnly() {
        TestApp app;
        app.plugins().credentialStore->available = false;
        app.plugins().preferences->values.insert(QStringLiteral("auth_api_token"),
                                                 QStringLiteral("legacy"));
        // Even with no keyring to move it to, the token leaves preferences; it then lives in
        // memory and is lost when the program ends.
        runTask(storage().init());
        QCOMPARE(storage().getTokenSync().value_or(QString()), QStringLiteral("legacy"));
        QVERIFY(!app.plugins().preferences->values.contains(QStringLiteral("auth_api_token")));

        // Saving reports success although nothing was stored durably, so the result does not tell
        // whether the token will survive a restart.
        QVERIFY(runTask(storage().saveToken(QStringLiteral("fresh"))));
        QCOMPARE(runTask(storage().getToken()).value_or(QString()), QStringLiteral("fresh"));
        // Looks through every stored value and not just the token's key, so a copy written under
        // some other name would be caught too.
        for (const QVariant &value : app.plugins().preferences->values)
            QVERIFY(!value.toString().contains(QStringLiteral("fresh")));
    }

    void withoutKeyringItIsSaidOnceThatTheSessionLastsThisRun() {
        TestApp app;
        app.plugins().credentialStore->available = false;
        LogCapture log;
        // Four calls run without a keyring, yet the warning may come only once for the whole run;
        // signing out must not make it come again.
        runTask(storage().init());
        runTask(storage().saveToken(QStringLiteral("secret-token-1")));
        runTask(storage().clearAuthSession());
        runTask(storage().saveToken(QStringLiteral("secret-token-2")));

        const QString sentence =
            QStringLiteral("No keyring answered: the session will last for this run only.");
        int said = 0;
        for (const auto &[type, text] : LogCapture::messages()) {
            // Holds for debug lines as well, since this check stands before the message type is
            // looked at.
            QVERIFY2(!text.contains(QStringLiteral("secret-token")), qPrintable(text));
            // Beyond debug lines, the one plain sentence and nothing else.
            if (type != QtDebugMsg) {
                QCOMPARE(text, sentence);
                ++said;
            }
        }
        QCOMPARE(said, 1);
    }

    void jsonValues_data() {
        QTest::addColumn<QVariant>("stored");  // invalid: nothing stored
        QTest::addColumn<QString>("expected"); // empty: null
        QTest::newRow("missing") << QVariant() << QString();
        // A QVariant around an empty QString is still valid, so this row does store a value,
        // unlike the row before it.
        QTest::newRow("empty text") << QVariant(QString()) << QString();
        QTest::newRow("list") << QVariant(QStringLiteral("[1,2]")) << QString();
        QTest::newRow("not json") << QVariant(QStringLiteral("{oops")) << QString();
        QTest::newRow("object, key order kept")
            << QVariant(QStringLiteral(R"({"name":"Asha","id":7})"))
            << QStringLiteral(R"({"name":"Asha","id":7})");
    }
    void jsonValues() {
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        TestApp app;
        // All three keys get the same value, so one row checks the three getters alike: anything
        // but a JSON object reads as nothing.
        for (const QString &key : {StorageService::userDataKey, StorageService::roleDataKey,
                                   StorageService::permissionsKey}) {
            if (stored.isValid())
                app.plugins().preferences->values.insert(key, stored);
        }
        const auto values = {runTask(storage().getUserData()), runTask(storage().getRoleData()),
                             runTask(storage().getPermissions())};
        for (const std::optional<Json> &value : values) {
            if (expected.isEmpty())
                QVERIFY(!value);
            else
                QCOMPARE(QString::fromStdString(value->dump()), expected);
        }
    }

    void savesJsonText() {
        TestApp app;
        // The name is put in before the id so that the saved text shows insertion order; sorted
        // keys would put the id first.
        Json user = Json::object();
        user["name"] = "Asha";
        user["id"] = 7;
        QVERIFY(runTask(storage().saveUserData(user)));
        QVERIFY(runTask(storage().savePermissions(Json{{"customers_view", true}})));
        QCOMPARE(app.plugins().preferences->values.value(StorageService::userDataKey).toString(),
                 QStringLiteral(R"({"name":"Asha","id":7})"));
        QCOMPARE(app.plugins().preferences->values.value(StorageService::permissionsKey).toString(),
                 QStringLiteral(R"({"customers_view":true})"));
    }

    void clearSession_data() {
        // Three states are needed because a flag never stored and a flag stored as false take
        // different paths to the same result.
        QTest::addColumn<int>("rememberMe"); // -1 nothing stored, 0 false, 1 true
        QTest::addColumn<bool>("conveniencesKept");
        QTest::newRow("remember-me on keeps login") << 1 << true;
        QTest::newRow("remember-me off removes both") << 0 << false;
        QTest::newRow("no flag stored removes both") << -1 << false;
    }
    void clearSession() {
        QFETCH(int, rememberMe);
        QFETCH(bool, conveniencesKept);
        TestApp app;
        auto &prefs = app.plugins().preferences->values;
        runTask(storage().saveToken(QStringLiteral("tok")));
        runTask(storage().saveUserData(Json{{"id", 1}}));
        runTask(storage().saveRoleData(Json{{"role_id", 1}}));
        runTask(storage().savePermissions(Json{{"a", true}}));
        if (rememberMe >= 0) {
            // The login is stored trimmed of its blanks, and it is stored even when remember-me is
            // false; it is the sign-out that later removes it.
            runTask(storage().saveRememberMe(rememberMe == 1, QStringLiteral("  asha@garage.in ")));
            QCOMPARE(prefs.value(StorageService::savedLoginKey).toString(),
                     QStringLiteral("asha@garage.in"));
        } else {
            // Puts the login in directly, because saveRememberMe() would store the flag too and
            // this row needs it missing.
            prefs.insert(StorageService::savedLoginKey, QStringLiteral("asha@garage.in"));
        }
        runTask(storage().init());

        runTask(storage().clearAuthSession());
        QVERIFY(!storage().getTokenSync());
        QVERIFY(!runTask(storage().getToken()));
        QVERIFY(app.plugins().credentialStore->secrets.isEmpty());
        QVERIFY(!prefs.contains(StorageService::userDataKey));
        QVERIFY(!prefs.contains(StorageService::roleDataKey));
        QVERIFY(!prefs.contains(StorageService::permissionsKey));
        QCOMPARE(prefs.contains(StorageService::rememberMeKey), conveniencesKept);
        QCOMPARE(prefs.contains(StorageService::savedLoginKey), conveniencesKept);
        // A missing flag reads as false, so the answer matches whether the flag was kept.
        QCOMPARE(runTask(storage().getRememberMe()), conveniencesKept);
    }

    // A sign-out whose token the keyring did not remove: the token is never used again, the user
    // is told, and the next start removes it rather than signing in with it.
    void aTokenTheKeyringKeptAtSignOutIsNeverUsed_data() {
        QTest::addColumn<bool>("refuses");
        QTest::addColumn<bool>("stillRefusesAtNextStart");
        // Removal can fail in two ways: the keyring refuses, or it answers as if done and keeps
        // the token. The second is noticed only by looking at the store after the removal.
        QTest::newRow("removal refused") << true << false;
        QTest::newRow("removal answered but not done") << false << false;
        QTest::newRow("refused again at the next start") << true << true;
    }
    void aTokenTheKeyringKeptAtSignOutIsNeverUsed() {
        QFETCH(bool, refuses);
        QFETCH(bool, stillRefusesAtNextStart);
        TestApp app;
        FakeCredentialStore &keyring = *app.plugins().credentialStore;
        runTask(storage().init());
        runTask(storage().saveToken(QStringLiteral("tok-old")));
        keyring.refusesRemoval = refuses;
        keyring.ignoresRemoval = !refuses;

        runTask(storage().clearAuthSession());
        QVERIFY(!storage().getTokenSync());
        // Confirms that the fake really kept the token; without this the checks that follow would
        // prove nothing.
        QVERIFY(keyring.secrets.contains(StorageService::credentialKey()));
        QVERIFY(storage().takeTokenKeptNotice());
        QVERIFY(!storage().takeTokenKeptNotice()); // said once

        // The next start, with the keyring unlocked or still refusing.
        storage().resetForTesting();
        // From here the refusal flag alone decides whether the removal retried at the next start
        // succeeds.
        keyring.refusesRemoval = stillRefusesAtNextStart;
        keyring.ignoresRemoval = false;
        runTask(storage().init());
        // Holds in the row where the keyring still has the old token too: the sign-out mark keeps
        // it from being used.
        QVERIFY(!storage().getTokenSync());
        QVERIFY(!runTask(storage().getToken()));
        const auto &prefs = app.plugins().preferences->values;
        // Waits with QTRY because the removal may finish after init() has returned. The mark must
        // last exactly as long as the token: dropped earlier, the next start would sign in with
        // the old token.
        QTRY_COMPARE(keyring.secrets.contains(StorageService::credentialKey()),
                     stillRefusesAtNextStart);
        QTRY_COMPARE(prefs.contains(StorageService::signedOutKey), stillRefusesAtNextStart);

        // A new login files its own token; a mark left names the old token alone, so the next
        // start opens the new session.
        keyring.refusesRemoval = false;
        // In the row that refused twice, the old token and its mark are both still there, so this
        // login has to succeed beside a mark.
        runTask(storage().saveToken(QStringLiteral("tok-new")));
        if (prefs.contains(StorageService::signedOutKey)) {
            const auto read =
                SignOutMark::fromText(prefs.value(StorageService::signedOutKey).toString());
            QVERIFY(read);
            QVERIFY(read->holds(QStringLiteral("tok-old")));
            QVERIFY(!read->holds(QStringLiteral("tok-new")));
        }
        storage().resetForTesting();
        runTask(storage().init());
        QCOMPARE(storage().getTokenSync().value_or(QString()), QStringLiteral("tok-new"));
    }

    // The entry names the API's origin: a build for another server on the same desktop finds no
    // token, and an entry of the old form (for any server) is removed, not used.
    void theTokenGoesOnlyToTheServerThatIssuedIt_data() {
        QTest::addColumn<QString>("savedFor");
        QTest::addColumn<QString>("readFor");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("found");
        // The path is ignored, the host is compared in lower case, and the default port is written
        // out, so both forms of the address lead to one entry.
        QTest::newRow("same origin, other path")
            << "https://garage.example.com/api/v1"
            << "https://Garage.example.com:443/api/v2"
            << "auth_api_token@https://garage.example.com:443" << true;
        QTest::newRow("other host") << "https://garage.example.com/api/v1"
                                    << "https://evil.example.com/api/v1"
                                    << "auth_api_token@https://garage.example.com:443" << false;
        QTest::newRow("other port") << "https://garage.example.com/api/v1"
                                    << "https://garage.example.com:8443/api/v1"
                                    << "auth_api_token@https://garage.example.com:443" << false;
        // Port 443 is the same on both sides, so the scheme alone has to keep the token back.
        QTest::newRow("other scheme") << "https://garage.example.com/api/v1"
                                      << "http://garage.example.com:443/api/v1"
                                      << "auth_api_token@https://garage.example.com:443" << false;
    }
    void theTokenGoesOnlyToTheServerThatIssuedIt() {
        QFETCH(QString, savedFor);
        QFETCH(QString, readFor);
        QFETCH(QString, entry);
        QFETCH(bool, found);
        TestApp app;
        // The base address must be set before init() and saveToken(), as the entry's name is built
        // from it.
        ApiClient::instance().setApiBase(savedFor);
        runTask(storage().init());
        runTask(storage().saveToken(QStringLiteral("tok-garage")));
        // Compares the full list of keys, so a second entry under the old name without an origin
        // would fail here.
        QCOMPARE(app.plugins().credentialStore->secrets.keys(), QList<QString>{entry});

        storage().resetForTesting();
        ApiClient::instance().setApiBase(readFor);
        runTask(storage().init());
        QCOMPARE(storage().getTokenSync().has_value(), found);
    }
    void anEntryOfTheOldFormIsRemovedNotUsed() {
        TestApp app;
        FakeCredentialStore &keyring = *app.plugins().credentialStore;
        // This key is the bare name with no origin, so nothing tells which server issued the
        // token.
        keyring.secrets.insert(StorageService::tokenKey, QStringLiteral("tok-any-server"));
        runTask(storage().init());
        QVERIFY(!storage().getTokenSync());
        // The removal need not be finished when init() returns, hence the wait.
        QTRY_VERIFY(!keyring.secrets.contains(StorageService::tokenKey));
    }

    // The first page waits for a slow keyring only where the settings show a session to open (a
    // login kept its user) or a sign-out to settle; otherwise it is shown at once, and the
    // keyring's answer is taken late, a token it brings after all included.
    void theStartWaitsForTheKeyringOnlyForAKeptSession_data() {
        // Holds the preference key itself, which the test uses both to pick the value to store and
        // to store it.
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("waits");
        QTest::newRow("nothing") << QString() << false;
        QTest::newRow("a login's user") << StorageService::userDataKey << true;
        QTest::newRow("a sign-out mark") << StorageService::signedOutKey << true;
    }
    void theStartWaitsForTheKeyringOnlyForAKeptSession() {
        QFETCH(QString, kept);
        QFETCH(bool, waits);
        TestApp app;
        FakeCredentialStore &keyring = *app.plugins().credentialStore;
        keyring.secrets.insert(StorageService::credentialKey(), QStringLiteral("tok-kept"));
        auto &values = app.plugins().preferences->values;
        // The mark names "tok-ended", not the token in the keyring. It therefore makes init() wait
        // without barring "tok-kept", which is why that row still ends with a token.
        if (kept == StorageService::userDataKey)
            values.insert(kept, QStringLiteral(R"({"id":17,"name":"Asha Rao"})"));
        else if (kept == StorageService::signedOutKey)
            values.insert(kept, SignOutMark::of(StorageService::apiOrigin(),
                                                QStringLiteral("tok-ended"), false)
                                    .toText());
        keyring.readDelay = std::chrono::milliseconds(200);
        // The limit has to outlast the 200 ms read, so a row that waits gets its answer; in the
        // other row init() returns early because it has no reason to wait.
        storage().setKeyringWaitForTesting(std::chrono::milliseconds(TestWait::loadedMs));
        runTask(storage().init());

        QCOMPARE(storage().tokenPending(), !waits);
        QCOMPARE(storage().getTokenSync().value_or(QString()),
                 waits ? QStringLiteral("tok-kept") : QString());
        if (!waits) {
            // Waits for the read that is still open, takes its token into memory and reports true
            // for having done so.
            QVERIFY(runTask(storage().adoptPendingToken()));
            QCOMPARE(storage().getTokenSync().value_or(QString()), QStringLiteral("tok-kept"));
        }
        // Lets the fake answer each read it was asked for before the test ends.
        QTRY_COMPARE(keyring.readsAnswered, keyring.reads);
    }

    // A keyring that answers after the first page was chosen (its unlock prompt answered late):
    // its token becomes the session's, unless a login or logout came first.
    void aLateKeyringAnswerOpensTheSessionUnlessOneBegan_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("token");
        QTest::newRow("nothing") << QString() << QStringLiteral("tok-kept");
        QTest::newRow("a login") << QStringLiteral("login") << QStringLiteral("tok-login");
        QTest::newRow("a logout") << QStringLiteral("logout") << QString();
    }
    void aLateKeyringAnswerOpensTheSessionUnlessOneBegan() {
        QFETCH(QString, meanwhile);
        QFETCH(QString, token);
        TestApp app;
        FakeCredentialStore &keyring = *app.plugins().credentialStore;
        keyring.secrets.insert(StorageService::credentialKey(), QStringLiteral("tok-kept"));
        // A read of 400 ms against a limit of 20 ms makes sure that init() returns with the answer
        // still outstanding.
        keyring.readDelay = std::chrono::milliseconds(400);
        storage().setKeyringWaitForTesting(std::chrono::milliseconds(20));
        runTask(storage().init());
        QVERIFY(!storage().getTokenSync());
        QVERIFY(storage().tokenPending());
        keyring.readDelay = std::chrono::milliseconds(0);
        if (meanwhile == QLatin1String("login"))
            runTask(storage().saveToken(QStringLiteral("tok-login")));
        else if (meanwhile == QLatin1String("logout"))
            runTask(storage().clearAuthSession());

        // True only when the late token was taken. After a login or logout the pending read is
        // void: the login's token stays, and a logout is not undone by the old one.
        QCOMPARE(runTask(storage().adoptPendingToken()), meanwhile.isEmpty());
        QCOMPARE(storage().getTokenSync().value_or(QString()), token);
        QVERIFY(!storage().tokenPending());
        // The late answer a login or logout overtook still comes (within the test, so that no
        // read is left waiting when the program ends), and changes nothing.
        QTRY_COMPARE(keyring.readsAnswered, keyring.reads);
        // Repeats the earlier check now that the late answer has arrived, the moment at which it
        // could overwrite a newer session.
        QCOMPARE(storage().getTokenSync().value_or(QString()), token);
    }
};
KESTROVE_TEST(StorageServiceTest)

#include "storage_service_test.moc"
