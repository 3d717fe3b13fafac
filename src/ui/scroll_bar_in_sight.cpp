#include "ui/scroll_bar_in_sight.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The part of `widget` the page shows, in the page viewport's coordinates.
QRect shownIn(const QWidget *widget, const QWidget *viewport) {
    const QRect placed(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
    return placed & viewport->rect();
}

} // namespace

ScrollBarInSight *ScrollBarInSight::install(QWidget *view, QScrollBar *bar) {
    return new ScrollBarInSight(view, bar);
}

ScrollBarInSight::ScrollBarInSight(QWidget *view, QScrollBar *bar)
    : QObject(view)
    , m_view(view)
    , m_bar(bar)
    , m_follower(new QScrollBar(Qt::Horizontal, view)) {
    setObjectName(QStringLiteral("scrollBarInSightFollower"));
    m_follower->setObjectName(QStringLiteral("scrollBarInSight"));
    m_follower->setFocusPolicy(Qt::NoFocus);
    m_follower->hide();
    connect(bar, &QScrollBar::rangeChanged, this, [this] { place(); });
    connect(bar, &QScrollBar::valueChanged, m_follower, &QScrollBar::setValue);
    connect(m_follower, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
    view->installEventFilter(this);
    bar->installEventFilter(this);
    findPage();
}

void ScrollBarInSight::findPage() {
    for (const QPointer<QWidget> &watched : std::as_const(m_watched))
        if (watched)
            watched->removeEventFilter(this);
    m_watched.clear();
    if (m_page)
        disconnect(m_page->verticalScrollBar(), nullptr, this, nullptr);
    m_page = nullptr;
    // Every widget between the view and the page: any of them moving moves the view in the page.
    for (QWidget *up = m_view->parentWidget(); up; up = up->parentWidget()) {
        if (auto *page = qobject_cast<QScrollArea *>(up)) {
            m_page = page;
            break;
        }
        up->installEventFilter(this);
        m_watched.append(up);
    }
    if (!m_page)
        return;
    m_page->viewport()->installEventFilter(this);
    m_watched.append(m_page->viewport());
    connect(m_page->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
}

bool ScrollBarInSight::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::ParentChange:
        if (watched == m_view || m_watched.contains(watched))
            findPage();
        place();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        place();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ScrollBarInSight::place() {
    // The two bars move each other: a hidden follower keeps the bar's range too, or it would
    // hold the bar back to its own stale end.
    if (m_bar) {
        m_follower->setRange(m_bar->minimum(), m_bar->maximum());
        m_follower->setPageStep(m_bar->pageStep());
        m_follower->setSingleStep(m_bar->singleStep());
        m_follower->setValue(m_bar->value());
    }
    if (!m_bar || !m_page || !m_view->isVisible()) {
        m_follower->hide();
        return;
    }
    const QWidget *viewport = m_page->viewport();
    const bool inUse = m_bar->isVisibleTo(m_view->window()) && m_bar->maximum() > m_bar->minimum();
    const QRect barShown = shownIn(m_bar, viewport);
    const QRect barPlaced(m_bar->mapTo(viewport, QPoint(0, 0)), m_bar->size());
    const QRect viewShown = shownIn(m_view, viewport);
    const int height = m_follower->sizeHint().height();
    if (!inUse || barShown == barPlaced || viewShown.height() < 2 * height) {
        m_follower->hide();
        return;
    }
    // Along the bottom of what the page shows of the view, as wide as the bar it stands for.
    const QPoint barInView = m_view->mapFromGlobal(m_bar->mapToGlobal(QPoint(0, 0)));
    const int bottom = m_view->mapFrom(viewport, viewShown.bottomLeft()).y();
    m_follower->setGeometry(barInView.x(), bottom + 1 - height, m_bar->width(), height);
    m_follower->show();
    m_follower->raise();
}
