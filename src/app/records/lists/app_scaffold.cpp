/*
 * Lays out a page as a header above a stretching body and keeps the header's wide or narrow form
 * in step with the window. The constructor makes a first guess from the parent's window. Showing
 * the page, resizing it or resizing its window then measures again, the last through an event
 * filter on the window.
 */
#include "records/lists/app_scaffold.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "records/common/page_header.h"

#include <QEvent>
#include <QVBoxLayout>

AppScaffold::AppScaffold(Fields fields, QWidget *parent)
    : QWidget(parent)
    , m_currentRoute(fields.currentRoute) {
    setObjectName(QStringLiteral("appScaffold"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppTheme::pageBackground);
    setPalette(palette);

    PageHeaderFields header;
    header.title = fields.title;
    header.subtitle = fields.subtitle;
    header.onAdd = std::move(fields.onAdd);
    header.addTooltip = fields.addTooltip;
    header.actions = fields.actions;
    header.currentRoute = fields.currentRoute;
    // A first guess only: without a parent it is narrow, and showEvent corrects it once the page
    // sits in its real window.
    header.isWide = isWideWindow(parent);
    // Every page but the dashboard may go back (a page without a route name too).
    header.showBackButton = m_currentRoute != Routes::dashboard;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = PageHeader::make(std::move(header), this);
    column->addWidget(m_header);

    // A page without a body gets an empty widget, so the layout still has something to stretch
    // below the header.
    m_body = fields.body ? fields.body : new QWidget(this);
    m_body->setParent(this);
    auto *inset = new QVBoxLayout;
    // The outer margin and the body's own part add up to bodyInset: 4 inside leaves 11 outside,
    // while 20 is held to 15 and leaves 0.
    const int outside = bodyInset - qBound(0, fields.insetInsideBody, bodyInset);
    inset->setContentsMargins(outside, 0, outside, 0);
    inset->addWidget(m_body);
    column->addLayout(inset, 1);
}

// The breakpoint itself counts as wide: 1000 pixels answers true, 999 false.
bool AppScaffold::isWideWindow(const QWidget *context) {
    if (!context)
        return false;
    return context->window()->width() >= wideBreakpoint;
}

void AppScaffold::showEvent(QShowEvent *event) {
    // Follow the window this page now sits in: its width decides the header's layout.
    QWidget *top = window();
    // A page that is its own window needs no filter, as its resizeEvent tells the same. Showing it
    // again in the same window adds no second filter, and a move to another window takes the
    // filter off the old one.
    if (top != this && top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
    updateWidth();
    QWidget::showEvent(event);
}

void AppScaffold::resizeEvent(QResizeEvent *event) {
    updateWidth();
    QWidget::resizeEvent(event);
}

bool AppScaffold::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        updateWidth();
    // The resize is only observed; the base class's answer lets it go on to the window.
    return QWidget::eventFilter(watched, event);
}

void AppScaffold::updateWidth() {
    m_header->setWide(isWideWindow(this));
}
