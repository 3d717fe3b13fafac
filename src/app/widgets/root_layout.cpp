#include "widgets/root_layout.h"
#include "core/route_names.h"
#include "core/utils/log_categories.h"

#include "core/app_theme.h"
#include "ui/navigator.h"
#include "ui/overlay_route.h"
#include "ui/route.h"
#include "ui/slide_out_drawer.h"
#include "widgets/app_drawer.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainterPath>
#include <QRegion>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

const QString RootLayout::initialRoute = Routes::dashboard;

namespace {

// Runs the slide-out drawer to its end; nothing is waited for and nothing may escape.
QCoro::Task<> runSlideOutDrawer(QWidget *context, QWidget *drawer) {
    try {
        // Made apart from the await: the options' temporaries must not live across the suspension.
        QCoro::Task<std::any> shown = showDrawer(context, drawer, DrawerOptions());
        co_await std::move(shown);
    } catch (const std::exception &error) {
        qCDebug(lcShell).noquote()
            << QStringLiteral("Drawer error: ") + QString::fromUtf8(error.what());
    } catch (...) {
        qCDebug(lcShell).noquote() << QStringLiteral("Drawer error");
    }
}

} // namespace

RootRouteObserver::RootRouteObserver(QObject *context, Callback onRouteChanged)
    : m_context(context)
    , m_onRouteChanged(std::move(onRouteChanged)) {}

void RootRouteObserver::didPush(const Route *route, const Route *) {
    notify(route);
}

void RootRouteObserver::didPop(const Route *, const Route *previousRoute) {
    notify(previousRoute);
}

void RootRouteObserver::didReplace(const Route *newRoute, const Route *) {
    notify(newRoute);
}

void RootRouteObserver::notify(const Route *route) {
    if (!route || !m_context)
        return;
    // Handed over after the current change has been fully made; queued calls keep their order.
    const QString name = route->hasSettings() ? route->name() : QString();
    QTimer::singleShot(0, m_context, [callback = m_onRouteChanged, name] { callback(name); });
}

RootLayout::RootLayout(ShellTables tables, QWidget *parent)
    : QWidget(parent)
    , m_tables(std::move(tables))
    , m_currentRoute(initialRoute)
    , m_routeObserver(this, [this](const QString &name) { onRouteChanged(name); }) {
    setObjectName(QStringLiteral("rootLayout"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, AppTheme::pageBackground);
    setPalette(background);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);

    m_dockBox = new QWidget(this);
    m_dockBox->setObjectName(QStringLiteral("dockedDrawer"));
    m_dockBox->setFixedWidth(dockedDrawerWidth);
    auto *dockLayout = new QVBoxLayout(m_dockBox);
    dockLayout->setContentsMargins(0, 0, 0, 0);
    dockLayout->setSpacing(0);
    m_dockBox->hide();
    m_row->addWidget(m_dockBox);

    // The same navigator serves both layouts, so its pages survive a change between them.
    m_navigator = new Navigator(this);
    m_navigator->setObjectName(QStringLiteral("innerNavigator"));
    m_navigator->installEventFilter(this);
    m_row->addWidget(m_navigator, 1);
    m_navigator->setOnGenerateRoute(m_tables.innerRoutes);
    m_navigator->addObserver(&m_routeObserver);
    m_navigator->setInitialRoute(initialRoute);

    updateLayout();
}

RootLayout::~RootLayout() {
    // The observer goes with this object: the navigator (deleted later, as a child) must not
    // call it any more.
    m_navigator->removeObserver(&m_routeObserver);
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
}

RootLayout *RootLayout::of(QWidget *context) {
    for (QWidget *widget = context; widget; widget = OverlayRoute::logicalParent(widget)) {
        if (auto *shell = qobject_cast<RootLayout *>(widget))
            return shell;
    }
    return nullptr;
}

AppDrawer *RootLayout::drawer() const {
    if (m_docked)
        return m_dockedDrawer;
    return m_slideOutDrawer && isDrawerOpen(const_cast<RootLayout *>(this)) ? m_slideOutDrawer
                                                                            : nullptr;
}

void RootLayout::openDrawer() {
    if (m_docked || !isVisible() || isDrawerOpen(this))
        return;
    // Built anew at each opening, with the current route's highlight.
    auto *drawer = new AppDrawer(m_tables.drawerEntries, m_currentRoute, false, m_navigator, this);
    m_slideOutDrawer = drawer;
    runSlideOutDrawer(this, drawer);
}

bool RootLayout::closeDrawer() {
    if (m_docked)
        return false;
    return ::closeDrawer(this);
}

void RootLayout::onRouteChanged(const QString &name) {
    if (name == m_currentRoute)
        return;
    m_currentRoute = name;
    if (m_dockedDrawer)
        m_dockedDrawer->setCurrentRoute(name);
    if (m_slideOutDrawer)
        m_slideOutDrawer->setCurrentRoute(name);
    emit currentRouteChanged(name);
}

void RootLayout::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    updateLayout();
}

void RootLayout::showEvent(QShowEvent *event) {
    // The window's width decides the layout: follow the window this shell now sits in.
    QWidget *top = window();
    if (top != this && top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
    QWidget::showEvent(event);
    updateLayout();
}

bool RootLayout::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize) {
        if (watched == m_watchedWindow)
            updateLayout();
        else if (watched == m_navigator)
            updateNavigatorMask();
    }
    return QWidget::eventFilter(watched, event);
}

void RootLayout::updateLayout() {
    const bool wide = window()->width() >= wideBreakpoint;
    if (m_layoutKnown && wide == m_docked)
        return;
    m_layoutKnown = true;
    setDocked(wide);
}

void RootLayout::setDocked(bool docked) {
    m_docked = docked;
    if (docked) {
        // The docked layout has no slide-out drawer.
        ::closeDrawer(this);
        if (!m_dockedDrawer) {
            m_dockedDrawer =
                new AppDrawer(m_tables.drawerEntries, m_currentRoute, true, m_navigator, m_dockBox);
            m_dockBox->layout()->addWidget(m_dockedDrawer);
        }
        m_dockBox->show();
    } else {
        m_dockBox->hide();
        // A docked drawer is built anew the next time the window is wide.
        delete m_dockedDrawer;
    }
    updateNavigatorMask();
}

void RootLayout::updateNavigatorMask() {
    if (!m_docked) {
        m_navigator->clearMask();
        return;
    }
    // Beside the docked drawer the pages have rounded corners on the left, square on the right.
    const QRectF box = QRectF(m_navigator->rect());
    if (box.isEmpty())
        return;
    const qreal radius = navigatorCornerRadius;
    QPainterPath path;
    path.moveTo(box.left() + radius, box.top());
    path.lineTo(box.right() + 1, box.top());
    path.lineTo(box.right() + 1, box.bottom() + 1);
    path.lineTo(box.left() + radius, box.bottom() + 1);
    path.arcTo(QRectF(box.left(), box.bottom() + 1 - 2 * radius, 2 * radius, 2 * radius), 270, -90);
    path.lineTo(box.left(), box.top() + radius);
    path.arcTo(QRectF(box.left(), box.top(), 2 * radius, 2 * radius), 180, -90);
    path.closeSubpath();
    m_navigator->setMask(QRegion(path.toFillPolygon().toPolygon()));
}
