#include "network/network_transport.h"

#include "network/single_send_body.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QCoroSignal>
#include <QEvent>
#include <QFuture>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QSslError>
#include <QThreadPool>
#include <QTimer>
#include <qcoro/qcorofuture.h>

#include <memory>
#include <utility>

namespace {

// How the network stack's failures reach the sender. Errors not listed here are answers of the
// server (an HTTP status with a body).
struct Classified {
    QNetworkReply::NetworkError error;
    HttpFailure failure;
};
constexpr Classified kFailures[] = {
    // The operating system's socket failures: no network, no such host, refused or reset.
    {QNetworkReply::ConnectionRefusedError, HttpFailure::NoNetwork},
    {QNetworkReply::HostNotFoundError, HttpFailure::NoNetwork},
    {QNetworkReply::RemoteHostClosedError, HttpFailure::HostClosed},
    {QNetworkReply::ContentReSendError, HttpFailure::ResendRefused},
    {QNetworkReply::TemporaryNetworkFailureError, HttpFailure::NoNetwork},
    {QNetworkReply::NetworkSessionFailedError, HttpFailure::NoNetwork},
    {QNetworkReply::BackgroundRequestNotAllowedError, HttpFailure::NoNetwork},
    {QNetworkReply::UnknownNetworkError, HttpFailure::NoNetwork},
    {QNetworkReply::ProxyConnectionRefusedError, HttpFailure::NoNetwork},
    {QNetworkReply::ProxyConnectionClosedError, HttpFailure::NoNetwork},
    {QNetworkReply::ProxyNotFoundError, HttpFailure::NoNetwork},
    // The network stack's own time-outs.
    {QNetworkReply::TimeoutError, HttpFailure::TimedOut},
    {QNetworkReply::ProxyTimeoutError, HttpFailure::TimedOut},
    // Everything else that is not an answer of the server.
    {QNetworkReply::SslHandshakeFailedError, HttpFailure::Local},
    {QNetworkReply::OperationCanceledError, HttpFailure::Local},
    {QNetworkReply::TooManyRedirectsError, HttpFailure::Local},
    {QNetworkReply::InsecureRedirectError, HttpFailure::Local},
    {QNetworkReply::ProtocolUnknownError, HttpFailure::Local},
    {QNetworkReply::ProtocolFailure, HttpFailure::Local},
    {QNetworkReply::UnknownProxyError, HttpFailure::Local},
};

// A certificate valid but for another address, or one not to be trusted at all.
CertificateProblem certificateProblem(const QList<QSslError> &errors) {
    if (errors.isEmpty())
        return CertificateProblem::None;
    for (const QSslError &error : errors)
        if (error.error() != QSslError::HostNameMismatch)
            return CertificateProblem::Untrusted;
    return CertificateProblem::OtherHost;
}

HttpFailure classify(QNetworkReply::NetworkError error) {
    if (error == QNetworkReply::NoError)
        return HttpFailure::None;
    for (const Classified &entry : kFailures) {
        if (entry.error == error)
            return entry.failure;
    }
    return HttpFailure::ServerAnswer;
}

// An answer this large is joined into one array on a worker: copying tens of megabytes would
// hold the UI thread for frames. Smaller ones are joined where they arrive.
constexpr qint64 kJoinOffThreadBytes = 1024 * 1024;

// Settles once: when the reply finishes, or when the limit runs out first. With limitUntilHeaders
// the limit stops as soon as the status and headers have arrived. An answer that announces or
// grows beyond maxBytes is aborted at once, so that its body never fills the memory.
// The body is taken as it arrives, block by block as the reply holds it (no copy): reading a large
// answer whole at its end would copy it in one turn of the event loop.
class ReplyWaiter : public QObject {
    Q_OBJECT
public:
    ReplyWaiter(QNetworkReply *reply, std::chrono::milliseconds limit, bool limitUntilHeaders,
                qint64 maxBytes)
        : m_reply(reply)
        , m_maxBytes(maxBytes) {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { settle(false); });
        connect(reply, &QNetworkReply::finished, this, [this] { settle(true); });
        connect(reply, &QNetworkReply::readyRead, this, [this] { takeArrived(); });
        if (limitUntilHeaders) {
            connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
                if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
                    m_timer.stop();
            });
        }
        if (maxBytes > 0) {
            connect(reply, &QNetworkReply::downloadProgress, this,
                    [this, reply, maxBytes](qint64 received, qint64 total) {
                        if (m_done || (received <= maxBytes && total <= maxBytes))
                            return;
                        m_oversized = true;
                        reply->abort(); // finishes the reply, which settles this
                    });
        }
        if (limit.count() > 0)
            m_timer.start(limit);
    }

    bool oversized() const { return m_oversized; }

    // The body's blocks taken so far and whatever is still waiting in the reply; the reader is
    // left empty.
    QByteArrayList takeBody() {
        takeArrived();
        m_received = 0;
        return std::exchange(m_parts, QByteArrayList());
    }

    // Ends the exchange now, as cancelled, and lets its sender go on at once rather than at the
    // next turn of an event loop that may never come (the transport is going). The sender may
    // finish and take this object with it.
    void cancel() {
        m_reply->abort();
        settle(true);
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }

signals:
    void settled(bool finished);

private:
    void settle(bool finished) {
        if (m_done)
            return;
        m_done = true;
        m_timer.stop();
        emit settled(finished);
    }

    // Takes what has arrived; an answer that grows beyond the bound is aborted before its bytes
    // are kept. Reading exactly the reply's next block hands that block over without copying it.
    void takeArrived() {
        if (m_oversized)
            return;
        for (qint64 available = m_reply->bytesAvailable(); available > 0;
             available = m_reply->bytesAvailable()) {
            if (m_maxBytes > 0 && m_received + available > m_maxBytes) {
                m_oversized = true;
                m_parts.clear();
                m_reply->abort();
                return;
            }
            QByteArray part = m_reply->read(available);
            if (part.isEmpty())
                return;
            m_received += part.size();
            m_parts.append(std::move(part));
        }
    }

    QNetworkReply *m_reply;
    const qint64 m_maxBytes;
    QTimer m_timer;
    QByteArrayList m_parts;
    qint64 m_received = 0;
    bool m_done = false;
    bool m_oversized = false;
};

QByteArray joined(const QByteArrayList &parts) {
    qsizetype size = 0;
    for (const QByteArray &part : parts)
        size += part.size();
    QByteArray whole;
    whole.reserve(size);
    for (const QByteArray &part : parts)
        whole.append(part);
    return whole;
}

// The blocks of a body as one array: a single block as it is, a large body joined (and its blocks
// freed) on a worker of the global pool.
QCoro::Task<QByteArray> joinedBody(QByteArrayList parts) {
    if (parts.size() == 1)
        co_return parts.takeFirst();
    qint64 size = 0;
    for (const QByteArray &part : parts)
        size += part.size();
    if (size < kJoinOffThreadBytes)
        co_return joined(parts);
    auto promise = std::make_shared<QPromise<QByteArray>>();
    QFuture<QByteArray> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, parts = std::move(parts)]() mutable {
        promise->addResult(joined(parts));
        parts.clear();
        promise->finish();
    });
    co_await future;
    // The result is moved out rather than copied; the promise has let go of it by now.
    co_return future.takeResult();
}

// Whether the connection closed before all of the body its headers announced had come, which Qt
// can report as a whole answer (an empty one read as a success). A compressed body is left alone:
// Qt inflates it, and its announced length counts the compressed bytes.
bool cutShort(const QNetworkReply *reply, const QByteArrayList &body) {
    bool known = false;
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (!known || !(encoding.isEmpty() || encoding == "identity"))
        return false;
    qint64 received = 0;
    for (const QByteArray &part : body)
        received += part.size();
    return received < announced;
}

struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

// Sends a write so that it reaches the server at most once: when the connection closes before
// any answer, Qt's HTTP/1.1 connection would send it again, but cannot rewind this body and fails
// the reply instead. Writes keep to HTTP/1.1, where this is what Qt does.
QNetworkReply *sendWrite(QNetworkAccessManager *network, QNetworkRequest request,
                         const QByteArray &verb, QByteArray payload) {
    request.setHeader(QNetworkRequest::ContentLengthHeader, payload.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    auto *body = new SingleSendBody(std::move(payload));
    QNetworkReply *reply = network->sendCustomRequest(request, verb, body);
    body->setParent(reply);
    return reply;
}

QNetworkRequest requestFor(const HttpCall &call) {
    QNetworkRequest request(call.url);
    for (const auto &[name, value] : call.headers)
        request.setRawHeader(name, value);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         call.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                              : QNetworkRequest::ManualRedirectPolicy);
    if (call.transferTimeout.count() > 0)
        request.setTransferTimeout(int(call.transferTimeout.count()));
    if (call.anonymous) {
        request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute,
                             QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    }
    return request;
}

} // namespace

NetworkTransport::NetworkTransport() = default;

NetworkTransport::~NetworkTransport() {
    // Whoever still awaits an answer gets a cancelled one: a sender left waiting for a reply that
    // goes with its manager would never finish, nor free what it holds.
    const QList<QPointer<QObject>> waiters = m_waiters;
    for (const QPointer<QObject> &waiter : waiters) {
        if (waiter)
            static_cast<ReplyWaiter *>(waiter.data())->cancel();
    }
    delete m_network;
}

QCoro::Task<HttpAnswer> NetworkTransport::send(HttpCall call) {
    // A connection of its own is closed once the answer has been read.
    std::unique_ptr<QNetworkAccessManager, DeleteLater> own;
    QNetworkAccessManager *network = nullptr;
    if (call.ownConnection) {
        own.reset(new QNetworkAccessManager());
        network = own.get();
    } else {
        if (!m_network)
            m_network = new QNetworkAccessManager();
        network = m_network;
    }

    const QNetworkRequest request = requestFor(call);
    // A read may be sent again when a kept-alive connection turns out closed; a write never.
    QNetworkReply *reply = call.verb == "GET"
                               ? network->get(request)
                               : sendWrite(network, request, call.verb, std::move(call.payload));
    std::unique_ptr<QNetworkReply, DeleteLater> owner(reply);
    // The certificate's faults, told apart for the message (nothing is ignored).
    auto certificate = std::make_shared<CertificateProblem>(CertificateProblem::None);
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                     [certificate](const QList<QSslError> &errors) {
                         *certificate = certificateProblem(errors);
                     });
    ReplyWaiter waiter(reply, call.limit, call.limitUntilHeaders, call.maxBytes);
    m_waiters.append(&waiter);
    const bool finished = co_await qCoro(&waiter, &ReplyWaiter::settled);
    m_waiters.removeAll(&waiter);

    HttpAnswer answer;
    answer.url = reply->url();
    if (!finished) {
        // Nothing more of the answer is read once the limit has run out.
        reply->abort();
        answer.limitExpired = true;
        co_return answer;
    }
    // Read before anything else: the last bytes may still show the answer beyond its bound.
    QByteArrayList body = waiter.takeBody();
    answer.oversized = waiter.oversized();
    answer.failure = classify(reply->error());
    answer.errorString = reply->errorString();
    if (reply->error() == QNetworkReply::SslHandshakeFailedError)
        answer.certificate = *certificate;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        answer.status = status.toInt();
    if (reply->hasRawHeader("Location"))
        answer.location = reply->rawHeader("Location");
    answer.contentType = reply->rawHeader("Content-Type");
    if (!answer.oversized && answer.failure == HttpFailure::None && answer.status &&
        cutShort(reply, body)) {
        answer.failure = HttpFailure::HostClosed;
        answer.errorString =
            QStringLiteral("The connection closed before the whole answer had arrived.");
    }
    if (answer.oversized || body.isEmpty())
        co_return answer;
    // The reply goes now: the transport, and the manager with its replies, may go while the body
    // is joined, and nothing of them is touched after.
    owner.reset();
    answer.body = co_await joinedBody(std::move(body));
    co_return answer;
}

extern "C" Q_DECL_EXPORT HttpTransport *kestroveMakeHttpTransport() {
    return new NetworkTransport;
}

#include "network_transport.moc"
