#include "services/storage/storage_service.h"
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
        app.plugins().credentialStore->secrets.insert(QStringLiteral("auth_api_token"),
                                                      QStringLiteral("kept"));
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

    void tokenLeftInPreferencesMovesToCredentialStore() {
        TestApp app;
        app.plugins().preferences->values.insert(QStringLiteral("auth_api_token"),
                                                 QStringLiteral("legacy"));
        runTask(storage().init());
        QCOMPARE(storage().getTokenSync().value_or(QString()), QStringLiteral("legacy"));
        QVERIFY(!app.plugins().preferences->values.contains(QStringLiteral("auth_api_token")));
        QCOMPARE(app.plugins().credentialStore->secrets.value(QStringLiteral("auth_api_token")),
                 QStringLiteral("legacy"));
    }

    void withoutKeyringTheTokenStaysInMemoryOnly() {
        TestApp app;
        app.plugins().credentialStore->available = false;
        app.plugins().preferences->values.insert(QStringLiteral("auth_api_token"),
                                                 QStringLiteral("legacy"));
        runTask(storage().init());
        QCOMPARE(storage().getTokenSync().value_or(QString()), QStringLiteral("legacy"));
        QVERIFY(!app.plugins().preferences->values.contains(QStringLiteral("auth_api_token")));

        QVERIFY(runTask(storage().saveToken(QStringLiteral("fresh"))));
        QCOMPARE(runTask(storage().getToken()).value_or(QString()), QStringLiteral("fresh"));
        for (const QVariant &value : app.plugins().preferences->values)
            QVERIFY(!value.toString().contains(QStringLiteral("fresh")));
    }

    void withoutKeyringItIsSaidOnceThatTheSessionLastsThisRun() {
        TestApp app;
        app.plugins().credentialStore->available = false;
        LogCapture log;
        runTask(storage().init());
        runTask(storage().saveToken(QStringLiteral("secret-token-1")));
        runTask(storage().clearAuthSession());
        runTask(storage().saveToken(QStringLiteral("secret-token-2")));

        const QString sentence =
            QStringLiteral("No keyring answered: the session will last for this run only.");
        int said = 0;
        for (const auto &[type, text] : LogCapture::messages()) {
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
            runTask(storage().saveRememberMe(rememberMe == 1, QStringLiteral("  asha@garage.in ")));
            QCOMPARE(prefs.value(StorageService::savedLoginKey).toString(),
                     QStringLiteral("asha@garage.in"));
        } else {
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
        QCOMPARE(runTask(storage().getRememberMe()), conveniencesKept);
    }
};
KESTROVE_TEST(StorageServiceTest)

#include "storage_service_test.moc"
