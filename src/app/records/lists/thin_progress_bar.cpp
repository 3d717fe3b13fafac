/*
 * Animates a loading stretch by letting a looping animation move m_at from 0 to 1 and repainting
 * at each step.
 */
#include "records/lists/thin_progress_bar.h"

#include "core/app_theme.h"

#include <QPainter>
#include <QVariantAnimation>

ThinProgressBar::ThinProgressBar(QWidget *parent)
    : QWidget(parent)
    , m_run(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("loadingBar"));
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_run->setStartValue(0.0);
    m_run->setEndValue(1.0);
    m_run->setDuration(1400);
    // -1 repeats without end, so only stop() in hideEvent ends the run; one pass takes 1400 ms.
    m_run->setLoopCount(-1);
    connect(m_run, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_at = value.toReal();
        update();
    });
}

void ThinProgressBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::primaryTint);
    // A stretch a third of the width long, running in from the left and out at the right.
    const qreal length = width() / 3.0;
    // At a width of 300 the stretch is 100 long and goes from -100 through 100 at the half to 300.
    // It is out of view at both ends, so the jump back is not seen.
    const qreal left = -length + m_at * (width() + length);
    painter.fillRect(QRectF(left, 0, length, height()), AppTheme::primary);
}

void ThinProgressBar::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    m_run->start();
}

void ThinProgressBar::hideEvent(QHideEvent *event) {
    m_run->stop();
    QWidget::hideEvent(event);
}
