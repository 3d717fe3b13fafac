// Every route of the development backend that takes a write, as the backend itself lists them,
// refuses what it would otherwise keep wrongly: a key it does not know sent alone, a list, an
// object or a true where a text is meant, a form whose only part is a file of no bytes, and an
// amount of a third decimal under any money key (never rounded, never kept as sent). Each is
// answered 422 and leaves everything the backend holds as it was; so does a write to a path that
// is no route.

#include "dev_backend.h"
#include "support/test_registry.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QUrl>

namespace WriteRoutesWalk {

struct RouteReply {
    int status = 0;
    QJsonObject body;
};

// One request through a plain HTTP client: its status and JSON body.
RouteReply exchange(const QString &apiBase, const QByteArray &method, const QString &path,
                    const QByteArray &token, const QByteArray &contentType,
                    const QByteArray &body) {
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(apiBase + path));
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token);
    if (!contentType.isEmpty())
        request.setRawHeader("Content-Type", contentType);
    QNetworkReply *reply = manager.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    RouteReply answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return answer;
}

QByteArray signIn(const QString &apiBase) {
    const QJsonObject login{{QStringLiteral("login"), DevBackend::login},
                            {QStringLiteral("password"), DevBackend::password}};
    return exchange(apiBase, "POST", QStringLiteral("/auth/login"), {}, "application/json",
                    QJsonDocument(login).toJson(QJsonDocument::Compact))
        .body.value(QStringLiteral("data"))
        .toObject()
        .value(QStringLiteral("token"))
        .toString()
        .toUtf8();
}

QJsonValue dataOf(const QString &apiBase, const QByteArray &token, const QString &path) {
    return exchange(apiBase, "GET", path, token, {}, {}).body.value(QStringLiteral("data"));
}

// The id of the first record listed under `list`, or "1" where nothing is listed there: a write to
// a record must be refused before its record is looked for.
QString someIdUnder(const QString &apiBase, const QByteArray &token, const QString &list) {
    QJsonValue data = dataOf(apiBase, token, list + QStringLiteral("?per_page=5"));
    if (data.isObject())
        data = data.toObject().value(QStringLiteral("data"));
    const QJsonValue id = data.toArray().first().toObject().value(QStringLiteral("id"));
    if (id.isString())
        return id.toString();
    return id.isDouble() ? QString::number(id.toInteger()) : QStringLiteral("1");
}

const QByteArray jsonBody = "application/json";
const QByteArray formBody = "multipart/form-data; boundary=kb";

QByteArray jsonOf(const QJsonObject &object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A form of one text part.
QByteArray formText(const QString &key, const QByteArray &value) {
    return "--kb\r\nContent-Disposition: form-data; name=\"" + key.toUtf8() + "\"\r\n\r\n" + value +
           "\r\n--kb--\r\n";
}

struct Body {
    QString name;
    QByteArray contentType;
    QByteArray bytes;
    bool amount = false; // an amount of a third decimal
};

// The bodies every route refuses, made from its own fields.
QList<Body> refusedBodies(const QJsonObject &fields) {
    QList<Body> bodies{
        {QStringLiteral("unknown key alone"), jsonBody, R"({"zzz_unknown":"1"})"},
        {QStringLiteral("unknown key alone, as a form"), formBody,
         formText(QStringLiteral("zzz"), "1")},
    };
    QString fileKey = QStringLiteral("image");
    QString textKey;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const QString kind = it.value().toString();
        if (kind == QLatin1String("file"))
            fileKey = it.key();
        if (kind == QLatin1String("text") && textKey.isEmpty())
            textKey = it.key();
    }
    bodies.append(
        {QStringLiteral("a file of no bytes alone"), formBody,
         "--kb\r\nContent-Disposition: form-data; name=\"" + fileKey.toUtf8() +
             "\"; filename=\"photo.png\"\r\nContent-Type: image/png\r\n\r\n\r\n--kb--\r\n"});
    // Each text key with one of the other kinds in turn, the first with all three.
    const QList<QPair<QString, QJsonValue>> wrongKinds{
        {QStringLiteral("a list"), QJsonArray{"Asha"}},
        {QStringLiteral("an object"), QJsonObject{{QStringLiteral("a"), "Asha"}}},
        {QStringLiteral("true"), true}};
    int texts = 0;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const QString kind = it.value().toString();
        if (kind == QLatin1String("text")) {
            for (int at = 0; at < wrongKinds.size(); ++at) {
                if (texts > 0 && at != texts % wrongKinds.size())
                    continue;
                const auto &[what, value] = wrongKinds.at(at);
                bodies.append({it.key() + QStringLiteral(" as ") + what, jsonBody,
                               jsonOf({{it.key(), value}})});
            }
            ++texts;
        }
        if (kind != QLatin1String("money") && kind != QLatin1String("amounts"))
            continue;
        // Beside a text that is fine, so that only the amount can refuse the whole write.
        QJsonObject beside;
        if (!textKey.isEmpty() && textKey != it.key())
            beside.insert(textKey, QStringLiteral("Asha Rao"));
        for (const QJsonValue &amount :
             {QJsonValue(5000.005), QJsonValue(88.725), QJsonValue(100.0049),
              QJsonValue(QStringLiteral("100.005"))}) {
            QJsonObject sent = beside;
            sent.insert(it.key(),
                        kind == QLatin1String("amounts") ? QJsonValue(QJsonArray{amount}) : amount);
            bodies.append(
                {it.key() + QStringLiteral(" of ") +
                     QString::fromUtf8(
                         QJsonDocument(QJsonArray{amount}).toJson(QJsonDocument::Compact)),
                 jsonBody, jsonOf(sent), true});
        }
        bodies.append({it.key() + QStringLiteral(" of 100.005 in a form"), formBody,
                       formText(it.key(), "100.005"), true});
    }
    return bodies;
}

} // namespace WriteRoutesWalk

class DevBackendWriteRoutesTest : public QObject {
    Q_OBJECT
private slots:
    void everyWriteRouteRefusesWhatItWouldKeepWrongly() {
        using namespace WriteRoutesWalk;
        if (!QFileInfo::exists(DevBackend::program()))
            QSKIP("this build has no development backend");
        DevBackend backend;
        const QString api = backend.apiBase();
        QVERIFY2(!api.isEmpty(), qPrintable(backend.error()));
        const QByteArray token = signIn(api);
        QVERIFY(!token.isEmpty());

        const QJsonArray routes = dataOf(api, token, QStringLiteral("/dev/write-routes")).toArray();
        QVERIFY(routes.size() > 50);
        const QJsonValue before = dataOf(api, token, QStringLiteral("/dev/fingerprint"));
        QVERIFY(before.isObject());
        int walked = 0;
        int money = 0;
        for (const QJsonValue &route : routes) {
            const QJsonObject fields = route[QStringLiteral("fields")].toObject();
            QString path = route[QStringLiteral("path")].toString();
            // An action keeps nothing it is sent.
            if (route[QStringLiteral("fields")].isNull())
                continue;
            const qsizetype id = path.indexOf(QStringLiteral("{id}"));
            if (id >= 0)
                path.replace(id, 4, someIdUnder(api, token, QLatin1Char('/') + path.left(id - 1)));
            for (const QString &method : {QStringLiteral("POST"), QStringLiteral("PUT")}) {
                for (const Body &body : refusedBodies(fields)) {
                    const QString what =
                        method + QLatin1Char(' ') + path + QStringLiteral(": ") + body.name;
                    const RouteReply answer =
                        exchange(api, method.toLatin1(), QLatin1Char('/') + path, token,
                                 body.contentType, body.bytes);
                    QVERIFY2(answer.status == 422, qPrintable(what + QStringLiteral(" -> ") +
                                                              QString::number(answer.status)));
                    QVERIFY2(!answer.body.value(QStringLiteral("message")).toString().isEmpty(),
                             qPrintable(what));
                    QVERIFY2(dataOf(api, token, QStringLiteral("/dev/fingerprint")) == before,
                             qPrintable(what + QStringLiteral(": something was stored")));
                    money += body.amount;
                }
            }
            ++walked;
        }
        // The money keys are many and spread over the areas: people, vehicles, sales, compliance,
        // payments, registers, stock, services, invoices and quotations.
        QVERIFY(walked > 50);
        QVERIFY(money > 100);
    }

    // A write to a path that is no route (a collection the program never writes, a document read
    // only) stores nothing, whatever it carries.
    void aWriteOutsideTheRoutesIsRefused_data() {
        QTest::addColumn<QString>("path");
        for (const char *path : {"/zzz-anything", "/branch/metadata", "/users/metadata",
                                 "/customers/zzz/anything", "/setting/stripe/store"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }
    void aWriteOutsideTheRoutesIsRefused() {
        using namespace WriteRoutesWalk;
        QFETCH(QString, path);
        if (!QFileInfo::exists(DevBackend::program()))
            QSKIP("this build has no development backend");
        DevBackend backend;
        const QString api = backend.apiBase();
        QVERIFY2(!api.isEmpty(), qPrintable(backend.error()));
        const QByteArray token = signIn(api);
        const QJsonValue before = dataOf(api, token, QStringLiteral("/dev/fingerprint"));
        QVERIFY(before.isObject());
        for (const QByteArray &method : {QByteArray("POST"), QByteArray("PUT")}) {
            const RouteReply answer =
                exchange(api, method, path, token, jsonBody, R"({"name":"Asha","zzz":"1"})");
            QCOMPARE(answer.status, 404);
        }
        QCOMPARE(dataOf(api, token, QStringLiteral("/dev/fingerprint")), before);
    }
};

KESTROVE_TEST(DevBackendWriteRoutesTest)

#include "dev_backend_write_routes_test.moc"
