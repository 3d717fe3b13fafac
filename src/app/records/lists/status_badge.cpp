/*
 * Turns a status text into colours, a size and a painted pill. The static functions work from
 * their arguments alone, and the widget's sizeHint and paintEvent pass them its own text, font and
 * size. Measuring and painting rely on the same padding constants and the same badgeFont, so a
 * change to the layout in one must be made in the other.
 */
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
    // The list entries must stay in lower case to be found: "Partially Paid" becomes "partially
    // paid" and gets the warning colours, while "paid " with a trailing space falls through to the
    // neutral ones.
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

namespace {

QFont badgeFont(const QFont &base, qreal fontSize) {
    QFont font = AppTheme::pixelFont(base, fontSize, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
    return font;
}

} // namespace

QSize StatusBadge::sizeFor(const QString &status, const QFont &base, qreal fontSize) {
    const QFontMetrics metrics(badgeFont(base, fontSize));
    // A text 50 wide and 14 high gives 10 + 6 + 6 + 50 + 10 + 1 = 83 by 14 + 2 * 4 = 22.
    return {paddingX + dotSize + gap + metrics.horizontalAdvance(status) + paddingX + 1,
            qMax(dotSize, metrics.height()) + 2 * paddingY};
}

void StatusBadge::paint(QPainter &painter, const QRect &box, const QString &status,
                        const QFont &base, qreal fontSize) {
    const Colors colors = colorsFor(status);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, the one-pixel border falls on whole pixels and stays inside
    // the box. A box 22 high gives an outline of 21 and a radius of 10.5.
    const QRectF outline = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = qMin<qreal>(20, outline.height() / 2);
    QColor border = colors.text;
    border.setAlphaF(0.25f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(colors.background);
    painter.drawRoundedRect(outline, radius, radius);

    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.text);
    const qreal centreY = box.top() + box.height() / 2.0;
    painter.drawEllipse(QPointF(box.left() + paddingX + dotSize / 2.0, centreY), dotSize / 2.0,
                        dotSize / 2.0);

    painter.setPen(colors.text);
    painter.setFont(badgeFont(base, fontSize));
    const int textLeft = paddingX + dotSize + gap;
    // The text starts 22 pixels in, past the dot, and is not elided, so the box needs at least the
    // width sizeFor gives for the same font.
    const QRectF textBox(box.left() + textLeft, box.top(), box.width() - textLeft, box.height());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, status);
    painter.restore();
}

QSize StatusBadge::sizeHint() const {
    return sizeFor(m_status, font(), m_fontSize);
}

void StatusBadge::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paint(painter, rect(), m_status, font(), m_fontSize);
}
