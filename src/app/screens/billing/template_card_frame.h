#pragma once

#include <QFrame>
#include <QList>

class QPainter;
class QVariantAnimation;

// One card of the invoice-template gallery: white with rounded corners, its border navy and
// 1.5 pixels wide for the chosen template, else light grey turning slate while the pointer is
// over it. Border and shadow change over 150 milliseconds (`hoverAmount` runs from 0 to 1); the
// card's parent paints the shadows (`paintShadows`), in the gap around the cards. `hoverChanged`
// tells whether the pointer is over the card.
class TemplateCardFrame : public QFrame {
    Q_OBJECT
    Q_PROPERTY(qreal hoverAmount READ hoverAmount WRITE setHoverAmount)
public:
    static constexpr int changeMs = 150;

    TemplateCardFrame(bool chosen, QWidget *parent = nullptr);

    bool isChosen() const { return m_chosen; }
    bool isHovered() const { return m_hovered; }
    qreal hoverAmount() const { return m_hoverAmount; }
    void setHoverAmount(qreal amount);
    // The border's colour now (between the resting and the hovered one while changing).
    QColor borderColour() const;

    // Each card's soft shadow, deeper the more it is hovered, painted by the cards' parent.
    static void paintShadows(QPainter &painter, const QList<TemplateCardFrame *> &cards);

signals:
    void hoverChanged(bool hovered);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_chosen = false;
    bool m_hovered = false;
    qreal m_hoverAmount = 0;
    QVariantAnimation *m_change = nullptr;
};
