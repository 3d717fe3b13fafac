#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <optional>

// A loopback HTTP proxy between the program and a real backend that, for one chosen request,
// lets the backend take it whole and then breaks the answer the way a network does: the
// connection closed, the answer cut off halfway, the answer held back past the client's time-out,
// or the answer replaced by `null`. Requests go to the backend one at a time in the order they
// came, so that a request sent after the broken one is taken after it was stored. Every other
// request and answer passes as it is (each answer then closes its connection).
class BreakingProxy : public QObject {
    Q_OBJECT
public:
    enum class Break {
        // The connection closed once the backend answered, nothing of its answer sent.
        Closed,
        // The answer's head and half its body sent, then the connection closed.
        Cut,
        // Nothing sent until the client gives up waiting.
        Late,
        // A whole answer of 200 whose body is `null`.
        Null,
    };

    // Forwards to the backend on 127.0.0.1 at `backendPort`; listens on a free loopback port.
    explicit BreakingProxy(quint16 backendPort, QObject *parent = nullptr);

    quint16 port() const { return m_server.serverPort(); }
    // `apiBase` with the backend's port replaced by the proxy's.
    QString through(const QString &apiBase) const;

    // The next request of `method` to `path` (its path without the query, as sent) is broken.
    void breakNext(const QByteArray &method, const QString &path, Break how);
    // Whether the chosen request came and was broken.
    bool broke() const { return m_broke; }
    // How many requests of `method` to `path` went to the backend.
    int forwarded(const QByteArray &method, const QString &path) const;

private:
    struct Request {
        QPointer<QTcpSocket> client;
        QByteArray method;
        QString path;
        QByteArray bytes;
    };

    void takeFrom(QTcpSocket *client);
    void forwardNext();
    void answer(const Request &request, const QByteArray &reply);

    QTcpServer m_server;
    quint16 m_backendPort;
    QHash<QTcpSocket *, QByteArray> m_unread;
    QList<Request> m_queue;
    bool m_forwarding = false;
    struct Chosen {
        QByteArray method;
        QString path;
        Break how;
    };
    std::optional<Chosen> m_chosen;
    bool m_broke = false;
    QHash<QString, int> m_forwarded;
};
