/*
 * Collects each client's bytes until a whole request has arrived, queues it, and replays it to the
 * backend over a fresh socket. Once the backend's reply has ended, it goes back to the client as
 * it came apart from its Connection header, or spoiled if it belongs to the chosen request. One
 * flag keeps a single request in flight across all clients, and finishing one starts the next. All
 * of this is driven by socket signals, so nothing moves unless the event loop runs.
 */
#include "support/breaking_proxy.h"

#include <QHostAddress>
#include <QUrl>

namespace {

// Where a message's head ends (after its blank line), or -1 while it has not come whole.
qsizetype headEnd(const QByteArray &bytes) {
    const qsizetype at = bytes.indexOf("\r\n\r\n");
    return at < 0 ? -1 : at + 4;
}

// The Content-Length a head announces; none when it announces none.
std::optional<qsizetype> announcedLength(const QByteArray &head) {
    for (const QByteArray &line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            return line.mid(colon + 1).trimmed().toLongLong();
    }
    return std::nullopt;
}

// The head with its Connection line replaced by one that closes the connection after this
// message: each request and answer has a connection of its own.
QByteArray closingHead(const QByteArray &head) {
    // Dropping the last four bytes leaves no empty line at the end, which would close the new head
    // too early. The last line then has no '\r', hence the check below.
    QList<QByteArray> lines = head.left(head.size() - 4).split('\n');
    QByteArray out;
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.toLower().startsWith("connection:"))
            continue;
        out += line + "\r\n";
    }
    return out + "Connection: close\r\n\r\n";
}

QString key(const QByteArray &method, const QString &path) {
    return QString::fromLatin1(method) + QLatin1Char(' ') + path;
}

} // namespace

BreakingProxy::BreakingProxy(quint16 backendPort, QObject *parent)
    : QObject(parent)
    , m_backendPort(backendPort) {
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *client = m_server.nextPendingConnection()) {
            connect(client, &QTcpSocket::readyRead, this, [this, client] { takeFrom(client); });
            // Deleting the socket also clears the QPointer in its queued requests; those still go
            // to the backend, but their answers are dropped.
            connect(client, &QTcpSocket::disconnected, this, [this, client] {
                m_unread.remove(client);
                client->deleteLater();
            });
        }
    });
    // Port 0 lets the system pick a free port, so port() and through() are meaningful only from
    // here on.
    m_server.listen(QHostAddress::LocalHost, 0);
}

QString BreakingProxy::through(const QString &apiBase) const {
    QUrl url(apiBase);
    url.setPort(port());
    return url.toString();
}

// The choice is matched when an answer is ready, so a request already queued can be the one
// broken. Calling again replaces the earlier choice.
void BreakingProxy::breakNext(const QByteArray &method, const QString &path, Break how) {
    m_chosen = Chosen{method, path, how};
    m_broke = false;
}

int BreakingProxy::forwarded(const QByteArray &method, const QString &path) const {
    return m_forwarded.value(key(method, path));
}

void BreakingProxy::takeFrom(QTcpSocket *client) {
    QByteArray &unread = m_unread[client];
    unread += client->readAll();
    // One read may hold several requests or part of one: with a 120-byte head announcing 30,
    // nothing is taken before 150 bytes are there, and the rest stays for the next round.
    for (;;) {
        const qsizetype end = headEnd(unread);
        if (end < 0)
            return;
        const QByteArray head = unread.left(end);
        const qsizetype length = announcedLength(head).value_or(0);
        if (unread.size() < end + length)
            return;
        const QList<QByteArray> requestLine = head.left(head.indexOf('\r')).split(' ');
        Request request;
        request.client = client;
        request.method = requestLine.value(0);
        // For "GET /items?page=2 HTTP/1.1" the path is "/items"; the bytes sent on keep the query.
        request.path = QUrl(QString::fromLatin1(requestLine.value(1))).path();
        request.bytes = closingHead(head) + unread.mid(end, length);
        unread.remove(0, end + length);
        m_queue.append(std::move(request));
        forwardNext();
    }
}

void BreakingProxy::forwardNext() {
    if (m_forwarding || m_queue.isEmpty())
        return;
    m_forwarding = true;
    const Request request = m_queue.takeFirst();
    // Counted before connecting, so an attempt the backend refuses counts too.
    ++m_forwarded[key(request.method, request.path)];
    auto *backend = new QTcpSocket(this);
    auto reply = std::make_shared<QByteArray>();
    auto done = std::make_shared<bool>(false);
    const auto finish = [this, backend, request, reply, done] {
        if (*done)
            return;
        *done = true;
        // abort() can emit disconnected at once and re-enter this lambda, so `done` has to be set
        // first.
        backend->abort();
        backend->deleteLater();
        answer(request, *reply);
        m_forwarding = false;
        forwardNext();
    };
    connect(backend, &QTcpSocket::connected, backend,
            [backend, request] { backend->write(request.bytes); });
    connect(backend, &QTcpSocket::readyRead, backend, [backend, reply, finish] {
        *reply += backend->readAll();
        const qsizetype end = headEnd(*reply);
        if (end < 0)
            return;
        // Without a Content-Length, the reply ends when the backend closes the connection.
        const std::optional<qsizetype> length = announcedLength(reply->left(end));
        if (length && reply->size() >= end + *length)
            finish();
    });
    connect(backend, &QTcpSocket::disconnected, backend, finish);
    connect(backend, &QTcpSocket::errorOccurred, backend, finish);
    backend->connectToHost(QHostAddress::LocalHost, m_backendPort);
}

void BreakingProxy::answer(const Request &request, const QByteArray &reply) {
    QTcpSocket *client = request.client;
    if (!client)
        return;
    const bool chosen = m_chosen && !m_broke && m_chosen->method == request.method &&
                        m_chosen->path == request.path;
    const qsizetype end = headEnd(reply);
    // A reply without a whole head is never passed on, and leaves the chosen break still pending.
    if (!chosen || end < 0) {
        if (end >= 0)
            client->write(closingHead(reply.left(end)) + reply.mid(end));
        client->disconnectFromHost();
        return;
    }
    m_broke = true;
    switch (m_chosen->how) {
    case Break::Closed:
        client->disconnectFromHost();
        break;
    case Break::Cut:
        // A 101-byte body is cut to 50 bytes under a head that still announces 101.
        client->write(closingHead(reply.left(end)) + reply.mid(end, (reply.size() - end) / 2));
        client->disconnectFromHost();
        break;
    case Break::Late:
        // The client gives up and closes the connection.
        break;
    case Break::Null:
        client->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                      "4\r\nConnection: close\r\n\r\nnull");
        client->disconnectFromHost();
        break;
    }
}
