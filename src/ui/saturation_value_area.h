#pragma once

#include <QImage>
#include <QWidget>

// The square of a colour picker for one hue: saturation grows to the right, value (brightness)
// upwards; a ring marks the chosen point. Pressing or dragging moves the ring; the arrow keys move
// it by one per cent. The painted gradient is kept for as long as the hue and size stay.
class SaturationValueArea : public QWidget {
    Q_OBJECT

public:
    explicit SaturationValueArea(QWidget *parent = nullptr);

    // 0 to 360 degrees: the hue drawn.
    qreal hue() const { return m_hue; }
    void setHue(qreal hue);
    // 0 to 1 each.
    qreal saturation() const { return m_saturation; }
    qreal value() const { return m_value; }
    // Moves the ring without telling anyone.
    void setSaturationValue(qreal saturation, qreal value);

    // The point of the area that stands for this saturation and value.
    QPoint pointOf(qreal saturation, qreal value) const;

signals:
    // The user moved the ring.
    void moved(qreal saturation, qreal value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pickAt(QPointF point);
    void moveTo(qreal saturation, qreal value);
    const QImage &gradient();

    qreal m_hue = 0;
    qreal m_saturation = 0;
    qreal m_value = 0;
    QImage m_cache;
    qreal m_cachedHue = -1;
};
