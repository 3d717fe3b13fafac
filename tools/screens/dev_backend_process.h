#pragma once

#include <QProcess>
#include <QString>

// The development backend as a child process on a free loopback port, with a login and password
// made up for this run; it stops with this object. Its request lines go to a file.
class DevBackendProcess {
public:
    DevBackendProcess(const QString &program, const QString &requestLog);
    ~DevBackendProcess();
    DevBackendProcess(const DevBackendProcess &) = delete;
    DevBackendProcess &operator=(const DevBackendProcess &) = delete;

    // Empty when it did not start; then error() says why.
    QString apiBase() const { return m_apiBase; }
    QString error() const { return m_error; }
    QString login() const { return m_login; }
    QString password() const { return m_password; }

private:
    QProcess m_process;
    QString m_apiBase;
    QString m_error;
    QString m_login;
    QString m_password;
};
