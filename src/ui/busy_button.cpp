#include "ui/busy_button.h"

#include "ui/busy_ring.h"

#include <QEvent>
#include <QPointer>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <exception>

BusyButton::BusyButton(QWidget *parent)
    : BusyButton(QString(), parent) {}

BusyButton::BusyButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
    , m_ring(new BusyRing(this)) {
    setObjectName(QStringLiteral("busyButton"));
    m_ring->hide();
    updateRingColour();
}

void BusyButton::setBusy(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy) {
        m_enabledBeforeBusy = isEnabled();
        // A disabled button cannot keep the keyboard, and Qt would hand it on to the next control
        // in the window's chain (the drawer, from a form's last button): the button's holder keeps
        // it instead, unseen, so that a page closed by the work hands it back to its opener and a
        // failed work gives it back to the button.
        m_focusHolder = window()->focusWidget() == this ? parentWidget() : nullptr;
        if (m_focusHolder)
            m_focusHolder->setFocus(Qt::OtherFocusReason);
        setEnabled(false);
        placeRing();
        m_ring->show();
        m_ring->start();
    } else {
        m_ring->stop();
        m_ring->hide();
        setEnabled(m_enabledBeforeBusy);
        if (m_focusHolder && window()->focusWidget() == m_focusHolder && isEnabled() && isVisible())
            setFocus(Qt::OtherFocusReason);
        m_focusHolder = nullptr;
    }
    // The theme may style a busy button differently.
    style()->unpolish(this);
    style()->polish(this);
    update();
    emit busyChanged(busy);
}

void BusyButton::setRingColor(const QColor &color) {
    m_ringColor = color;
    updateRingColour();
}

QCoro::Task<> BusyButton::runBusy(std::function<QCoro::Task<>()> work) {
    if (m_busy || !work)
        co_return;
    QPointer<BusyButton> self(this);
    setBusy(true);
    std::exception_ptr failure;
    try {
        co_await work();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        self->setBusy(false);
    if (failure)
        std::rethrow_exception(failure);
}

bool BusyButton::event(QEvent *event) {
    // Someone may enable the button while its work runs; presses still wait for the end.
    if (m_busy) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
            return true;
        default:
            break;
        }
    }
    return QPushButton::event(event);
}

void BusyButton::paintEvent(QPaintEvent *event) {
    if (!m_busy) {
        QPushButton::paintEvent(event);
        return;
    }
    // The button's face without its text and icon; the ring is drawn by its own child widget.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);
}

void BusyButton::resizeEvent(QResizeEvent *event) {
    QPushButton::resizeEvent(event);
    placeRing();
}

void BusyButton::changeEvent(QEvent *event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        updateRingColour();
}

void BusyButton::placeRing() {
    const int side = qBound(12, height() - 16, 22);
    m_ring->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
}

void BusyButton::updateRingColour() {
    // The ring keeps the enabled text colour although the busy button is disabled.
    m_ring->setColor(m_ringColor.isValid()
                         ? m_ringColor
                         : palette().color(QPalette::Active, QPalette::ButtonText));
}
