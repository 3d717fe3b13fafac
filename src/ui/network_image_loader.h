#pragma once

#include <QCache>
#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

class HttpTransport;

// Fetches pictures over http and https for NetworkImageView with a transport of its own
// (the REST client's token and headers never go to picture hosts), decodes them and keeps the
// decoded pictures of the process in a small cache by address. Several views asking for the
// same address share one request.
class NetworkImageLoader : public QObject {
    Q_OBJECT

public:
    static NetworkImageLoader &instance();

    // Whether address is an http or https address (the only ones fetched).
    static bool isNetworkAddress(const QString &address);

    // The decoded picture of address when it is cached; a null image otherwise.
    QImage cached(const QString &address);
    // Starts fetching address unless it is cached or already on its way; finished() follows.
    void load(const QString &address);

    void clearCache();
    // The cache's size in kilobytes of decoded pixels (32 MB unless told otherwise).
    void setCacheLimitKilobytes(int kilobytes);

    // Pictures larger than this are not accepted (20 MB unless told otherwise).
    void setMaximumDownloadBytes(qint64 bytes) { m_maxBytes = bytes; }

    // Tests: only this machine's own servers are asked; any other address fails at once, so that
    // a built-in picture address never sends a test out to the network.
    void setLocalOnlyForTesting(bool localOnly) { m_localOnly = localOnly; }

    // Decodes bytes as a picture no larger than maxSide pixels on its longer side.
    static QImage decode(const QByteArray &bytes, int maxSide = 2048);
    // The same for a local file or a Qt resource.
    static QImage decodeFile(const QString &path, int maxSide = 2048);

signals:
    // The fetch of address ended: image is null when it failed.
    void finished(const QString &address, const QImage &image);

private:
    explicit NetworkImageLoader(QObject *parent);
    ~NetworkImageLoader() override;
    QCoro::Task<> fetch(QString address);
    static bool isLocalAddress(const QString &address);

    std::unique_ptr<HttpTransport> m_transport; // made on the first fetch
    QCache<QString, QImage> m_cache;
    QSet<QString> m_pending;
    bool m_closing = false;
    bool m_localOnly = false;
    qint64 m_maxBytes = 20 * 1024 * 1024;
};
