/*
 * Draws a summary tile and turns a left click on it into a call of its handler. The static painter
 * derives its outlines from the tile's size, with a fixed 28-pixel strip at the right for the tab.
 * The widget draws that picture through the pixmap cache under two labels. A tap needs a press and
 * a release inside the tile, so the press is remembered between the two events.
 */
#include "widgets/stat_card.h"

#include "core/app_theme.h"
#include "records/common/elided_label.h"
#include "ui/pressable_by_keys.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QVBoxLayout>

namespace {

// A soft shadow of `path`, as a raised shape of the given elevation casts it.
void paintShadow(QPainter &painter, const QPainterPath &path, qreal elevation) {
    // Copies of the path are stacked from the farthest offset to the nearest. Elevation 4 gives 5
    // copies, shifted down by 4, 3.2, 2.4, 1.6 and 0.8 pixels.
    painter.save();
    painter.setPen(Qt::NoPen);
    const int layers = int(elevation) + 1;
    for (int i = layers; i >= 1; --i) {
        painter.setBrush(AppTheme::shade(10));
        painter.drawPath(path.translated(0, elevation * i / layers));
    }
    painter.restore();
}

} // namespace

QPainterPath StatCardPainter::bodyPath(qreal w, qreal h) {
    // The arrow reaches 14 pixels into the 28 kept for the tab: at a width of 200, a is 172 and
    // the tip stands at (186, 14). tabPath repeats these numbers, so both must change together.
    const qreal a = w - 28;
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(a, 0);
    path.lineTo(a + 14, 14);
    path.lineTo(a, 28);
    path.lineTo(a, h - 8);
    path.arcTo(QRectF(a - 16, h - 16, 16, 16), 0, -90); // to (a - 8, h)
    path.lineTo(8, h);
    path.arcTo(QRectF(0, h - 16, 16, 16), 270, -90); // to (0, h - 8)
    path.lineTo(0, 28);
    path.lineTo(14, 14);
    path.closeSubpath();
    return path;
}

QPainterPath StatCardPainter::tabPath(qreal w, qreal) {
    const qreal a = w - 28;
    QPainterPath path;
    path.moveTo(a, 0);
    path.lineTo(w - 14, 0);
    path.lineTo(w, 14);
    path.lineTo(w - 14, 28);
    path.lineTo(a, 28);
    path.lineTo(a + 14, 14);
    path.closeSubpath();
    return path;
}

QRectF StatCardPainter::accentBar(qreal w, qreal h) {
    const qreal a = w - 28;
    // Centred on the body, but no further left than 14: a width of 200 gives (172 - 30) / 2 = 71,
    // and below 86 the minimum applies.
    const qreal left = qMax<qreal>(14, (a - 30) / 2);
    return {left, h - 4, 30, 4};
}

QColor StatCardPainter::tabColor(const QColor &accent) {
    // A channel moves a quarter of its distance to 255: 0 becomes 64, 100 becomes 139 and 255
    // stays.
    const auto blend = [](int channel) { return qRound(channel + (255 - channel) * 0.25); };
    return QColor(blend(accent.red()), blend(accent.green()), blend(accent.blue()), accent.alpha());
}

void StatCardPainter::paint(QPainter &painter, const QSizeF &size, const QColor &accent) {
    const qreal w = size.width();
    const qreal h = size.height();
    const QPainterPath body = bodyPath(w, h);
    const QPainterPath tab = tabPath(w, h);
    const QColor tint = tabColor(accent);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintShadow(painter, body, 4);
    painter.fillPath(body, AppTheme::white);
    // Drawn after the body's fill, which would otherwise cover the part of this shadow that falls
    // on the body.
    paintShadow(painter, tab, 2);
    painter.fillPath(tab, tint);
    QPainterPath bar;
    bar.addRoundedRect(accentBar(w, h), 2, 2);
    painter.fillPath(bar, tint);
    painter.restore();
}

StatCard::StatCard(const QString &title, const QString &value, const QColor &color,
                   std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_value(value)
    , m_color(color)
    , m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("statCard"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (m_onTap) {
        setCursor(Qt::PointingHandCursor);
        // Its title and figure name it for a reader; Enter or Space taps it.
        PressableByKeys::make(this, title + QStringLiteral(": ") + value, [this] { m_onTap(); });
    }

    auto *column = new QVBoxLayout(this);
    // The side margins keep the text off the notch and the tab; the stretches above and below
    // centre it in height.
    column->setContentsMargins(14, 0, 28, 0);
    column->setSpacing(4);
    column->addStretch(1);
    // Each font is set before its label joins the card: a font set under the window's style sheet
    // styles the label at once, and again when it is first shown.
    m_titleLabel = new ElidedLabel(title.toUpper());
    m_titleLabel->setObjectName(QStringLiteral("statCardTitle"));
    QFont titleFont = AppTheme::pixelFont(font(), 11, QFont::Black);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setColor(AppTheme::appBarForeground);
    column->addWidget(m_titleLabel);

    m_valueLabel = new ElidedLabel(value);
    m_valueLabel->setObjectName(QStringLiteral("statCardValue"));
    m_valueLabel->setFont(AppTheme::pixelFont(font(), AppTheme::fontSubtitle, QFont::ExtraBold));
    m_valueLabel->setColor(AppTheme::subtitleText);
    column->addWidget(m_valueLabel);
    column->addStretch(1);
    // The labels never take the tap.
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_valueLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StatCard::paintEvent(QPaintEvent *) {
    // The shape and its soft shadows are several antialiased fills: drawn once per size and
    // accent into a picture every tile of that look shares, which each repaint then copies.
    const qreal ratio = devicePixelRatioF();
    const QString key = QStringLiteral("statCard/%1x%2/%3/%4")
                            .arg(width())
                            .arg(height())
                            .arg(m_color.name(QColor::HexArgb))
                            .arg(ratio);
    QPixmap tile;
    if (!QPixmapCache::find(key, &tile)) {
        // Allocated in device pixels, so 200 by 90 at a ratio of 1.5 is 300 by 135, while the
        // painter still works in widget coordinates.
        tile = QPixmap(size() * ratio);
        tile.setDevicePixelRatio(ratio);
        tile.fill(Qt::transparent);
        QPainter shape(&tile);
        StatCardPainter::paint(shape, QSizeF(size()), m_color);
        // Painting must end before the cache takes its copy. If the cache declines the picture,
        // the local one is still drawn below.
        shape.end();
        QPixmapCache::insert(key, tile);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, tile);
}

void StatCard::mousePressEvent(QMouseEvent *event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void StatCard::mouseReleaseEvent(QMouseEvent *event) {
    const bool tapped = m_pressed && event->button() == Qt::LeftButton &&
                        rect().contains(event->position().toPoint());
    // Reset on a release of any button, and before the handler runs, so one press gives at most
    // one tap.
    m_pressed = false;
    event->accept();
    if (tapped && m_onTap)
        m_onTap();
}

void StatCard::setValue(const QString &value) {
    if (value == m_value)
        return;
    m_value = value;
    m_valueLabel->setText(value);
    // Only a card with a handler was given an accessible name, which must follow the figure in the
    // constructor's wording.
    if (m_onTap)
        setAccessibleName(m_title + QStringLiteral(": ") + value);
}
