#include "body_limit_server.h"

#include <QTcpSocket>

#include <algorithm>
#include <optional>

namespace {

struct Refusal {
    int status = 0;
    const char *message = "";
};

QByteArray reasonOf(int status) {
    switch (status) {
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 422:
        return "Unprocessable Entity";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Bad Request";
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Whether an address holds a control character, as it is or percent-encoded: a NUL or a line
// break in a path would reach the record store as part of a collection's name or a record's id.
bool holdsControlCharacter(const QByteArray &path) {
    for (qsizetype i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path.at(i));
        if (c < 0x20 || c == 0x7f)
            return true;
        if (c == '%' && i + 2 < path.size()) {
            const int high = hexValue(path.at(i + 1));
            const int low = hexValue(path.at(i + 2));
            if (high >= 0 && low >= 0) {
                const int decoded = high * 16 + low;
                if (decoded < 0x20 || decoded == 0x7f)
                    return true;
            }
        }
    }
    return false;
}

// The program's only requests without a body are the session's and the set-up checklist's
// actions; a POST with no body anywhere else would make a record of nothing but an id.
bool mayComeWithoutBody(const QByteArray &path) {
    return !path.startsWith("/api/v1/") || path.startsWith("/api/v1/auth/") ||
           path.startsWith("/api/v1/setup-wizard");
}

// What one request's head says: whether it is refused, and else how many body bytes follow.
struct Head {
    QByteArray method;
    QByteArray target;
    std::optional<Refusal> refusal;
    qint64 bodyBytes = 0;
};

// The head's lines without their line ends, from the request line on (empty lines before it are
// allowed between requests).
QList<QByteArray> linesOf(const QByteArray &head) {
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.constFirst().isEmpty())
        lines.removeFirst();
    return lines;
}

// The method and address of a request line; false when it is not one.
bool readRequestLine(const QByteArray &line, Head &read) {
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3 || !parts.at(2).startsWith("HTTP/"))
        return false;
    read.method = parts.at(0);
    read.target = parts.at(1);
    return true;
}

// A head too large to be read: refused, with what its request line says for the log.
Head oversizeHead(const QByteArray &head) {
    Head read;
    const QList<QByteArray> lines = linesOf(head.left(8192));
    if (!lines.isEmpty())
        readRequestLine(lines.constFirst(), read);
    read.refusal = Refusal{431, "The request head is too large."};
    return read;
}

Head readHead(const QByteArray &head) {
    Head read;
    QList<QByteArray> lines = linesOf(head);
    if (lines.isEmpty() || !readRequestLine(lines.takeFirst(), read)) {
        read.refusal = Refusal{400, "Malformed request line."};
        return read;
    }
    const qsizetype query = read.target.indexOf('?');
    const QByteArray path = query < 0 ? read.target : read.target.first(query);
    if (read.target.contains("%00") || holdsControlCharacter(path)) {
        read.refusal = Refusal{400, "The address holds a control character."};
        return read;
    }

    std::optional<QByteArray> length;
    bool encoded = false;
    for (const QByteArray &line : std::as_const(lines)) {
        const qsizetype colon = line.indexOf(':');
        // A folded line, a name with blanks or a line without a name may be read otherwise by
        // the HTTP server: the head is refused rather than guessed at.
        if (colon <= 0 || line.startsWith(' ') || line.startsWith('\t') ||
            line.left(colon).contains(' ') || line.left(colon).contains('\t')) {
            read.refusal = Refusal{400, "Malformed header line."};
            return read;
        }
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding") {
            encoded = true;
        } else if (name == "content-length") {
            if (length && *length != value) {
                read.refusal = Refusal{400, "Conflicting Content-Length headers."};
                return read;
            }
            length = value;
        }
    }
    // A length beside a transfer encoding is read one way here and another way elsewhere.
    if (encoded && length) {
        read.refusal = Refusal{400, "Content-Length beside Transfer-Encoding."};
        return read;
    }
    if (encoded) {
        read.refusal = Refusal{411, "A Content-Length is required."};
        return read;
    }
    if (length) {
        const bool digits =
            !length->isEmpty() && std::all_of(length->cbegin(), length->cend(),
                                              [](char c) { return c >= '0' && c <= '9'; });
        if (!digits) {
            read.refusal = Refusal{400, "Malformed Content-Length."};
            return read;
        }
        bool fits = false;
        const qint64 bytes = length->toLongLong(&fits);
        if (!fits || bytes > BodyLimitServer::maxBodyBytes) {
            read.refusal = Refusal{413, "The request body is too large."};
            return read;
        }
        read.bodyBytes = bytes;
    }
    if (read.method == "POST" && read.bodyBytes == 0 && !mayComeWithoutBody(path))
        read.refusal = Refusal{422, "The request body is empty."};
    return read;
}

// Follows the requests on one connection: the head of each, then as many body bytes as it
// announced. It sees every byte first, as its handler is connected before the HTTP server's, and
// the HTTP server reads whatever it finds waiting after it.
class RequestHeadReader : public QObject {
public:
    RequestHeadReader(QTcpSocket *socket, std::FILE *log)
        : QObject(socket)
        , m_socket(socket)
        , m_log(log) {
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
        // Where the request being read started in these bytes (0 when it began in an earlier
        // read).
        qsizetype requestStart = 0;
        while (position < bytes.size()) {
            if (m_bodyLeft > 0) {
                const qint64 taken = std::min<qint64>(m_bodyLeft, bytes.size() - position);
                m_bodyLeft -= taken;
                position += taken;
                continue;
            }
            const qsizetype before = m_head.size();
            if (before == 0)
                requestStart = position;
            m_head.append(bytes.constData() + position, bytes.size() - position);
            const qsizetype end = m_head.indexOf("\r\n\r\n");
            if (end < 0 || end > BodyLimitServer::maxHeadBytes) {
                if (end >= 0 || m_head.size() > BodyLimitServer::maxHeadBytes)
                    refuse(oversizeHead(m_head), bytes, requestStart);
                return;
            }
            position += end + 4 - before;
            const Head head = readHead(m_head.left(end));
            m_head.clear();
            if (head.refusal) {
                refuse(head, bytes, requestStart);
                return;
            }
            m_bodyLeft = head.bodyBytes;
        }
    }

    // The HTTP server is left the requests before the refused one (it answers them in this same
    // signal), and never gets a byte of the refused one; the refusal follows their answers.
    void refuse(const Head &head, const QByteArray &bytes, qsizetype requestStart) {
        m_refused = true;
        // What the HTTP server read before is parsed already: drop it, then cut the waiting bytes
        // to those before the refused request.
        if (m_socket->isTransactionStarted())
            m_socket->commitTransaction();
        m_socket->skip(bytes.size());
        for (qsizetype i = requestStart; i > 0; --i)
            m_socket->ungetChar(bytes.at(i - 1));
        const Refusal refusal = *head.refusal;
        const QByteArray method = head.method.isEmpty() ? QByteArray("-") : head.method;
        const QByteArray target = printable(head.target);
        QMetaObject::invokeMethod(
            this, [this, refusal, method, target] { answerAndClose(refusal, method, target); },
            Qt::QueuedConnection);
    }

    void answerAndClose(const Refusal &refusal, const QByteArray &method,
                        const QByteArray &target) {
        m_socket->readAll();
        const QByteArray body =
            R"({"status":false,"message":")" + QByteArray(refusal.message) + R"("})";
        m_socket->write("HTTP/1.1 " + QByteArray::number(refusal.status) + ' ' +
                        reasonOf(refusal.status) +
                        "\r\nContent-Type: application/json\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        m_socket->disconnectFromHost();
        // As the HTTP server logs a request: method, address and status, never a header.
        std::fprintf(m_log, "%s %s -> %d\n", method.constData(), target.constData(),
                     refusal.status);
        std::fflush(m_log);
    }

    // The address as the log may show it: control and non-ASCII bytes percent-encoded.
    static QByteArray printable(const QByteArray &target) {
        QByteArray shown;
        for (const char c : target) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x21 || byte > 0x7e)
                shown += '%' + QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
            else
                shown += c;
        }
        return shown.isEmpty() ? QByteArray("-") : shown.left(300);
    }

    QTcpSocket *m_socket;
    std::FILE *m_log;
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
    new RequestHeadReader(socket, m_requestLog);
    addPendingConnection(socket);
}

#include "moc_body_limit_server.cpp"
