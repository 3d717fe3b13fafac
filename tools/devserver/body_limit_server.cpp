#include "body_limit_server.h"

#include <QTcpSocket>

#include <algorithm>
#include <cstdio>

namespace {

// Follows the requests on one connection: the head of each, then as many body bytes as it
// announced. It sees every byte first, as its handler is connected before the HTTP server's.
class RequestHeadReader : public QObject {
public:
    explicit RequestHeadReader(QTcpSocket *socket)
        : QObject(socket)
        , m_socket(socket) {
        connect(socket, &QTcpSocket::readyRead, this, &RequestHeadReader::onReadyRead);
    }

private:
    void onReadyRead() {
        if (m_refused) {
            m_socket->readAll(); // nothing more reaches the HTTP server
            return;
        }
        // The HTTP server reads everything on each signal, so what is waiting now is new.
        const QByteArray bytes = m_socket->peek(m_socket->bytesAvailable());
        qsizetype position = 0;
        while (position < bytes.size()) {
            if (m_bodyLeft > 0) {
                const qint64 taken = std::min<qint64>(m_bodyLeft, bytes.size() - position);
                m_bodyLeft -= taken;
                position += taken;
                continue;
            }
            const qsizetype before = m_head.size();
            m_head.append(bytes.constData() + position, bytes.size() - position);
            const qsizetype end = m_head.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            position += end + 4 - before;
            const int refusal = checkHead(m_head.left(end));
            m_head.clear();
            if (refusal != 0) {
                refuse(refusal);
                return;
            }
        }
    }

    // 0 when the body may come; else the status that refuses it.
    int checkHead(const QByteArray &head) {
        for (const QByteArray &line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "transfer-encoding" && value.toLower() != "identity")
                return 411;
            if (name == "content-length") {
                bool ok = false;
                const qint64 length = value.toLongLong(&ok);
                if (!ok || length < 0)
                    return 400;
                if (length > BodyLimitServer::maxBodyBytes)
                    return 413;
                m_bodyLeft = length;
            }
        }
        return 0;
    }

    // Requests before the refused one in this read still reach the HTTP server and are answered
    // first; the refusal follows once it has had them.
    void refuse(int status) {
        m_refused = true;
        QMetaObject::invokeMethod(
            this, [this, status] { answerAndClose(status); }, Qt::QueuedConnection);
    }

    void answerAndClose(int status) {
        m_socket->readAll();
        const QByteArray reason = status == 413   ? "Payload Too Large"
                                  : status == 411 ? "Length Required"
                                                  : "Bad Request";
        const QByteArray body =
            status == 413   ? R"({"status":false,"message":"The request body is too large."})"
            : status == 411 ? R"({"status":false,"message":"A Content-Length is required."})"
                            : R"({"status":false,"message":"Malformed Content-Length."})";
        m_socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                        "\r\nContent-Type: application/json\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        m_socket->disconnectFromHost();
        std::printf("request refused -> %d\n", status);
        std::fflush(stdout);
    }

    QTcpSocket *m_socket;
    QByteArray m_head;
    qint64 m_bodyLeft = 0;
    bool m_refused = false;
};

} // namespace

BodyLimitServer::BodyLimitServer(QObject *parent)
    : QTcpServer(parent) {}

void BodyLimitServer::incomingConnection(qintptr handle) {
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    new RequestHeadReader(socket);
    addPendingConnection(socket);
}

#include "moc_body_limit_server.cpp"
