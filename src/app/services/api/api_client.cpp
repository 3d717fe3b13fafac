#include "services/api/api_client.h"

#include "core/api_base.h"
#include "core/utils/json_reader.h"
#include "services/api/single_send_body.h"
#include "services/storage/storage_service.h"

#include <QCoroSignal>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTimer>

#include <memory>
#include <string_view>

const QString ApiClient::genericErrorMessage =
    QStringLiteral("Something went wrong. Please try again.");
const QString ApiClient::noNetworkMessage =
    QStringLiteral("No internet connection. Please check your network.");
const QString ApiClient::timeoutMessage =
    QStringLiteral("Server took too long to respond. Please try again.");
const QString ApiClient::invalidResponseMessage = QStringLiteral("Invalid response from server");
const QString ApiClient::redirectRefusedMessage =
    QStringLiteral("The server redirected the request to another address; it was not sent there.");
const QString ApiClient::tooManyRedirectsMessage =
    QStringLiteral("The server redirected the request too many times.");

namespace {
QString elided(QString text) {
    if (text.size() <= ApiException::maxMessageLength)
        return text;
    qsizetype cut = ApiException::maxMessageLength;
    if (text.at(cut).isLowSurrogate()) // never split a character in two
        --cut;
    text.truncate(cut);
    return text + QChar(0x2026);
}
} // namespace

ApiException::ApiException(QString message, int statusCode)
    : message(elided(std::move(message)))
    , statusCode(statusCode)
    , m_what(toString().toStdString()) {}

QString ApiException::toString() const {
    return QStringLiteral("ApiException: [%1] %2").arg(statusCode).arg(message);
}

MultipartFile MultipartFile::fromPath(const QString &field, const QString &path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    auto refuse = [&name](const QString &why) {
        return std::runtime_error(
            QStringLiteral("The file %1 cannot be sent: %2").arg(name, why).toStdString());
    };
    const QString tooLarge = QStringLiteral("it is larger than %1 MB.").arg(maxSize / 1024 / 1024);
    // Devices and pipes are never opened: reading one may never end.
    if (!info.exists())
        throw refuse(QStringLiteral("it does not exist."));
    if (!info.isFile())
        throw refuse(QStringLiteral("it is not a regular file."));
    if (info.size() > maxSize)
        throw refuse(tooLarge);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw refuse(file.errorString());
    MultipartFile part;
    part.field = field;
    part.fileName = name;
    part.data = file.read(maxSize + 1); // the file may have grown since it was looked at
    if (part.data.size() > maxSize)
        throw refuse(tooLarge);
    if (file.error() != QFileDevice::NoError)
        throw refuse(file.errorString());
    part.contentType = QMimeDatabase().mimeTypeForFile(path).name();
    return part;
}

namespace {

// How local failures of the network stack reach the caller. Errors not listed here are answers of
// the server (an HTTP status with a body) and are decoded by the envelope rules instead.
struct LocalFailure {
    QNetworkReply::NetworkError error;
    int statusCode; // 0 no network, 408 time-out, 500 anything else
};
constexpr LocalFailure kLocalFailures[] = {
    // The operating system's socket failures: no network, no such host, refused or reset.
    {QNetworkReply::ConnectionRefusedError, 0},
    {QNetworkReply::HostNotFoundError, 0},
    {QNetworkReply::RemoteHostClosedError, 0}, // 500 once the answer has begun, see below
    // Closed before any answer, and a write is never sent a second time (SingleSendBody).
    {QNetworkReply::ContentReSendError, 0},
    {QNetworkReply::TemporaryNetworkFailureError, 0},
    {QNetworkReply::NetworkSessionFailedError, 0},
    {QNetworkReply::BackgroundRequestNotAllowedError, 0},
    {QNetworkReply::UnknownNetworkError, 0},
    {QNetworkReply::ProxyConnectionRefusedError, 0},
    {QNetworkReply::ProxyConnectionClosedError, 0},
    {QNetworkReply::ProxyNotFoundError, 0},
    // The network stack's own time-outs.
    {QNetworkReply::TimeoutError, 408},
    {QNetworkReply::ProxyTimeoutError, 408},
    // Everything else that is not an answer of the server.
    {QNetworkReply::SslHandshakeFailedError, 500},
    {QNetworkReply::OperationCanceledError, 500},
    {QNetworkReply::TooManyRedirectsError, 500},
    {QNetworkReply::InsecureRedirectError, 500},
    {QNetworkReply::ProtocolUnknownError, 500},
    {QNetworkReply::ProtocolFailure, 500},
    {QNetworkReply::UnknownProxyError, 500},
};

const LocalFailure *localFailureOf(QNetworkReply::NetworkError error) {
    for (const LocalFailure &failure : kLocalFailures) {
        if (failure.error == error)
            return &failure;
    }
    return nullptr;
}

// Settles once: when the reply finishes, or when the limit runs out first. With limitUntilHeaders
// the limit stops as soon as the status and headers have arrived. An answer that announces or
// grows beyond maxBytes is aborted at once, so that its body never fills the memory.
class ReplyWaiter : public QObject {
    Q_OBJECT
public:
    ReplyWaiter(QNetworkReply *reply, std::chrono::milliseconds limit, bool limitUntilHeaders,
                qint64 maxBytes) {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { settle(false); });
        connect(reply, &QNetworkReply::finished, this, [this] { settle(true); });
        if (limitUntilHeaders) {
            connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
                if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
                    m_timer.stop();
            });
        }
        connect(reply, &QNetworkReply::downloadProgress, this,
                [this, reply, maxBytes](qint64 received, qint64 total) {
                    if (m_done || (received <= maxBytes && total <= maxBytes))
                        return;
                    m_oversized = true;
                    reply->abort(); // finishes the reply, which settles this
                });
        m_timer.start(limit);
    }

    bool oversized() const { return m_oversized; }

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

    QTimer m_timer;
    bool m_done = false;
    bool m_oversized = false;
};

struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

QString decodeBody(const QByteArray &body, const QByteArray &contentType, bool *ok) {
    *ok = true;
    const QList<QByteArray> parts = contentType.split(';');
    const QByteArray mime = parts.value(0).trimmed().toLower();
    QByteArray charset;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts.at(i).trimmed();
        if (parameter.toLower().startsWith("charset="))
            charset = parameter.mid(8).trimmed().replace('"', "").replace('\'', "");
    }
    if (charset.isEmpty()) {
        if (mime != "application/json")
            return QString::fromLatin1(body);
        charset = "utf-8";
    }
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        return QString::fromLatin1(body);
    QString text = decoder.decode(body);
    if (decoder.hasError())
        *ok = false;
    return text;
}

// Whether JSON text nests deeper than maxDepth. Brackets inside strings do not count; anything
// that is not JSON at all is left for the parser to refuse.
bool nestsDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// An answer's body read as JSON. `readable` is false for a body that holds something, but no
// JSON that this client can take (a proxy's HTML page, malformed text, nesting beyond any real
// answer); an empty or blank body reads as null.
struct DecodedBody {
    Json value;
    bool readable = true;
    bool tooDeep = false;
};

DecodedBody decodeJson(const QByteArray &body, const QByteArray &contentType) {
    DecodedBody decoded;
    if (body.trimmed().isEmpty())
        return decoded;
    bool ok = false;
    const QString text = decodeBody(body, contentType, &ok);
    const std::string utf8 = JsonReader::toUtf8(text);
    if (!ok || utf8.empty()) {
        decoded.readable = false;
        return decoded;
    }
    if (nestsDeeperThan(utf8, ApiClient::maxJsonDepth)) {
        decoded.readable = false;
        decoded.tooDeep = true;
        return decoded;
    }
    Json value = Json::parse(utf8, nullptr, false);
    if (value.is_discarded())
        decoded.readable = false;
    else
        decoded.value = std::move(value);
    return decoded;
}

// The default port of the scheme when the address names none.
int portOf(const QUrl &url) {
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

bool sameOrigin(const QUrl &a, const QUrl &b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

bool isFollowedRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Raised by ApiClient::await for a redirect on the request's own origin, for exchange to follow.
struct RedirectRequested {
    QUrl target;
    int status;
};

constexpr int kMaxRedirects = 10;

// multipart/form-data as browsers send it, text fields first and then the files.
struct MultipartBody {
    QByteArray boundary;
    QByteArray data;
};

MultipartBody encodeMultipart(const MultipartFields &fields, const QList<MultipartFile> &files) {
    auto quoted = [](const QString &text) {
        QString escaped = text;
        escaped.replace(QLatin1Char('"'), QLatin1String("%22"))
            .replace(QLatin1Char('\r'), QLatin1String("%0D"))
            .replace(QLatin1Char('\n'), QLatin1String("%0A"));
        return QByteArray('"' + escaped.toUtf8() + '"');
    };
    // A random boundary that no part holds.
    QByteArray boundary;
    auto occurs = [&] {
        for (const auto &field : fields) {
            if (field.second.toUtf8().contains(boundary))
                return true;
        }
        for (const MultipartFile &file : files) {
            if (file.data.contains(boundary))
                return true;
        }
        return false;
    };
    do {
        quint32 words[4];
        QRandomGenerator::global()->fillRange(words);
        boundary =
            "kestrove-" + QByteArray(reinterpret_cast<const char *>(words), sizeof(words)).toHex();
    } while (occurs());

    QByteArray data;
    for (const auto &[name, value] : fields) {
        data += "--" + boundary + "\r\nContent-Disposition: form-data; name=" + quoted(name) +
                "\r\n\r\n" + value.toUtf8() + "\r\n";
    }
    for (const MultipartFile &file : files) {
        const QByteArray type = file.contentType.isEmpty() ? QByteArray("application/octet-stream")
                                                           : file.contentType.toUtf8();
        data += "--" + boundary + "\r\nContent-Disposition: form-data; name=" + quoted(file.field) +
                "; filename=" + quoted(file.fileName) + "\r\nContent-Type: " + type + "\r\n\r\n";
        data += file.data;
        data += "\r\n";
    }
    data += "--" + boundary + "--\r\n";
    return {boundary, data};
}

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

bool isFalse(const Json &value) {
    return (value.is_boolean() && !value.get<bool>()) ||
           (value.is_string() && value.get_ref<const std::string &>() == "false");
}

QString messageOf(const Json &decoded) {
    if (!decoded.is_object())
        return ApiClient::genericErrorMessage;
    QString message = ApiClient::genericErrorMessage;
    if (const Json *text = JsonReader::find(decoded, {"message"}))
        message = JsonReader::text(*text);
    else if (const Json *error = JsonReader::find(decoded, {"error"}))
        message = JsonReader::text(*error);
    // Validation errors win, but only as an object whose first entry is a non-empty list.
    const auto errors = decoded.find("errors");
    if (errors != decoded.end() && errors->is_object() && !errors->empty()) {
        const Json &first = errors->begin().value();
        if (first.is_array() && !first.empty())
            message = JsonReader::text(first.front());
    }
    return message;
}

} // namespace

ApiClient &ApiClient::instance() {
    static ApiClient *client = new ApiClient(); // lives for the whole program
    return *client;
}

ApiClient::ApiClient()
    : m_network(new QNetworkAccessManager(this))
    , m_apiBase(builtInApiBase()) {
    // Redirects are followed by exchange, which checks each one.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QUrl ApiClient::_buildUri(const QString &path, const Json &queryParams) const {
    QString address;
    if (path.startsWith(QLatin1String("http")))
        address = path;
    else
        address = m_apiBase +
                  (path.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + path;
    QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid())
        throw std::invalid_argument(
            QStringLiteral("Invalid address %1: %2").arg(address, url.errorString()).toStdString());

    if (queryParams.is_object() && !queryParams.empty()) {
        QStringList pairs;
        for (const auto &[key, value] : queryParams.items()) {
            auto encode = [](const QString &text) {
                return QString::fromLatin1(QUrl::toPercentEncoding(text).replace("%20", "+"));
            };
            pairs.append(encode(JsonReader::fromUtf8(key)) + QLatin1Char('=') +
                         encode(JsonReader::text(value)));
        }
        url.setQuery(pairs.join(QLatin1Char('&')), QUrl::StrictMode);
    }
    return url;
}

bool ApiClient::isApiOrigin(const QUrl &url) const {
    return sameOrigin(url, QUrl(m_apiBase));
}

QCoro::Task<QList<QPair<QByteArray, QByteArray>>> ApiClient::_headers(QUrl url, bool withToken) {
    QList<QPair<QByteArray, QByteArray>> headers{{"Accept", "application/json"},
                                                 {"Content-Type", "application/json"}};
    // The token is only ever sent to the API's own host.
    if (withToken && isApiOrigin(url)) {
        const std::optional<QString> token = co_await StorageService::instance().getToken();
        if (token && !token->isEmpty())
            headers.append({"Authorization", "Bearer " + token->toUtf8()});
    }
    co_return headers;
}

QCoro::Task<Json> ApiClient::get(QString path, Json queryParams) {
    return send("GET", std::move(path), std::move(queryParams), std::nullopt, true);
}

QCoro::Task<Json> ApiClient::post(QString path, std::optional<Json> body, bool requiresAuth) {
    return send("POST", std::move(path), Json(), std::move(body), requiresAuth);
}

QCoro::Task<Json> ApiClient::put(QString path, Json body) {
    return send("PUT", std::move(path), Json(), std::move(body), true);
}

QCoro::Task<Json> ApiClient::deleteRequest(QString path) {
    return send("DELETE", std::move(path), Json(), std::nullopt, true);
}

QCoro::Task<Json> ApiClient::send(QByteArray verb, QString path, Json queryParams,
                                  std::optional<Json> body, bool withToken) {
    QNetworkRequest request;
    QByteArray payload;
    try {
        const QUrl url = _buildUri(path, queryParams);
        request.setUrl(url);
        const auto headers = co_await _headers(url, withToken);
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        if (body)
            payload = QByteArray::fromStdString(body->dump());
    } catch (const std::exception &error) {
        throw ApiException(QString::fromUtf8(error.what()), 500);
    }

    co_return co_await exchange(m_network, std::move(request), std::move(verb), std::move(payload),
                                false);
}

QCoro::Task<Json> ApiClient::exchange(QNetworkAccessManager *network, QNetworkRequest request,
                                      QByteArray verb, QByteArray payload, bool limitUntilHeaders) {
    for (int hop = 0;; ++hop) {
        // A read may be sent again when a kept-alive connection turns out closed; a write never.
        QNetworkReply *reply =
            verb == "GET" ? network->get(request) : sendWrite(network, request, verb, payload);
        try {
            co_return co_await await(reply, limitUntilHeaders);
        } catch (const RedirectRequested &redirect) {
            if (hop >= kMaxRedirects)
                throw ApiException(tooManyRedirectsMessage, 500);
            request.setUrl(redirect.target);
            // As browsers do: 303 asks for a GET, and so do 301 and 302 after a POST; 307 and 308
            // send the same request again.
            if (redirect.status == 303 ||
                (verb == "POST" && (redirect.status == 301 || redirect.status == 302))) {
                verb = "GET";
                payload.clear();
                request.setRawHeader("Content-Type", "application/json");
            }
        }
    }
}

QCoro::Task<Json> ApiClient::multipartRequest(QString path, MultipartFields fields,
                                              QList<MultipartFile> files) {
    QNetworkRequest request;
    try {
        const QUrl url = _buildUri(path, Json());
        request.setUrl(url);
        const auto headers = co_await _headers(url, true);
        for (const auto &[name, value] : headers) {
            if (name != "Content-Type") // the multipart encoder sets its own, with the boundary
                request.setRawHeader(name, value);
        }
    } catch (const std::exception &error) {
        throw ApiException(QString::fromUtf8(error.what()), 500);
    }

    MultipartBody body = encodeMultipart(fields, files);
    request.setRawHeader("Content-Type", "multipart/form-data; boundary=" + body.boundary);

    // A connection of its own, closed once the answer has been read.
    const std::unique_ptr<QNetworkAccessManager, DeleteLater> connection(
        new QNetworkAccessManager());
    connection->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    co_return co_await exchange(connection.get(), std::move(request), "POST", std::move(body.data),
                                true);
}

QCoro::Task<Json> ApiClient::await(QNetworkReply *reply, bool limitUntilHeaders) {
    ReplyWaiter waiter(reply, m_timeout, limitUntilHeaders, m_maxAnswerSize);
    const bool finished = co_await qCoro(&waiter, &ReplyWaiter::settled);
    const std::unique_ptr<QNetworkReply, DeleteLater> owner(reply);
    if (!finished) {
        // Nothing more of the answer is read once the limit has run out.
        reply->abort();
        throw ApiException(timeoutMessage, 408);
    }

    if (waiter.oversized()) {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        throw ApiException(invalidResponseMessage, status.isValid() ? status.toInt() : 500);
    }
    // No request follows a redirect off its own scheme, host and port (https to http included):
    // a login would carry its password there, and the other host's answer could hand over a
    // token of its own. Qt fails a 307 or 308 to a write with ContentReSendError, as it cannot
    // rewind the body; it is still the server's answer, and exchange sends the body anew.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool redirected = reply->error() == QNetworkReply::NoError ||
                            reply->error() == QNetworkReply::ContentReSendError;
    if (redirected && isFollowedRedirect(status) && reply->hasRawHeader("Location")) {
        const QUrl target = reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
        if (!target.isValid() || !sameOrigin(target, reply->url()))
            throw ApiException(redirectRefusedMessage, 500);
        throw RedirectRequested{target, status};
    }
    if (const LocalFailure *failure = localFailureOf(reply->error())) {
        const bool answerBegun =
            reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        if (failure->statusCode == 0 && reply->error() == QNetworkReply::RemoteHostClosedError &&
            answerBegun)
            throw ApiException(reply->errorString(), 500); // closed in mid-answer
        if (failure->statusCode == 0)
            throw ApiException(noNetworkMessage, 0);
        if (failure->statusCode == 408)
            throw ApiException(timeoutMessage, 408);
        throw ApiException(reply->errorString(), failure->statusCode);
    }
    co_return _processResponse(reply);
}

Json ApiClient::_processResponse(QNetworkReply *reply) const {
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid())
        throw ApiException(reply->errorString(), 500);
    const int status = statusAttribute.toInt();
    const DecodedBody body = decodeJson(reply->readAll(), reply->rawHeader("Content-Type"));
    const bool success = status >= 200 && status <= 299;
    // A success that is not JSON is no success: a proxy or a captive portal answered instead.
    if (body.tooDeep || (success && !body.readable))
        throw ApiException(invalidResponseMessage, status);
    const Json &decoded = body.value;

    if (success) {
        if (!decoded.is_object()) {
            Json wrapped = Json::object();
            wrapped["status"] = true;
            wrapped["data"] = decoded;
            return wrapped;
        }
        const auto flag = decoded.find("status");
        if (flag == decoded.end() || !isFalse(*flag))
            return decoded;
    }
    throw ApiException(messageOf(decoded), status);
}

#include "api_client.moc"
