#include "records/api/api_client.h"

#include "core/api_base.h"
#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "records/api/off_thread.h"
#include "records/api/storage_service.h"
#include "ui/http_transport.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QStringDecoder>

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
const QString ApiClient::tooLargeMessage =
    QStringLiteral("The file is too large for the server. Choose a smaller file.");
const QString ApiClient::unreachableMessage =
    QStringLiteral("The server cannot be reached right now. Please try again later.");
const QString ApiClient::untrustedCertificateMessage =
    QStringLiteral("The server's certificate is not trusted, so nothing was sent to it.");
const QString ApiClient::otherHostCertificateMessage =
    QStringLiteral("The server's certificate is for another address, so nothing was sent to it.");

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

ApiException::ApiException(QString message, int statusCode, bool serverWrote)
    : message(elided(std::move(message)))
    , statusCode(statusCode)
    , serverWrote(serverWrote)
    , m_what(toString().toStdString()) {}

ApiException ApiException::unknownOutcome(QString message, int statusCode) {
    ApiException error(std::move(message), statusCode);
    error.outcomeUnknown = true;
    return error;
}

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

// Raised by ApiClient::_checkAnswer for a redirect on the request's own origin, for exchange to
// follow.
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

void setHeader(QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &name,
               const QByteArray &value) {
    for (auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    headers.append({name, value});
}

bool isFalse(const Json &value) {
    return (value.is_boolean() && !value.get<bool>()) ||
           (value.is_string() && value.get_ref<const std::string &>() == "false");
}

// An error answer without a message of its own (a proxy's page, an empty body) says what its
// status means where a retry cannot help or the server is not there.
QString messageForStatus(int status) {
    switch (status) {
    case 413:
        return ApiClient::tooLargeMessage;
    case 502:
    case 503:
    case 504:
        return ApiClient::unreachableMessage;
    default:
        return ApiClient::genericErrorMessage;
    }
}

// The text of a refusal and whether the server wrote it: its `message` (or `error`), or the
// first validation error; else the client's text for the status. A blank text is kept as it
// came, but is no message of the server's.
struct Refusal {
    QString message;
    bool serverWrote = false;
};

Refusal refusalOf(const Json &decoded, int status) {
    Refusal refusal{messageForStatus(status), false};
    if (!decoded.is_object())
        return refusal;
    auto take = [&refusal](const Json &value) {
        const QString text = JsonReader::text(value);
        refusal = {text, !text.trimmed().isEmpty()};
    };
    if (const Json *text = JsonReader::find(decoded, {"message"}))
        take(*text);
    else if (const Json *error = JsonReader::find(decoded, {"error"}))
        take(*error);
    // Validation errors win, but only as an object whose first entry is a non-empty list.
    const auto errors = decoded.find("errors");
    if (errors != decoded.end() && errors->is_object() && !errors->empty()) {
        const Json &first = errors->begin().value();
        if (first.is_array() && !first.empty())
            take(first.front());
    }
    return refusal;
}

bool saysFalse(const Json &decoded, const char *key) {
    const auto flag = decoded.find(key);
    return flag != decoded.end() && isFalse(*flag);
}

} // namespace

ApiClient &ApiClient::instance() {
    static ApiClient *client = new ApiClient(); // lives for the whole program
    return *client;
}

ApiClient::ApiClient()
    : m_apiBase(builtInApiBase()) {}

ApiClient::~ApiClient() = default;

HttpTransport &ApiClient::transport() {
    // Made on the first request: nothing of the network is loaded before one is sent.
    if (!m_transport)
        m_transport = HttpTransport::make();
    return *m_transport;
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

QCoro::Task<Json> ApiClient::postSignedWith(QString path, QString token) {
    HttpCall call = co_await _call("POST", std::move(path), Json(), std::nullopt, false);
    if (!token.isEmpty() && isApiOrigin(call.url))
        call.headers.append({"Authorization", "Bearer " + token.toUtf8()});
    co_return co_await exchange(std::move(call));
}

QCoro::Task<Json> ApiClient::deleteRequest(QString path) {
    return send("DELETE", std::move(path), Json(), std::nullopt, true);
}

QCoro::Task<HttpCall> ApiClient::_call(QByteArray verb, QString path, Json queryParams,
                                       std::optional<Json> body, bool withToken) {
    HttpCall call;
    call.verb = std::move(verb);
    try {
        call.url = _buildUri(path, queryParams);
        call.headers = co_await _headers(call.url, withToken);
        if (body)
            call.payload = QByteArray::fromStdString(body->dump());
    } catch (const std::exception &error) {
        throw ApiException(QString::fromUtf8(error.what()), 500);
    }
    co_return call;
}

QCoro::Task<Json> ApiClient::send(QByteArray verb, QString path, Json queryParams,
                                  std::optional<Json> body, bool withToken) {
    HttpCall call = co_await _call(std::move(verb), std::move(path), std::move(queryParams),
                                   std::move(body), withToken);
    co_return co_await exchange(std::move(call));
}

QCoro::Task<Json> ApiClient::exchange(HttpCall call) {
    AnswerBody body = co_await exchangeBody(std::move(call));
    co_return co_await decodedOffThread(std::move(body));
}

QCoro::Task<Json> ApiClient::decodedOffThread(AnswerBody body) {
    std::function<Json()> decode = [body = std::move(body)] { return decodeAnswer(body); };
    return OffThread::run(std::move(decode));
}

QCoro::Task<AnswerBody> ApiClient::exchangeBody(HttpCall call) {
    // Redirects are followed here, each one checked.
    call.followRedirects = false;
    for (int hop = 0;; ++hop) {
        call.limit = m_timeout;
        call.maxBytes = m_maxAnswerSize;
        HttpAnswer answer = co_await transport().send(call);
        try {
            _checkAnswer(answer);
            co_return AnswerBody{*answer.status, std::move(answer.contentType),
                                 std::move(answer.body)};
        } catch (const RedirectRequested &redirect) {
            if (hop >= kMaxRedirects)
                throw ApiException(tooManyRedirectsMessage, 500);
            call.url = redirect.target;
            // As browsers do: 303 asks for a GET, and so do 301 and 302 after a POST; 307 and 308
            // send the same request again.
            if (redirect.status == 303 ||
                (call.verb == "POST" && (redirect.status == 301 || redirect.status == 302))) {
                call.verb = "GET";
                call.payload.clear();
                setHeader(call.headers, "Content-Type", "application/json");
            }
        }
    }
}

QCoro::Task<AnswerBody> ApiClient::getBody(QString path, Json queryParams) {
    QByteArray verb("GET");
    HttpCall call = co_await _call(std::move(verb), std::move(path), std::move(queryParams),
                                   std::nullopt, true);
    co_return co_await exchangeBody(std::move(call));
}

QCoro::Task<AnswerBody> ApiClient::postBody(QString path, Json body) {
    QByteArray verb("POST");
    HttpCall call = co_await _call(std::move(verb), std::move(path), Json(), std::move(body), true);
    co_return co_await exchangeBody(std::move(call));
}

QCoro::Task<Json> ApiClient::multipartRequest(QString path, MultipartFields fields,
                                              QList<MultipartFile> files) {
    HttpCall call;
    call.verb = "POST";
    try {
        call.url = _buildUri(path, Json());
        const auto headers = co_await _headers(call.url, true);
        for (const auto &[name, value] : headers) {
            if (name != "Content-Type") // the multipart encoder sets its own, with the boundary
                call.headers.append({name, value});
        }
    } catch (const std::exception &error) {
        throw ApiException(QString::fromUtf8(error.what()), 500);
    }

    MultipartBody body = encodeMultipart(fields, files);
    call.headers.append({"Content-Type", "multipart/form-data; boundary=" + body.boundary});
    call.payload = std::move(body.data);
    call.ownConnection = true;
    call.limitUntilHeaders = true;
    co_return co_await exchange(std::move(call));
}

void ApiClient::_checkAnswer(const HttpAnswer &answer) const {
    if (answer.limitExpired)
        throw ApiException::unknownOutcome(timeoutMessage, 408);
    // An answer too large to read may still be the server's success.
    if (answer.oversized) {
        const int status = answer.status.value_or(500);
        if (!answer.status || (status >= 200 && status <= 299))
            throw ApiException::unknownOutcome(invalidResponseMessage, status);
        throw ApiException(invalidResponseMessage, status);
    }
    // No request follows a redirect off its own scheme, host and port (https to http included):
    // a login would carry its password there, and the other host's answer could hand over a
    // token of its own. Qt fails a 307 or 308 to a write as it cannot rewind the body; it is
    // still the server's answer, and exchange sends the body anew.
    const int status = answer.status.value_or(0);
    const bool redirected =
        answer.failure == HttpFailure::None || answer.failure == HttpFailure::ResendRefused;
    if (redirected && isFollowedRedirect(status) && answer.location) {
        const QUrl target = answer.url.resolved(QUrl::fromEncoded(*answer.location));
        if (!target.isValid() || !sameOrigin(target, answer.url))
            throw ApiException(redirectRefusedMessage, 500);
        throw RedirectRequested{target, status};
    }
    switch (answer.failure) {
    case HttpFailure::None:
    case HttpFailure::ServerAnswer:
        break;
    // The request went out on a connection that closed before the whole answer came: the server
    // may have done it.
    case HttpFailure::HostClosed:
        if (answer.status) // closed in mid-answer
            throw ApiException::unknownOutcome(answer.errorString, 500);
        throw ApiException::unknownOutcome(noNetworkMessage, 0);
    case HttpFailure::ResendRefused:
        throw ApiException::unknownOutcome(noNetworkMessage, 0);
    case HttpFailure::NoNetwork:
        throw ApiException(noNetworkMessage, 0);
    case HttpFailure::TimedOut:
        throw ApiException::unknownOutcome(timeoutMessage, 408);
    case HttpFailure::Local:
        // A refused certificate in words a user understands; Qt's detail goes to the log.
        if (answer.certificate != CertificateProblem::None) {
            qCDebug(lcApi).noquote() << "TLS refused:" << answer.errorString;
            throw ApiException(answer.certificate == CertificateProblem::OtherHost
                                   ? otherHostCertificateMessage
                                   : untrustedCertificateMessage,
                               500);
        }
        throw ApiException(answer.errorString, 500);
    }

    if (!answer.status)
        throw ApiException(answer.errorString, 500);
}

Json ApiClient::decodeAnswer(const AnswerBody &answer) {
    DecodedBody body = decodeJson(answer.body, answer.contentType);
    const bool success = answer.status >= 200 && answer.status <= 299;
    // A success that is not JSON is no success: a proxy or a captive portal answered instead, or
    // the answer broke off, so the write behind it may have been done.
    if (success && !body.readable)
        throw ApiException::unknownOutcome(invalidResponseMessage, answer.status);
    if (body.tooDeep)
        throw ApiException(invalidResponseMessage, answer.status);
    Json &decoded = body.value;

    if (success && decoded.is_object()) {
        // Every answer may refuse under `status`; one that must be an object (a payment) under
        // `success` too. Other calls read `success` by their own rules.
        if (!saysFalse(decoded, "status") && !(answer.objectOnly && saysFalse(decoded, "success")))
            return std::move(decoded);
    } else if (success && answer.objectOnly && !decoded.is_null()) {
        // A bare value ([], "ok") where a record or a confirmation is needed: not taken as done.
        throw ApiException(messageForStatus(answer.status), answer.status, false);
    } else if (success) {
        // A list, a bare value, or no body at all (a write done without a word).
        Json wrapped = Json::object();
        wrapped["status"] = true;
        wrapped["data"] = std::move(decoded);
        return wrapped;
    }
    const Refusal refusal = refusalOf(decoded, answer.status);
    throw ApiException(refusal.message, answer.status, refusal.serverWrote);
}
