#include "records/common/elided_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString &text) {
    if (text == m_text)
        return;
    m_text = text;
    remeasure();
    updateGeometry();
    update();
}

void ElidedLabel::remeasure() {
    m_measured = false;
    m_lineHeight = -1;
    m_shownWidth = -1;
    m_shown.clear();
    m_cut.setText(QString());
}

void ElidedLabel::measure() const {
    if (m_measured)
        return;
    // Laid out once for both: its size is the width the layout asks for, and painting draws it.
    m_whole = QStaticText(m_text);
    m_whole.setTextFormat(Qt::PlainText);
    m_whole.prepare(QTransform(), font());
    m_textWidth = qRound(m_whole.size().width());
    m_measured = true;
}

QString ElidedLabel::displayedText() const {
    const int available = width();
    if (available != m_shownWidth) {
        measure();
        // A text that clearly fits (its rounded width below the room) is drawn whole: no cutting
        // to work out.
        m_shown = m_textWidth < available
                      ? m_text
                      : fontMetrics().elidedText(m_text, Qt::ElideRight, available);
        m_shownWidth = available;
    }
    return m_shown;
}

void ElidedLabel::setColor(const QColor &color) {
    m_color = color;
    update();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

QSize ElidedLabel::sizeHint() const {
    // A layout takes no width from a label whose width it ignores (the usual case): its text is
    // then laid out when it is painted, not for every label of a page, shown or not.
    if (sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
        return {0, lineHeight()};
    measure();
    return {m_textWidth + 1, lineHeight()};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, lineHeight()};
}

int ElidedLabel::lineHeight() const {
    if (m_lineHeight < 0)
        m_lineHeight = fontMetrics().height();
    return m_lineHeight;
}

void ElidedLabel::paintEvent(QPaintEvent *) {
    const QString shown = displayedText();
    if (shown.isEmpty())
        return;
    measure();
    const QStaticText *laidOut = &m_whole;
    if (shown != m_text) {
        if (m_cut.text() != shown) {
            m_cut.setText(shown);
            m_cut.setTextFormat(Qt::PlainText);
            m_cut.prepare(QTransform(), font());
        }
        laidOut = &m_cut;
    }
    // Placed in the rectangle as drawText would place one line.
    const QSizeF extent = laidOut->size();
    qreal x = 0;
    if (m_alignment & Qt::AlignRight)
        x = width() - extent.width();
    else if (m_alignment & Qt::AlignHCenter)
        x = (width() - extent.width()) / 2;
    qreal y = 0;
    if (m_alignment & Qt::AlignBottom)
        y = height() - extent.height();
    else if (m_alignment & Qt::AlignVCenter)
        y = (height() - extent.height()) / 2;
    QPainter painter(this);
    painter.setPen(m_color);
    painter.setFont(font());
    painter.drawStaticText(QPointF(x, y), *laidOut);
}

void ElidedLabel::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange) {
        remeasure();
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}
