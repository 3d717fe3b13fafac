/*
 * Sizes a pop-up window to its content, places it by an anchor and reports back through signals.
 * Size and position are worked out anew on each showUnder call. Escape and other ways of hiding it
 * all end in hideEvent, which emits closed(), so owners need to listen in one place only.
 */
#include "ui/picker_popup.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>

PickerPopup::PickerPopup(QWidget *owner)
    : QFrame(owner, Qt::Popup) {
    setFrameShape(QFrame::StyledPanel);
    setAttribute(Qt::WA_WindowPropagation);
    // A click outside only closes the pop-up; handing it on as well would reopen the pop-up when
    // the click lands on its own field.
    setAttribute(Qt::WA_NoMouseReplay);
}

void PickerPopup::showUnder(QWidget *anchor) {
    // Brings the layout up to date before its size hint is read.
    if (layout())
        layout()->activate();
    QSize size = sizeHint().expandedTo(minimumSizeHint());
    size.setWidth(qMax(size.width(), anchor->width()));
    if (m_maxHeight > 0)
        size.setHeight(qMin(size.height(), m_maxHeight));
    resize(size);

    const QPoint below = anchor->mapToGlobal(QPoint(0, anchor->height()));
    QPoint position = below;
    const QScreen *screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        if (position.y() + size.height() > available.bottom()) {
            // With the screen ending at 1000, a field from 950 to 980 and a pop-up 200 high, the
            // top goes to 750. Without room above either, it stays below.
            const int above = anchor->mapToGlobal(QPoint(0, 0)).y() - size.height();
            if (above >= available.top())
                position.setY(above);
        }
        position.setX(qBound(available.left(), position.x(),
                             qMax(available.left(), available.right() - size.width())));
    }
    move(position);
    show();
    raise();
    activateWindow();
}

void PickerPopup::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

bool PickerPopup::focusNextPrevChild(bool next) {
    emit tabbedOut(next);
    return true;
}

void PickerPopup::hideEvent(QHideEvent *event) {
    QFrame::hideEvent(event);
    emit closed();
}
