#include "ui/focus_ring.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

FocusRing *FocusRing::install(QWidget *window, const Look &look) {
    if (!window)
        return nullptr;
    if (FocusRing *ring = of(window)) {
        ring->m_look = look;
        ring->m_colourFor = nullptr;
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
    if (m_choosing)
        return;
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
    // Chosen once per control: moves (a scrolled page) keep it. The grab it takes may lay out
    // and move widgets, which must not place the ring meanwhile.
    if (m_colourFor.data() != m_target.data()) {
        m_colourFor = m_target;
        m_choosing = true;
        m_colour = colourOver(ring, control);
        m_choosing = false;
    }
    m_ringRect = ring;
    setGeometry(shown);
    raise();
    show();
    update();
}

namespace {

double focusRingLuminance(const QColor &colour) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double focusRingContrast(double a, double b) {
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

} // namespace

QColor FocusRing::colourOver(const QRect &ring, const QRect &control) {
    if (!m_look.ringOnDark.isValid() || !m_window)
        return m_look.ring;
    // The window as it looks without the ring: four strips just outside the control.
    const bool wasShown = isVisible();
    if (wasShown)
        hide();
    const int band = ring.left() < control.left() ? control.left() - ring.left() : 1;
    const QRect strips[] = {
        QRect(ring.left(), ring.top(), ring.width(), band),
        QRect(ring.left(), control.bottom() + 1, ring.width(), band),
        QRect(ring.left(), control.top(), band, control.height()),
        QRect(control.right() + 1, control.top(), band, control.height()),
    };
    double sum = 0;
    qint64 count = 0;
    for (const QRect &strip : strips) {
        const QRect inside = strip & m_window->rect();
        if (inside.isEmpty())
            continue;
        const QImage picture = m_window->grab(inside).toImage();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                sum += focusRingLuminance(picture.pixelColor(x, y));
                ++count;
            }
    }
    if (count == 0)
        return m_look.ring;
    const double surface = sum / double(count);
    return focusRingContrast(focusRingLuminance(m_look.ringOnDark), surface) >
                   focusRingContrast(focusRingLuminance(m_look.ring), surface)
               ? m_look.ringOnDark
               : m_look.ring;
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
    painter.setPen(QPen(m_colour.isValid() ? m_colour : m_look.ring, m_look.width));
    painter.drawRoundedRect(control.adjusted(-ringOut, -ringOut, ringOut, ringOut),
                            radius + ringOut, radius + ringOut);
}
