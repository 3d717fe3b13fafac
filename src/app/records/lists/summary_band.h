#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// The coloured band over a list: a caption and a large figure at the left, a count in a pill at
// the right. It paints its texts itself, so that a list page's first show styles one widget for it
// instead of four.
class SummaryBand : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor background;
        // A one-pixel frame; none when invalid.
        QColor border{};
        QColor caption;
        QColor figure;
        QColor pillText;
        QColor pillBackground;
        // The pill's height; 0: its text's height and 4 pixels above and below.
        int pillHeight = 0;
        int pillPadding = 12;
    };

    SummaryBand(const QString &caption, const Look &look, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    QString figure() const { return m_figure; }
    QString pill() const { return m_pill; }
    void setFigure(const QString &figure);
    void setPill(const QString &pill);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QSize pillSize() const;
    void showText(QString &shown, const QString &text);
    void updateFonts();

    QString m_caption;
    QString m_figure;
    QString m_pill;
    Look m_look;
    QFont m_captionFont;
    QFont m_figureFont;
    QFont m_pillFont;
};
