#pragma once

#include "ui/ui_theme.h"

#include <QColor>
#include <QStaticText>
#include <QString>
#include <QWidget>

// One line of text cut with an ellipsis when it does not fit. text() is the whole text;
// displayedText() is what is drawn at the current width.
//
// Layouts ask for the size hint many times and a page paints its labels often: the text's width
// and the cut text are measured once, and the cut text laid out once for drawing, and kept until
// the text, the font or the width changes. With its width ignored by layouts (the size policy it
// starts with) its hint gives no width, so that a label is laid out only once it is painted.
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
    // Forgets what was measured (the text or the font changed).
    void remeasure();
    // The text laid out and its full width, when first asked.
    void measure() const;
    int lineHeight() const;

    QString m_text;
    QColor m_color = UiTheme::black;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;

    mutable bool m_measured = false;
    mutable int m_textWidth = 0;
    mutable int m_lineHeight = -1;
    // The text as cut for `m_shownWidth` (-1: not cut yet).
    mutable int m_shownWidth = -1;
    mutable QString m_shown;
    // The whole text laid out in the label's font (its width is the text's width), and the cut
    // text when one is shown.
    mutable QStaticText m_whole;
    QStaticText m_cut;
};
