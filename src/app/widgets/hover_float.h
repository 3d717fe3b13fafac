#pragma once

#include <QWidget>

class QEnterEvent;
class QHBoxLayout;
class QVariantAnimation;

// Slides the widget it holds a few pixels to the right while the pointer is over it, and back when
// the pointer leaves. The held widget keeps that room free on its right, so nothing is clipped.
class HoverFloat : public QWidget {
    Q_OBJECT
public:
    static constexpr int shift = 4;
    static constexpr int durationMs = 180;

    // `child` is taken over.
    explicit HoverFloat(QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    bool isHovered() const { return m_hovered; }
    // Whether the pointer is over it, told by whoever moved it under a still pointer (a scroll).
    void setHovered(bool hovered);
    // The current shift to the right, in pixels (between 0 and `shift`).
    qreal offset() const { return m_offset; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setOffset(qreal offset);

    QWidget *m_child;
    QHBoxLayout *m_layout;
    QVariantAnimation *m_animation;
    bool m_hovered = false;
    qreal m_offset = 0;
};
