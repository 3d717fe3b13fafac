#include "app_entry.h"
#include "main.h"
#include "records/api/api_client.h"
#include "shell_root_fixtures.h"
#include "support/test_registry.h"
#include "ui/navigator.h"
#include "widgets/restart_widget.h"
#include "widgets/root_layout.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <stdexcept>

using namespace ShellRootFixtures;

namespace {

const QString authMe = QStringLiteral("/auth/me");

// No server listens there: the connection is refused at once, as without a network.
const QString unreachableBase = QStringLiteral("http://127.0.0.1:1/api/v1");

// A preferences store that cannot be read at all.
class UnreadablePreferences : public Preferences {
public:
    std::optional<QVariant> value(const QString &) const override {
        throw std::runtime_error("preferences unreadable");
    }
    bool setValue(const QString &, const QVariant &) override { return false; }
    bool remove(const QString &) override { return false; }
    bool flush() override { return false; }
};

// Every stored text a sign-out mark may be in: the settings' values and the files of the test's
// cache and runtime folders.
QStringList storedTexts(TestApp &app) {
    QStringList texts;
    for (const QVariant &value : app.plugins().preferences->values)
        texts.append(value.toString());
    for (const QString &folder : {app.cacheFolder(), app.runtimeFolder()}) {
        QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                texts.append(QString::fromUtf8(file.readAll()));
        }
    }
    return texts;
}

QStringList filesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files);
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void noTokenShowsLoginWithoutAnyRequest() {
        TestApp app;
        AppWindow window;
        window.start();

        QVERIFY(window.showsLogin());
        QVERIFY(window.topPage() && window.topPage()->isVisible());
        QVERIFY(app.fence());
        QCOMPARE(app.server().requests().size(), 0);
        QCOMPARE(app.plugins().windowManager->initialisedCount, 1);
        QCOMPARE(app.plugins().windowManager->title,
                 QStringLiteral("Kestrove - Car & Bike Workshop ERP"));
    }

    void emptyTokenCountsAsNone() {
        TestApp app;
        storeSession(app, QString());
        AppWindow window;
        window.start();

        QVERIFY(window.showsLogin());
        QVERIFY(app.fence());
        QCOMPARE(app.server().requests().size(), 0);
    }

    // What start-up makes of the "/auth/me" answer to a stored token: only a 401 ends the session.
    void storedTokenChecked_data() {
        QTest::addColumn<int>("status"); // 0: the server cannot be reached
        QTest::addColumn<bool>("sessionKept");
        QTest::newRow("accepted") << 200 << true;
        QTest::newRow("refused") << 401 << false;
        QTest::newRow("forbidden") << 403 << true;
        QTest::newRow("server fault") << 500 << true;
        QTest::newRow("no network") << 0 << true;
    }
    void storedTokenChecked() {
        QFETCH(int, status);
        QFETCH(bool, sessionKept);
        TestApp app;
        // The token is filed for the server it came from.
        if (status == 0)
            ApiClient::instance().setApiBase(unreachableBase);
        storeSession(app, QStringLiteral("tok-asha"));
        if (status == 200)
            app.server().onJson("GET", authMe, profileAnswer());
        else if (status != 0)
            app.server().onJson("GET", authMe, json(R"({"message":"No"})"), status);
        AppWindow window;
        window.start();

        if (status != 0) {
            // The check went out before anything was shown, with the stored token.
            QVERIFY(!app.server().requests().isEmpty());
            const RecordedRequest first = app.server().requests().first();
            QCOMPARE(first.path, authMe);
            QCOMPARE(first.header("authorization"), QByteArray("Bearer tok-asha"));
        }
        const auto &secrets = app.plugins().credentialStore->secrets;
        const auto &values = app.plugins().preferences->values;
        QCOMPARE(secrets.contains(StorageService::credentialKey()), sessionKept);
        QCOMPARE(values.contains(StorageService::userDataKey), sessionKept);
        QCOMPARE(values.contains(StorageService::roleDataKey), sessionKept);
        QCOMPARE(values.contains(StorageService::permissionsKey), sessionKept);
        if (sessionKept) {
            QVERIFY(window.shell());
            QCOMPARE(window.outerRoute(), QStringLiteral("/dashboard"));
            QCOMPARE(window.shell()->innerNavigator()->currentRoute()->name(),
                     QStringLiteral("/dashboard"));
        } else {
            QVERIFY(window.showsLogin());
        }
    }

    void refusedTokenKeepsSavedLoginOnlyWithRememberMe_data() {
        QTest::addColumn<bool>("rememberMe");
        QTest::newRow("remember me") << true;
        QTest::newRow("not remembered") << false;
    }
    void refusedTokenKeepsSavedLoginOnlyWithRememberMe() {
        QFETCH(bool, rememberMe);
        TestApp app;
        storeSession(app, QStringLiteral("tok-asha"), rememberMe);
        app.server().onJson("GET", authMe, json(R"({"message":"Unauthenticated."})"), 401);
        AppWindow window;
        window.start();

        QVERIFY(window.showsLogin());
        const auto &values = app.plugins().preferences->values;
        QCOMPARE(values.contains(StorageService::savedLoginKey), rememberMe);
        QCOMPARE(values.contains(StorageService::rememberMeKey), rememberMe);
        QVERIFY(!app.plugins().credentialStore->secrets.contains(StorageService::credentialKey()));
    }

    void authenticationCheckLines_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("tokenLine");
        QTest::addColumn<QString>("routeLine");
        QTest::newRow("token") << true << QStringLiteral("Token exists: true")
                               << QStringLiteral("Startup Route decided: /dashboard");
        QTest::newRow("no token") << false << QStringLiteral("Token exists: false")
                                  << QStringLiteral("Startup Route decided: /login");
    }
    void authenticationCheckLines() {
        QFETCH(bool, signedIn);
        QFETCH(QString, tokenLine);
        QFETCH(QString, routeLine);
        TestApp app;
        if (signedIn) {
            storeSession(app, QStringLiteral("tok-asha"));
            app.server().onJson("GET", authMe, profileAnswer());
        }
        LogCapture log;
        AppWindow window;
        window.start();

        const QStringList &lines = LogCapture::lines();
        const int start = int(lines.indexOf(QStringLiteral("--- AUTHENTICATION CHECK ---")));
        QVERIFY(start >= 0);
        QVERIFY(lines.size() >= start + 5);
        QVERIFY(lines.at(start + 1).contains(QStringLiteral("StorageService")));
        QCOMPARE(lines.at(start + 2), tokenLine);
        QCOMPARE(lines.at(start + 3), routeLine);
        QCOMPARE(lines.at(start + 4), QStringLiteral("-----------------------------"));
        QCOMPARE(lines.at(start + 4).size(), 29);
    }

    // Without a session store nothing can start: a failure page, and no later step runs.
    void sessionStoreFailureStopsStartUp() {
        TestApp app;
        PluginRegistry::instance().registerPreferences(std::make_unique<UnreadablePreferences>());
        AppWindow window;
        window.start();

        auto *failure = window.visible<QLabel>(QStringLiteral("startupFailurePage"));
        QVERIFY(failure);
        QVERIFY(failure->text().contains(QStringLiteral("session store")));
        QVERIFY(!window.app());
        QCOMPARE(app.plugins().windowManager->initialisedCount, 0);
        QVERIFY(app.fence());
        QCOMPARE(app.server().requests().size(), 0);
    }

    // The launcher's entry returns at once; the tree appears once the start-up has run.
    // A keyring waiting for its unlock prompt does not hold the window: the login page shows,
    // and the stored session opens when the keyring answers with it.
    void aSlowKeyringShowsTheLoginPageFirst_data() {
        QTest::addColumn<bool>("opensSession");
        QTest::newRow("answers with the token") << true;
        QTest::newRow("answers that none is stored") << false;
    }
    void aSlowKeyringShowsTheLoginPageFirst() {
        QFETCH(bool, opensSession);
        TestApp app;
        storeSession(app, QStringLiteral("tok-asha"));
        if (!opensSession)
            app.plugins().credentialStore->secrets.clear();
        app.server().onJson("GET", authMe, profileAnswer());
        app.plugins().credentialStore->readDelay = std::chrono::milliseconds(400);
        StorageService::instance().setKeyringWaitForTesting(std::chrono::milliseconds(50));
        AppWindow window;
        window.start();

        QVERIFY(window.showsLogin());
        QVERIFY(app.fence());
        QCOMPARE(app.server().requests().size(), 0);
        if (opensSession) {
            QTRY_VERIFY(window.shell());
            QCOMPARE(window.outerRoute(), QStringLiteral("/dashboard"));
            QCOMPARE(app.server().requests().first().header("authorization"),
                     QByteArray("Bearer tok-asha"));
        } else {
            QTRY_VERIFY(!StorageService::instance().tokenPending());
            QVERIFY(app.fence());
            QVERIFY(window.showsLogin());
            QCOMPARE(app.server().requests().size(), 0);
        }
    }

    // After a sign-out whose token the keyring kept, the login page says so.
    void theLoginPageSaysWhenTheKeyringKeptTheToken() {
        TestApp app;
        storeSession(app, QStringLiteral("tok-asha"));
        runTask(StorageService::instance().init());
        app.plugins().credentialStore->refusesRemoval = true;
        runTask(StorageService::instance().clearAuthSession());
        AppWindow window;
        window.start();

        QVERIFY(window.showsLogin());
        QTRY_COMPARE(window.find<QLabel>(QStringLiteral("snackBarText"))
                         ? window.find<QLabel>(QStringLiteral("snackBarText"))->text()
                         : QString(),
                     LoginScreen::tokenKeptMessage);
        QVERIFY(app.fence());
        QCOMPARE(app.server().requests().size(), 0);
    }

    // A sign-out that the server did not confirm (503) and whose token the keyring kept (locked):
    // its mark goes where it can be written, the settings, else the keyring, else the user's
    // cache or runtime folder, never holding the token in the clear. The next start, the keyring
    // unlocked, sends the sign-out with that token before anything else, never opens a session
    // with it, and clears the mark once the server takes the sign-out (and keeps it while not).
    void aPendingSignOutIsSentBeforeASessionOpens_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("taken");
        for (const char *place : {"settings", "keyring", "cache folder", "runtime folder"}) {
            QTest::addRow("%s, server takes it", place) << QString::fromLatin1(place) << true;
            QTest::addRow("%s, server still fails", place) << QString::fromLatin1(place) << false;
        }
    }
    void aPendingSignOutIsSentBeforeASessionOpens() {
        QFETCH(QString, place);
        QFETCH(bool, taken);
        TestApp app;
        const QString token = QStringLiteral("tok-ended-7f3a");
        app.signIn(token);
        StorageService &storage = StorageService::instance();
        FakeCredentialStore &keyring = *app.plugins().credentialStore;
        FakePreferences &prefs = *app.plugins().preferences;
        QTemporaryDir blocked;
        QVERIFY(blocked.isValid());
        {
            QFile file(blocked.filePath(QStringLiteral("a-file")));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // A folder that cannot be made, whoever runs the test: its parent is a file.
        const QString unavailable = blocked.filePath(QStringLiteral("a-file/cache"));
        if (place == QLatin1String("runtime folder"))
            SignOutMark::setFoldersForTesting({unavailable, app.runtimeFolder()});
        prefs.readOnly = place != QLatin1String("settings");
        keyring.locked = place != QLatin1String("keyring");
        keyring.ignoresRemoval = place == QLatin1String("keyring");

        runTask(storage.clearAuthSession(false));
        const std::optional<StorageService::SignOutNotice> notice = storage.takeSignOutNotice();
        QVERIFY(notice && notice->tokenKept && notice->tokenMarked && !notice->serverConfirmed);
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
        const auto markedIn = [&] {
            QStringList places;
            if (prefs.values.value(StorageService::signedOutKey).toString().contains(digest))
                places << QStringLiteral("settings");
            if (keyring.secrets.value(StorageService::endedCredentialKey()) == token)
                places << QStringLiteral("keyring");
            if (!filesIn(app.cacheFolder()).isEmpty())
                places << QStringLiteral("cache folder");
            if (!filesIn(app.runtimeFolder()).isEmpty())
                places << QStringLiteral("runtime folder");
            return places;
        };
        QCOMPARE(markedIn(), QStringList{place});
        for (const QString &text : storedTexts(app))
            QVERIFY2(!text.contains(token), qPrintable(text));
        QCOMPARE(keyring.secrets.value(StorageService::credentialKey()), token);

        // The next start, the keyring unlocked.
        storage.resetForTesting();
        keyring.locked = false;
        keyring.ignoresRemoval = false;
        if (taken)
            app.server().onJson("POST", "/auth/logout", json(R"({"status":true})"));
        else
            app.server().onJson("POST", "/auth/logout", json(R"({"message":"Unavailable"})"), 503);
        app.server().onJson("GET", authMe, profileAnswer());
        AppWindow window;
        window.start();

        // Sent, and answered, before the first page: nothing else went out first (an unconfirmed
        // sign-out may already have been sent again on a loaded machine).
        QVERIFY(!app.server().requests().isEmpty());
        for (const RecordedRequest &sent : app.server().requests()) {
            QCOMPARE(sent.method, QByteArray("POST"));
            QCOMPARE(sent.path, QStringLiteral("/auth/logout"));
            QCOMPARE(sent.header("authorization"), "Bearer " + token.toUtf8());
        }
        QVERIFY(window.showsLogin());
        QVERIFY(!StorageService::instance().getTokenSync());
        QVERIFY(app.allAnswered());
        for (const RecordedRequest &request : app.server().requests())
            QVERIFY2(request.path == QLatin1String("/auth/logout") ||
                         !request.header("authorization").contains(token.toUtf8()),
                     qPrintable(request.path));
        QVERIFY(window.showsLogin());

        if (taken) {
            QTRY_VERIFY(markedIn().isEmpty());
            QTRY_VERIFY(!keyring.secrets.contains(StorageService::credentialKey()));
            QVERIFY(!keyring.secrets.contains(StorageService::endedCredentialKey()));
        } else {
            QCOMPARE(markedIn(), QStringList{place});
            QCOMPARE(keyring.secrets.value(StorageService::credentialKey()), token);
        }
    }

    // A keyring that holds no session token opens no session, whatever its ended entry says: the
    // first page waits for one keyring answer only, and a sign-out an earlier run left pending in
    // the ended entry is sent once the page shows, with its own token, and opens nothing.
    void theFirstPageWaitsForOneKeyringAnswer_data() {
        QTest::addColumn<bool>("endedPending");
        QTest::newRow("nothing stored") << false;
        QTest::newRow("a sign-out left pending") << true;
    }
    void theFirstPageWaitsForOneKeyringAnswer() {
        QFETCH(bool, endedPending);
        TestApp app;
        FakeCredentialStore &keyring = *app.plugins().credentialStore;
        const QString token = QStringLiteral("tok-ended-91c2");
        if (endedPending)
            keyring.secrets.insert(StorageService::endedCredentialKey(), token);
        app.server().onJson("POST", "/auth/logout", json(R"({"status":true})"));
        AppWindow window;
        QStringList readBeforeThePage;
        keyring.onRead = [&](const QString &key) {
            if (!window.showsLogin())
                readBeforeThePage << key;
        };
        window.start();

        QVERIFY(window.showsLogin());
        QCOMPARE(readBeforeThePage, QStringList{StorageService::credentialKey()});
        QTRY_VERIFY(keyring.reads >= 2);
        if (endedPending) {
            QTRY_VERIFY(!keyring.secrets.contains(StorageService::endedCredentialKey()));
            QCOMPARE(app.server().requests().size(), 1);
            const RecordedRequest &sent = app.server().requests().constFirst();
            QCOMPARE(sent.path, QStringLiteral("/auth/logout"));
            QCOMPARE(sent.header("authorization"), "Bearer " + token.toUtf8());
        } else {
            QVERIFY(app.fence());
            QCOMPARE(app.server().requests().size(), 0);
        }
        QVERIFY(window.showsLogin());
        QVERIFY(!StorageService::instance().getTokenSync());
        keyring.onRead = {};
    }

    void launcherEntryBuildsTheTree() {
        TestApp app;
        AppWindow window;
        kestroveAppMain(window.host());
        QTRY_VERIFY(window.app());
        QTRY_VERIFY(window.showsLogin());
        QVERIFY(window.find<RestartWidget>());
    }
};

KESTROVE_TEST(StartupTest)
#include "startup_test.moc"
