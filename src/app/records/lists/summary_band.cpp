/*
 * Lays out and paints a caption over a figure, with a pill at the right, without child widgets.
 * The setters go through showText, which stores a changed text and asks for a new layout and
 * repaint. sizeHint and paintEvent both build on pillSize, the three stored fonts and the same
 * margins, so they must change together or the texts are cut at the hinted size. The fonts are
 * derived from the widget's own font and have to be refreshed before anything is measured.
 */
#include "records/lists/summary_band.h"

#include "core/app_theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kMarginX = 20;
constexpr int kMarginY = 16;
constexpr int kLineGap = 4;
constexpr int kPillGap = 6;

} // namespace

SummaryBand::SummaryBand(const QString &caption, const Look &look, QWidget *parent)
    : QWidget(parent)
    , m_caption(caption)
    , m_look(look) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(caption);
    updateFonts();
}

void SummaryBand::setFigure(const QString &figure) {
    showText(m_figure, figure);
}

void SummaryBand::setPill(const QString &pill) {
    showText(m_pill, pill);
}

// `shown` is a reference to m_figure or m_pill, so it must be assigned before the description is
// joined from both. An unchanged text returns early and costs no layout or repaint.
void SummaryBand::showText(QString &shown, const QString &text) {
    if (text == shown)
        return;
    shown = text;
    setAccessibleDescription(m_figure + QLatin1Char(' ') + m_pill);
    updateGeometry();
    update();
}

void SummaryBand::updateFonts() {
    m_captionFont = AppTheme::pixelFont(font(), AppTheme::fontSmall);
    m_figureFont = AppTheme::pixelFont(font(), AppTheme::fontDisplay, QFont::Bold);
    m_pillFont = AppTheme::pixelFont(font(), AppTheme::fontSmall, QFont::DemiBold);
}

void SummaryBand::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange) {
        // The fonts come first, since the layout pass that updateGeometry asks for measures with
        // them.
        updateFonts();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

QSize SummaryBand::pillSize() const {
    const QFontMetrics metrics(m_pillFont);
    const int height = m_look.pillHeight > 0 ? m_look.pillHeight : metrics.height() + 8;
    // An empty pill still has its padding as width, so the space at the right stays reserved
    // although nothing is painted there. With a padding of 12, a text 30 wide gives 54.
    return {metrics.horizontalAdvance(m_pill) + 2 * m_look.pillPadding, height};
}

QSize SummaryBand::sizeHint() const {
    const QFontMetrics caption(m_captionFont);
    const QFontMetrics figure(m_figureFont);
    const int texts = caption.height() + kLineGap + figure.height();
    const QSize pill = pillSize();
    const int width =
        qMax(caption.horizontalAdvance(m_caption), figure.horizontalAdvance(m_figure)) + kPillGap +
        pill.width();
    const int frame = m_look.border.isValid() ? 1 : 0;
    // With texts 120 wide, a pill of 54 and no border, the width is 120 + 6 + 54 + 2 * 20 = 220.
    // Texts 52 high, taller than the pill, give 52 + 2 * 16 = 84; a border adds 2 each way.
    return {width + 2 * (kMarginX + frame), qMax(texts, pill.height()) + 2 * (kMarginY + frame)};
}

QSize SummaryBand::minimumSizeHint() const {
    return sizeHint();
}

void SummaryBand::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = AppTheme::radiusLarge;
    if (m_look.border.isValid()) {
        painter.setPen(QPen(m_look.border, 1));
        painter.setBrush(m_look.background);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_look.background);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }

    const int frame = m_look.border.isValid() ? 1 : 0;
    const QRect inner =
        rect().adjusted(kMarginX + frame, kMarginY + frame, -kMarginX - frame, -kMarginY - frame);
    const QSize pill = pillSize();
    // The 1 makes up for QRect::right() being the last pixel inside, so the pill ends flush with
    // the inner area. It keeps its full width in a narrow band; the caption and figure give way
    // instead.
    const QRect pillRect(inner.right() + 1 - pill.width(),
                         inner.top() + (inner.height() - pill.height()) / 2, pill.width(),
                         pill.height());
    if (!m_pill.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_look.pillBackground);
        const qreal round = qMin<qreal>(radius, pill.height() / 2.0);
        painter.drawRoundedRect(pillRect, round, round);
        painter.setFont(m_pillFont);
        painter.setPen(m_look.pillText);
        painter.drawText(pillRect, Qt::AlignCenter, m_pill);
    }

    // The texts stand at the top of the area left of the pill, the figure elided when narrow.
    const QFontMetrics caption(m_captionFont);
    const QFontMetrics figure(m_figureFont);
    const int textsHeight = caption.height() + kLineGap + figure.height();
    // At the hinted width of 220 in the example above, the pill starts at 146 and this gives 146 -
    // 6 - 20 = 120, just what the texts need.
    const int textsWidth = qMax(0, pillRect.left() - kPillGap - inner.left());
    // Spare height is split above and below the two texts; with none to spare they start at the
    // inner top.
    const int top = inner.top() + qMax(0, (inner.height() - textsHeight) / 2);
    painter.setFont(m_captionFont);
    painter.setPen(m_look.caption);
    painter.drawText(QRect(inner.left(), top, textsWidth, caption.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     caption.elidedText(m_caption, Qt::ElideRight, textsWidth));
    painter.setFont(m_figureFont);
    painter.setPen(m_look.figure);
    painter.drawText(
        QRect(inner.left(), top + caption.height() + kLineGap, textsWidth, figure.height()),
        Qt::AlignLeft | Qt::AlignVCenter, figure.elidedText(m_figure, Qt::ElideRight, textsWidth));
}
