#include "screens/dashboard/dashboard_banner.h"

#include "core/app_theme.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

const QImage &bannerPicture() {
    static const QImage picture(QStringLiteral(":/images/dashboard.png"));
    return picture;
}

// The whole banner of one size: the picture scaled to cover it (the overflow cut evenly from both
// sides), cut to the rounded shape, and the texts over it.
QImage bannerDrawn(QSize size, qreal ratio, const QFont &font) {
    const QSize device = size * ratio;
    QImage drawn(device, QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area(QPoint(0, 0), size);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(area), AppTheme::radiusLarge, AppTheme::radiusLarge);
    painter.setClipPath(shape);
    if (bannerPicture().isNull()) {
        painter.fillRect(area, AppTheme::primary);
    } else {
        const QImage scaled = bannerPicture().scaled(device, Qt::KeepAspectRatioByExpanding,
                                                     Qt::SmoothTransformation);
        const QRect middle((scaled.width() - device.width()) / 2,
                           (scaled.height() - device.height()) / 2, device.width(),
                           device.height());
        QImage cut = scaled.copy(middle);
        cut.setDevicePixelRatio(ratio);
        painter.drawImage(0, 0, cut);
    }
    painter.setPen(AppTheme::white);
    painter.setFont(AppTheme::pixelFont(font, AppTheme::fontDisplay, QFont::Bold));
    painter.drawText(area.adjusted(28, 0, -28, -24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Your workshop at a glance"));
    painter.setFont(AppTheme::pixelFont(font, AppTheme::fontBody));
    painter.setPen(AppTheme::withAlpha(AppTheme::white, 0.85));
    painter.drawText(area.adjusted(28, 36, -28, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Services, job cards and customers in one place"));
    return drawn;
}

} // namespace

DashboardBanner::DashboardBanner(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("dashboardBanner"));
    setFixedHeight(bannerHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DashboardBanner::paintEvent(QPaintEvent *) {
    // The last size drawn is kept for the run: a dashboard opened again at that width (the usual
    // case) draws nothing anew. An image, not a pixmap: it may outlive the application.
    struct Drawn {
        QSize size;
        qreal ratio = 0;
        QString font;
        QImage image;
    };
    static Drawn last;
    const qreal ratio = devicePixelRatioF();
    const QString fontKey = font().key();
    if (last.image.isNull() || last.size != size() || last.ratio != ratio || last.font != fontKey)
        last = {size(), ratio, fontKey, bannerDrawn(size(), ratio, font())};
    QPainter painter(this);
    painter.drawImage(0, 0, last.image);
}
