#include "ui/network_image_loader.h"

#include "ui/http_transport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCoroTimer>
#include <QImageReader>
#include <QPointer>
#include <QUrl>

namespace {
constexpr std::chrono::milliseconds transferTimeout{30000};

int costOf(const QImage &image) {
    return qMax(1, int(image.sizeInBytes() / 1024));
}
} // namespace

NetworkImageLoader &NetworkImageLoader::instance() {
    // Owned by the application object so that it goes before the application does.
    static QPointer<NetworkImageLoader> loader;
    if (!loader)
        loader = new NetworkImageLoader(QCoreApplication::instance());
    return *loader;
}

NetworkImageLoader::NetworkImageLoader(QObject *parent)
    : QObject(parent)
    , m_cache(32 * 1024) {}

NetworkImageLoader::~NetworkImageLoader() {
    // The fetches still running end here, while what they touch is still whole; they tell no one.
    m_closing = true;
    m_transport.reset();
}

bool NetworkImageLoader::isLocalAddress(const QString &address) {
    // Spelled out: this module does not link the network library.
    const QString host = QUrl(address).host();
    return host == QLatin1String("localhost") || host == QLatin1String("::1") ||
           host.startsWith(QLatin1String("127."));
}

bool NetworkImageLoader::isNetworkAddress(const QString &address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QImage NetworkImageLoader::cached(const QString &address) {
    const QImage *image = m_cache.object(address);
    return image ? *image : QImage();
}

void NetworkImageLoader::load(const QString &address) {
    if (!isNetworkAddress(address) || m_cache.contains(address) || m_pending.contains(address))
        return;
    m_pending.insert(address);
    fetch(address);
}

QCoro::Task<> NetworkImageLoader::fetch(QString address) {
    QPointer<NetworkImageLoader> self(this);
    if (m_localOnly && !isLocalAddress(address)) {
        // Fails as a fetch would: after the caller has gone on.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!self || m_closing)
            co_return;
        m_pending.remove(address);
        emit finished(address, QImage());
        co_return;
    }
    if (!m_transport)
        m_transport = HttpTransport::make();
    HttpCall call;
    call.url = QUrl(address);
    call.headers = {{"Accept", "image/*"}};
    call.transferTimeout = transferTimeout;
    call.maxBytes = m_maxBytes;
    call.followRedirects = true;
    // Plain picture requests: no token and no credentials of any kind.
    call.anonymous = true;
    const HttpAnswer answer = co_await m_transport->send(std::move(call));
    if (!self || m_closing)
        co_return;
    m_pending.remove(address);
    const int status = answer.status.value_or(0);
    QImage image;
    if (!answer.limitExpired && !answer.oversized && answer.failure == HttpFailure::None &&
        status >= 200 && status < 300)
        image = decode(answer.body);
    if (!image.isNull())
        m_cache.insert(address, new QImage(image), costOf(image));
    emit finished(address, image);
}

void NetworkImageLoader::clearCache() {
    m_cache.clear();
}

void NetworkImageLoader::setCacheLimitKilobytes(int kilobytes) {
    m_cache.setMaxCost(qMax(0, kilobytes));
}

namespace {
QImage readScaled(QImageReader &reader, int maxSide) {
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && maxSide > 0 && qMax(size.width(), size.height()) > maxSide)
        reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    return reader.read();
}
} // namespace

QImage NetworkImageLoader::decode(const QByteArray &bytes, int maxSide) {
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readScaled(reader, maxSide);
}

QImage NetworkImageLoader::decodeFile(const QString &path, int maxSide) {
    QImageReader reader(path);
    return readScaled(reader, maxSide);
}
