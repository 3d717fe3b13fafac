#pragma once

#include <QTcpServer>

// The listening socket of the development server. It reads the head of every request before the
// HTTP server does, and answers 413 to a body announced larger than maxBodyBytes (411 to a body of
// unknown length) before any of it is kept in memory, then closes the connection.
class BodyLimitServer : public QTcpServer {
    Q_OBJECT
public:
    static constexpr qint64 maxBodyBytes = 64 * 1024 * 1024;

    explicit BodyLimitServer(QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr handle) override;
};
