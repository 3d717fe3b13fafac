#include "ui/http_transport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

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
    // From the program's own folder only, never from a search path; never unloaded, as the
    // transports it makes live until the program ends.
    QLibrary library(QDir(QCoreApplication::applicationDirPath()).filePath(module));
    library.setLoadHints(QLibrary::PreventUnloadHint);
    using Factory = HttpTransport *(*)();
    const auto factory =
        library.load() ? reinterpret_cast<Factory>(library.resolve("kestroveMakeHttpTransport"))
                       : nullptr;
    if (HttpTransport *transport = factory ? factory() : nullptr)
        return std::unique_ptr<HttpTransport>(transport);
    return std::make_unique<UnavailableTransport>(
        QStringLiteral("The network module could not be loaded: ") + library.errorString());
}
