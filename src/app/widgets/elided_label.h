#pragma once

#include "ui/ui_theme.h"

#include <QColor>
#include <QString>
#include <QWidget>

// One line of text cut with an ellipsis when it does not fit. text() is the whole text;
// displayedText() is what is drawn at the current width.
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text = QString(), QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString displayedText() const;

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    void setAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_text;
    QColor m_color = UiTheme::black;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
