#pragma once

#include <QTcpServer>

#include <cstdio>

// The listening socket of the development server. It reads the head of every request before the
// HTTP server does and refuses, before any handler runs and before the body is kept in memory, a
// request the server must not act on: a body of unknown length (411), a malformed or doubled
// length, a length beside a transfer encoding, a malformed header line or a control character in
// the address (400), a body announced larger than maxBodyBytes (413), a head larger than
// maxHeadBytes (431), and a POST with no body to a record path (422). It then closes the
// connection; nothing of the refused request is stored.
class BodyLimitServer : public QTcpServer {
    Q_OBJECT
public:
    static constexpr qint64 maxBodyBytes = 64 * 1024 * 1024;
    static constexpr qint64 maxHeadBytes = 64 * 1024;

    explicit BodyLimitServer(QObject *parent = nullptr);

    // Where each refusal's line goes (method, address and status); standard output unless set.
    void setRequestLog(std::FILE *log) { m_requestLog = log; }

protected:
    void incomingConnection(qintptr handle) override;

private:
    std::FILE *m_requestLog = stdout;
};
