#pragma once

#include "ui/http_transport.h"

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
};
