#pragma once

#include <QWidget>

// A horizontal strip of every hue, left (0 degrees) to right (360), with a round thumb at the
// chosen one. Pressing or dragging moves the thumb; the arrow keys move it by one degree.
class HueSlider : public QWidget {
    Q_OBJECT

public:
    explicit HueSlider(QWidget *parent = nullptr);

    // 0 to 360 degrees.
    qreal hue() const { return m_hue; }
    // Moves the thumb without telling anyone.
    void setHue(qreal hue);

    QSize sizeHint() const override { return {300, 24}; }
    QSize minimumSizeHint() const override { return {60, 24}; }

signals:
    // The user moved the thumb.
    void hueMoved(qreal hue);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRectF track() const;
    void moveTo(qreal hue);

    qreal m_hue = 0;
};
