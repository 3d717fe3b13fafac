#include "widgets/strip_scroll.h"

#include "core/app_theme.h"
#include "ui/app_icon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

namespace {
constexpr int kArrowSize = 28;
constexpr int kArrowInset = 4;
} // namespace

StripScroll *StripScroll::install(QScrollArea *area) {
    return new StripScroll(area);
}

StripScroll::StripScroll(QScrollArea *area)
    : QObject(area)
    , m_area(area) {
    setObjectName(QStringLiteral("stripScroll"));
    m_left = makeArrow(false);
    m_right = makeArrow(true);
    QScrollBar *bar = area->horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &StripScroll::follow);
    connect(bar, &QScrollBar::rangeChanged, this, &StripScroll::follow);
    area->installEventFilter(this);
    area->viewport()->installEventFilter(this);
    follow();
}

QToolButton *StripScroll::makeArrow(bool right) {
    auto *arrow = new QToolButton(m_area);
    arrow->setObjectName(right ? QStringLiteral("stripScrollRight")
                               : QStringLiteral("stripScrollLeft"));
    arrow->setIcon(
        AppIcon::icon(right ? QStringLiteral("chevron-right") : QStringLiteral("chevron-left"),
                      AppTheme::primary, 18));
    arrow->setFixedSize(kArrowSize, kArrowSize);
    arrow->setCursor(Qt::PointingHandCursor);
    // The pointer's way to the steps beyond; the keyboard reaches every step by Tab already.
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setToolTip(right ? QStringLiteral("More steps") : QStringLiteral("Earlier steps"));
    arrow->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QToolButton { background: @white; border: 1px solid @border;"
                       " border-radius: %1px; }"
                       " QToolButton:hover { background: @pageBackground; }")
            .arg(kArrowSize / 2)));
    connect(arrow, &QToolButton::clicked, this, [this, right] { step(right ? 1 : -1); });
    arrow->hide();
    return arrow;
}

void StripScroll::watch(QWidget *part) {
    if (part)
        part->installEventFilter(this);
}

void StripScroll::follow() {
    const QScrollBar *bar = m_area->horizontalScrollBar();
    const QRect port = m_area->viewport()->geometry();
    const int y = port.top() + (port.height() - kArrowSize) / 2;
    m_left->move(port.left() + kArrowInset, y);
    m_right->move(port.right() + 1 - kArrowInset - kArrowSize, y);
    m_left->setVisible(bar->value() > bar->minimum());
    m_right->setVisible(bar->value() < bar->maximum());
    m_left->raise();
    m_right->raise();
}

void StripScroll::step(int direction) {
    QScrollBar *bar = m_area->horizontalScrollBar();
    // Most of a width, so that the step cut at the edge shows whole after the move.
    const int by = qMax(bar->singleStep(), m_area->viewport()->width() * 3 / 4);
    bar->setValue(bar->value() + direction * by);
}

bool StripScroll::wheel(QEvent *event) {
    auto *wheel = static_cast<QWheelEvent *>(event);
    QScrollBar *bar = m_area->horizontalScrollBar();
    const QPoint angle = wheel->angleDelta();
    // The page's wheel: kept from the row's own area (which would move its few pixels of height)
    // and passed on to the widgets the row stands in.
    const auto toThePage = [wheel] {
        wheel->ignore();
        return true;
    };
    // The row is moved on purpose only: a sideways wheel, or Shift held. A plain wheel is the
    // page's, which would otherwise stop each time the row passed under the pointer.
    const bool sideways = qAbs(angle.x()) > qAbs(angle.y());
    if (!sideways && !(wheel->modifiers() & Qt::ShiftModifier))
        return toThePage();
    const int delta = sideways ? angle.x() : angle.y();
    if (bar->maximum() <= bar->minimum() || delta == 0)
        return toThePage();
    // Down or right goes on along the row; at its end the page takes the wheel.
    const int wanted =
        qBound(bar->minimum(), bar->value() - delta * bar->singleStep() * 3 / 120, bar->maximum());
    if (wanted == bar->value())
        return toThePage();
    bar->setValue(wanted);
    wheel->accept();
    return true;
}

bool StripScroll::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_area) {
        // After whatever else follows the area's size (the fades over its ends raise themselves).
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
            QMetaObject::invokeMethod(this, &StripScroll::follow, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Wheel:
        return watched == m_area->viewport() && wheel(event);
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = true;
            m_dragging = false;
            m_pressAt = mouse->globalPosition().toPoint();
            m_pressValue = m_area->horizontalScrollBar()->value();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_pressed || !(mouse->buttons() & Qt::LeftButton))
            break;
        const int dx = mouse->globalPosition().toPoint().x() - m_pressAt.x();
        if (!m_dragging && qAbs(dx) < QApplication::startDragDistance())
            break;
        if (!m_dragging) {
            m_dragging = true;
            // A drag is no press of the step it started on.
            if (auto *button = qobject_cast<QAbstractButton *>(watched))
                button->setDown(false);
        }
        m_area->horizontalScrollBar()->setValue(m_pressValue - dx);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const bool dragged = m_dragging;
        m_pressed = false;
        m_dragging = false;
        if (dragged) {
            if (auto *button = qobject_cast<QAbstractButton *>(watched))
                button->setDown(false);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
