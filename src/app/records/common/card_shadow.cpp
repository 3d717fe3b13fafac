#include "records/common/card_shadow.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <qdrawutil.h>

namespace {

// The blur as three box blurs along rows and columns (about a gaussian), each this far either
// side of a pixel.
int boxRadiusOf(int blur) {
    return qMax(1, blur / 4);
}

// How far the shadow reaches beyond the card's edge.
int reachOf(int blur) {
    return 3 * boxRadiusOf(blur) + 1;
}

// One pass of a box blur `radius` wide along rows (or, transposed, columns) of a premultiplied
// picture.
void boxBlur(QImage &image, int radius, bool alongRows) {
    const int length = alongRows ? image.width() : image.height();
    const int lines = alongRows ? image.height() : image.width();
    QList<int> sums(4 * (length + 1));
    for (int line = 0; line < lines; ++line) {
        const auto pixel = [&](int at) -> QRgb & {
            return alongRows ? reinterpret_cast<QRgb *>(image.scanLine(line))[at]
                             : reinterpret_cast<QRgb *>(image.scanLine(at))[line];
        };
        // Running sums of each channel, so that every window costs the same.
        for (int at = 0; at < length; ++at) {
            const QRgb value = pixel(at);
            const int channels[] = {qAlpha(value), qRed(value), qGreen(value), qBlue(value)};
            for (int c = 0; c < 4; ++c)
                sums[4 * (at + 1) + c] = sums[4 * at + c] + channels[c];
        }
        const int width = 2 * radius + 1;
        for (int at = 0; at < length; ++at) {
            const int from = qMax(0, at - radius);
            const int to = qMin(length, at + radius + 1);
            int channels[4];
            for (int c = 0; c < 4; ++c)
                channels[c] = (sums[4 * to + c] - sums[4 * from + c]) / width;
            pixel(at) = qRgba(channels[1], channels[2], channels[3], channels[0]);
        }
    }
}

// The shadow of a rounded rectangle wide enough that its middle column and row are plain, with
// room for the blur on every side.
QPixmap shadowTile(const CardShadow::Look &look) {
    const int reach = reachOf(look.blur);
    const int base = 2 * (look.radius + reach) + 2;
    const int side = base + 2 * reach;
    // Blurred, it looks the same drawn larger: one tile serves every pixel ratio.
    QImage image(QSize(side, side), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(look.colour);
        painter.drawRoundedRect(QRectF(reach, reach, base, base), look.radius, look.radius);
    }
    const int radius = boxRadiusOf(look.blur);
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(image, radius, true);
        boxBlur(image, radius, false);
    }
    return QPixmap::fromImage(image);
}

} // namespace

CardShadow::CardShadow(QWidget *card, const Look &look)
    : QWidget(card->parentWidget())
    , m_card(card)
    , m_look(look) {
    setObjectName(QStringLiteral("cardShadow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    card->installEventFilter(this);
    follow();
}

bool CardShadow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_card) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CardShadow::follow() {
    setGeometry(m_card->geometry());
    setVisible(m_card->isVisibleTo(parentWidget()));
    stackUnder(m_card);
}

void CardShadow::paintEvent(QPaintEvent *) {
    // Made once per look for every card and page that shows it.
    const QString key = QStringLiteral("cardShadow:%1:%2:%3")
                            .arg(m_look.radius)
                            .arg(m_look.blur)
                            .arg(m_look.colour.name(QColor::HexArgb));
    QPixmap tile;
    if (!QPixmapCache::find(key, &tile)) {
        tile = shadowTile(m_look);
        QPixmapCache::insert(key, tile);
    }
    const int reach = reachOf(m_look.blur);
    const int corner = 2 * reach + m_look.radius;
    const QRect shadow = rect().translated(m_look.offset).adjusted(-reach, -reach, reach, reach);
    QPainter painter(this);
    qDrawBorderPixmap(&painter, shadow, QMargins(corner, corner, corner, corner), tile);
}
