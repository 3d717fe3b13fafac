#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

// One HTTP request as its sender describes it.
struct HttpCall {
    QUrl url;
    QByteArray verb = "GET";
    QList<QPair<QByteArray, QByteArray>> headers;
    // Sent once: a write whose connection closes before any answer fails rather than being sent
    // a second time.
    QByteArray payload;
    // The time the exchange may take (none when zero); with limitUntilHeaders it only runs until
    // the status and headers have arrived.
    std::chrono::milliseconds limit{0};
    bool limitUntilHeaders = false;
    // The longest pause of the transfer before it fails as timed out (none when zero).
    std::chrono::milliseconds transferTimeout{0};
    // An answer that announces or grows beyond this many bytes is aborted (no bound when zero).
    qint64 maxBytes = 0;
    // Redirects are followed only when asked; otherwise the redirect is the answer.
    bool followRedirects = false;
    // No cookies and no stored credentials go with the request.
    bool anonymous = false;
    // A connection of its own, closed once the answer has been read.
    bool ownConnection = false;
};

// How the exchange ended, as far as the connection is concerned.
enum class HttpFailure {
    None,
    // The server answered with an error status (its answer is in the body).
    ServerAnswer,
    // The connection closed; when the answer had begun, in mid-answer.
    HostClosed,
    // A write met a closed connection and, as it is never sent twice, was not sent again.
    ResendRefused,
    // No connection: no network, no such host, refused, reset, proxy unreachable.
    NoNetwork,
    // The network stack's own time-out.
    TimedOut,
    // Anything else that is not an answer of the server (TLS, cancelled, protocol, proxy).
    Local,
};

// Why a TLS handshake was refused: a certificate no trusted authority vouches for (or expired,
// or revoked), or a valid one for another address.
enum class CertificateProblem { None, Untrusted, OtherHost };

struct HttpAnswer {
    // The call's limit ran out before the exchange ended; nothing else is filled in.
    bool limitExpired = false;
    // The answer grew beyond the call's maxBytes and was aborted.
    bool oversized = false;
    HttpFailure failure = HttpFailure::None;
    QString errorString;
    // With a Local failure: the server's certificate was refused.
    CertificateProblem certificate = CertificateProblem::None;
    std::optional<int> status;
    // The address that answered (after redirects that were followed).
    QUrl url;
    std::optional<QByteArray> location;
    QByteArray contentType;
    QByteArray body;
};

// Sends HTTP requests. The implementation over Qt Network lives in a module of its own, loaded on
// the first request, so that the network libraries cost nothing until something is fetched.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual QCoro::Task<HttpAnswer> send(HttpCall call) = 0;

    // A transport with connections and cookies of its own. When the network module cannot be
    // loaded, every call ends in a local failure that says why.
    static std::unique_ptr<HttpTransport> make(QString module = QStringLiteral("kestrove_network"));
};
