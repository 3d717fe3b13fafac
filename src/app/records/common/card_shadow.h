#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>

// A soft shadow under a rounded card. A drop-shadow effect on the card renders the whole card,
// every child included, into a picture and blurs it on each of its paints (a hover, a progress
// ring turning). This paints the shadow from below the card instead: one small blurred tile per
// look, its corners drawn as they are and its edges stretched along the card.
class CardShadow : public QWidget {
    Q_OBJECT
public:
    struct Look {
        int radius = 16;
        int blur = 16;
        QPoint offset{0, 4};
        QColor colour;
    };

    // Made beside `card`, under the same parent, and kept under it, in its place and size.
    CardShadow(QWidget *card, const Look &look);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QWidget *m_card;
    Look m_look;
};
