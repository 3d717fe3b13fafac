#pragma once

#include <QColor>
#include <QWidget>

// A round sample of a paint colour, 50 pixels across with a 2-pixel grey border; a click (or
// Enter or Space while it has the focus) reports `clicked`.
class ColorPreviewCircle : public QWidget {
    Q_OBJECT
public:
    explicit ColorPreviewCircle(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QColor m_color;
};
