/*
 * Draws a ring that either spins or stands still as an arc of m_progress. While it spins, the
 * timer only asks for repaints; paintEvent() works out the arc from the time elapsed on m_clock,
 * so late or dropped frames do not slow the turn. Both states draw through the static paintRing(),
 * which needs nothing from the widget.
 */
#include "ui/busy_ring.h"

#include <QPainter>
#include <QTimer>
#include <cmath>

namespace {
constexpr int frameMs = 16;
constexpr qreal turnMs = 1000.0; // one full turn per second
} // namespace

BusyRing::BusyRing(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("busyRing"));
    // Clicks go through to the widget beneath, so a ring laid over a button does not swallow them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer->setInterval(frameMs);
    connect(m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void BusyRing::start() {
    // Starting again while spinning must not restart the clock, or the arc would jump back to its
    // first position.
    if (m_spinning)
        return;
    m_spinning = true;
    m_clock.start();
    m_timer->start();
    update();
}

void BusyRing::stop() {
    if (!m_spinning)
        return;
    m_spinning = false;
    m_timer->stop();
    update();
}

void BusyRing::setProgress(qreal progress) {
    progress = qBound<qreal>(0, progress, 1);
    // qFuzzyCompare() is no use when a value is 0, so both sides are moved up by 1.
    if (qFuzzyCompare(progress + 1, m_progress + 1))
        return;
    m_progress = progress;
    update();
}

void BusyRing::setColor(const QColor &color) {
    m_color = color;
    update();
}

void BusyRing::setLineWidth(qreal width) {
    m_lineWidth = qMax<qreal>(0.5, width);
    update();
}

void BusyRing::paintRing(QPainter &painter, const QRectF &rect, const QColor &color,
                         qreal lineWidth, qreal startDegrees, qreal spanDegrees) {
    if (spanDegrees <= 0 || rect.isEmpty())
        return;
    QPen pen(color, lineWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path: a width of 2.5 needs 1.25 pixels on each side to stay inside
    // rect.
    const qreal inset = lineWidth / 2;
    const QRectF arcRect = rect.adjusted(inset, inset, -inset, -inset);
    // Qt measures arcs in sixteenths of a degree, counter-clockwise; the ring turns clockwise.
    painter.drawArc(arcRect, qRound(-startDegrees * 16), qRound(-spanDegrees * 16));
    painter.restore();
}

void BusyRing::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QColor colour = m_color.isValid() ? m_color : palette().color(QPalette::WindowText);
    const qreal side = qMin(width(), height());
    const QRectF rect((width() - side) / 2, (height() - side) / 2, side, side);
    if (m_spinning) {
        const qreal elapsed = qreal(m_clock.elapsed());
        // Zero degrees lies at three o'clock, so 90 is taken off to begin at the top; after 250 ms
        // the start has turned to 0.
        const qreal start = std::fmod(elapsed / turnMs * 360.0, 360.0) - 90;
        // The arc breathes between a quarter and three quarters of the ring.
        const qreal span = 180 + 90 * std::sin(elapsed / turnMs * 2 * M_PI / 1.5);
        // The span's sine takes 1.5 seconds, against one second for a turn: 270 degrees at 375 ms,
        // 90 at 1125 ms.
        paintRing(painter, rect, colour, m_lineWidth, start, span);
    } else {
        paintRing(painter, rect, colour, m_lineWidth, -90, 360 * m_progress);
    }
}
