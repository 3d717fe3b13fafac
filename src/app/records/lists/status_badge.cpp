#include "records/lists/status_badge.h"

#include "core/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int dotSize = 6;
constexpr int gap = 6;
constexpr int paddingX = 10;
constexpr int paddingY = 4;
} // namespace

StatusBadge::Colors StatusBadge::colorsFor(const QString &status) {
    const QString key = status.toLower();
    static const QStringList good = {"completed", "paid", "valid", "approved", "active"};
    static const QStringList attention = {"free", "expiring soon", "partial", "partially paid",
                                          "draft"};
    static const QStringList underWay = {"in progress", "sent", "open"};
    static const QStringList closed = {"expired", "unpaid", "cancelled", "rejected", "inactive"};
    if (good.contains(key))
        return {AppTheme::success, AppTheme::successTint};
    if (attention.contains(key))
        return {AppTheme::warning, AppTheme::warningTint};
    if (underWay.contains(key))
        return {AppTheme::primary, AppTheme::primaryTint};
    if (closed.contains(key))
        return {AppTheme::error, AppTheme::errorTint};
    return {AppTheme::label, AppTheme::neutralTint};
}

StatusBadge::StatusBadge(const QString &status, qreal fontSize, QWidget *parent)
    : QWidget(parent)
    , m_status(status)
    , m_fontSize(fontSize)
    , m_colors(colorsFor(status)) {
    setObjectName(QStringLiteral("statusBadge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(status);
}

QFont StatusBadge::textFont() const {
    QFont font = AppTheme::pixelFont(this->font(), m_fontSize, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
    return font;
}

QSize StatusBadge::sizeHint() const {
    const QFontMetrics metrics(textFont());
    return {paddingX + dotSize + gap + metrics.horizontalAdvance(m_status) + paddingX + 1,
            qMax(dotSize, metrics.height()) + 2 * paddingY};
}

void StatusBadge::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = qMin<qreal>(20, box.height() / 2);
    QColor border = m_colors.text;
    border.setAlphaF(0.25f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(m_colors.background);
    painter.drawRoundedRect(box, radius, radius);

    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colors.text);
    const qreal centreY = height() / 2.0;
    painter.drawEllipse(QPointF(paddingX + dotSize / 2.0, centreY), dotSize / 2.0, dotSize / 2.0);

    painter.setPen(m_colors.text);
    painter.setFont(textFont());
    const QRectF textBox(paddingX + dotSize + gap, 0, width() - (paddingX + dotSize + gap),
                         height());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, m_status);
}
