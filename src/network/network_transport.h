#pragma once

#include "ui/http_transport.h"

#include <QList>
#include <QPointer>

class QNetworkAccessManager;

// HTTP over Qt Network: one network manager for the transport's requests (made on the first),
// and one of its own for each request that asks for its own connection.
class NetworkTransport : public HttpTransport {
public:
    NetworkTransport();
    ~NetworkTransport() override;
    QCoro::Task<HttpAnswer> send(HttpCall call) override;

private:
    QNetworkAccessManager *m_network = nullptr;
    // The exchanges still waiting for their answer.
    QList<QPointer<QObject>> m_waiters;
};
