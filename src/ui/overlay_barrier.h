#pragma once

#include <QColor>
#include <QWidget>

// The dimmed layer under an overlay's box: it fills the window, swallows the clicks meant for the
// page below and reports a tap (press and release on it).
class OverlayBarrier : public QWidget {
    Q_OBJECT
public:
    OverlayBarrier(const QColor &color, qreal opacity, QWidget *parent);

    QColor color() const { return m_color; }
    qreal opacity() const { return m_opacity; }
    // 0 to 1: how far the barrier has faded in.
    void setVisibility(qreal factor);
    qreal visibility() const { return m_factor; }

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_color;
    qreal m_opacity;
    qreal m_factor = 0;
    bool m_pressed = false;
};
