#include "ui/http_transport.h"

#include "platform/plugin_module.h"

namespace {

// Stands in when the network module is missing: every request fails locally, with the reason.
class UnavailableTransport : public HttpTransport {
public:
    explicit UnavailableTransport(QString why)
        : m_why(std::move(why)) {}

    QCoro::Task<HttpAnswer> send(HttpCall call) override {
        HttpAnswer answer;
        answer.failure = HttpFailure::Local;
        answer.errorString = m_why;
        answer.url = call.url;
        co_return answer;
    }

private:
    QString m_why;
};

} // namespace

std::unique_ptr<HttpTransport> HttpTransport::make(QString module) {
    // The transports it makes live until the program ends, so the module is never unloaded.
    QString error;
    if (std::unique_ptr<HttpTransport> transport =
            PluginModule::create<HttpTransport>(module, "kestroveMakeHttpTransport", &error))
        return transport;
    return std::make_unique<UnavailableTransport>(
        QStringLiteral("The network module could not be loaded: ") + error);
}
