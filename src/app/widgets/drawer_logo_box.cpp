#include "widgets/drawer_logo_box.h"

#include "ui/app_icon.h"
#include "widgets/drawer_looks.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>

namespace {

QPixmap loadLogo() {
    for (const char *path : {":/images/assets/images/new_logo.jpeg", ":/images/new_logo.jpeg"}) {
        QPixmap picture(QString::fromLatin1(path));
        if (!picture.isNull())
            return picture;
    }
    return {};
}

} // namespace

DrawerLogoBox::DrawerLogoBox(QWidget *parent)
    : QWidget(parent)
    , m_logo(loadLogo()) {
    setObjectName(QStringLiteral("drawerLogo"));
    setFixedSize(44, 44);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(DrawerLooks::withAlpha(AppTheme::black, 0.25));
    shadow->setOffset(0, 3);
    shadow->setBlurRadius(8);
    setGraphicsEffect(shadow);
    setProperty("showsPicture", !m_logo.isNull());
}

void DrawerLogoBox::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(box, AppTheme::white);
    painter.setClipPath(box);
    if (!m_logo.isNull()) {
        const QPixmap scaled = m_logo.scaled(size() * devicePixelRatioF(), Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation);
        const QSizeF shown = QSizeF(scaled.size()) / devicePixelRatioF();
        painter.drawPixmap(
            QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown),
            scaled, QRectF(scaled.rect()));
        return;
    }
    painter.fillPath(box, AppTheme::primary);
    const QPixmap garage = AppIcon::pixmap(QStringLiteral("warehouse"), AppTheme::white, 26);
    painter.drawPixmap(QPoint((width() - 26) / 2, (height() - 26) / 2), garage);
}
