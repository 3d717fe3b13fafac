#include "dev_backend.h"
#include "support/test_registry.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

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
};
KESTROVE_TEST(DevServerLimitsTest)

#include "dev_server_limits_test.moc"
