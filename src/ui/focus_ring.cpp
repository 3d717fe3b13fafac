#include "ui/focus_ring.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

FocusRing *FocusRing::install(QWidget *window, const Look &look) {
    if (!window)
        return nullptr;
    if (FocusRing *ring = of(window)) {
        ring->m_look = look;
        ring->place();
        return ring;
    }
    return new FocusRing(window, look);
}

FocusRing *FocusRing::of(const QWidget *window) {
    return window ? window->findChild<FocusRing *>(QStringLiteral("focusRing"),
                                                   Qt::FindDirectChildrenOnly)
                  : nullptr;
}

FocusRing::FocusRing(QWidget *window, const Look &look)
    : QWidget(window)
    , m_window(window)
    , m_look(look) {
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // Keys and clicks anywhere decide whether the focus is the keyboard's; moves of the control
    // or of anything around it move the ring.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { follow(now); });
}

QWidget *FocusRing::target() const {
    return isVisible() ? m_target.data() : nullptr;
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!m_keyboard) {
            m_keyboard = true;
            follow(QApplication::focusWidget());
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        if (m_keyboard) {
            m_keyboard = false;
            place();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
        if (m_target && watched->isWidgetType() && watched != this) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget == m_target || widget->isAncestorOf(m_target))
                place();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool FocusRing::wanted(const QWidget *focused) const {
    return focused && m_window && focused != m_window && focused->window() == m_window &&
           !focused->property("ownFocusMark").toBool();
}

void FocusRing::follow(QWidget *focused) {
    m_target = wanted(focused) ? focused : nullptr;
    place();
}

void FocusRing::place() {
    if (!m_keyboard || !m_target || !m_window || !m_target->isVisible() ||
        m_target->window() != m_window) {
        hide();
        return;
    }
    const QRect control(m_target->mapTo(m_window, QPoint(0, 0)), m_target->size());
    const int reach = this->reach();
    const QRect ring = control.adjusted(-reach, -reach, reach, reach);
    // A scroll area shows only its viewport's part of what it holds: so much of the ring too.
    QRect shown = ring;
    for (QWidget *inner = m_target->parentWidget(); inner && inner != m_window;
         inner = inner->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(inner->parentWidget());
        if (area && area->viewport() == inner)
            shown &= QRect(inner->mapTo(m_window, QPoint(0, 0)), inner->size());
    }
    if (shown.isEmpty()) {
        hide();
        return;
    }
    m_ringRect = ring;
    setGeometry(shown);
    raise();
    show();
    update();
}

qreal FocusRing::radiusOf(const QWidget *target) const {
    const QVariant given = target->property("focusRingRadius");
    qreal radius = given.isValid() ? given.toReal() : m_look.radius;
    // The round icon buttons (the header's, a panel's close cross).
    if (!given.isValid() && qobject_cast<const QAbstractButton *>(target) &&
        qAbs(target->width() - target->height()) <= 1 && target->width() <= 48)
        radius = target->width() / 2.0;
    return qMin(radius, qMin(target->width(), target->height()) / 2.0);
}

void FocusRing::paintEvent(QPaintEvent *) {
    if (!m_target)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(m_ringRect.topLeft() - geometry().topLeft());
    const int reach = this->reach();
    const QRectF control(reach, reach, m_target->width(), m_target->height());
    const qreal radius = radiusOf(m_target);
    painter.setBrush(Qt::NoBrush);
    // The halo first, a pixel wide outside the ring: it parts the ring from a dark surface.
    const qreal haloOut = m_look.gap + m_look.width + 0.5;
    painter.setPen(QPen(m_look.halo, 1));
    painter.drawRoundedRect(control.adjusted(-haloOut, -haloOut, haloOut, haloOut),
                            radius + haloOut, radius + haloOut);
    const qreal ringOut = m_look.gap + m_look.width / 2.0;
    painter.setPen(QPen(m_look.ring, m_look.width));
    painter.drawRoundedRect(control.adjusted(-ringOut, -ringOut, ringOut, ringOut),
                            radius + ringOut, radius + ringOut);
}
