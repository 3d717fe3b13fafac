#include "widgets/drawer_list_fade.h"

#include "core/app_theme.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

DrawerListFade::DrawerListFade(QScrollArea *list, QWidget *drawer, Qt::Edge edge)
    : QWidget(list)
    , m_list(list)
    , m_drawer(drawer)
    , m_edge(edge) {
    setObjectName(edge == Qt::BottomEdge ? QStringLiteral("drawerListFadeBottom")
                                         : QStringLiteral("drawerListFadeTop"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QScrollBar *bar = list->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this] { follow(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this] { follow(); });
    list->installEventFilter(this);
    follow();
}

bool DrawerListFade::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_list && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        follow();
    return QWidget::eventFilter(watched, event);
}

void DrawerListFade::paintEvent(QPaintEvent *) {
    // The drawer's gradient at the list's edge: the fade ends in exactly what is behind it.
    const int edgeY = mapTo(m_drawer, QPoint(0, m_edge == Qt::BottomEdge ? height() - 1 : 0)).y();
    const qreal at = m_drawer->height() > 1 ? qreal(edgeY) / (m_drawer->height() - 1) : 0;
    const QColor top = AppTheme::drawerTop;
    const QColor bottom = AppTheme::drawerBottom;
    const QColor solid = QColor::fromRgbF(top.redF() + (bottom.redF() - top.redF()) * at,
                                          top.greenF() + (bottom.greenF() - top.greenF()) * at,
                                          top.blueF() + (bottom.blueF() - top.blueF()) * at);
    QColor clear = solid;
    clear.setAlphaF(0);
    QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
    gradient.setColorAt(m_edge == Qt::BottomEdge ? 0 : 1, clear);
    gradient.setColorAt(m_edge == Qt::BottomEdge ? 1 : 0, solid);
    QPainter painter(this);
    painter.fillRect(rect(), gradient);
}

void DrawerListFade::follow() {
    const QScrollBar *bar = m_list->verticalScrollBar();
    const QRect port = m_list->viewport()->geometry();
    const int y = m_edge == Qt::BottomEdge ? port.bottom() + 1 - depth : port.top();
    setGeometry(port.left(), y, port.width(), depth);
    setVisible(m_edge == Qt::BottomEdge ? bar->value() < bar->maximum()
                                        : bar->value() > bar->minimum());
    raise();
    update();
}
