#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

// The coloured pill that shows a record's status: a dot and the text, coloured by what the status
// means (done, attention, under way, failed or closed, anything else).
class StatusBadge : public QWidget {
    Q_OBJECT
public:
    struct Colors {
        QColor text;
        QColor background;
    };

    explicit StatusBadge(const QString &status, qreal fontSize = 11.5, QWidget *parent = nullptr);

    // The colours for a status, chosen by its whole text in lower case (no trimming).
    static Colors colorsFor(const QString &status);
    // The pill's size, and the pill drawn in `box`, in `base` at `fontSize` pixels: for a row
    // painted whole that shows a status without a widget of its own.
    static QSize sizeFor(const QString &status, const QFont &base, qreal fontSize);
    static void paint(QPainter &painter, const QRect &box, const QString &status, const QFont &base,
                      qreal fontSize);

    QString status() const { return m_status; }
    QColor textColor() const { return m_colors.text; }
    QColor backgroundColor() const { return m_colors.background; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_status;
    qreal m_fontSize;
    Colors m_colors;
};
