// A refused TLS certificate reaches the user in plain words: one no authority vouches for is "not
// trusted", a trusted one for another address is "for another address"; nothing is sent.

#include "records/api/api_client.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

// Both rows share one key pair, made once in initTestCase, while each row starts its own server on
// a free port. The rows differ only in whether the client side is told to trust that certificate.
class TlsRefusalTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_folder;
    QSslCertificate m_certificate;
    QSslKey m_key;

private slots:
    void initTestCase() {
        // A skip raised in initTestCase skips all the tests of the class, so a machine without TLS
        // or without openssl reports no failure.
        if (!QSslSocket::supportsSsl())
            QSKIP("Qt has no TLS backend here");
        QVERIFY(m_folder.isValid());
        // A certificate for "localhost" only, made for this run.
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                       "/CN=localhost", "-addext", "subjectAltName=DNS:localhost", "-keyout",
                       m_folder.filePath("key.pem"), "-out", m_folder.filePath("cert.pem")});
        // waitForFinished is false both when the program cannot start and when 30 seconds run out;
        // in either case the exit code is not looked at.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            QSKIP("openssl could not make a test certificate");
        QFile cert(m_folder.filePath("cert.pem"));
        QFile key(m_folder.filePath("key.pem"));
        QVERIFY(cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
        m_certificate = QSslCertificate(&cert, QSsl::Pem);
        m_key = QSslKey(&key, QSsl::Rsa, QSsl::Pem);
        QVERIFY(!m_certificate.isNull() && !m_key.isNull());
    }

    void aRefusedCertificateIsSaidPlainly_data() {
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("message");
        QTest::newRow("self-signed") << false << ApiClient::untrustedCertificateMessage;
        QTest::newRow("trusted, for another address")
            << true << ApiClient::otherHostCertificateMessage;
    }
    void aRefusedCertificateIsSaidPlainly() {
        QFETCH(bool, trusted);
        QFETCH(QString, message);
        TestApp app;
        // The default configuration belongs to the whole process, so the one in force is kept to
        // be put back after the request.
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        if (trusted) {
            QSslConfiguration trusting = before;
            // The certificate is self-signed and so its own issuer: added as an authority it
            // passes the trust check, which leaves the mismatch of names as the reason for
            // refusal.
            trusting.addCaCertificate(m_certificate);
            QSslConfiguration::setDefaultConfiguration(trusting);
        }
        QSslServer server;
        QSslConfiguration serving = QSslConfiguration::defaultConfiguration();
        serving.setLocalCertificate(m_certificate);
        serving.setPrivateKey(m_key);
        server.setSslConfiguration(serving);
        QVERIFY(server.listen(QHostAddress::LocalHost));
        int received = 0;
        connect(&server, &QSslServer::pendingConnectionAvailable, &server, [&] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [&received] { ++received; });
        });
        // The certificate names "localhost"; the request goes to 127.0.0.1.
        ApiClient::instance().setApiBase(
            QStringLiteral("https://127.0.0.1:%1/api/v1").arg(server.serverPort()));

        QString said;
        // The code starts at -1, so a request that throws nothing fails the comparison with 500
        // below.
        int code = -1;
        try {
            runTask(ApiClient::instance().get(QStringLiteral("/things")));
        } catch (const ApiException &error) {
            said = error.message;
            code = error.statusCode;
        }
        // Restored ahead of the comparisons, because a failing QCOMPARE returns from the function
        // at once.
        QSslConfiguration::setDefaultConfiguration(before);
        QCOMPARE(said, message);
        // The server never writes an answer, so this status is set on the client's side.
        QCOMPARE(code, 500);
        // Nothing of the request was read as plain data by the server.
        QCOMPARE(received, 0);
    }
};

KESTROVE_TEST(TlsRefusalTest)
#include "tls_refusal_test.moc"
