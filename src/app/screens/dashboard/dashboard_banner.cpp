#include "screens/dashboard/dashboard_banner.h"

#include "core/app_theme.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace {

const QImage &bannerPicture() {
    static const QImage picture(QStringLiteral(":/images/dashboard.png"));
    return picture;
}

} // namespace

DashboardBanner::DashboardBanner(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("dashboardBanner"));
    setFixedHeight(bannerHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DashboardBanner::paintEvent(QPaintEvent *) {
    const QSize device = size() * devicePixelRatioF();
    if (m_scaled.size() != device && !bannerPicture().isNull()) {
        // Scaling the picture smoothly is the costliest part of the page's first frame: a size
        // scaled once serves every banner of the run (the dashboard is made again on each visit).
        const QString key =
            QStringLiteral("dashboardBanner/%1x%2").arg(device.width()).arg(device.height());
        if (!QPixmapCache::find(key, &m_scaled)) {
            // Cover: scaled to fill, the overflow cut evenly from both sides.
            const QImage scaled = bannerPicture().scaled(device, Qt::KeepAspectRatioByExpanding,
                                                         Qt::SmoothTransformation);
            const QRect middle((scaled.width() - device.width()) / 2,
                               (scaled.height() - device.height()) / 2, device.width(),
                               device.height());
            m_scaled = QPixmap::fromImage(scaled.copy(middle));
            m_scaled.setDevicePixelRatio(devicePixelRatioF());
            QPixmapCache::insert(key, m_scaled);
        }
        m_scaled.setDevicePixelRatio(devicePixelRatioF());
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), AppTheme::radiusLarge, AppTheme::radiusLarge);
    painter.setClipPath(shape);
    if (m_scaled.isNull())
        painter.fillRect(rect(), AppTheme::primary);
    else
        painter.drawPixmap(0, 0, m_scaled);
    painter.setPen(AppTheme::white);
    painter.setFont(AppTheme::pixelFont(font(), AppTheme::fontDisplay, QFont::Bold));
    painter.drawText(rect().adjusted(28, 0, -28, -24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Your workshop at a glance"));
    painter.setFont(AppTheme::pixelFont(font(), AppTheme::fontBody));
    painter.setPen(AppTheme::withAlpha(AppTheme::white, 0.85));
    painter.drawText(rect().adjusted(28, 36, -28, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Services, job cards and customers in one place"));
}
