/*
 * Answers the development server's HTTP requests from records, documents and kept files.
 * handleRequest runs dispatch, turns exceptions into error replies, logs one line and sends the
 * answer. dispatch works in a fixed order: files and login need no token, everything after them
 * does; then come the account and dev routes, the check of written bodies by judged, the areas
 * with routes of their own, and last the documents and plain records. judged leaves the checked
 * body in m_judged, from where bodyOf hands it to the handlers, so m_judged belongs to one request
 * only.
 */
#include "dev_server.h"

#include "compliance_routes.h"
#include "documents.h"
#include "list_paging.h"
#include "observation_routes.h"
#include "people_details.h"
#include "request_body.h"
#include "route_answers.h"
#include "route_fields.h"
#include "vehicle_sales_routes.h"

#include <QCryptographicHash>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <cstdio>
#include <optional>

namespace {
const QString kApiPrefix = QStringLiteral("/api/v1");

// The verbs are compared as upper-case text from here on. A method outside the list becomes
// "OTHER", which matches none of those comparisons and so ends in a refusal where a verb is
// checked.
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
        return "OTHER";
    }
}

// Header names match in any case, and the first match wins. A missing header gives an empty value.
QByteArray headerOf(const QHttpServerRequest &request, const QByteArray &name) {
    for (const auto &[key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString bearerToken(const QHttpServerRequest &request) {
    const QByteArray value = headerOf(request, "Authorization").trimmed();
    // "bearer " with its space is seven characters, in any case. A shorter value or another scheme
    // gives an empty token, which isValidToken refuses.
    if (value.size() <= 7 || value.left(7).toLower() != "bearer ")
        return {};
    return QString::fromLatin1(value.mid(7).trimmed());
}

DevServer::Reply json(int status, const Json &value) {
    DevServer::Reply reply;
    reply.status = status;
    // With the replace handler a byte that is not valid UTF-8 becomes a replacement character; the
    // default handler would throw and turn the whole answer into an error.
    reply.body =
        QByteArray::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    return reply;
}

DevServer::Reply failure(int status, const char *message) {
    Json body = Json::object();
    body["status"] = false;
    body["message"] = message;
    return json(status, body);
}

DevServer::Reply success(const char *message, const Json *data = nullptr, int status = 200) {
    const RouteAnswer answer = ok(message, data, status);
    return json(answer.status, answer.body);
}

DevServer::Reply unauthenticated() {
    return failure(401, "Unauthenticated.");
}

DevServer::Reply recordNotFound() {
    return failure(404, "Record not found");
}

DevServer::Reply methodNotAllowed() {
    return failure(405, "Method not allowed");
}

// Forms cannot send PUT or DELETE, so a POST names the real verb in "_method".
QByteArray takeMethodOverride(RequestBody &body, const QByteArray &method) {
    QByteArray verb = method;
    if (body.fields.contains("_method")) {
        const QByteArray named = textOf(body.fields.at("_method")).trimmed().toUpper().toLatin1();
        // Erased whatever it says, so that the verb is not stored as a field of the record.
        body.fields.erase("_method");
        // Only a POST can be renamed, and only to these three verbs. A POST naming "GET" stays a
        // POST, and a PUT ignores the field.
        if (method == "POST" && (named == "PUT" || named == "PATCH" || named == "DELETE"))
            verb = named;
    }
    return verb;
}

// Keeps only harmless characters of a client's file name: it becomes part of an address.
QString safeFileName(const QString &fileName) {
    QString name;
    // Folders are cut off for both kinds of slash, then each other character becomes an
    // underscore: "pics\my photo.jpg" gives "my_photo.jpg".
    for (const QChar c : fileName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1)) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                           c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_');
        name.append(plain ? c : QLatin1Char('_'));
    }
    // Leading dots go, so a name of dots alone ends up empty and is replaced by "upload" below.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name.truncate(80);
    return name.isEmpty() ? QStringLiteral("upload") : name;
}
} // namespace

DevServer::DevServer(DevAccount &account, RecordStore &store, DocumentStore &documents,
                     QObject *parent)
    : QAbstractHttpServer(parent)
    , m_account(account)
    , m_store(store)
    , m_documents(documents)
    , m_checklist(store, documents)
    , m_vehicles(store)
    , m_workshop(store, documents)
    , m_inventory(store, documents)
    , m_partSales(store)
    , m_reports(store)
    , m_billing(store, documents)
    , m_settings(documents)
    , m_accounts(store) {}

bool DevServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) {
    const QByteArray method = methodName(request.method());
    // The path stays percent-encoded, so an encoded line break cannot split the log line. dispatch
    // decodes the part after "/files/" itself.
    const QString path = request.url().path(QUrl::FullyEncoded);
    Reply reply;
    // bodyOf prefers m_judged to the request's own body, so a body left from the request before
    // would be taken for this one's.
    m_judged.reset();
    try {
        reply = dispatch(request, method, path);
    } catch (const RecordStore::NothingToStore &refused) {
        reply = failure(422, refused.what());
    } catch (const std::exception &) {
        reply = failure(500, "Server error");
    }
    // Method, path and status only: bodies and headers may carry passwords and tokens.
    std::fprintf(m_requestLog, "%s %s -> %d\n", method.constData(), path.toUtf8().constData(),
                 reply.status);
    // Flushed per request, so the line shows at once even when the log is a file or a pipe.
    std::fflush(m_requestLog);
    makeResponder(request, socket)
        .write(reply.body, reply.contentType,
               static_cast<QHttpServerResponder::StatusCode>(reply.status));
    // True tells Qt that the request was answered; after false it would call missingHandler, which
    // writes a second response.
    return true;
}

void DevServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) {
    const Reply reply = failure(404, "Not found");
    makeResponder(request, socket)
        .write(reply.body, reply.contentType, QHttpServerResponder::StatusCode::NotFound);
}

DevServer::Reply DevServer::dispatch(const QHttpServerRequest &request, const QByteArray &method,
                                     const QString &path) {
    // Answered before the token is asked for, so an address made by keepFiles opens without an
    // Authorization header.
    if (path.startsWith(QLatin1String("/files/"))) {
        if (method != "GET")
            return methodNotAllowed();
        // mid(7) drops "/files/". The name is decoded because keepFiles percent-encodes it in the
        // address but stores the file under the plain name.
        return serveFile(QUrl::fromPercentEncoding(path.mid(7).toUtf8()));
    }
    // Kept under their whole path: an upload's name never starts with "/".
    if (path.startsWith(QLatin1String("/public/"))) {
        if (method != "GET")
            return methodNotAllowed();
        return serveFile(path);
    }
    // The slash after the prefix is required, or "/api/v10/x" would pass as a path of "/api/v1".
    if (path != kApiPrefix && !path.startsWith(kApiPrefix + QLatin1Char('/')))
        return failure(404, "Not found");

    const QStringList segments = RecordStore::segmentsOf(path.mid(kApiPrefix.size()));
    const bool isAuth = segments.size() == 2 && segments.at(0) == QLatin1String("auth");
    // Login has to stand before the token check, since a client has no token until it has logged
    // in.
    if (isAuth && segments.at(1) == QLatin1String("login"))
        return method == "POST" ? login(request) : methodNotAllowed();

    const QString token = bearerToken(request);
    // The gate for everything below: a new route that needs no login belongs above it, all others
    // after it.
    if (!m_account.isValidToken(token))
        return unauthenticated();

    if (isAuth && segments.at(1) == QLatin1String("me")) {
        if (method != "GET")
            return methodNotAllowed();
        Json data = Json::object();
        data["user"] = m_account.user();
        data["role"] = m_account.role();
        data["permissions"] = m_account.permissions();
        return success("Success", &data);
    }
    if (segments == QStringList{QStringLiteral("dev"), QStringLiteral("fingerprint")}) {
        if (method != "GET")
            return methodNotAllowed();
        const Json data = fingerprint();
        return success("Success", &data);
    }
    if (segments == QStringList{QStringLiteral("dev"), QStringLiteral("write-routes")}) {
        if (method != "GET")
            return methodNotAllowed();
        const Json data = writeRouteList();
        return success("Success", &data);
    }
    if (isAuth && segments.at(1) == QLatin1String("logout")) {
        if (method != "POST")
            return methodNotAllowed();
        // Ends only the token this request came with; other logins of the account go on.
        m_account.revokeToken(token);
        return success("Logged out");
    }
    // Must come before any handler that stores something. A refusal ends the request here; nothing
    // returned means that the request may go on to its route.
    if (std::optional<Reply> refusal = judged(request, method, segments))
        return *refusal;
    if (!segments.isEmpty() && segments.constFirst() == QLatin1String("setup-wizard"))
        return setupWizard(request, method, segments);
    // An area with routes of its own: the body read, `_method` honoured, files kept.
    const auto routed = [&](auto &routes) {
        RequestBody body = bodyOf(request);
        if (body.errorStatus != 0)
            return failure(body.errorStatus, body.error.toUtf8().constData());
        const QByteArray verb = takeMethodOverride(body, method);
        keepFiles(body);
        const auto answer = routes.handle(verb, segments, QUrlQuery(request.url()), body.fields);
        return json(answer.status, answer.body);
    };
    // The areas are asked in turn and the first that owns the path answers, so the order matters
    // if two ever claim the same path.
    if (VehicleRoutes::owns(segments))
        return routed(m_vehicles);
    if (WorkshopRoutes::owns(segments))
        return routed(m_workshop);
    // This handle is static and is given the store, so it does not fit `routed`. It gets no query,
    // and files sent along are not kept.
    if (ObservationRoutes::owns(segments)) {
        RequestBody body = bodyOf(request);
        if (body.errorStatus != 0)
            return failure(body.errorStatus, body.error.toUtf8().constData());
        const QByteArray verb = takeMethodOverride(body, method);
        const auto answer = ObservationRoutes::handle(m_store, verb, segments, body.fields);
        return json(answer.status, answer.body);
    }
    if (InventoryRoutes::owns(segments))
        return routed(m_inventory);
    if (PartSaleRoutes::owns(segments))
        return routed(m_partSales);
    if (AccountsRoutes::owns(segments))
        return routed(m_accounts);
    if (ReportRoutes::owns(segments))
        return routed(m_reports);
    if (BillingRoutes::owns(segments))
        return routed(m_billing);
    if (SettingsRoutes::owns(segments))
        return routed(m_settings);
    if (DashboardRoutes::owns(segments)) {
        // The dashboard is only read, so it gets the plain method and no body.
        const auto answer = m_dashboard.handle(method, segments);
        return json(answer.status, answer.body);
    }
    // Asked before the plain records, or a document's path would be resolved as a collection.
    const QString documentPath = m_documents.pathOf(segments);
    if (!documentPath.isEmpty())
        return document(request, method, documentPath);
    if (method == "GET") {
        // A path that is no person's detail gives nothing here and goes on to the metadata routes,
        // then to the records.
        if (const std::optional<Json> detail = personDetail(m_store, m_documents, segments))
            return success(nullptr, &*detail);
        for (auto metadata : {&ComplianceRoutes::metadata, &VehicleSalesRoutes::metadata}) {
            if (const std::optional<Json> data = metadata(m_store, segments))
                return success("Success", &*data);
        }
    }
    if (!segments.isEmpty() && segments.constFirst() == QLatin1String("mail_template"))
        return withSuccessFlag(records(request, method, segments));
    return records(request, method, segments);
}

// Every create and update is judged by its route's fields (route_fields.h) before any handler sees
// it: what the route does not know is dropped, a value of another kind, an amount of a third
// decimal or a body with no known value left (blanks, `{}`, an id alone, a file of no bytes) is
// refused, so that no record is kept holding only an id. A write to a path outside the routes
// stores nothing and is answered 404. A body that cannot be read is left for the route to refuse
// with its own reason, a delete sent as a POST to its handler. The body judged is the one the
// handlers read.
std::optional<DevServer::Reply> DevServer::judged(const QHttpServerRequest &request,
                                                  const QByteArray &method,
                                                  const QStringList &segments) {
    if (method != "POST" && method != "PUT" && method != "PATCH")
        return std::nullopt;
    RequestBody body = readRequestBody(headerOf(request, "Content-Type"), request.body());
    // The verb is looked up on a copy, because takeMethodOverride erases "_method" and `body` has
    // to stay as it was read for the checks below.
    RequestBody named = body;
    if (body.errorStatus != 0 || takeMethodOverride(named, method) == "DELETE")
        return std::nullopt;
    const WriteRoute *route = writeRouteOf(segments);
    // A document is written only through a route named for it: "/branch/metadata" is no
    // branch's address.
    if (route && route->path.contains(QLatin1String("{id}")) &&
        !m_documents.pathOf(segments).isEmpty())
        route = nullptr;
    // A known route without a field list is not judged. m_judged stays empty, and bodyOf then
    // reads the request again.
    if (route && !route->fields)
        return std::nullopt;
    // Checked before the missing route, so an empty write to an unknown path gets 422 and not 404.
    if (holdsNothing(body))
        return failure(422, "The request holds nothing to save.");
    if (!route)
        return failure(404, "Not found");
    const Judgement judgement = judgeBody(body, *route->fields);
    if (judgement.status != 0) {
        Json answer = Json::object();
        answer["status"] = false;
        answer["message"] = judgement.error.toStdString();
        // The reason is repeated under the field's name as a list of one text, the shape that
        // login uses for its errors. Without a field the message stands alone.
        if (!judgement.field.isEmpty())
            answer["errors"] =
                Json{{judgement.field.toStdString(), Json::array({judgement.error.toStdString()})}};
        return json(judgement.status, answer);
    }
    // Reached only by a body that passed, so m_judged never holds a refused one.
    m_judged = std::move(body);
    return std::nullopt;
}

RequestBody DevServer::bodyOf(const QHttpServerRequest &request) const {
    // Hands out a copy: a handler can erase "_method" or add file addresses without changing the
    // judged body.
    if (m_judged)
        return *m_judged;
    return readRequestBody(headerOf(request, "Content-Type"), request.body());
}

// The e-mail templates' answers carry their outcome as `success` beside `status`.
DevServer::Reply DevServer::withSuccessFlag(Reply reply) {
    // With exceptions off, a text that is not JSON gives a discarded value. That is no object, so
    // the reply goes back unchanged.
    Json body = Json::parse(reply.body.toStdString(), nullptr, false);
    if (!body.is_object())
        return reply;
    body["success"] = body.value("status", false);
    reply.body = QByteArray::fromStdString(body.dump());
    return reply;
}

DevServer::Reply DevServer::login(const QHttpServerRequest &request) {
    const RequestBody body = readRequestBody(headerOf(request, "Content-Type"), request.body());
    if (body.errorStatus != 0)
        return failure(body.errorStatus, body.error.toUtf8().constData());

    const Json &fields = body.fields;
    const QString login = fields.contains("login") ? textOf(fields.at("login")) : QString();
    const QString password =
        fields.contains("password") ? textOf(fields.at("password")) : QString();
    // A login of blanks counts as missing, but a password of blanks is checked as typed. Both
    // errors are gathered, so one answer can name both fields.
    if (login.trimmed().isEmpty() || password.isEmpty()) {
        Json reply = Json::object();
        reply["status"] = false;
        reply["message"] = "The login and password fields are required.";
        Json errors = Json::object();
        if (login.trimmed().isEmpty())
            errors["login"] = Json::array({"The login field is required."});
        if (password.isEmpty())
            errors["password"] = Json::array({"The password field is required."});
        reply["errors"] = errors;
        return json(422, reply);
    }
    // The same answer for an unknown login and a wrong password, so it does not tell which of the
    // two failed.
    if (!m_account.checkCredentials(login, password))
        return failure(401, "Invalid credentials");

    Json data = Json::object();
    data["token"] = m_account.issueToken().toStdString();
    data["user"] = m_account.user();
    data["role"] = m_account.role();
    data["permissions"] = m_account.permissions();
    return success("Login successful", &data);
}

DevServer::Reply DevServer::records(const QHttpServerRequest &request, const QByteArray &method,
                                    const QStringList &segments) {
    const RecordStore::Target target = m_store.resolve(segments);
    // True only for the address of a record that exists. The dereferences of find and update below
    // rely on it.
    const bool isRecord = target.id.has_value() && !target.unknownRecord;

    if (method == "GET") {
        if (target.unknownRecord)
            return recordNotFound();
        if (isRecord) {
            const Json record = *m_store.find(target.collection, *target.id);
            return success(nullptr, &record);
        }
        const QList<Json> held = m_store.list(target.collection);
        const RowView view = peopleRowView(target.collection, m_store);
        // When pageOfList gives no page, the whole list goes out, with the same order and row
        // view.
        if (const std::optional<Json> page =
                pageOfList(held, QUrlQuery(request.url()), ListOrder::AsStored, view))
            return success("Success", &*page);
        const Json list = wholeList(held, ListOrder::AsStored, view);
        return success("Success", &list);
    }

    if (method == "DELETE") {
        // The address of a whole collection is no record, so a DELETE there removes nothing and is
        // answered 404.
        if (!isRecord || !m_store.remove(target.collection, *target.id))
            return recordNotFound();
        return success("Deleted successfully");
    }

    if (method != "POST" && method != "PUT" && method != "PATCH")
        return methodNotAllowed();

    RequestBody body = bodyOf(request);
    if (body.errorStatus != 0)
        return failure(body.errorStatus, body.error.toUtf8().constData());

    const QByteArray verb = takeMethodOverride(body, method);
    // A form's delete arrives as a POST, so it has to be caught before the create and update
    // branches would store its fields.
    if (verb == "DELETE") {
        if (!isRecord || !m_store.remove(target.collection, *target.id))
            return recordNotFound();
        return success("Deleted successfully");
    }
    if (verb == "POST" && !target.id) {
        // Files come first, so their addresses are among the fields that are shaped and stored.
        // The nullopt below tells shapeWrite that this is a new record.
        keepFiles(body);
        const Json fields = peopleCreate(
            target.collection,
            ComplianceRoutes::shapeWrite(m_store, target.collection, body.fields, std::nullopt),
            QDateTime::currentDateTimeUtc());
        const Json record = m_store.create(target.collection, fields);
        return success("Created successfully", &record, 201);
    }
    // PUT, PATCH, and a plain POST to a record's address, all merge into the record.
    if (!isRecord)
        return recordNotFound();
    // Kept only once the record is known to exist, so a write to a missing one leaves no files
    // behind.
    keepFiles(body);
    const Json fields =
        peopleWrite(target.collection,
                    ComplianceRoutes::shapeWrite(m_store, target.collection, body.fields,
                                                 m_store.find(target.collection, *target.id)));
    const Json record = *m_store.update(target.collection, *target.id, fields);
    return success("Updated successfully", &record);
}

DevServer::Reply DevServer::document(const QHttpServerRequest &request, const QByteArray &method,
                                     const QString &path) {
    if (method == "GET") {
        const Json view = documentView(m_documents, m_store, path);
        return success("Success", &view);
    }
    if (method != "POST" && method != "PUT" && method != "PATCH")
        return methodNotAllowed();

    RequestBody body = bodyOf(request);
    if (body.errorStatus != 0)
        return failure(body.errorStatus, body.error.toUtf8().constData());
    // A document is changed, never deleted.
    if (takeMethodOverride(body, method) == "DELETE")
        return methodNotAllowed();

    keepFiles(body);
    // A picture's address also goes under "<field>_url" where the document keeps one.
    const Json current = *m_documents.get(path);
    for (const UploadedFile &file : body.files) {
        const std::string field = file.field.toStdString();
        // A file sent as "logo" to a document with `logo_url` sets both keys to the same address;
        // without that key only "logo" is set. keepFiles must have run, as it puts the address
        // into the field.
        if (current.contains(field + "_url"))
            body.fields[field + "_url"] = body.fields[field];
    }
    const Json merged = m_documents.merge(path, body.fields);
    const DocumentWriteReply reply = documentWriteReply(path);
    return success(reply.message, reply.withData ? &merged : nullptr);
}

DevServer::Reply DevServer::setupWizard(const QHttpServerRequest &request, const QByteArray &method,
                                        const QStringList &segments) {
    if (segments.size() == 2 && segments.at(1) == QLatin1String("sample-data")) {
        if (method != "POST")
            return methodNotAllowed();
        // False means that the data is there already, so a second request gets 422 and is not
        // reported as a success.
        if (!m_checklist.addSampleData())
            return failure(422, "Sample data already added");
        return success("Sample data added successfully");
    }
    if (segments.size() != 1)
        return failure(404, "Not found");
    if (method == "GET") {
        const Json status = m_checklist.status();
        return success("Success", &status);
    }
    if (method != "POST")
        return methodNotAllowed();

    const RequestBody body = bodyOf(request);
    if (body.errorStatus != 0)
        return failure(body.errorStatus, body.error.toUtf8().constData());
    // The program names the step under "step"; "step_key" is taken as well.
    QString stepKey;
    // "step_key" wins when both are sent; a blank one still lets "step" through, because the text
    // is trimmed before the next isEmpty test.
    for (const char *key : {"step_key", "step"}) {
        if (stepKey.isEmpty() && body.fields.contains(key))
            stepKey = textOf(body.fields.at(key)).trimmed();
    }
    // The settings step stores what it is sent: its name alone is nothing to save.
    RequestBody settings = body;
    for (const char *key : {"step_key", "step"})
        settings.fields.erase(key);
    // Only the settings step is refused for being empty; another step may be sent with its name
    // alone.
    if (stepKey == QLatin1String("settings") && holdsNothing(settings))
        return failure(422, "The request holds nothing to save.");
    if (!m_checklist.submitStep(stepKey, body.fields))
        return failure(422, "Unknown setup step");
    return success("Step completed successfully");
}

Json DevServer::fingerprint() const {
    // Settings, checklist state and the chosen template go into one digest, while records and
    // documents report their revisions and files only their number. The array's order is part of
    // the digest, so changing it changes the value for the same state.
    const Json held = Json::array(
        {m_settings.held(), m_checklist.status(), m_billing.selectedTemplate().toStdString()});
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(held.dump()),
                                                       QCryptographicHash::Sha256);
    Json data = Json::object();
    data["records"] = m_store.revision();
    data["documents"] = m_documents.revision();
    data["files"] = m_files.size();
    data["sections"] = digest.toHex().toStdString();
    return data;
}

DevServer::Reply DevServer::serveFile(const QString &name) const {
    const auto it = m_files.constFind(name);
    if (it == m_files.constEnd())
        return failure(404, "Not found");
    // The type came from the uploader: only picture and PDF types are passed on, so an upload
    // can never come back as a page that the browser runs.
    static const QList<QByteArray> shownTypes = {"image/png",  "image/jpeg", "image/gif",
                                                 "image/webp", "image/bmp",  "application/pdf"};
    // Parameters are cut off before the comparison: "Image/PNG; charset=x" becomes "image/png". A
    // type outside the list goes out as plain bytes.
    const QByteArray type = it->contentType.split(';').constFirst().trimmed().toLower();
    Reply reply;
    reply.body = it->data;
    reply.contentType = shownTypes.contains(type) ? type : QByteArray("application/octet-stream");
    return reply;
}

QString DevServer::keepSeedFile(const QString &name, const QByteArray &contentType,
                                const QByteArray &data) {
    // Stored under the given name without a counter, so seeding the same name again replaces the
    // file. The address below contains m_port, which therefore has to be set before this is
    // called.
    m_files.insert(name, {contentType, data});
    return QStringLiteral("http://127.0.0.1:%1/files/%2")
        .arg(m_port)
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(name)));
}

void DevServer::keepPublicFile(const QString &path, const QByteArray &contentType,
                               const QByteArray &data) {
    // The path is the key as it stands: it has to start with "/public/" and be written as in the
    // request, because dispatch looks it up whole and still encoded.
    m_files.insert(path, {contentType, data});
}

void DevServer::keepFiles(RequestBody &body) {
    for (const UploadedFile &file : body.files) {
        // A counter in front keeps two uploads of "photo.jpg" apart.
        const QString name =
            QStringLiteral("%1-%2").arg(++m_fileCounter).arg(safeFileName(file.fileName));
        m_files.insert(name, {file.contentType, file.data});
        const QString address = QStringLiteral("http://127.0.0.1:%1/files/%2")
                                    .arg(m_port)
                                    .arg(QString::fromLatin1(QUrl::toPercentEncoding(name)));
        // Replaces whatever the field held. Two files under one field name are both kept, but the
        // field ends with the address of the last.
        body.fields[file.field.toStdString()] = address.toStdString();
    }
}

// The meta-object code compiles here, where its headers are parsed already, rather than alone.
#include "moc_dev_server.cpp"
