#pragma once

#include <QColor>
#include <QFrame>

// The box that holds an overlay's content. Unless the style sheet styles it (by its objectName),
// it paints a plain white background with the given corner radius and an optional 1-pixel border,
// or nothing when it is told not to fill.
class OverlayFrame : public QFrame {
    Q_OBJECT
public:
    OverlayFrame(bool fillBackground, int radius, const QColor &border, QWidget *parent);

    bool fillsBackground() const { return m_fill; }
    int radius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_fill;
    int m_radius;
    QColor m_border;
};
