#pragma once

#include "core/utils/json.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>

class HttpTransport;
struct HttpAnswer;
struct HttpCall;

// The REST layer's only failure: what the screens show and a status code (0 no network, 408 the
// time-out expired, 500 another local failure, else the HTTP status of the answer).
class ApiException : public std::exception {
public:
    // A longer message (a server may send megabytes) is cut there and ends in "…".
    static constexpr qsizetype maxMessageLength = 300;

    ApiException(QString message, int statusCode, bool serverWrote = true);

    QString message;
    int statusCode;
    // False when the server answered without a message of its own and `message` is the client's
    // stand-in ("Something went wrong..."): a write then shows its own "Failed to ..." text.
    bool serverWrote = true;
    // The request went out but no whole answer came back (the time ran out, the connection closed
    // before the answer ended, a success whose body is cut or unreadable): the server may have
    // done the write or not. A failure before anything was sent (no connection) is known.
    bool outcomeUnknown = false;

    // The same failure, marked as one whose outcome is unknown.
    static ApiException unknownOutcome(QString message, int statusCode);

    // "ApiException: [code] message"
    QString toString() const;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    std::string m_what;
};

// One file of a multipart request, read from a local path by the service that sends it.
struct MultipartFile {
    static constexpr qint64 maxSize = 20 * 1024 * 1024;

    QString field;
    QString fileName;
    QByteArray data;
    QString contentType;

    // Throws std::runtime_error, with a message for the user, when the path is not a regular file
    // of at most maxSize bytes or cannot be read.
    static MultipartFile fromPath(const QString &field, const QString &path);
};

// An answer that passed every check of the exchange (no failure, no redirect left to follow) and
// whose body is still to be decoded.
struct AnswerBody {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    // Set by a caller that needs an object (a payment): a 2xx bare value (`[]`, "ok") or a
    // `success` false is then a refusal. Other writes' readers judge `success` themselves.
    bool objectOnly = false;
};

// Text fields of a multipart request, sent in this order.
using MultipartFields = QList<QPair<QString, QString>>;

// The one client through which every service talks to the REST server.
class ApiClient : public QObject {
    Q_OBJECT
public:
    static ApiClient &instance();

    QCoro::Task<Json> get(QString path, Json queryParams = Json());
    QCoro::Task<Json> post(QString path, std::optional<Json> body = std::nullopt,
                           bool requiresAuth = true);
    // A POST without a body signed with `token` instead of the session's (which may be gone): a
    // sign-out sent again for a session that already ended here. The token goes only to the API's
    // own origin.
    QCoro::Task<Json> postSignedWith(QString path, QString token);
    QCoro::Task<Json> put(QString path, Json body);
    QCoro::Task<Json> deleteRequest(QString path);
    QCoro::Task<Json> multipartRequest(QString path, MultipartFields fields,
                                       QList<MultipartFile> files = {});

    // A GET sent as `get` sends it, answered with the body not yet decoded, so that a large answer
    // can be decoded by decodeAnswer off the UI thread.
    QCoro::Task<AnswerBody> getBody(QString path, Json queryParams = Json());
    // A POST sent as `post` sends it (with the token), answered with the body not yet decoded, so
    // that its caller can judge it with its own needs (`objectOnly`) before decodedOffThread.
    QCoro::Task<AnswerBody> postBody(QString path, Json body);
    // The body decoded by the envelope rules (charset, JSON depth, `status` false, `success`
    // false where `objectOnly`, error messages): the answer `get` gives, or the ApiException it
    // throws. A 2xx bare value is wrapped as `status` true with it under `data`, unless
    // `objectOnly`. Touches nothing else, so any thread may call it.
    static Json decodeAnswer(const AnswerBody &answer);
    // decodeAnswer on a worker of the global pool, as every answer of `get`, `post`, `put`,
    // `deleteRequest` and `multipartRequest` is decoded: a large answer would otherwise hold the
    // UI thread for frames.
    static QCoro::Task<Json> decodedOffThread(AnswerBody body);

    // The API base, shared with the services that hand the client whole addresses.
    QString apiBase() const { return m_apiBase; }
    void setApiBase(const QString &apiBase) { m_apiBase = apiBase; }

    std::chrono::milliseconds timeout() const { return m_timeout; }
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // The most an answer's body may grow to before it counts as invalid.
    static constexpr qint64 defaultMaxAnswerSize = 64 * 1024 * 1024;
    qint64 maxAnswerSize() const { return m_maxAnswerSize; }
    void setMaxAnswerSize(qint64 bytes) { m_maxAnswerSize = bytes; }

    // Deeper JSON than any real answer; refused before it is decoded.
    static constexpr int maxJsonDepth = 256;

    static const QString genericErrorMessage;
    static const QString noNetworkMessage;
    static const QString timeoutMessage;
    static const QString invalidResponseMessage;
    static const QString redirectRefusedMessage;
    static const QString tooManyRedirectsMessage;
    // Error answers without a message of their own, by status: 413, and 502 / 503 / 504.
    static const QString tooLargeMessage;
    static const QString unreachableMessage;
    // A refused TLS certificate.
    static const QString untrustedCertificateMessage;
    static const QString otherHostCertificateMessage;

private:
    ApiClient();
    ~ApiClient() override;

    QUrl _buildUri(const QString &path, const Json &queryParams) const;
    QCoro::Task<QList<QPair<QByteArray, QByteArray>>> _headers(QUrl url, bool withToken);
    // Throws ApiException for an answer that is no server's answer (time-out, size, network), or
    // RedirectRequested for a redirect that exchangeBody follows.
    void _checkAnswer(const HttpAnswer &answer) const;

    // The request as sent: address with its query, headers with the token, body.
    QCoro::Task<HttpCall> _call(QByteArray verb, QString path, Json queryParams,
                                std::optional<Json> body, bool withToken);
    QCoro::Task<Json> send(QByteArray verb, QString path, Json queryParams,
                           std::optional<Json> body, bool withToken);
    // Sends the request, following the redirects that stay on its origin.
    QCoro::Task<Json> exchange(HttpCall call);
    QCoro::Task<AnswerBody> exchangeBody(HttpCall call);
    bool isApiOrigin(const QUrl &url) const;
    HttpTransport &transport();

    std::unique_ptr<HttpTransport> m_transport;
    QString m_apiBase;
    std::chrono::milliseconds m_timeout{25000};
    qint64 m_maxAnswerSize = defaultMaxAnswerSize;
};
