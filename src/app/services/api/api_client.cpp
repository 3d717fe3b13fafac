#include "services/api/api_client.h"

#include "core/api_base.h"
#include "core/utils/json_reader.h"
#include "services/storage/storage_service.h"

#include <QCoroSignal>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>

#include <memory>

const QString ApiClient::genericErrorMessage =
    QStringLiteral("Something went wrong. Please try again.");
const QString ApiClient::noNetworkMessage =
    QStringLiteral("No internet connection. Please check your network.");
const QString ApiClient::timeoutMessage =
    QStringLiteral("Server took too long to respond. Please try again.");

ApiException::ApiException(QString message, int statusCode)
    : message(std::move(message))
    , statusCode(statusCode)
    , m_what(toString().toStdString()) {}

QString ApiException::toString() const {
    return QStringLiteral("ApiException: [%1] %2").arg(statusCode).arg(message);
}

MultipartFile MultipartFile::fromPath(const QString &field, const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot read the file %1: %2")
                                     .arg(path, file.errorString())
                                     .toStdString());
    MultipartFile part;
    part.field = field;
    part.fileName = QFileInfo(path).fileName();
    part.data = file.readAll();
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
// the limit stops as soon as the status and headers have arrived.
class ReplyWaiter : public QObject {
    Q_OBJECT
public:
    ReplyWaiter(QNetworkReply *reply, std::chrono::milliseconds limit, bool limitUntilHeaders) {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { settle(false); });
        connect(reply, &QNetworkReply::finished, this, [this] { settle(true); });
        if (limitUntilHeaders) {
            connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
                if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
                    m_timer.stop();
            });
        }
        m_timer.start(limit);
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

    QTimer m_timer;
    bool m_done = false;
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

Json decodeJson(const QByteArray &body, const QByteArray &contentType) {
    bool ok = false;
    const QString text = decodeBody(body, contentType, &ok);
    if (!ok || text.isEmpty())
        return Json();
    Json value = Json::parse(JsonReader::toUtf8(text), nullptr, false);
    return value.is_discarded() ? Json() : value;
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
    // Redirects are checked one by one, so that the token never follows one to another host.
    m_network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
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
    const QUrl base(m_apiBase);
    const auto defaultPort = [](const QUrl &u) {
        return u.port(u.scheme() == QLatin1String("https") ? 443 : 80);
    };
    return url.scheme() == base.scheme() &&
           url.host().compare(base.host(), Qt::CaseInsensitive) == 0 &&
           defaultPort(url) == defaultPort(base);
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

    QNetworkReply *reply = nullptr;
    if (verb == "GET")
        reply = m_network->get(request);
    else if (body)
        reply = m_network->sendCustomRequest(request, verb, payload);
    else
        reply = m_network->sendCustomRequest(request, verb);
    co_return co_await await(reply, false);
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

    auto quoted = [](const QString &text) {
        QString escaped = text;
        escaped.replace(QLatin1Char('"'), QLatin1String("%22"))
            .replace(QLatin1Char('\r'), QLatin1String("%0D"))
            .replace(QLatin1Char('\n'), QLatin1String("%0A"));
        return QLatin1Char('"') + escaped + QLatin1Char('"');
    };
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &[name, value] : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=%1").arg(quoted(name)));
        part.setBody(value.toUtf8());
        multipart->append(part);
    }
    for (const MultipartFile &file : files) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=%1; filename=%2")
                           .arg(quoted(file.field), quoted(file.fileName)));
        part.setHeader(QNetworkRequest::ContentTypeHeader,
                       file.contentType.isEmpty() ? QStringLiteral("application/octet-stream")
                                                  : file.contentType);
        part.setBody(file.data);
        multipart->append(part);
    }

    // A connection of its own, closed once the answer has been read.
    auto *connection = new QNetworkAccessManager();
    connection->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply *reply = connection->post(request, multipart);
    multipart->setParent(reply);
    connect(reply, &QObject::destroyed, connection, &QObject::deleteLater);
    co_return co_await await(reply, true);
}

QCoro::Task<Json> ApiClient::await(QNetworkReply *reply, bool limitUntilHeaders) {
    const bool carriesToken = reply->request().hasRawHeader("Authorization");
    const QUrl origin = reply->request().url();
    bool redirectRefused = false;
    connect(reply, &QNetworkReply::redirected, reply,
            [&redirectRefused, reply, origin, carriesToken](const QUrl &target) {
                const QUrl resolved = origin.resolved(target);
                const bool sameOrigin = resolved.scheme() == origin.scheme() &&
                                        resolved.host() == origin.host() &&
                                        resolved.port() == origin.port();
                if (sameOrigin || !carriesToken) {
                    emit reply->redirectAllowed();
                } else {
                    redirectRefused = true;
                    reply->abort();
                }
            });

    ReplyWaiter waiter(reply, m_timeout, limitUntilHeaders);
    const bool finished = co_await qCoro(&waiter, &ReplyWaiter::settled);
    if (!finished) {
        // The request is not cancelled; its late answer is dropped.
        disconnect(reply, &QNetworkReply::redirected, reply, nullptr);
        connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
        throw ApiException(timeoutMessage, 408);
    }
    const std::unique_ptr<QNetworkReply, DeleteLater> owner(reply);
    disconnect(reply, &QNetworkReply::redirected, reply, nullptr);

    if (redirectRefused)
        throw ApiException(QStringLiteral("Redirect to another host refused"), 500);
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
    const Json decoded = decodeJson(reply->readAll(), reply->rawHeader("Content-Type"));

    if (status >= 200 && status <= 299) {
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
