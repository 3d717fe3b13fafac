#include "dev_backend.h"
#include "support/test_registry.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include <memory>

namespace {

// Sends raw bytes to the backend and gives back everything it answers until it closes the
// connection or falls silent for a moment.
QByteArray exchangeRaw(const QString &apiBase, const QByteArray &request) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(QUrl(apiBase).port()));
    if (!socket.waitForConnected(5000))
        return QByteArray();
    socket.write(request);
    QByteArray answer;
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && socket.state() == QAbstractSocket::ConnectedState) {
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(100);
        if (socket.waitForReadyRead(answer.isEmpty() ? 5000 : 500))
            answer += socket.readAll();
        else if (!answer.isEmpty())
            break;
    }
    return answer + socket.readAll();
}

QByteArray loginRequest(const QByteArray &body) {
    return "POST /api/v1/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
           "application/json\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray nestedLogin(int depth) {
    return R"({"login":"a@b.c","password":"wrong","extra":)" + QByteArray(depth, '[') +
           QByteArray(depth, ']') + "}";
}

// The status codes of the answers, in order.
QList<int> statusesOf(const QByteArray &answer) {
    QList<int> statuses;
    qsizetype position = answer.indexOf("HTTP/1.1 ");
    while (position >= 0) {
        statuses.append(answer.mid(position + 9, 3).toInt());
        position = answer.indexOf("HTTP/1.1 ", position + 9);
    }
    return statuses;
}

// The JSON body of the last answer.
QJsonObject bodyOf(const QByteArray &answer) {
    const qsizetype start = answer.lastIndexOf("\r\n\r\n");
    return start < 0 ? QJsonObject() : QJsonDocument::fromJson(answer.mid(start + 4)).object();
}

// The token of the backend's account, signed in over a raw connection.
QByteArray signIn(const QString &apiBase) {
    const QByteArray login = "{\"login\":\"" + DevBackend::login.toUtf8() + "\",\"password\":\"" +
                             DevBackend::password.toUtf8() + "\"}";
    return bodyOf(exchangeRaw(apiBase, loginRequest(login)))
        .value(QStringLiteral("data"))
        .toObject()
        .value(QStringLiteral("token"))
        .toString()
        .toUtf8();
}

// A POST of `head` (its header lines) and `body` to `path`, signed in with `token`.
QByteArray recordPost(const QByteArray &path, const QByteArray &token, const QByteArray &head,
                      const QByteArray &body) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
           "\r\nContent-Type: application/json\r\n" + head + "\r\n" + body;
}

// A request of `method` with `head` (its header lines) and `body` to `path`, signed in with
// `token`; the length is announced.
QByteArray signedRequest(const QByteArray &method, const QByteArray &path, const QByteArray &token,
                         const QByteArray &head, const QByteArray &body) {
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
           "\r\n" + head + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The records a list answer holds: its `data`, or the `data` of a page inside it.
QJsonArray listedAt(const QString &apiBase, const QByteArray &token, const QByteArray &path) {
    const QJsonObject answer =
        bodyOf(exchangeRaw(apiBase, signedRequest("GET", path + "?per_page=1000", token, {}, {})));
    const QJsonValue data = answer.value(QStringLiteral("data"));
    return data.isArray() ? data.toArray()
                          : data.toObject().value(QStringLiteral("data")).toArray();
}

using Bodies = QList<QPair<QByteArray, QByteArray>>;

// A request through a plain HTTP client, which takes the answer as soon as it is whole: its status
// and JSON body. `head` is one "Content-Type: ...\r\n" line.
QPair<int, QJsonObject> sent(const QString &apiBase, const QByteArray &method,
                             const QByteArray &path, const QByteArray &token,
                             const QByteArray &head, const QByteArray &body) {
    QNetworkAccessManager manager;
    QNetworkRequest request(
        QUrl(QUrl(apiBase).adjusted(QUrl::RemovePath).toString() + QString::fromLatin1(path)));
    request.setRawHeader("Authorization", "Bearer " + token);
    request.setRawHeader("Content-Type", head.mid(head.indexOf(':') + 1).trimmed());
    QNetworkReply *reply = manager.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return {status, answer};
}

// Sends each body (its header lines and its bytes) as a create to `path` and, when `listed` holds
// a record, as an update of the first one with each of `updates`: every answer is a 422 with a
// message.
void refuseEach(const QString &apiBase, const QByteArray &token, const QByteArray &path,
                const QJsonArray &listed, const QList<QByteArray> &updates, const Bodies &bodies) {
    QList<QPair<QByteArray, QByteArray>> targets{{"POST", path}};
    if (!listed.isEmpty()) {
        const QJsonValue id = listed.first().toObject().value(QStringLiteral("id"));
        const QByteArray record =
            path + "/" + (id.isString() ? id.toString() : QString::number(id.toInteger())).toUtf8();
        for (const QByteArray &method : updates)
            targets.append({method, record});
    }
    for (const auto &[method, target] : targets) {
        for (const auto &[head, body] : bodies) {
            const auto [status, answer] = sent(apiBase, method, target, token, head, body);
            const QByteArray name = method + " " + target + " " + body;
            QVERIFY2(status == 422, name.constData());
            QVERIFY2(!answer.value(QStringLiteral("message")).toString().isEmpty(),
                     name.constData());
        }
    }
}

} // namespace

// The development backend's own limits: a body too large or nested too deeply is refused, and the
// backend keeps serving.
class DevServerLimitsTest : public QObject {
    Q_OBJECT
private slots:
    void refusesWhatItCannotHold_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QList<int>>("statuses");
        QTest::newRow("login nested 100000 deep")
            << loginRequest(nestedLogin(100000)) << QList<int>{400};
        QTest::newRow("nested within the limit")
            << loginRequest(nestedLogin(200)) << QList<int>{401};
        QTest::newRow("body announced beyond 64 MB")
            << QByteArray("POST /api/v1/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                          "application/json\r\nContent-Length: 67108865\r\n\r\n{\"login\":")
            << QList<int>{413};
        QTest::newRow("body of unknown length")
            << QByteArray("POST /api/v1/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                          "application/json\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n{\"a\":\r\n")
            << QList<int>{411};
        // A request whose body is taken whole is followed on the same connection by one that is
        // too large: the first is answered, the second refused.
        QTest::newRow("second request on the connection")
            << loginRequest(R"({"login":"a@b.c","password":")" + QByteArray(512 * 1024, 'p') +
                            R"("})") +
                   "POST /api/v1/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
                   "900000000\r\n\r\n"
            << QList<int>{401, 413};
    }
    void refusesWhatItCannotHold() {
        QFETCH(QByteArray, request);
        QFETCH(QList<int>, statuses);
        if (!QFileInfo::exists(DevBackend::program()))
            QSKIP("this build has no development backend");
        DevBackend backend;
        QVERIFY2(!backend.apiBase().isEmpty(), qPrintable(backend.error()));

        QCOMPARE(statusesOf(exchangeRaw(backend.apiBase(), request)), statuses);

        // Still serving: the real account logs in.
        const QByteArray login = "{\"login\":\"" + DevBackend::login.toUtf8() +
                                 "\",\"password\":\"" + DevBackend::password.toUtf8() + "\"}";
        QCOMPARE(statusesOf(exchangeRaw(backend.apiBase(), loginRequest(login))), QList<int>{200});
    }

    // Requests the backend must not act on are refused before any handler runs: nothing of them
    // is stored, and the refusal is logged like a request.
    void refusesBeforeStoring_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        const QByteArray probe = "/api/v1/limit-probes";
        const QByteArray record = R"({"name":"probe"})";
        const QByteArray chunked = "10\r\n" + record + "\r\n0\r\n\r\n";
        QTest::newRow("chunked body")
            << probe << QByteArray("Transfer-Encoding: chunked\r\n") << chunked << 411;
        QTest::newRow("negative length")
            << probe << QByteArray("Content-Length: -5\r\n") << record << 400;
        QTest::newRow("length 1e20")
            << probe << QByteArray("Content-Length: 1e20\r\n") << record << 400;
        QTest::newRow("length beyond any number")
            << probe << QByteArray("Content-Length: 99999999999999999999999\r\n") << record << 413;
        QTest::newRow("length beside chunked")
            << probe << QByteArray("Content-Length: 16\r\nTransfer-Encoding: chunked\r\n")
            << chunked << 400;
        QTest::newRow("two lengths")
            << probe << QByteArray("Content-Length: 16\r\nContent-Length: 5\r\n") << record << 400;
        QTest::newRow("folded header line")
            << probe << QByteArray("Content-Length: 16\r\n X-Folded: yes\r\n") << record << 400;
        QTest::newRow("no body") << probe << QByteArray() << QByteArray() << 422;
        QTest::newRow("empty body")
            << probe << QByteArray("Content-Length: 0\r\n") << QByteArray() << 422;
        QTest::newRow("NUL in the path") << QByteArray("/api/v1/limit-probes%00x")
                                         << QByteArray("Content-Length: 16\r\n") << record << 400;
        QTest::newRow("line break in the path")
            << QByteArray("/api/v1/limit%0Aprobes") << QByteArray("Content-Length: 16\r\n")
            << record << 400;
        QTest::newRow("head beyond 64 KB")
            << probe << "X-Padding: " + QByteArray(70 * 1024, 'p') + "\r\nContent-Length: 16\r\n"
            << record << 431;
    }
    void refusesBeforeStoring() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        if (!QFileInfo::exists(DevBackend::program()))
            QSKIP("this build has no development backend");
        DevBackend backend;
        QVERIFY2(!backend.apiBase().isEmpty(), qPrintable(backend.error()));
        const QByteArray token = signIn(backend.apiBase());
        QVERIFY(!token.isEmpty());

        const QByteArray answer =
            exchangeRaw(backend.apiBase(), recordPost(path, token, head, body));
        QCOMPARE(statusesOf(answer), QList<int>{status});

        // Nothing stored: the collection is still empty, and no handler answered the request.
        const QByteArray list = "GET /api/v1/limit-probes HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Authorization: Bearer " +
                                token + "\r\n\r\n";
        const QJsonObject listed = bodyOf(exchangeRaw(backend.apiBase(), list));
        QCOMPARE(listed.value(QStringLiteral("data")).toArray().size(), 0);
        // Joined, not QString::arg: the paths hold "%0..." that arg() would take for a marker.
        const QString logged = QStringLiteral("POST ") + QString::fromLatin1(path);
        QTRY_COMPARE(backend.logged(logged + QStringLiteral(" -> ") + QString::number(status)), 1);
        QCOMPARE(backend.logged(logged + QStringLiteral(" -> 201")), 0);
    }

    // A create or an update that carries nothing to store is refused with a message, and nothing
    // is stored: not a record holding only an id, not an emptied record.
    void refusesWritesOfNothing_data() {
        QTest::addColumn<QByteArray>("path");
        for (const char *path :
             {"/vehicles", "/users/customers", "/users/employees", "/users/support-staff",
              "/users/accountants", "/users/branch-admins", "/branch", "/vehicle-sales", "/rto",
              "/payments"})
            QTest::newRow(path) << QByteArray("/api/v1") + path;
    }
    void refusesWritesOfNothing() {
        QFETCH(QByteArray, path);
        if (!QFileInfo::exists(DevBackend::program()))
            QSKIP("this build has no development backend");
        DevBackend backend;
        QVERIFY2(!backend.apiBase().isEmpty(), qPrintable(backend.error()));
        const QByteArray token = signIn(backend.apiBase());
        QVERIFY(!token.isEmpty());
        const QJsonArray before = listedAt(backend.apiBase(), token, path);

        const QByteArray json = "Content-Type: application/json\r\n";
        const QByteArray form = "Content-Type: multipart/form-data; boundary=kb\r\n";
        const Bodies bodies{
            {json, "   "},
            {json, "{}"},
            {json, R"({"id":"99"})"},
            {json, R"({"id":"99","name":"  ","notes":[""],"owner":null})"},
            {form, "--kb--\r\n"},
            {form, "--kb\r\nContent-Disposition: form-data; name=\"_method\"\r\n\r\nPUT\r\n"
                   "--kb--\r\n"},
            // A file input left empty: its part with no file name and no bytes.
            {form, "--kb\r\nContent-Disposition: form-data; name=\"image\"; filename=\"\"\r\n"
                   "Content-Type: application/octet-stream\r\n\r\n\r\n--kb--\r\n"}};
        // Each body as a create, and as an update of the first record when there is one.
        refuseEach(backend.apiBase(), token, path, before, {"PUT", "POST"}, bodies);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(listedAt(backend.apiBase(), token, path), before);

        // A body with something in it still reaches the route (a field the route knows).
        const QByteArray known = path.endsWith("/vehicles")        ? "modelname"
                                 : path.endsWith("/vehicle-sales") ? "bill_no"
                                 : path.endsWith("/rto")           ? "compliance_type"
                                 : path.endsWith("/payments")      ? "invoice_number"
                                                                   : "name";
        const QByteArray something = "{\"" + known + "\":\"Filled\"}";
        const QByteArray filled =
            exchangeRaw(backend.apiBase(), signedRequest("POST", path, token, json, something));
        QVERIFY(statusesOf(filled) != QList<int>{422} ||
                bodyOf(filled).value(QStringLiteral("message")).toString() !=
                    QStringLiteral("The request holds nothing to save."));
    }

    // A route that keeps only the fields it knows refuses a write carrying none of them, rather
    // than storing a record holding only its id or answering an update that changed nothing.
    void refusesWritesOfUnknownFieldsOnly() {
        if (!QFileInfo::exists(DevBackend::program()))
            QSKIP("this build has no development backend");
        DevBackend backend;
        QVERIFY2(!backend.apiBase().isEmpty(), qPrintable(backend.error()));
        const QByteArray token = signIn(backend.apiBase());
        const QByteArray path = "/api/v1/vehicles";
        const QJsonArray before = listedAt(backend.apiBase(), token, path);
        QVERIFY(!before.isEmpty());
        const QJsonValue id = before.first().toObject().value(QStringLiteral("id"));
        const QByteArray record =
            path + "/" + (id.isString() ? id.toString() : QString::number(id.toInteger())).toUtf8();
        const QByteArray json = "Content-Type: application/json\r\n";
        for (const auto &[method, target] :
             QList<QPair<QByteArray, QByteArray>>{{"POST", path}, {"PUT", record}}) {
            const QByteArray answer =
                exchangeRaw(backend.apiBase(),
                            signedRequest(method, target, token, json, R"({"zzz_unknown":"1"})"));
            QVERIFY2(statusesOf(answer) == QList<int>{422}, (method + " " + target).constData());
            QCOMPARE(bodyOf(answer).value(QStringLiteral("message")).toString(),
                     QStringLiteral("The request holds nothing to save."));
        }
        QCOMPARE(listedAt(backend.apiBase(), token, path), before);
    }

    // Every create and update route keeps only the fields it knows: unknown keys, as JSON or as a
    // form (beside an empty image part too), make no record and change none, and a true, a list or
    // an object where a text or a number is meant is refused, never stored as its text.
    void writesKeepOnlyTheFieldsTheyKnow_data() {
        QTest::addColumn<QByteArray>("path");      // where a create goes
        QTest::addColumn<QByteArray>("listed");    // where its records are listed
        QTest::addColumn<QByteArray>("textKey");   // a text field the route keeps
        QTest::addColumn<QByteArray>("numberKey"); // a number field it keeps; empty: none
        const auto row = [](const char *path, const char *listed, const char *text,
                            const char *number) {
            QTest::newRow(path) << QByteArray("/api/v1") + path << QByteArray("/api/v1") + listed
                                << QByteArray(text) << QByteArray(number);
        };
        for (const char *people : {"/users/customers", "/users/employees", "/users/support-staff",
                                   "/users/accountants", "/users/branch-admins"})
            row(people, people, "firstname", "salary");
        row("/branch", "/branch", "branch_name", "");
        row("/vehicle-sales", "/vehicle-sales", "bill_no", "price");
        row("/rto", "/rto", "compliance_type", "rto_tax");
        row("/payments", "/payments", "invoice_number", "amount");
        row("/notes", "/notes", "notes", "");
        row("/custom-fields", "/custom-fields", "label", "");
        row("/mail_template", "/mail_template", "subject", "");
        row("/vehicles", "/vehicles", "number_plate", "price");
        row("/vehicles/types", "/vehicles/types/list", "vehicaltype", "");
        row("/vehicles/brands", "/vehicles/brands/list", "vehicalbrand", "");
        row("/vehicles/models", "/vehicles/models/list", "model_name", "");
        row("/vehicles/colors", "/vehicles/colors/list", "color", "");
        row("/vehicles/fuel-types", "/vehicles/fuel-types/list", "fuel_type", "");
        row("/inventory/products", "/inventory/products", "name", "price");
        row("/inventory/suppliers", "/inventory/suppliers", "company_name", "");
        row("/inventory/purchases", "/inventory/purchases", "purchase_no", "total_amount");
        row("/manufacturers", "/manufacturers", "manufacturer_name", "");
        row("/units", "/units", "unit_measurement", "");
        row("/income", "/income", "main_label", "");
        row("/expense", "/expense", "main_label", "");
        row("/tax-rates", "/tax-rates", "taxrate", "");
        row("/payment-methods", "/payment-methods", "payment", "");
        row("/services", "/services", "title", "charge");
        row("/quotations", "/quotations", "title", "charge");
        row("/sales-part", "/sales-part", "bill_no", "");
        row("/invoices", "/invoices", "Details", "Total_Amount");
        row("/observation", "/observation/list", "checkpoint_name", "");
    }
    void writesKeepOnlyTheFieldsTheyKnow() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, listed);
        QFETCH(QByteArray, textKey);
        QFETCH(QByteArray, numberKey);
        if (!QFileInfo::exists(DevBackend::program()))
            QSKIP("this build has no development backend");
        // One backend for every route: a refused write changes nothing, and each row's own
        // collection is the only one it adds to.
        if (!m_routesBackend)
            m_routesBackend = std::make_unique<DevBackend>();
        DevBackend &backend = *m_routesBackend;
        QVERIFY2(!backend.apiBase().isEmpty(), qPrintable(backend.error()));
        const QByteArray token = signIn(backend.apiBase());
        QVERIFY(!token.isEmpty());
        const QJsonArray before = listedAt(backend.apiBase(), token, listed);

        const QByteArray json = "Content-Type: application/json\r\n";
        const QByteArray form = "Content-Type: multipart/form-data; boundary=kb\r\n";
        const auto part = [](const QByteArray &name, const QByteArray &value) {
            return "--kb\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value +
                   "\r\n";
        };
        const QByteArray noImage = "--kb\r\nContent-Disposition: form-data; name=\"image\"; "
                                   "filename=\"\"\r\nContent-Type: application/octet-stream\r\n\r\n"
                                   "\r\n";
        Bodies bodies{
            {json, R"({"zzz":"1"})"},
            {json, R"({"zzz":"1","id":"77","yyy":{"a":"b"}})"},
            {form, part("zzz", "1") + "--kb--\r\n"},
            {form, part("zzz[0]", "1") + part("zzz[1][note]", "2") + "--kb--\r\n"},
            {form, part("zzz", "1") + noImage + "--kb--\r\n"},
            {json, "{\"" + textKey + "\":false}"},
            {json, "{\"" + textKey + "\":{\"a\":\"b\"}}"},
            {json, "{\"" + textKey + "\":[\"a\"]}"},
        };
        if (!numberKey.isEmpty()) {
            bodies.append({json, "{\"" + numberKey + "\":true}"});
            bodies.append({json, "{\"" + numberKey + "\":\"abc\"}"});
            bodies.append({form, part(numberKey, "abc") + "--kb--\r\n"});
        }
        // Each body as a create, and as an update of the first record.
        refuseEach(backend.apiBase(), token, path, before, {"PUT", "PATCH"}, bodies);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(listedAt(backend.apiBase(), token, listed), before);

        // A known field beside the unknown ones is stored, and they are not.
        const QByteArray known = exchangeRaw(
            backend.apiBase(), signedRequest("POST", path, token, json,
                                             "{\"" + textKey + "\":\"Filled\",\"zzz\":\"1\"}"));
        const QJsonObject stored = bodyOf(known).value(QStringLiteral("data")).toObject();
        if (statusesOf(known) == QList<int>{201} || statusesOf(known) == QList<int>{200})
            QVERIFY2(!stored.contains(QStringLiteral("zzz")), known.constData());
        else
            QVERIFY2(bodyOf(known).value(QStringLiteral("message")).toString() !=
                         QStringLiteral("The request holds nothing to save."),
                     known.constData());
    }

    // What the program sends without a body still reaches its handlers.
    void bodilessActionsStillWork() {
        if (!QFileInfo::exists(DevBackend::program()))
            QSKIP("this build has no development backend");
        DevBackend backend;
        QVERIFY2(!backend.apiBase().isEmpty(), qPrintable(backend.error()));
        const QByteArray token = signIn(backend.apiBase());
        const QByteArray logout =
            "POST /api/v1/auth/logout HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
            token + "\r\nContent-Length: 0\r\n\r\n";
        QCOMPARE(statusesOf(exchangeRaw(backend.apiBase(), logout)), QList<int>{200});
    }
    void cleanupTestCase() { m_routesBackend.reset(); }

private:
    std::unique_ptr<DevBackend> m_routesBackend;
};
KESTROVE_TEST(DevServerLimitsTest)

#include "dev_server_limits_test.moc"
