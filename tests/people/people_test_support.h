/*
 * Turns people records into flat JSON objects and plays the server for HTTP requests, so tests can
 * compare records and raw paths as plain values. A test reads a payload into a model, passes it to
 * view() and compares the result with the fields it expects; the model's type picks the overload.
 * The keys are the models' member names, not the server's, so a wrong mapping shows up as a
 * difference. The listener stands apart: build it with its answer, hand its base address to a
 * client, and read the request lines after the event loop has run.
 */
#pragma once

// Shared helpers of the people tests: a flat view of each record for table-driven checks, temp
// files for uploads, and a bare HTTP listener that keeps the request line exactly as sent.

#include "models/branch_model.h"
#include "models/user_model.h"
#include "support/test_json.h"

#include <QByteArray>
#include <QFile>
#include <QMetaType>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <optional>

// Lets a QVariant hold the type, which a Qt Test data column and QFETCH need. The macro
// specialises a Qt template, so it has to stay outside the namespace below.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace PeopleTest {

using TestJson::j;

// The collection path of a kind of user ("customers", "employees", ...).
inline QString pathOf(const QString &kind) {
    return QStringLiteral("/users/") + kind;
}

// Every field under its own name; a field holding none shows as null.
inline Json view(const CustomerModel &c) {
    // vehicleCount is a plain number and goes in without j(). fullName comes from a method, and
    // listing it lets a row check the joined name like a field.
    return Json{{"id", j(c.id)},
                {"firstName", j(c.firstName)},
                {"lastName", j(c.lastName)},
                {"email", j(c.email)},
                {"mobile", j(c.mobile)},
                {"address", j(c.address)},
                {"country", j(c.country)},
                {"state", j(c.state)},
                {"city", j(c.city)},
                {"image", j(c.image)},
                {"vehicleCount", c.vehicleCount},
                {"createdAt", j(c.createdAt)},
                {"gender", j(c.gender)},
                {"companyName", j(c.companyName)},
                {"branchId", j(c.branchId)},
                {"dob", j(c.dob)},
                {"customFields", j(c.customFields)},
                {"displayName", j(c.displayName)},
                {"landlineNo", j(c.landlineNo)},
                {"taxNo", j(c.taxNo)},
                {"countryId", j(c.countryId)},
                {"stateId", j(c.stateId)},
                {"cityId", j(c.cityId)},
                {"fullName", j(c.fullName())}};
}

// salary and assignedServicesCount are plain numbers with no null form, so an empty payload shows
// their defaults, 25000.0 and 0.
inline Json view(const EmployeeModel &e) {
    return Json{{"id", j(e.id)},
                {"firstName", j(e.firstName)},
                {"lastName", j(e.lastName)},
                {"email", j(e.email)},
                {"mobile", j(e.mobile)},
                {"designation", j(e.designation)},
                {"joinDate", j(e.joinDate)},
                {"leftDate", j(e.leftDate)},
                {"status", j(e.status)},
                {"image", j(e.image)},
                {"salary", e.salary},
                {"assignedServicesCount", e.assignedServicesCount},
                {"branchId", j(e.branchId)},
                {"address", j(e.address)},
                {"gender", j(e.gender)},
                {"dob", j(e.dob)},
                {"displayName", j(e.displayName)},
                {"landlineNo", j(e.landlineNo)},
                {"countryId", j(e.countryId)},
                {"stateId", j(e.stateId)},
                {"cityId", j(e.cityId)},
                {"customFields", j(e.customFields)},
                {"fullName", j(e.fullName())}};
}

inline Json view(const StaffModel &s) {
    return Json{{"id", j(s.id)},
                {"firstName", j(s.firstName)},
                {"lastName", j(s.lastName)},
                {"email", j(s.email)},
                {"mobile", j(s.mobile)},
                {"role", j(s.role)},
                {"branchName", j(s.branchName)},
                {"status", j(s.status)},
                {"image", j(s.image)},
                {"gender", j(s.gender)},
                {"dob", j(s.dob)},
                {"displayName", j(s.displayName)},
                {"landlineNo", j(s.landlineNo)},
                {"branchId", j(s.branchId)},
                {"countryId", j(s.countryId)},
                {"stateId", j(s.stateId)},
                {"cityId", j(s.cityId)},
                {"address", j(s.address)},
                {"customFields", j(s.customFields)},
                {"fullName", j(s.fullName())}};
}

// There is no customFields entry here, so custom answers cannot be checked through this view.
inline Json view(const AccountantModel &a) {
    return Json{{"id", j(a.id)},
                {"firstName", j(a.firstName)},
                {"lastName", j(a.lastName)},
                {"email", j(a.email)},
                {"mobile", j(a.mobile)},
                {"gender", j(a.gender)},
                {"address", j(a.address)},
                {"status", j(a.status)},
                {"joinDate", j(a.joinDate)},
                {"image", j(a.image)},
                {"branchName", j(a.branchName)},
                {"branchId", j(a.branchId)},
                {"dob", j(a.dob)},
                {"displayName", j(a.displayName)},
                {"landlineNo", j(a.landlineNo)},
                {"countryId", j(a.countryId)},
                {"stateId", j(a.stateId)},
                {"cityId", j(a.cityId)},
                {"fullName", j(a.fullName())}};
}

// branchId is text in this record ("7", or even "north"), where the other views show a number or
// null.
inline Json view(const BranchAdminModel &b) {
    return Json{{"id", j(b.id)},
                {"firstName", j(b.firstName)},
                {"lastName", j(b.lastName)},
                {"branchId", j(b.branchId)},
                {"branchName", j(b.branchName)},
                {"email", j(b.email)},
                {"mobile", j(b.mobile)},
                {"gender", j(b.gender)},
                {"dob", j(b.dob)},
                {"displayName", j(b.displayName)},
                {"landlineNo", j(b.landlineNo)},
                {"image", j(b.image)},
                {"address", j(b.address)},
                {"countryId", j(b.countryId)},
                {"stateId", j(b.stateId)},
                {"cityId", j(b.cityId)},
                {"status", j(b.status)},
                {"fullName", j(b.fullName())}};
}

// A file with the given bytes inside the directory; its path.
inline QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    // An existing file of that name is overwritten. An empty path means the file could not be
    // opened. The file is closed when the function returns, so the bytes can be read through the
    // path, as long as the directory object lives.
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return path;
}

// Answers every request with one JSON body and keeps each request line as it came in, so that the
// percent-encoding of a path can be seen (the fake REST server records decoded paths).
class RawRequestLines : public QTcpServer {
public:
    explicit RawRequestLines(QByteArray answer)
        : m_answer(std::move(answer)) {
        // Port 0 lets the system pick a free port, so listeners in parallel runs do not collide;
        // apiBase() reads the chosen one back.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                // A request may arrive in several pieces, so each connection gathers its own
                // bytes. The buffer outlives this lambda and is freed when the socket disconnects.
                auto *buffer = new QByteArray;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    // The blank line has arrived, so the headers are complete. The text before the
                    // first line break is kept undecoded, for example "GET /api/v1/users/a%2Fb
                    // HTTP/1.1".
                    lines << buffer->left(buffer->indexOf("\r\n"));
                    // Emptied so that the next request on a connection kept open starts with its
                    // own request line.
                    buffer->clear();
                    // The connection stays open after the answer, so the client needs the length
                    // to know where the body ends; an answer of {} gives 2.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                  "Content-Length: " +
                                  QByteArray::number(m_answer.size()) + "\r\n\r\n" + m_answer);
                    socket->flush();
                });
                // deleteLater() is used because this runs inside a signal of the very socket being
                // removed.
                connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
                    delete buffer;
                    socket->deleteLater();
                });
            }
        });
    }

    QString apiBase() const {
        return QStringLiteral("http://127.0.0.1:%1/api/v1").arg(serverPort());
    }

    // Method, path and protocol version of each request, in the order the headers were completed,
    // across all connections.
    QList<QByteArray> lines;

private:
    QByteArray m_answer;
};

} // namespace PeopleTest
