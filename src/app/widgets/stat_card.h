#pragma once

#include <QColor>
#include <QPainterPath>
#include <QString>
#include <QWidget>
#include <functional>

class ElidedLabel;
class QPainter;

// Draws the stat tile: a white body with a notch on its left edge and an arrow at the top of its
// right edge, wrapped by a tab in the accent colour, and a short accent bar along the bottom.
class StatCardPainter {
public:
    static QPainterPath bodyPath(qreal width, qreal height);
    static QPainterPath tabPath(qreal width, qreal height);
    // The accent bar along the bottom edge.
    static QRectF accentBar(qreal width, qreal height);
    // The accent colour blended 25 % of the way towards white.
    static QColor tabColor(const QColor &accent);

    static void paint(QPainter &painter, const QSizeF &size, const QColor &accent);
};

// The tappable tile of one summary figure: the title in upper case over the value, on the painted
// shape. A tap anywhere calls the handler.
class StatCard : public QWidget {
    Q_OBJECT
public:
    StatCard(const QString &title, const QString &value, const QColor &color,
             std::function<void()> onTap = {}, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QString value() const { return m_value; }
    void setValue(const QString &value);
    QColor color() const { return m_color; }
    ElidedLabel *titleLabel() const { return m_titleLabel; }
    ElidedLabel *valueLabel() const { return m_valueLabel; }

    QSize sizeHint() const override { return {200, 90}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_title;
    QString m_value;
    QColor m_color;
    std::function<void()> m_onTap;
    ElidedLabel *m_titleLabel;
    ElidedLabel *m_valueLabel;
    bool m_pressed = false;
};
