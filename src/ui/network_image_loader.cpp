#include "ui/network_image_loader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

namespace {
constexpr int transferTimeoutMs = 30000;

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
    , m_network(new QNetworkAccessManager(this))
    , m_cache(32 * 1024) {}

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
    QNetworkRequest request{QUrl(address)};
    request.setTransferTimeout(transferTimeoutMs);
    // Plain picture requests: no token and no credentials of any kind.
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setRawHeader("Accept", "image/*");
    QNetworkReply *reply = m_network->get(request);
    m_pending.insert(address, reply);
    connect(reply, &QNetworkReply::downloadProgress, reply, [this, reply](qint64 received, qint64) {
        if (m_maxBytes > 0 && received > m_maxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, address] { onFinished(reply, address); });
}

void NetworkImageLoader::onFinished(QNetworkReply *reply, const QString &address) {
    reply->deleteLater();
    m_pending.remove(address);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QImage image;
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
        image = decode(reply->readAll());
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
