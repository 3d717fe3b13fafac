/*
 * Both calls apply the same test, so launch() refuses whatever canLaunch() does.
 */
#include "plugins/qt_url_launcher.h"

#include <QDesktopServices>

bool QtUrlLauncher::isWebAddress(const QUrl &url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QCoro::Task<bool> QtUrlLauncher::canLaunch(QUrl url) {
    co_return isWebAddress(url);
}

QCoro::Task<bool> QtUrlLauncher::launch(QUrl url) {
    if (!isWebAddress(url))
        co_return false;
    co_return QDesktopServices::openUrl(url);
}
