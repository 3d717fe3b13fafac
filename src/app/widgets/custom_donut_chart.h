#pragma once

#include <QWidget>

class QLabel;
class QPainter;

// Paints the services ring: paid share first from the top, clockwise, then the free share, each
// with a small gap after it; a full grey ring when the total is 0.
class DonutChartPainter {
public:
    static constexpr qreal strokeWidth = 24;
    static constexpr qreal gap = 0.05;

    struct Arc {
        QColor color;
        // Radians, clockwise from the top being -pi/2 (screen coordinates, y down).
        qreal start;
        qreal sweep;
    };

    // The arcs drawn for these figures; empty when the total is 0 (the grey ring is drawn then).
    static QList<Arc> arcs(int total, int freeServices, int paidServices);
    static void paint(QPainter &painter, const QSizeF &size, int total, int freeServices,
                      int paidServices);
};

// The donut of free against paid services with the total in its centre and a two-entry legend
// under it. The total is used as given; it need not equal the sum of the other two.
class CustomDonutChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int ringSize = 190;

    CustomDonutChart(int totalServices, int freeServices, int paidServices,
                     QWidget *parent = nullptr);

    int totalServices() const { return m_total; }
    int freeServices() const { return m_free; }
    int paidServices() const { return m_paid; }
    // The painted ring (with the total and its label in its centre).
    QWidget *ring() const { return m_ring; }

private:
    int m_total;
    int m_free;
    int m_paid;
    QWidget *m_ring;
};
