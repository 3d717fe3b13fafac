#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The development backend, started for one test as its own process on a free loopback port with
// a known account, and stopped with it.
class DevBackend {
public:
    static const QString login;
    static const QString password;

    // Where the backend's program is expected: next to the test.
    static QString program();

    // Extra arguments go to the backend's command line (e.g. "--seed", a file).
    explicit DevBackend(const QStringList &arguments = {});
    ~DevBackend();
    DevBackend(const DevBackend &) = delete;
    DevBackend &operator=(const DevBackend &) = delete;

    // Empty when the server did not start; then error() says why.
    QString apiBase() const { return m_apiBase; }
    QString error() const { return m_error; }
    // How many requests the backend has logged as this line, e.g. "GET /api/v1/branch -> 200".
    int logged(const QString &line);
    // How many requests to this method and path (e.g. "GET", "/api/v1/branch") it has logged,
    // whatever their status.
    int loggedTo(const QString &method, const QString &path);

private:
    QProcess m_process;
    QString m_apiBase;
    QString m_error;
    QStringList m_log;
};
