/*
 * Draws a cached picture cropped to a circle or rounded square, or returns false so that the
 * caller can draw something else. A missing picture is loaded in the background, and its arrival
 * triggers a repaint that finds it in the cache.
 */
#include "records/lists/row_picture.h"

#include "ui/network_image_loader.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSet>
#include <QWidget>

bool RowPicture::paint(QPainter *painter, const QRectF &box, const QString &address,
                       QWidget *repaint, bool circular) {
    if (!NetworkImageLoader::isNetworkAddress(address))
        return false;
    NetworkImageLoader &loader = NetworkImageLoader::instance();
    const QImage image = loader.cached(address);
    if (image.isNull()) {
        // Asked for once per address in this run; the rows are painted again when it comes (a
        // failed load leaves the icon).
        static QSet<QString> asked;
        if (!asked.contains(address)) {
            asked.insert(address);
            if (repaint) {
                QPointer<QWidget> target(repaint);
                // Connected before load is called, so a finish reported straight away is not
                // missed. The signal covers every address, hence the comparison.
                QObject::connect(&loader, &NetworkImageLoader::finished, repaint,
                                 [target, address](const QString &done, const QImage &) {
                                     if (target && done == address)
                                         target->update();
                                 });
            }
            loader.load(address);
        }
        return false;
    }
    painter->save();
    QPainterPath clip;
    if (circular)
        clip.addEllipse(box);
    else
        clip.addRoundedRect(box, 6, 6);
    painter->setClipPath(clip);
    // Scaled to cover the box and centred, with the clip cutting the overhang: a 200x100 image in
    // a 40x40 box becomes 80x40 and loses 20 on each side.
    const QSizeF scaled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(box.center().x() - scaled.width() / 2,
                        box.center().y() - scaled.height() / 2, scaled.width(), scaled.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image);
    painter->restore();
    return true;
}
