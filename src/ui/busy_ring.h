#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QWidget>

class QTimer;

// A spinning progress ring. While not spinning it can show how far a gesture has got (an arc of
// the given fraction), which the pull-to-refresh indicator uses.
class BusyRing : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth)

public:
    explicit BusyRing(QWidget *parent = nullptr);

    bool isSpinning() const { return m_spinning; }
    void start();
    void stop();

    // 0..1: the part of the ring drawn while not spinning.
    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);

    // An invalid colour (the default) draws in the palette's text colour.
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);

    QSize sizeHint() const override { return {20, 20}; }

    // Draws one frame of the ring into rect.
    static void paintRing(QPainter &painter, const QRectF &rect, const QColor &color,
                          qreal lineWidth, qreal startDegrees, qreal spanDegrees);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer = nullptr;
    QElapsedTimer m_clock;
    bool m_spinning = false;
    qreal m_progress = 0;
    QColor m_color;
    qreal m_lineWidth = 2.5;
};
