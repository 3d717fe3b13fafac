/*
 * Draws a gallery card that fades between a resting and a hovered look. Enter and leave events
 * drive one animation whose values pass through setHoverAmount, and that single number decides
 * both the border's colour and the depth of the shadow. The card paints just its own body; the
 * shadow falls beyond its edges, so the parent has to call paintShadows while painting itself,
 * with a painter in its own coordinates.
 */
#include "screens/billing/template_card_frame.h"

#include "core/app_theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

constexpr qreal kCardRadius = 10;

// Amount 0 gives `from` and 1 gives `to`, alpha included. Amounts outside that range could push a
// channel past what fromRgbF accepts, so setHoverAmount clamps first.
QColor mixed(const QColor &from, const QColor &to, qreal amount) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * amount,
                            from.greenF() + (to.greenF() - from.greenF()) * amount,
                            from.blueF() + (to.blueF() - from.blueF()) * amount,
                            from.alphaF() + (to.alphaF() - from.alphaF()) * amount);
}

} // namespace

TemplateCardFrame::TemplateCardFrame(bool chosen, QWidget *parent)
    : QFrame(parent)
    , m_chosen(chosen) {
    setObjectName(QStringLiteral("templateCard"));
    setAttribute(Qt::WA_Hover);
    m_change = new QVariantAnimation(this);
    m_change->setDuration(changeMs);
    connect(m_change, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setHoverAmount(value.toReal()); });
}

void TemplateCardFrame::setHoverAmount(qreal amount) {
    m_hoverAmount = qBound<qreal>(0, amount, 1);
    update();
    // The shadow lies outside the card: its parent paints it.
    if (parentWidget())
        parentWidget()->update(geometry().adjusted(-8, -8, 8, 12));
}

QColor TemplateCardFrame::borderColour() const {
    if (m_chosen)
        return AppTheme::primary;
    return mixed(AppTheme::templateBorder, AppTheme::label, m_hoverAmount);
}

bool TemplateCardFrame::event(QEvent *event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        const bool hovered = event->type() == QEvent::Enter;
        if (hovered != m_hovered) {
            m_hovered = hovered;
            m_change->stop();
            // Starting from the current amount avoids a jump: a pointer that leaves at 0.4 fades
            // back from 0.4, not from 1.
            m_change->setStartValue(m_hoverAmount);
            m_change->setEndValue(hovered ? 1.0 : 0.0);
            m_change->start();
            emit hoverChanged(hovered);
        }
    }
    return QFrame::event(event);
}

void TemplateCardFrame::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = m_chosen ? 1.5 : 1.0;
    // A stroke is centred on its path, so the box shrinks by half the pen (0.75 for the chosen
    // card) to keep the border from being clipped.
    const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.setPen(QPen(borderColour(), width));
    painter.setBrush(AppTheme::white);
    painter.drawRoundedRect(box, kCardRadius, kCardRadius);
}

void TemplateCardFrame::paintShadows(QPainter &painter, const QList<TemplateCardFrame *> &cards) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const TemplateCardFrame *card : cards) {
        if (!card || !card->isVisible())
            continue;
        // Rings fainter outwards and longer below; a hovered card's reach further and darker.
        const qreal depth = 1 + card->hoverAmount();
        const QRectF box = QRectF(card->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
        // At rest the depth is 1 and int(3.5) gives 3 rings; fully hovered it is 2 and int(6.5)
        // gives 6. The sixth ring reaches 6 pixels below the box, within the margin setHoverAmount
        // repaints.
        const int rings = int(3 * depth + 0.5);
        for (int ring = rings; ring >= 1; --ring) {
            QColor shade = AppTheme::cardShadow;
            shade.setAlphaF(qMin<qreal>(1, shade.alphaF() * depth * 1.5 / ring));
            QPainterPath band;
            band.setFillRule(Qt::OddEvenFill);
            band.addRoundedRect(box.adjusted(-ring / 2.0, -ring / 3.0, ring / 2.0, ring),
                                kCardRadius + ring / 2.0, kCardRadius + ring / 2.0);
            // With the odd-even rule this second shape cuts the card's area out of the band. Bands
            // all start at the card's edge and overlap, so the shadow is darkest there.
            band.addRoundedRect(box, kCardRadius, kCardRadius);
            painter.fillPath(band, shade);
        }
    }
    painter.restore();
}
