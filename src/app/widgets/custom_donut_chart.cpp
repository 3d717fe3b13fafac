#include "widgets/custom_donut_chart.h"

#include "core/app_theme.h"
#include "records/common/record_ui.h"
#include "records/common/styled_label.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QtMath>

namespace {

constexpr QColor kPaid = AppTheme::chartPaid;
constexpr QColor kFree = AppTheme::focusSky;
constexpr QColor kEmpty = AppTheme::chartEmpty;
constexpr QColor kDonutDark = AppTheme::appBarForeground;
constexpr QColor kDonutGrey = AppTheme::label;

// The square that holds the painted ring.
class DonutRing : public QWidget {
public:
    DonutRing(int total, int freeServices, int paidServices, QWidget *parent)
        : QWidget(parent)
        , m_total(total)
        , m_free(freeServices)
        , m_paid(paidServices) {
        setObjectName(QStringLiteral("donutRing"));
        setFixedSize(CustomDonutChart::ringSize, CustomDonutChart::ringSize);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        DonutChartPainter::paint(painter, QSizeF(size()), m_total, m_free, m_paid);
    }

private:
    int m_total;
    int m_free;
    int m_paid;
};

QWidget *legendEntry(const QString &name, const QColor &colour, int count, QWidget *parent) {
    auto *entry = new QWidget(parent);
    auto *row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(RecordUi::colourMark(colour, QSize(14, 14), 3, entry), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *number = styledLabel(QString::number(count), 16, QFont::ExtraBold, kDonutDark, entry);
    number->setObjectName(QStringLiteral("legendCount"));
    texts->addWidget(number);
    auto *caption = styledLabel(name, 11, QFont::Normal, kDonutGrey, entry);
    caption->setObjectName(QStringLiteral("legendLabel"));
    texts->addWidget(caption);
    row->addLayout(texts);
    return entry;
}

} // namespace

QList<DonutChartPainter::Arc> DonutChartPainter::arcs(int total, int freeServices,
                                                      int paidServices) {
    if (total == 0)
        return {};
    const qreal top = -M_PI / 2;
    const qreal paidShare = qreal(paidServices) / total * 2 * M_PI;
    const qreal freeShare = qreal(freeServices) / total * 2 * M_PI;
    return {{kPaid, top, paidShare - gap}, {kFree, top + paidShare, freeShare - gap}};
}

void DonutChartPainter::paint(QPainter &painter, const QSizeF &size, int total, int freeServices,
                              int paidServices) {
    const QPointF centre(size.width() / 2, size.height() / 2);
    const qreal radius = size.width() / 2 - 12;
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QList<Arc> drawn = arcs(total, freeServices, paidServices);
    if (drawn.isEmpty()) {
        painter.setPen(QPen(kEmpty, strokeWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawEllipse(circle);
        painter.restore();
        return;
    }
    for (const Arc &arc : drawn) {
        // Qt's angles run counter-clockwise in 1/16 degrees: a clockwise sweep on screen is
        // negative, and the start angle changes sign with the y axis.
        const int start = qRound(-qRadiansToDegrees(arc.start) * 16);
        const int sweep = qRound(-qRadiansToDegrees(arc.sweep) * 16);
        painter.setPen(QPen(arc.color, strokeWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(circle, start, sweep);
    }
    painter.restore();
}

CustomDonutChart::CustomDonutChart(int totalServices, int freeServices, int paidServices,
                                   QWidget *parent)
    : QWidget(parent)
    , m_total(totalServices)
    , m_free(freeServices)
    , m_paid(paidServices) {
    setObjectName(QStringLiteral("customDonutChart"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_ring = new DonutRing(totalServices, freeServices, paidServices, this);
    auto *centre = new QVBoxLayout(m_ring);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);
    centre->addStretch(1);
    auto *total =
        styledLabel(QString::number(totalServices), 32, QFont::ExtraBold, kDonutDark, m_ring);
    total->setObjectName(QStringLiteral("donutTotal"));
    total->setAlignment(Qt::AlignCenter);
    centre->addWidget(total);
    auto *caption =
        styledLabel(QStringLiteral("Total Services"), 12, QFont::DemiBold, kDonutGrey, m_ring);
    caption->setObjectName(QStringLiteral("donutTotalLabel"));
    caption->setAlignment(Qt::AlignCenter);
    centre->addWidget(caption);
    centre->addStretch(1);
    column->addWidget(m_ring, 0, Qt::AlignHCenter);

    column->addSpacing(20);
    auto *legend = new QHBoxLayout;
    legend->setSpacing(28);
    legend->addStretch(1);
    legend->addWidget(legendEntry(QStringLiteral("Free Services"), kFree, freeServices, this));
    legend->addWidget(legendEntry(QStringLiteral("Paid Services"), kPaid, paidServices, this));
    legend->addStretch(1);
    column->addLayout(legend);
    column->addStretch(1);
}
