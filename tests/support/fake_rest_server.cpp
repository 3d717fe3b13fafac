/*
 * Serves scripted HTTP answers to the code under test and keeps what it was sent. handleRequest()
 * turns each request into a RecordedRequest, picks the answer by method and shortened path, and
 * passes it to respond(), which writes the HTTP text to the socket by hand so that answers can be
 * late, cut short, in pieces or endless. The answer is picked on arrival, so it must be scripted
 * before the request comes. Timers carry the later steps, which is why sockets are held through
 * QPointer. The received and sent counters together give the number of pending answers.
 */
#include "support/fake_rest_server.h"

#include <QHttpServerRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {
QByteArray methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        return "UNKNOWN";
    }
}

// Gives the value of one parameter of a header, without its quotes: "file" for name in form-data;
// name="file". Only the header's side is lowered for the comparison, so `name` must come in lower
// case; the value keeps its case, which matters for a boundary. Comparing from the start of the
// piece keeps filename= from answering for name=.
QByteArray parameterOf(const QByteArray &headerValue, const QByteArray &name) {
    for (const QByteArray &piece : headerValue.split(';')) {
        const QByteArray trimmed = piece.trimmed();
        if (trimmed.toLower().startsWith(name + '=')) {
            QByteArray value = trimmed.mid(name.size() + 1);
            // The size check leaves a lone quote mark alone, since that one character both starts
            // and ends the value.
            if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2)
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

// Walks from delimiter to delimiter. A body that breaks off gives the parts completed before the
// break, and the unfinished one is dropped.
QList<MultipartPart> parseMultipart(const QByteArray &body, const QByteArray &contentType) {
    QList<MultipartPart> parts;
    const QByteArray boundary = parameterOf(contentType, "boundary");
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype position = body.indexOf(delimiter);
    while (position >= 0) {
        position += delimiter.size();
        // Two dashes right after the delimiter mark the end of the whole body.
        if (body.mid(position, 2) == "--")
            break;
        position += 2; // CRLF after the delimiter
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", position);
        if (headerEnd < 0)
            break;
        MultipartPart part;
        // Splitting at the line feed leaves a carriage return on each line, which the trimming
        // takes off.
        for (const QByteArray &line : body.mid(position, headerEnd - position).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            const qsizetype colon = trimmed.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = trimmed.left(colon).trimmed().toLower();
            const QByteArray value = trimmed.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = QString::fromUtf8(parameterOf(value, "name"));
                part.fileName = QString::fromUtf8(parameterOf(value, "filename"));
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        const qsizetype dataStart = headerEnd + 4;
        // The line break before a delimiter belongs to the delimiter, so it is part of the search
        // and stays out of the data. Line breaks within the data are kept.
        const qsizetype next = body.indexOf("\r\n" + delimiter, dataStart);
        if (next < 0)
            break;
        part.data = body.mid(dataStart, next - dataStart);
        parts.append(part);
        // Steps over that line break, so the loop again starts on a delimiter. With boundary X and
        // one part holding the header "A: b" and the data "hi", the header ends at 9, the data
        // starts at 13, next is 15 and position becomes 17, where the closing "--X--" begins.
        position = next + 2;
    }
    return parts;
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 422:
        return "Unprocessable Entity";
    case 500:
        return "Internal Server Error";
    default:
        // Any other code still gets a complete status line; clients go by the number.
        return "Status";
    }
}

// Builds the key under which answers are stored and looked up, such as "GET /items". The method
// may be given in any case, but the path must match RecordedRequest::path exactly: decoded,
// without the query and without the /api/v1 prefix.
QString scriptKey(const QByteArray &method, const QString &path) {
    return QString::fromLatin1(method.toUpper()) + QLatin1Char(' ') + path;
}
} // namespace

bool RecordedRequest::hasHeader(const QByteArray &name) const {
    const QByteArray lowered = name.toLower();
    for (const auto &header : headers) {
        if (header.first == lowered)
            return true;
    }
    return false;
}

// Gives the first header of that name. An absent header and an empty one both give an empty
// result; hasHeader() tells them apart.
QByteArray RecordedRequest::header(const QByteArray &name) const {
    const QByteArray lowered = name.toLower();
    for (const auto &header : headers) {
        if (header.first == lowered)
            return header.second;
    }
    return {};
}

Json RecordedRequest::json() const {
    // Parsing runs with exceptions off, so a bad body comes back as a discarded value, turned into
    // null below. A body that is the literal null looks the same to the caller.
    Json value = Json::parse(body.toStdString(), nullptr, false);
    return value.is_discarded() ? Json() : value;
}

// The pointer leads into this request's own list, so it must not outlive that list or be kept
// across a change to it.
const MultipartPart *RecordedRequest::part(const QString &name) const {
    for (const MultipartPart &candidate : parts) {
        if (candidate.name == name)
            return &candidate;
    }
    return nullptr;
}

ScriptedResponse ScriptedResponse::json(const Json &body, int status) {
    ScriptedResponse response;
    response.status = status;
    response.body = QByteArray::fromStdString(body.dump());
    return response;
}

FakeRestServer::FakeRestServer(QObject *parent)
    : QAbstractHttpServer(parent) {
    // Port 0 lets the system choose a free port, so several servers can run side by side. A failed
    // listen leaves m_port at 0.
    m_port = listen(QHostAddress::LocalHost, 0);
}

QUrl FakeRestServer::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

QString FakeRestServer::apiBase() const {
    return baseUrl().toString() + QStringLiteral("/api/v1");
}

void FakeRestServer::on(const QByteArray &method, const QString &path,
                        const ScriptedResponse &response) {
    // Queued behind what is already there. If answer A has been repeating and B is added, the next
    // request still gets A, and B starts with the one after; use replace() to switch at once.
    m_script[scriptKey(method, path)].append(response);
}

void FakeRestServer::onJson(const QByteArray &method, const QString &path, const Json &body,
                            int status) {
    on(method, path, ScriptedResponse::json(body, status));
}

void FakeRestServer::replace(const QByteArray &method, const QString &path,
                             const ScriptedResponse &response) {
    m_script.remove(scriptKey(method, path));
    on(method, path, response);
}

void FakeRestServer::replaceJson(const QByteArray &method, const QString &path, const Json &body,
                                 int status) {
    replace(method, path, ScriptedResponse::json(body, status));
}

void FakeRestServer::clearScript() {
    m_script.clear();
}

QList<RecordedRequest> FakeRestServer::requestsTo(const QByteArray &method,
                                                  const QString &path) const {
    QList<RecordedRequest> matching;
    for (const RecordedRequest &request : m_requests) {
        // The path is compared in its short form, as in the script.
        if (request.method == method.toUpper() && request.path == path)
            matching.append(request);
    }
    return matching;
}

RecordedRequest FakeRestServer::lastRequest() const {
    return m_requests.isEmpty() ? RecordedRequest() : m_requests.constLast();
}

// Using up answers changes the script. With A and B scripted, three requests get A, B and B: A is
// taken off the list, then B, now alone, is only copied.
ScriptedResponse FakeRestServer::responseFor(const QByteArray &method, const QString &path) {
    auto it = m_script.find(scriptKey(method, path));
    if (it == m_script.end() || it->isEmpty()) {
        ScriptedResponse missing = ScriptedResponse::json(Json{{"message", "Not found"}}, 404);
        return missing;
    }
    if (it->size() > 1)
        return it->takeFirst();
    return it->constFirst();
}

bool FakeRestServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) {
    RecordedRequest recorded;
    recorded.method = methodName(request.method());
    recorded.fullPath = request.url().path(QUrl::FullyDecoded);
    recorded.path = recorded.fullPath;
    // The prefix is 7 characters long, so /api/v1/items becomes /items.
    if (recorded.path.startsWith(QLatin1String("/api/v1")))
        recorded.path = recorded.path.mid(7);
    recorded.rawQuery = request.url().query(QUrl::FullyEncoded);
    recorded.query = request.query();
    // Names are lowered here because header() and hasHeader() compare against a lowered name.
    for (const auto &[name, value] : request.headers())
        recorded.headers.append({name.toLower(), value});
    recorded.body = request.body();
    const QByteArray contentType = recorded.header("content-type");
    if (contentType.toLower().startsWith("multipart/"))
        recorded.parts = parseMultipart(recorded.body, contentType);
    // The fence request leaves no trace: it is not recorded, sends no signal and touches neither
    // counter. Counting its answer without its arrival would bring pendingAnswers() below the true
    // number.
    if (recorded.path == fencePath()) {
        respond(socket, ScriptedResponse::json(Json::object()), false);
        return true;
    }
    m_requests.append(recorded);
    // Counted before respond(), which may count the answer as sent before it returns.
    ++m_received;

    // Chosen before the signal goes out, so a directly connected slot that changes the script
    // affects later requests only. The slot already finds this request in requests().
    const ScriptedResponse response = responseFor(recorded.method, recorded.path);
    emit requestReceived();
    respond(socket, response);
    return true;
}

void FakeRestServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) {
    Q_UNUSED(request);
    respond(socket, ScriptedResponse::json(Json{{"message", "Not found"}}, 404));
}

int FakeRestServer::openEndlessAnswers() const {
    int open = 0;
    // Entries are not taken out when a client leaves, so each one is checked: the pointer is null
    // once the socket is deleted, and a closed socket is no longer connected.
    for (const QPointer<QTcpSocket> &socket : m_endless) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            ++open;
    }
    return open;
}

namespace {

// The body (or its first closeAfterBytes) in bodyPieces pieces, one every pieceIntervalMs, the
// connection closed after the last piece when the answer asks for it.
void sendBodyInPieces(const QPointer<QTcpSocket> &target, const ScriptedResponse &response) {
    // A limit beyond the body's size gives the whole body.
    const QByteArray sent = response.closeAfterBytes >= 0
                                ? response.body.left(response.closeAfterBytes)
                                : response.body;
    // At least one piece, which also keeps the division below from dividing by zero.
    const qsizetype pieces = std::max(1, response.bodyPieces);
    // Rounded up so that nothing is left over: 10 bytes in 3 pieces go as 4, 4 and 2. A short body
    // may need fewer pieces than asked for, as 5 bytes in 4 pieces go as 2, 2 and 1.
    const qsizetype pieceBytes = (sent.size() + pieces - 1) / pieces;
    const bool closes = response.closeAfterBytes >= 0 || response.lengthUnannounced;
    // The socket owns the timer, so the timer goes when the socket does.
    auto *pump = new QTimer(target);
    // The lambda cannot change its own captures, so the position is kept behind a shared pointer
    // and lasts from tick to tick.
    auto offset = std::make_shared<qsizetype>(0);
    QObject::connect(pump, &QTimer::timeout, target,
                     [target, pump, sent, pieceBytes, closes, offset] {
                         if (!target || target->state() != QAbstractSocket::ConnectedState) {
                             pump->stop();
                             return;
                         }
                         // The first piece goes after one interval, not at once. An empty body
                         // writes nothing here and finishes on this first tick, closing the
                         // connection if asked to.
                         target->write(sent.mid(*offset, pieceBytes));
                         target->flush();
                         *offset += pieceBytes;
                         if (*offset < sent.size())
                             return;
                         pump->stop();
                         if (closes)
                             target->disconnectFromHost(); // after what was written has gone
                     });
    pump->start(response.pieceIntervalMs);
}

} // namespace

// Sends the head and then the body, each after its own delay if it has one. The lambdas may run
// long after the caller has returned, so they copy the answer and hold the socket and the server
// through pointers that turn null.
void FakeRestServer::respond(QTcpSocket *socket, const ScriptedResponse &response, bool counted) {
    QPointer<QTcpSocket> target(socket);
    // Listed at once, even when delayMs still holds the head back.
    if (response.endlessChunkBytes > 0)
        m_endless.append(target);
    QPointer<FakeRestServer> self(this);
    // An answer counts as sent once its body starts (or the connection is dropped, or an
    // endless body begins).
    auto sent = [self, counted] {
        // Each way through the steps below calls this exactly once; a missed or second call would
        // put pendingAnswers() out for the rest of the test.
        if (self && counted)
            ++self->m_answersSent;
    };
    auto sendHead = [target, response, sent, self] {
        // The client may have gone during the delay. The answer still counts, or it would stay
        // pending for good.
        if (!target) {
            sent();
            return;
        }
        // Comes before anything is written, so the client sees the connection drop without even a
        // status line.
        if (response.dropConnection) {
            target->abort();
            sent();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                          reasonPhrase(response.status) + "\r\n";
        if (!response.contentType.isEmpty())
            head += "Content-Type: " + response.contentType + "\r\n";
        for (const auto &[name, value] : response.extraHeaders)
            head += name + ": " + value + "\r\n";
        if (response.endlessChunkBytes > 0) {
            // The body ends only when the connection does.
            target->write(head + "Connection: close\r\n\r\n");
            // Owned by the socket, so the chunks stop when the socket is deleted.
            auto *pump = new QTimer(target);
            const QByteArray chunk(response.endlessChunkBytes, ' ');
            QObject::connect(pump, &QTimer::timeout, target, [target, chunk] {
                // Never more than a few chunks queued: a client that stops reading is not
                // flooded from here either.
                if (target->state() == QAbstractSocket::ConnectedState &&
                    target->bytesToWrite() < 4 * chunk.size())
                    target->write(chunk);
            });
            pump->start(response.endlessIntervalMs);
            sent();
            return;
        }
        // The length is that of the whole body even if closeAfterBytes will cut it, so the client
        // can tell that bytes are missing.
        head += response.lengthUnannounced
                    ? QByteArray("Connection: close\r\n\r\n")
                    : "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
        target->write(head);
        // Pushes the head out by itself, so the client can have it while the body is still
        // delayed.
        target->flush();
        auto sendBody = [target, response, sent] {
            sent();
            if (!target)
                return;
            const bool closes = response.closeAfterBytes >= 0 || response.lengthUnannounced;
            // A plain answer goes in one write and leaves the connection open for the next
            // request. One that must close takes the other way even as a single piece, because the
            // closing is done there.
            if (response.bodyPieces <= 1 && !closes) {
                target->write(response.body);
                target->flush();
                return;
            }
            sendBodyInPieces(target, response);
        };
        // The server, not the socket, holds the timer: an answer whose client has gone still
        // counts as sent once its time comes.
        if (response.bodyDelayMs > 0 && self)
            QTimer::singleShot(response.bodyDelayMs, self.data(), sendBody);
        else
            sendBody();
    };
    // The server is the timer's context, so a delayed answer is given up if the server is
    // destroyed first. Without a delay the head is written before respond() returns.
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, this, sendHead);
    else
        sendHead();
}
