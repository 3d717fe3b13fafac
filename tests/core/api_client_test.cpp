/*
 * Drives the shared ApiClient against a scripted local HTTP server and checks what callers get
 * back and what went over the wire. A test builds a ScriptedResponse, registers it for a verb and
 * path, runs the call through capture, and then compares the Outcome and the server's recorded
 * requests. The client is a single instance, so limits and addresses are set on it after the
 * TestApp exists and before the call. Tables of rows cover how answers are read, redirects, time
 * limits, picked files and broken connections, with particular care for writes, which must arrive
 * once and report whether their result is known.
 */
#include "providers/auth_provider.h"
#include "records/api/api_client.h"
#include "records/api/storage_service.h"
#include "services/api/user_service.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {
// The outcome of one call as a caller sees it: the returned JSON, or the exception's code and
// message.
struct Outcome {
    // Set only when the call returned; its absence is how the tests recognise a refusal.
    std::optional<Json> value;
    // Stays -1 when no ApiException was caught, which keeps it apart from code 0, used for a
    // failed connection.
    int code = -1;
    QString message;
    QByteArray logged; // what() of the exception, what a log line would hold
    bool outcomeUnknown = false;
};

// Turns a call into plain data, so that a test can check success and refusal side by side. Only
// ApiException is caught; another exception type leaves the function and fails the test.
Outcome capture(QCoro::Task<Json> task) {
    Outcome outcome;
    try {
        outcome.value = runTask(std::move(task));
    } catch (const ApiException &error) {
        outcome.code = error.statusCode;
        outcome.message = error.message;
        outcome.logged = error.what();
        outcome.outcomeUnknown = error.outcomeUnknown;
    }
    return outcome;
}

// Balanced and valid JSON at each depth from 1, so a refusal can only be due to the nesting:
// nested(3) gives "[[[]]]".
QByteArray nested(int depth) {
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

ScriptedResponse answer(int status, const QByteArray &body,
                        const QByteArray &contentType = "application/json") {
    ScriptedResponse response;
    response.status = status;
    response.body = body;
    response.contentType = contentType;
    return response;
}

// An answer that goes on sending chunks at the given interval, so the call ends only when the
// client stops it.
ScriptedResponse endless(int chunkBytes, int intervalMs) {
    ScriptedResponse response;
    response.endlessChunkBytes = chunkBytes;
    response.endlessIntervalMs = intervalMs;
    return response;
}

// The target becomes the Location header as given, so callers pass a whole address.
ScriptedResponse redirectTo(int status, const QString &target) {
    ScriptedResponse response;
    response.status = status;
    response.extraHeaders = {{"Location", target.toUtf8()}};
    return response;
}

// The size is set by resizing, without writing the content, which keeps a 20 MB file cheap. An
// empty path reports failure, and the caller checks for it.
QString writeFile(const QTemporaryDir &dir, const QString &name, qint64 size) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return QString();
    return path;
}

// Comparing the serialised text also checks the order of keys, which a comparison of values might
// let pass.
QString dumped(const Json &value) {
    return QString::fromStdString(value.dump());
}
} // namespace

class ApiClientTest : public QObject {
    Q_OBJECT
private slots:
    // A row either names the JSON returned, with code and message unused, or leaves it empty and
    // names the code and message of the exception.
    void envelope_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("returned"); // empty when it must throw
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");

        const QByteArray json = "application/json";
        const QString generic = QStringLiteral("Something went wrong. Please try again.");
        // An empty answer becomes an envelope with null data, so that callers find the same shape
        // as with a body.
        QTest::newRow("204 empty") << 204 << QByteArray() << QByteArray()
                                   << R"({"status":true,"data":null})" << 0 << QString();
        // A bare list is put under "data" with status true, again to give callers one shape.
        QTest::newRow("200 list") << 200 << QByteArray(R"([{"id":1},{"id":2},{"id":3}])") << json
                                  << R"({"status":true,"data":[{"id":1},{"id":2},{"id":3}]})" << 0
                                  << QString();
        const QString invalid = QStringLiteral("Invalid response from server");
        // The exception keeps the HTTP status, so code 200 can accompany a failure when the body
        // is not JSON.
        QTest::newRow("200 html") << 200 << QByteArray("<html><body>hi</body></html>")
                                  << QByteArray("text/html") << QString() << 200 << invalid;
        // A body of blanks and line ends counts as no body, not as malformed JSON.
        QTest::newRow("201 blank body") << 201 << QByteArray(" \r\n") << json
                                        << R"({"status":true,"data":null})" << 0 << QString();
        // The text "false" refuses just as the boolean does, although the HTTP status is 200.
        QTest::newRow("200 status text false")
            << 200 << QByteArray(R"({"status":"false","message":"Plate already used"})") << json
            << QString() << 200 << "Plate already used";
        QTest::newRow("200 status bool false")
            << 200 << QByteArray(R"({"status":false})") << json << QString() << 200 << generic;
        // The number 0 is not treated as false. The keys b and a also check that the order
        // survives.
        QTest::newRow("200 status 0 is success")
            << 200 << QByteArray(R"({"status":0,"data":{"b":1,"a":2}})") << json
            << R"({"status":0,"data":{"b":1,"a":2}})" << 0 << QString();
        // The first text of the first field's list is the most specific one and goes before the
        // general message: "Email taken" and not "Invalid".
        QTest::newRow("422 errors list wins")
            << 422
            << QByteArray(
                   R"({"message":"Invalid","errors":{"email":["Email taken","Email bad"],"name":["x"]}})")
            << json << QString() << 422 << "Email taken";
        // Only lists under "errors" are read. A plain text there is passed over and the message is
        // used, as it is when "errors" is itself a list.
        QTest::newRow("422 errors entry is text")
            << 422 << QByteArray(R"({"message":"Invalid","errors":{"email":"Email taken"}})")
            << json << QString() << 422 << "Invalid";
        QTest::newRow("422 errors is a list")
            << 422 << QByteArray(R"({"message":"Invalid","errors":["Email taken"]})") << json
            << QString() << 422 << "Invalid";
        // An empty list has no first text, so the lookup must fall back to the message instead of
        // reading past the end.
        QTest::newRow("422 errors first list empty")
            << 422 << QByteArray(R"({"message":"Invalid","errors":{"email":[]}})") << json
            << QString() << 422 << "Invalid";
        // A 500 has no text of its own, unlike 413 and the gateway statuses below, so the general
        // sentence is shown.
        QTest::newRow("500 html") << 500 << QByteArray("<html>boom</html>")
                                  << QByteArray("text/html") << QString() << 500 << generic;
        // A proxy's error page says what its status means; the status stays as it is.
        const QString tooLarge =
            QStringLiteral("The file is too large for the server. Choose a smaller file.");
        const QString unreachable =
            QStringLiteral("The server cannot be reached right now. Please try again later.");
        QTest::newRow("413 html") << 413 << QByteArray("<html>413 Request Entity Too Large</html>")
                                  << QByteArray("text/html") << QString() << 413 << tooLarge;
        // The server's own words go before the sentence for the status, because they can name the
        // actual limit.
        QTest::newRow("413 message of its own")
            << 413 << QByteArray(R"({"message":"Images up to 2 MB"})") << json << QString() << 413
            << "Images up to 2 MB";
        QTest::newRow("502 html") << 502 << QByteArray("<html>502 Bad Gateway</html>")
                                  << QByteArray("text/html") << QString() << 502 << unreachable;
        QTest::newRow("503 empty")
            << 503 << QByteArray() << QByteArray() << QString() << 503 << unreachable;
        QTest::newRow("504 plain text")
            << 504 << QByteArray("Gateway Time-out") << QByteArray("text/plain") << QString() << 504
            << unreachable;
        // Being valid JSON changes nothing here: without a message the status still picks the
        // text.
        QTest::newRow("504 json without a message")
            << 504 << QByteArray(R"({"status":false})") << json << QString() << 504 << unreachable;
        QTest::newRow("401 neither message nor error")
            << 401 << QByteArray(R"({"status":false})") << json << QString() << 401 << generic;
        // An empty message is present and therefore wins, so the exception's text is empty. The
        // next row shows that null counts as absent and lets "error" through.
        QTest::newRow("400 empty message, error ignored")
            << 400 << QByteArray(R"({"message":"","error":"Bad"})") << json << QString() << 400
            << QString();
        QTest::newRow("400 null message, error used")
            << 400 << QByteArray(R"({"message":null,"error":"Bad input"})") << json << QString()
            << 400 << "Bad input";
        // A message that is not text is converted, so the number 404 becomes "404".
        QTest::newRow("404 numeric message")
            << 404 << QByteArray(R"({"message":404})") << json << QString() << 404 << "404";
        // The byte E9 is é in ISO-8859-1. The declared charset has to be applied before parsing,
        // since that byte alone is not valid UTF-8.
        QTest::newRow("latin-1 charset")
            << 200 << QByteArray("{\"name\":\"Caf\xe9\"}")
            << QByteArray("application/json; charset=ISO-8859-1")
            << QString::fromUtf8(R"({"name":"Café"})") << 0 << QString();
        QTest::newRow("json without charset is utf-8")
            << 200 << QByteArray("{\"name\":\"Caf\xc3\xa9\"}") << json
            << QString::fromUtf8(R"({"name":"Café"})") << 0 << QString();
        // The same byte without a charset is read as UTF-8, where E9 must be followed by two
        // continuation bytes. The answer is refused rather than returned with a replacement
        // character.
        QTest::newRow("malformed utf-8 is invalid")
            << 200 << QByteArray("{\"name\":\"Caf\xe9\"}") << json << QString() << 200 << invalid;
        // In an error answer the unreadable body only costs the message; the status still
        // describes the failure.
        QTest::newRow("malformed utf-8 in an error")
            << 422 << QByteArray("{\"message\":\"Caf\xe9\"}") << json << QString() << 422
            << generic;
        // A charset name that is not recognised falls back to Latin-1, so the answer stays
        // readable instead of failing.
        QTest::newRow("unknown charset read as latin-1")
            << 200 << QByteArray("{\"n\":\"\xe9\"}")
            << QByteArray("application/json; charset=x-made-up")
            << QString::fromUtf8(R"({"n":"é"})") << 0 << QString();
    }
    void envelope() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, returned);
        QFETCH(int, code);
        QFETCH(QString, message);

        TestApp app;
        ScriptedResponse response;
        response.status = status;
        response.body = body;
        response.contentType = contentType;
        app.server().on("GET", "/things", response);

        const Outcome outcome = capture(ApiClient::instance().get(QStringLiteral("/things")));
        // An empty text can mark a refusal because serialised JSON is never empty.
        if (returned.isEmpty()) {
            QVERIFY2(!outcome.value, "expected an ApiException");
            QCOMPARE(outcome.code, code);
            QCOMPARE(outcome.message, message);
        } else {
            QVERIFY2(outcome.value, qPrintable(outcome.message));
            QCOMPARE(dumped(*outcome.value), returned);
        }
    }

    // A write's 2xx answer is done only as an object that refuses under neither flag, or with no
    // body at all; a refusal says whether its text is the server's.
    void writeAnswers_data() {
        // A trailing "!" is a mark of this table and not part of the verb: it sends the row
        // through the reading that insists on an object.
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("returned"); // empty when it must throw
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("serverWrote");
        const QString generic = QStringLiteral("Something went wrong. Please try again.");
        // A bare value stays an answer; a caller that needs an object asks for one ("!").
        QTest::newRow("payment answered []")
            << QByteArray("POST!") << 200 << QByteArray("[]") << QString() << generic << false;
        // No body passes even where an object is demanded; only a body of the wrong shape is
        // refused.
        QTest::newRow("payment answered nothing")
            << QByteArray("POST!") << 200 << QByteArray() << R"({"status":true,"data":null})"
            << QString() << true;
        // A bare text is wrapped under "data", as a list is, so a delete answered with "ok"
        // succeeds.
        QTest::newRow("delete answered ok")
            << QByteArray("DELETE") << 200 << QByteArray(R"("ok")")
            << R"({"status":true,"data":"ok"})" << QString() << true;
        QTest::newRow("update answered []") << QByteArray("PUT") << 200 << QByteArray("[]")
                                            << R"({"status":true,"data":[]})" << QString() << true;
        // With an object demanded, `success` false refuses the answer, and the server's message is
        // passed on and marked as the server's own.
        QTest::newRow("success false with a message")
            << QByteArray("POST!") << 200 << QByteArray(R"({"success":false,"message":"Declined"})")
            << QString() << "Declined" << true;
        // The record in "data" does not outweigh `success` false. The text is the client's own, so
        // serverWrote is false.
        QTest::newRow("success false without one")
            << QByteArray("POST!") << 201 << QByteArray(R"({"success":false,"data":{"id":4}})")
            << QString() << generic << false;
        // Other writes' answers reach their readers, which refuse `success` false themselves.
        QTest::newRow("a create's success false")
            << QByteArray("POST") << 201 << QByteArray(R"({"success":false,"data":{"id":4}})")
            << R"({"success":false,"data":{"id":4}})" << QString() << true;
        // The blank message is handed over unchanged but does not count as the server's words, so
        // a caller can tell that it has nothing to show.
        QTest::newRow("status false, blank message")
            << QByteArray("PUT") << 200 << QByteArray(R"({"status":false,"message":"  "})")
            << QString() << "  " << false;
        // An empty body means done only with a 2xx status; with a 500 it is a failure.
        QTest::newRow("500 empty body")
            << QByteArray("POST") << 500 << QByteArray() << QString() << generic << false;
        QTest::newRow("422 with a message")
            << QByteArray("POST") << 422 << QByteArray(R"({"message":"Number taken"})") << QString()
            << "Number taken" << true;
        QTest::newRow("no body is done") << QByteArray("POST") << 200 << QByteArray()
                                         << R"({"status":true,"data":null})" << QString() << true;
        QTest::newRow("success true is done")
            << QByteArray("DELETE") << 200 << QByteArray(R"({"success":true})")
            << R"({"success":true})" << QString() << true;
        // Reads keep their rules: a list is an answer, `success` is no flag of theirs.
        QTest::newRow("a read's list") << QByteArray("GET") << 200 << QByteArray("[]")
                                       << R"({"status":true,"data":[]})" << QString() << true;
        // For a read, `success` false is passed through as ordinary content, unlike `status`
        // false.
        QTest::newRow("a read's success false")
            << QByteArray("GET") << 200 << QByteArray(R"({"success":false,"data":[]})")
            << R"({"success":false,"data":[]})" << QString() << true;
    }
    void writeAnswers() {
        QFETCH(QByteArray, verb);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, returned);
        QFETCH(QString, message);
        QFETCH(bool, serverWrote);

        // Read before the mark is cut off, since the route below needs the bare verb.
        const bool objectOnly = verb.endsWith('!');
        if (objectOnly)
            verb.chop(1);
        TestApp app;
        app.server().on(verb, "/things/1", answer(status, body));
        ApiClient &client = ApiClient::instance();
        const QString path = QStringLiteral("/things/1");
        std::optional<Json> value;
        std::optional<ApiException> refusal;
        // The call is caught here and not through capture, because Outcome does not carry
        // serverWrote.
        try {
            if (objectOnly) {
                // The post is split into two steps so that the flag can be set on the raw answer
                // before decoding. Once the answer has been moved into decodedOffThread, setting
                // it would have no effect.
                AnswerBody raw = runTask(client.postBody(path, Json::object()));
                raw.objectOnly = true;
                value = runTask(ApiClient::decodedOffThread(std::move(raw)));
            } else {
                value = runTask(verb == "GET"      ? client.get(path)
                                : verb == "PUT"    ? client.put(path, Json::object())
                                : verb == "DELETE" ? client.deleteRequest(path)
                                                   : client.post(path, Json::object()));
            }
        } catch (const ApiException &error) {
            refusal = error;
        }
        if (returned.isEmpty()) {
            QVERIFY2(refusal, "expected an ApiException");
            // The code is the HTTP status of the answer even for a refused 2xx, such as 201 with
            // `success` false.
            QCOMPARE(refusal->statusCode, status);
            QCOMPARE(refusal->message, message);
            QCOMPARE(refusal->serverWrote, serverWrote);
        } else {
            QVERIFY2(value, refusal ? qPrintable(refusal->message) : "no answer");
            QCOMPARE(dumped(*value), returned);
        }
    }

    void addressBuilding_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query"); // JSON object text, or empty for none
        QTest::addColumn<QString>("expectedPath");
        QTest::addColumn<QString>("expectedQuery");

        QTest::newRow("no leading slash")
            << "custom-fields/list" << QString() << "/custom-fields/list" << QString();
        QTest::newRow("leading slash")
            << "/custom-fields/list" << QString() << "/custom-fields/list" << QString();
        QTest::newRow("trailing slash kept") << "/branch/" << QString() << "/branch/" << QString();
        // A null value keeps its key with nothing after the equals sign; it is not left out.
        QTest::newRow("per_page and null") << "/users/customers"
                                           << R"({"per_page":50,"search":null})"
                                           << "/users/customers"
                                           << "per_page=50&search=";
        // A blank becomes a plus, and é becomes its two UTF-8 bytes, %C3%A9.
        QTest::newRow("blank as plus, utf-8") << "/report/sales"
                                              << R"({"q":"brake pad","city":"Pune é"})"
                                              << "/report/sales"
                                              << "q=brake+pad&city=Pune+%C3%A9";
        // Both key and value are encoded: left as it is, "a&b" would split into two parameters and
        // "1=2" would be ambiguous.
        QTest::newRow("reserved characters encoded") << "/x"
                                                     << R"({"a&b":"1=2"})"
                                                     << "/x"
                                                     << "a%26b=1%3D2";
        // The given map replaces the query written in the path, so page=2 is lost and not merged.
        QTest::newRow("query map replaces query in path") << "/list?page=2"
                                                          << R"({"per_page":50})"
                                                          << "/list"
                                                          << "per_page=50";
        // An empty map must not wipe the query in the path, which sets it apart from a map with
        // entries.
        QTest::newRow("empty map keeps query in path") << "/list?page=2"
                                                       << "{}"
                                                       << "/list"
                                                       << "page=2";
    }
    void addressBuilding() {
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, expectedPath);
        QFETCH(QString, expectedQuery);

        TestApp app;
        app.server().onJson("GET", expectedPath, Json{{"status", true}});
        // A row without a query passes a null Json, while "{}" is parsed to an empty object, so
        // the two cases stay distinct.
        const Json params = query.isEmpty() ? Json() : Json::parse(query.toStdString());
        const Outcome outcome = capture(ApiClient::instance().get(path, params));
        QVERIFY2(outcome.value, qPrintable(outcome.message));
        // The path is compared together with the API prefix, which shows that exactly one slash
        // joins the two whether or not the caller wrote one.
        QCOMPARE(app.server().lastRequest().fullPath, QStringLiteral("/api/v1") + expectedPath);
        QCOMPARE(app.server().lastRequest().rawQuery, expectedQuery);
    }

    void wholeAddressIsUsedUnchanged() {
        TestApp app;
        app.server().onJson("GET", "/elsewhere/list", Json{{"status", true}});
        const QString address =
            app.server().baseUrl().toString() + QStringLiteral("/elsewhere/list");
        QVERIFY(capture(ApiClient::instance().get(address)).value);
        // The prefix /api/v1 is missing on purpose: an address with a scheme is not joined to the
        // API base.
        QCOMPARE(app.server().lastRequest().fullPath, QStringLiteral("/elsewhere/list"));
    }

    void headersAndBodies() {
        TestApp app;
        app.signIn(QStringLiteral("tok-123"));
        app.server().onJson("POST", "/items", Json{{"status", true}});
        app.server().onJson("PUT", "/items/7", Json{{"status", true}});
        app.server().onJson("DELETE", "/items/7", Json{{"status", true}});
        app.server().onJson("POST", "/auth/login", Json{{"status", true}});
        app.server().onJson("POST", "/ping", Json{{"status", true}});

        // "zeta" is added before "alpha", so a body sorted by key would differ from the expected
        // bytes, and the name with accents checks the encoding.
        Json body = Json::object();
        body["zeta"] = "Ünïcode";
        body["alpha"] = 1;
        QVERIFY(capture(ApiClient::instance().post(QStringLiteral("/items"), body)).value);
        RecordedRequest request = app.server().lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.header("accept"), QByteArray("application/json"));
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        QCOMPARE(request.header("authorization"), QByteArray("Bearer tok-123"));
        QCOMPARE(request.body, QByteArray::fromStdString(body.dump())); // key order kept, UTF-8

        QVERIFY(
            capture(ApiClient::instance().put(QStringLiteral("/items/7"), Json{{"a", 1}})).value);
        QCOMPARE(app.server().lastRequest().method, QByteArray("PUT"));
        QCOMPARE(dumped(app.server().lastRequest().json()), QStringLiteral(R"({"a":1})"));

        QVERIFY(capture(ApiClient::instance().deleteRequest(QStringLiteral("/items/7"))).value);
        QCOMPARE(app.server().lastRequest().method, QByteArray("DELETE"));
        // Every request carries the token, not only the first one.
        QCOMPARE(app.server().lastRequest().header("authorization"), QByteArray("Bearer tok-123"));
        // A delete is sent without a body, not with an empty object.
        QVERIFY(app.server().lastRequest().body.isEmpty());

        // Leaving out the body argument must send nothing at all; a serialised null would be four
        // bytes.
        QVERIFY(capture(ApiClient::instance().post(QStringLiteral("/ping"))).value);
        QVERIFY(app.server().lastRequest().body.isEmpty());

        // The last argument turns authorization off. The test is signed in, so a missing header
        // can only come from that argument.
        QVERIFY(capture(ApiClient::instance().post(QStringLiteral("/auth/login"),
                                                   Json{{"login", "a"}}, false))
                    .value);
        QVERIFY(!app.server().lastRequest().hasHeader("authorization"));
    }

    // Without a sign-in the header has to be absent altogether, not sent as "Bearer" with nothing
    // after it.
    void noTokenNoAuthorization() {
        TestApp app;
        app.server().onJson("GET", "/things", Json{{"status", true}});
        QVERIFY(capture(ApiClient::instance().get(QStringLiteral("/things"))).value);
        QVERIFY(!app.server().lastRequest().hasHeader("authorization"));
    }

    void tokenGoesOnlyToTheApiHost() {
        TestApp app;
        app.signIn(QStringLiteral("secret-token"));
        // A second server on its own port stands for a foreign origin, and its request log shows
        // what the client sent there.
        FakeRestServer other;
        other.onJson("GET", "/picture-list", Json{{"status", true}});
        app.server().onJson("GET", "/own", Json{{"status", true}});

        // Same host, other port: another origin.
        QVERIFY(
            capture(ApiClient::instance().get(other.baseUrl().toString() + "/picture-list")).value);
        QVERIFY(!other.lastRequest().hasHeader("authorization"));

        // A whole address on the API's own origin still carries it.
        QVERIFY(capture(ApiClient::instance().get(app.server().apiBase() + "/own")).value);
        QCOMPARE(app.server().lastRequest().header("authorization"),
                 QByteArray("Bearer secret-token"));
    }

    void redirectNeverCarriesTheTokenElsewhere() {
        TestApp app;
        app.signIn(QStringLiteral("secret-token"));
        FakeRestServer other;
        other.onJson("GET", "/landing", Json{{"status", true}});
        ScriptedResponse redirect;
        redirect.status = 302;
        // Points to the other server, which would answer with success, so following the redirect
        // would show up as a returned value.
        redirect.extraHeaders = {{"Location", (other.baseUrl().toString() + "/landing").toUtf8()}};
        app.server().on("GET", "/moved", redirect);

        const Outcome outcome = capture(ApiClient::instance().get(QStringLiteral("/moved")));
        // The loop passes with no requests as well, so this part asks only about the token; the
        // refusal is checked by the lines after it.
        for (const RecordedRequest &request : other.requests())
            QVERIFY(!request.hasHeader("authorization"));
        QVERIFY(!outcome.value);
        // The server answered 302, but the caller sees 500, the code used here when the client
        // itself refuses to go on.
        QCOMPARE(outcome.code, 500);
    }

    // Answers of a broken or hostile server: bounded, never crashing, never taken as a success.
    void hostileAnswers_data() {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<ScriptedResponse>("response");
        QTest::addColumn<int>("code"); // -1: a success
        QTest::addColumn<QString>("message");

        const QString invalid = QStringLiteral("Invalid response from server");
        const QByteArray get = "GET";
        // Deep nesting can exhaust the stack of a recursive parser, so the depth has to be bounded
        // before or during parsing.
        QTest::newRow("nested 60000 deep") << get << answer(200, nested(60000)) << 200 << invalid;
        // Each of the 60000 braces becomes {"a": and opens one level. With the outer object that
        // makes 60001 levels, which is why 60001 braces close them.
        QTest::newRow("nested objects in an error")
            << get
            << answer(422, "{\"message\":" + QByteArray(60000, '{').replace("{", "{\"a\":") + "1" +
                               QByteArray(60001, '}'))
            << 422 << invalid;
        // Together with the row one past the limit this fixes the boundary: maxJsonDepth levels
        // are accepted and one more is refused.
        QTest::newRow("nested up to the limit")
            << get << answer(200, nested(ApiClient::maxJsonDepth)) << -1 << QString();
        // Brackets within a text must not be counted. The escaped quote after them does not end
        // the text, so the brace behind it is still content; a count that ignored escapes would go
        // wrong there.
        QTest::newRow("brackets inside a text do not nest")
            << get << answer(200, "{\"t\":\"" + QByteArray(5000, '[') + "\\\"{\"}") << -1
            << QString();
        QTest::newRow("one past the limit")
            << get << answer(200, nested(ApiClient::maxJsonDepth + 1)) << 200 << invalid;
        // A sign-in page served with status 200 must not pass for a completed delete.
        QTest::newRow("captive portal page to a delete")
            << QByteArray("DELETE") << answer(200, "<html>Sign in to the Wi-Fi</html>", "text/html")
            << 200 << invalid;
        QTest::newRow("plain text to a post")
            << QByteArray("POST") << answer(201, "OK", "text/plain") << 201 << invalid;
        // 1100 KB is above the limit of 1024 KB set for this test, so valid JSON is refused for
        // its size alone.
        QTest::newRow("body beyond the limit")
            << get << answer(200, "\"" + QByteArray(1100 * 1024, 'x') + "\"") << 200 << invalid;
        // The status 500 is kept, but the message in the oversized body is not read.
        QTest::newRow("error body beyond the limit")
            << get << answer(500, "{\"message\":\"" + QByteArray(1100 * 1024, 'x') + "\"}") << 500
            << invalid;
        // At 64 KB a chunk, sixteen chunks reach the 1 MB limit, so the size stops this answer
        // before the time does.
        QTest::newRow("endless body") << get << endless(64 * 1024, 1) << 200 << invalid;
        // At 16 bytes every 20 ms only about 400 bytes arrive within the 500 ms, so the size limit
        // is far off and the time limit has to end it.
        QTest::newRow("endless trickle") << get << endless(16, 20) << 408
                                         << "Server took too long to respond. Please try again.";
        // The body is within the size limit, so the message is read, but it is cut to
        // maxMessageLength characters and an ellipsis marks the cut.
        QTest::newRow("huge message")
            << get << answer(500, "{\"message\":\"" + QByteArray(500 * 1024, 'm') + "\"}") << 500
            << QString(ApiException::maxMessageLength, QLatin1Char('m')) + QChar(0x2026);
    }
    void hostileAnswers() {
        QFETCH(QByteArray, verb);
        QFETCH(ScriptedResponse, response);
        QFETCH(int, code);
        QFETCH(QString, message);

        TestApp app;
        // Short limits keep the endless rows quick and make clear which of the two limits each one
        // reaches first.
        ApiClient::instance().setTimeout(500ms);
        ApiClient::instance().setMaxAnswerSize(1024 * 1024);
        app.server().on(verb, "/things", response);

        const Outcome outcome = capture(
            verb == "GET" ? ApiClient::instance().get(QStringLiteral("/things"))
            : verb == "DELETE"
                ? ApiClient::instance().deleteRequest(QStringLiteral("/things"))
                : ApiClient::instance().post(QStringLiteral("/things"), Json{{"name", "Asha"}}));
        if (code == -1) {
            QVERIFY2(outcome.value, qPrintable(outcome.message));
        } else {
            QVERIFY2(!outcome.value, "expected an ApiException");
            QCOMPARE(outcome.code, code);
            QCOMPARE(outcome.message, message);
            // The text for the log is bounded separately, so a large body from a server cannot
            // fill the log.
            QVERIFY(outcome.logged.size() < 400);
        }
        // Nothing more is downloaded once the caller has its answer.
        QTRY_COMPARE(app.server().openEndlessAnswers(), 0);
    }

    // A redirect is followed only on the request's own scheme, host and port; the password of a
    // login and the token never travel elsewhere, and no other host's answer is taken.
    void redirectsOffTheApiAreRefused_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("toHttps"); // same host and port, other scheme; else another host
        // The five statuses differ in what a client sends next: 303 turns a POST into a GET, while
        // 307 and 308 keep method and body. Each has to be refused.
        for (const int status : {301, 302, 303, 307, 308})
            QTest::addRow("%d to another host", status) << status << false;
        QTest::newRow("302 to another scheme") << 302 << true;
    }
    void redirectsOffTheApiAreRefused() {
        QFETCH(int, status);
        QFETCH(bool, toHttps);
        TestApp app;
        FakeRestServer other;
        // A complete login answer, so a client that followed the redirect would really sign in,
        // and the checks for a stored token would notice.
        const Json foreignLogin = Json::parse(
            R"({"status":true,"data":{"token":"foreign","user":{"id":1,"name":"X"},"role":{},"permissions":{}}})");
        // Registered for both verbs, because a redirected POST arrives as either POST or GET
        // depending on the status.
        other.onJson("POST", "/login", foreignLogin);
        other.onJson("GET", "/login", foreignLogin);
        other.onJson("GET", "/list", Json{{"status", true}, {"data", Json::array()}});
        QUrl elsewhere = other.baseUrl();
        // Only the scheme changes and host and port stay the same, so this row fails if the scheme
        // is left out of the comparison.
        if (toHttps) {
            elsewhere = app.server().baseUrl();
            elsewhere.setScheme(QStringLiteral("https"));
        }
        app.server().on("POST", "/auth/login",
                        redirectTo(status, elsewhere.toString() + QStringLiteral("/login")));
        app.server().on("GET", "/customers",
                        redirectTo(status, elsewhere.toString() + QStringLiteral("/list")));

        // The login: nothing reaches the other host, no token is kept.
        AuthProvider auth;
        QVERIFY(
            !runTask(auth.login(QStringLiteral("asha@garage.in"), QStringLiteral("pw"), false)));
        // Storage and provider are checked separately, since a token could be kept in one of them
        // and not in the other.
        QVERIFY(!StorageService::instance().getTokenSync().has_value());
        QVERIFY(!auth.token().has_value());

        // A request with the token.
        app.signIn(QStringLiteral("secret-token"));
        const Outcome outcome = capture(ApiClient::instance().get(QStringLiteral("/customers")));
        QVERIFY(!outcome.value);
        QCOMPARE(outcome.code, 500);
        QCOMPARE(outcome.message, ApiClient::redirectRefusedMessage);
        // A refused redirect is no sign that the session has ended, so the token stays stored.
        QCOMPARE(StorageService::instance().getTokenSync(), QStringLiteral("secret-token"));

        QVERIFY(app.fence());
        // The fence above gives a stray request time to show, so the zero here is not merely
        // early.
        QCOMPARE(other.requests().size(), 0);
        // One login and one read: neither was repeated after its redirect was refused.
        QCOMPARE(app.server().requests().size(), 2);
    }

    void redirectsOnTheApiAreFollowed() {
        TestApp app;
        app.signIn(QStringLiteral("tok"));
        // The target is built from the server's own API base, so scheme, host and port match and
        // the redirect may be followed.
        app.server().on("GET", "/old", redirectTo(301, app.server().apiBase() + "/new"));
        app.server().onJson("GET", "/new", Json{{"status", true}, {"data", 1}});
        app.server().on("POST", "/items", redirectTo(307, app.server().apiBase() + "/items/"));
        app.server().onJson("POST", "/items/", Json{{"status", true}, {"data", 2}});

        Outcome outcome = capture(ApiClient::instance().get(QStringLiteral("/old")));
        QVERIFY2(outcome.value, qPrintable(outcome.message));
        QCOMPARE(dumped(*outcome.value), QStringLiteral(R"({"status":true,"data":1})"));
        // The last request is the one to /new, so this checks that the token is sent again after a
        // redirect within the same origin.
        QCOMPARE(app.server().lastRequest().header("authorization"), QByteArray("Bearer tok"));

        // A 307 keeps the method and the body.
        outcome = capture(ApiClient::instance().post(QStringLiteral("/items"), Json{{"a", 1}}));
        QVERIFY2(outcome.value, qPrintable(outcome.message));
        QCOMPARE(dumped(*outcome.value), QStringLiteral(R"({"status":true,"data":2})"));
        QCOMPARE(app.server().requestsTo("POST", "/items/").size(), 1);
        // The body has to reach the new address; a redirect that turned into a GET would lose it.
        QCOMPARE(dumped(app.server().lastRequest().json()), QStringLiteral(R"({"a":1})"));
    }

    void timeOut() {
        TestApp app;
        // The limit of 200 ms runs out well before the answer at 700 ms, which leaves a margin on
        // a slow machine.
        ApiClient::instance().setTimeout(200ms);
        ScriptedResponse slow = ScriptedResponse::json(Json{{"status", true}});
        slow.delayMs = 700;
        app.server().on("GET", "/slow", slow);

        const Outcome outcome = capture(ApiClient::instance().get(QStringLiteral("/slow")));
        QCOMPARE(outcome.code, 408);
        QCOMPARE(outcome.message,
                 QStringLiteral("Server took too long to respond. Please try again."));
        // The late answer arrives and is dropped without harm.
        QVERIFY(app.allAnswered());
    }

    void timeOutCoversTheWholeBodyOfJsonRequests() {
        TestApp app;
        ApiClient::instance().setTimeout(300ms);
        ScriptedResponse late = ScriptedResponse::json(Json{{"status", true}});
        // The headers arrive within the 300 ms and only the body is late at 900 ms, so a limit
        // that stopped at the headers would let this call succeed.
        late.bodyDelayMs = 900;
        app.server().on("GET", "/late-body", late);
        QCOMPARE(capture(ApiClient::instance().get(QStringLiteral("/late-body"))).code, 408);
        // The late body is sent and dropped without harm.
        QVERIFY(app.allAnswered());
    }

    void multipart() {
        TestApp app;
        app.signIn(QStringLiteral("tok"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("front.png"));
        {
            // The inner scope closes the file, which writes out its buffer before fromPath reads
            // it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("PNGDATA");
        }
        app.server().onJson("POST", "/users/customers/5",
                            Json{{"status", true}, {"data", {{"id", 5}}}});

        // The quotes in the value check that it passes unchanged. The field "_method" is ordinary
        // content here: the request itself stays a POST.
        const MultipartFields fields{{QStringLiteral("first_name"), QStringLiteral("Ravi \"R\"")},
                                     {QStringLiteral("_method"), QStringLiteral("PUT")}};
        const QList<MultipartFile> files{MultipartFile::fromPath(QStringLiteral("image"), path)};
        // The path has no leading slash, so uploads have to follow the same address rule as the
        // other calls.
        const Outcome outcome = capture(ApiClient::instance().multipartRequest(
            QStringLiteral("users/customers/5"), fields, files));
        QVERIFY2(outcome.value, qPrintable(outcome.message));

        const RecordedRequest request = app.server().lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QVERIFY(request.header("content-type").startsWith("multipart/form-data; boundary="));
        QCOMPARE(request.header("authorization"), QByteArray("Bearer tok"));
        QCOMPARE(request.header("accept"), QByteArray("application/json"));
        // Two fields and one file, with the fields first and in the order given.
        QCOMPARE(request.parts.size(), 3);
        QCOMPARE(request.parts[0].name, QStringLiteral("first_name"));
        QCOMPARE(request.parts[0].text(), QStringLiteral("Ravi \"R\""));
        QCOMPARE(request.parts[1].name, QStringLiteral("_method"));
        QCOMPARE(request.parts[1].text(), QStringLiteral("PUT"));
        QCOMPARE(request.parts[2].name, QStringLiteral("image"));
        // Only the last part of the path is sent; the folder on the user's machine is not
        // disclosed.
        QCOMPARE(request.parts[2].fileName, QStringLiteral("front.png"));
        QCOMPARE(request.parts[2].data, QByteArray("PNGDATA"));
    }

    // The failure comes from building the file entry, before any request exists, so no server is
    // needed.
    void unreadableFileIsALocalFailure() {
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            MultipartFile::fromPath(QStringLiteral("image"), QStringLiteral("/nonexistent/a.png")));
    }

    // Only a regular file of at most 20 MB is read, and a refused one stops the whole request.
    void pickedFileChecks_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal"); // empty when the file is sent
        // The limit is inclusive: a file of exactly maxSize bytes is sent, and one byte more is
        // refused.
        QTest::newRow("20 MB exactly") << "limit" << QString();
        QTest::newRow("one byte more")
            << "over"
            << "The file big.pdf cannot be sent: it is larger than 20 MB.";
        QTest::newRow("folder") << "folder"
                                << "The file scans cannot be sent: it is not a regular file.";
        QTest::newRow("pipe") << "pipe"
                              << "The file pipe cannot be sent: it is not a regular file.";
        QTest::newRow("device") << "device"
                                << "The file zero cannot be sent: it is not a regular file.";
        QTest::newRow("missing") << "missing"
                                 << "The file gone.png cannot be sent: it does not exist.";
    }
    void pickedFileChecks() {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        TestApp app;
        app.signIn();
        // The route answers in each row, so a refused file that was sent after all would be
        // recorded and the count of zero would fail.
        app.server().onJson("POST", UserService::customers().path(),
                            Json{{"status", true}, {"data", {{"id", 5}}}});
        QTemporaryDir dir;
        QString path;
        if (kind == QLatin1String("limit")) {
            path = writeFile(dir, QStringLiteral("big.pdf"), MultipartFile::maxSize);
        } else if (kind == QLatin1String("over")) {
            path = writeFile(dir, QStringLiteral("big.pdf"), MultipartFile::maxSize + 1);
        } else if (kind == QLatin1String("folder")) {
            path = dir.filePath(QStringLiteral("scans"));
            QVERIFY(QDir().mkdir(path));
        } else if (kind == QLatin1String("pipe")) {
            path = dir.filePath(QStringLiteral("pipe"));
            // Opening a pipe for reading waits until someone opens it for writing, and here nobody
            // does. The kind of file therefore has to be checked before it is opened.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            // The device delivers bytes without end, so reading it to the end would not finish; a
            // size check alone would not help either, as its reported size is no guide.
            path = QStringLiteral("/dev/zero");
        } else {
            // The path is only named and no file is created, which makes this the missing one.
            path = dir.filePath(QStringLiteral("gone.png"));
        }
        QVERIFY(!path.isEmpty());

        QString thrown;
        try {
            runTask(UserService::customers().add(Json{{"first_name", "Asha"}},
                                                 {{QStringLiteral("image"), path}},
                                                 UserService::customerForm()));
        } catch (const std::runtime_error &error) {
            thrown = QString::fromUtf8(error.what());
        }
        // For the accepted file both texts are empty, so this line also checks that nothing was
        // thrown.
        QCOMPARE(thrown, refusal);
        const auto sent = app.server().requestsTo("POST", UserService::customers().path());
        if (refusal.isEmpty()) {
            QCOMPARE(sent.size(), 1);
            // The size is checked on the part received, which shows that the largest file allowed
            // arrives uncut.
            QCOMPARE(sent.first().part(QStringLiteral("image"))->data.size(),
                     MultipartFile::maxSize);
        } else {
            QCOMPARE(sent.size(), 0);
        }
    }

    void multipartLimitCoversHeadersNotBody() {
        TestApp app;
        ApiClient::instance().setTimeout(300ms);
        ScriptedResponse headersInTime =
            ScriptedResponse::json(Json{{"status", true}, {"data", 1}});
        // The body comes 900 ms late against a limit of 300 ms and the upload still succeeds,
        // unlike the JSON request in timeOutCoversTheWholeBodyOfJsonRequests.
        headersInTime.bodyDelayMs = 900;
        app.server().on("POST", "/upload", headersInTime);
        const Outcome outcome =
            capture(ApiClient::instance().multipartRequest(QStringLiteral("/upload"), {}));
        QVERIFY2(outcome.value, qPrintable(outcome.message));
        QCOMPARE(dumped(*outcome.value), QStringLiteral(R"({"status":true,"data":1})"));

        ScriptedResponse headersLate = ScriptedResponse::json(Json{{"status", true}});
        // Here the whole answer is delayed, headers included, so the limit applies and the call
        // ends with 408.
        headersLate.delayMs = 900;
        app.server().on("POST", "/upload-slow", headersLate);
        QCOMPARE(capture(ApiClient::instance().multipartRequest(QStringLiteral("/upload-slow"), {}))
                     .code,
                 408);
        // The late answer is sent and dropped without harm.
        QVERIFY(app.allAnswered());
    }

    void noNetwork() {
        TestApp app;
        // Listening on port 0 lets the system choose a free port, which has to be read before the
        // listener is closed.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close(); // nothing listens there now: the connection is refused
        ApiClient::instance().setApiBase(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(port));

        try {
            runTask(ApiClient::instance().get(QStringLiteral("/things")));
            // Reached only if the call returns, so a missing exception fails the test instead of
            // passing unnoticed.
            QFAIL("expected an ApiException");
        } catch (const ApiException &error) {
            // No HTTP status exists when the connection fails, and 0 stands for that.
            QCOMPARE(error.statusCode, 0);
            QCOMPARE(error.toString(),
                     QStringLiteral(
                         "ApiException: [0] No internet connection. Please check your network."));
        }
    }

    // A connection that opens and then closes without an answer gets the same code 0 as one that
    // could not be made.
    void connectionDroppedBeforeAnswer() {
        TestApp app;
        ScriptedResponse drop;
        drop.dropConnection = true;
        app.server().on("GET", "/drop", drop);
        QCOMPARE(capture(ApiClient::instance().get(QStringLiteral("/drop"))).code, 0);
    }

    void writeDroppedAfterTheRequestArrivesOnce_data() {
        QTest::addColumn<QByteArray>("verb");
        QTest::newRow("post") << QByteArray("POST");
        QTest::newRow("put") << QByteArray("PUT");
        QTest::newRow("delete") << QByteArray("DELETE");
        QTest::newRow("multipart") << QByteArray("MULTIPART");
    }
    void writeDroppedAfterTheRequestArrivesOnce() {
        QFETCH(QByteArray, verb);
        TestApp app;
        // A first request leaves a connection open for reuse. Network stacks may repeat a request
        // when a reused connection drops, so that is the state in which a write could be sent
        // twice.
        app.server().onJson("GET", "/warm", Json{{"status", true}});
        ScriptedResponse drop;
        drop.dropConnection = true;
        // A multipart upload is a POST on the wire, so the route and the count need that verb.
        const QByteArray method = verb == "MULTIPART" ? QByteArray("POST") : verb;
        app.server().on(method, "/items", drop);
        // A kept-alive connection, as after any earlier request.
        QVERIFY(capture(ApiClient::instance().get(QStringLiteral("/warm"))).value);

        Outcome outcome;
        if (verb == "POST")
            outcome = capture(ApiClient::instance().post(QStringLiteral("/items"), Json{{"a", 1}}));
        else if (verb == "PUT")
            outcome = capture(ApiClient::instance().put(QStringLiteral("/items"), Json{{"a", 1}}));
        else if (verb == "DELETE")
            outcome = capture(ApiClient::instance().deleteRequest(QStringLiteral("/items")));
        else
            outcome = capture(ApiClient::instance().multipartRequest(
                QStringLiteral("/items"), {{QStringLiteral("a"), QStringLiteral("1")}}));
        // Nothing sends it again.
        QVERIFY(app.allAnswered());
        // Exactly one: a second arrival could create or change the same item twice.
        QCOMPARE(app.server().requestsTo(method, "/items").size(), 1);
        QVERIFY(!outcome.value);
        QCOMPARE(outcome.code, 0);
    }

    // A body read as it arrives is the whole body, in order, whatever its pieces; a connection
    // that closes in mid-body fails the call rather than handing over part of an answer.
    void bodyArrivingInPieces_data() {
        QTest::addColumn<int>("pieces");
        QTest::addColumn<bool>("lengthUnannounced");
        // With -1 the connection stays open to the end; other values say after how many bytes of
        // the body it closes.
        QTest::addColumn<qsizetype>("closeAfterBytes");
        QTest::addColumn<int>("code"); // -1: the whole list arrives
        QTest::addColumn<int>("items");
        QTest::newRow("twelve pieces") << 12 << false << qsizetype(-1) << -1 << 6000;
        // Without an announced length the client cannot know the size beforehand and has to go by
        // the end of the answer.
        QTest::newRow("pieces without a length") << 7 << true << qsizetype(-1) << -1 << 6000;
        QTest::newRow("over a megabyte, in forty pieces")
            << 40 << false << qsizetype(-1) << -1 << 30000;
        // The cut at 150 KB lies inside the body, which the test makes sure is longer than 200 KB.
        QTest::newRow("closed in mid-body") << 4 << false << qsizetype(150 * 1024) << 500 << 6000;
        // Ten bytes are enough for the headers and the start of the JSON to have arrived, yet the
        // status 200 must not make it a success.
        QTest::newRow("closed after its first bytes") << 1 << false << qsizetype(10) << 500 << 6000;
        // Qt sends the request again and then reports the empty body as a whole answer.
        QTest::newRow("closed before the body") << 1 << false << qsizetype(0) << 500 << 6000;
    }
    void bodyArrivingInPieces() {
        QFETCH(int, pieces);
        QFETCH(bool, lengthUnannounced);
        QFETCH(qsizetype, closeAfterBytes);
        QFETCH(int, code);
        QFETCH(int, items);
        TestApp app;
        // Several characters of two and three bytes, so that pieces cut through them.
        Json list = Json::array();
        for (int i = 0; i < items; ++i)
            list.push_back(Json{
                {"id", i}, {"name", "\u00c5nanya \u0160arm\u0101 \u20b9" + std::to_string(i)}});
        const Json whole{{"status", true}, {"data", list}};
        ScriptedResponse response = ScriptedResponse::json(whole);
        // Guards the rows themselves: with a shorter body the cut at 150 KB could fall beyond its
        // end and nothing would be cut.
        QVERIFY(response.body.size() > 200 * 1024);
        response.bodyPieces = pieces;
        // The pause makes it likely that the pieces reach the client separately instead of merging
        // into one read.
        response.pieceIntervalMs = 10;
        response.lengthUnannounced = lengthUnannounced;
        response.closeAfterBytes = closeAfterBytes;
        app.server().on("GET", "/pieces", response);

        const Outcome outcome = capture(ApiClient::instance().get(QStringLiteral("/pieces")));
        if (code == -1) {
            QVERIFY2(outcome.value, qPrintable(outcome.message));
            // Comparing the full text finds lost, repeated or swapped pieces as well as characters
            // damaged at a cut.
            QCOMPARE(dumped(*outcome.value), dumped(whole));
        } else {
            QVERIFY2(!outcome.value, "expected an ApiException");
            QCOMPARE(outcome.code, code);
            QVERIFY(!outcome.message.isEmpty());
        }
    }

    // A write whose request went out but whose answer never came whole may have been done: the
    // failure says its outcome is unknown. One refused before anything was sent, or refused by
    // the server in words, is known.
    void aWriteWithoutAWholeAnswerHasAnUnknownOutcome_data() {
        QTest::addColumn<ScriptedResponse>("response");
        QTest::addColumn<bool>("refused"); // nothing listens: the connection is refused
        QTest::addColumn<bool>("unknown");
        const Json saved{{"status", true}, {"data", {{"id", 7}, {"name", "Priya Nair"}}}};
        const QByteArray whole = QByteArray::fromStdString(saved.dump());
        ScriptedResponse late = ScriptedResponse::json(saved);
        // Later than the 300 ms limit of the test, so the server has the request while the client
        // has already given up.
        late.delayMs = 700;
        ScriptedResponse cut = ScriptedResponse::json(saved);
        // The full length is announced but only half the bytes follow, so the client can recognise
        // the gap from the length.
        cut.closeAfterBytes = whole.size() / 2;
        // Half the text is sent as if it were everything, with no length to compare. Only the
        // broken JSON reveals the cut, and the outcome must still be unknown.
        ScriptedResponse cutUnannounced = answer(200, whole.left(whole.size() / 2));
        cutUnannounced.lengthUnannounced = true;
        ScriptedResponse dropped;
        dropped.dropConnection = true;
        ScriptedResponse html = answer(200, "<html>proxy</html>", "text/html");
        QTest::newRow("late") << late << false << true;
        QTest::newRow("cut in mid-body") << cut << false << true;
        QTest::newRow("cut, no length") << cutUnannounced << false << true;
        // The 2xx status suggests that something was accepted, but a proxy may have written the
        // page, so neither success nor failure is certain.
        QTest::newRow("a 2xx that is no JSON") << html << false << true;
        QTest::newRow("closed without an answer") << dropped << false << true;
        // The request could not leave the client, so the write was certainly not done. The
        // response in this row goes unused.
        QTest::newRow("connection refused") << ScriptedResponse() << true << false;
        QTest::newRow("refused in words")
            << answer(422, R"({"message":"Taken"})") << false << false;
        // A 500 counts as a known refusal even if its body cannot be read: the status alone
        // decides.
        QTest::newRow("a 500 that is no JSON")
            << answer(500, "<html>down</html>", "text/html") << false << false;
    }
    void aWriteWithoutAWholeAnswerHasAnUnknownOutcome() {
        QFETCH(ScriptedResponse, response);
        QFETCH(bool, refused);
        QFETCH(bool, unknown);
        TestApp app;
        ApiClient::instance().setTimeout(300ms);
        app.server().on("POST", "/items", response);
        // Points the client at a port that has just been closed, as in noNetwork, so that nothing
        // can receive the request.
        if (refused) {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            const quint16 port = probe.serverPort();
            probe.close();
            ApiClient::instance().setApiBase(
                QStringLiteral("http://127.0.0.1:%1/api/v1").arg(port));
        }
        const Outcome outcome =
            capture(ApiClient::instance().post(QStringLiteral("/items"), Json{{"a", 1}}));
        QVERIFY(!outcome.value);
        // This flag is what lets a caller decide between "not saved" and "may have been saved", so
        // each row has to get it right.
        QCOMPARE(outcome.outcomeUnknown, unknown);
        // The write must have arrived, and only once, even where the client gave up waiting. The
        // refused row is left out because its request goes to another port.
        if (!refused)
            QCOMPARE(app.server().requestsTo("POST", "/items").size(), 1);
    }

    void invalidAddressIsALocalFailure() {
        TestApp app;
        // The bracket of the IPv6 host is not closed, so the address cannot be parsed. The call
        // has to end in an ApiException with a text and not try to connect.
        const Outcome outcome = capture(ApiClient::instance().get(QStringLiteral("http://[::1")));
        QCOMPARE(outcome.code, 500);
        QVERIFY(!outcome.message.isEmpty());
    }

    // Fixes the printed form: the code in square brackets, then the message, as noNetwork also
    // expects it with code 0.
    void textForm() {
        QCOMPARE(ApiException(QStringLiteral("Not found"), 404).toString(),
                 QStringLiteral("ApiException: [404] Not found"));
    }
};
KESTROVE_TEST(ApiClientTest)

#include "api_client_test.moc"
