#include "main.h"
#include "core/utils/log_categories.h"

#include "app_entry.h"
#include "composition/app_routes.h"
#include "composition/state_holders.h"
#include "core/app_theme.h"
#include "platform/plugin_registry.h"
#include "platform/startup_fonts.h"
#include "records/api/api_client.h"
#include "records/api/storage_service.h"
#include "screens/auth/login_background.h"
#include "screens/auth/login_screen.h"
#include "services/api/auth_service.h"
#include "services/api/sign_out_resender.h"
#include "ui/navigator.h"
#include "ui/provider_root.h"
#include "ui/refreshable_scroll_area.h"
#include "ui/tab_stops.h"
#include "widgets/restart_widget.h"
#include "widgets/window_controls_overlay.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScroller>
#include <QScrollerProperties>
#include <QTextEdit>
#include <QVBoxLayout>
#include <chrono>
#include <exception>
#include <utility>

const QString BrindlecottApp::title = QStringLiteral("Kestrove - Car & Bike Workshop ERP");

namespace {

bool hasToken() {
    const std::optional<QString> token = StorageService::instance().getTokenSync();
    return token && !token->isEmpty();
}

// Shown in place of the application when a step of the start-up that everything needs fails.
void showStartupFailure(QWidget *host, const QString &what) {
    if (!host)
        return;
    auto *page = new QLabel(
        QStringLiteral("Kestrove could not start: %1. Please restart the application.").arg(what),
        host);
    page->setObjectName(QStringLiteral("startupFailurePage"));
    page->setAlignment(Qt::AlignCenter);
    page->setWordWrap(true);
    QLayout *layout = host->layout() ? host->layout() : new QVBoxLayout(host);
    layout->addWidget(page);
    // The window manager shows the window once the session store is read; when start-up stops
    // before that step (which must not run then), the failure must still be seen.
    if (!host->window()->isVisible())
        host->window()->show();
}

// A refused token ends the stored session; any other failure (no network, a time-out, a server
// fault, an unreadable answer) leaves it, and the holders' first requests report their own errors.
QCoro::Task<> checkStoredToken() {
    bool refused = false;
    try {
        co_await AuthService::instance().getProfile();
    } catch (const ApiException &error) {
        refused = error.statusCode == 401;
    } catch (...) {
    }
    if (!refused)
        co_return;
    try {
        co_await StorageService::instance().clearAuthSession();
    } catch (const std::exception &error) {
        qCDebug(lcShell).noquote()
            << QStringLiteral("Clearing the refused session failed: ") + failureDescription(error);
    }
}

// How long a start waits for the server's answer to a sign-out an earlier run could not settle,
// before it goes on (the sign-out is sent again later).
constexpr std::chrono::milliseconds kPendingSignOutWait{3000};

// A sign-out an earlier run could not settle is sent first: before any request of a session (and
// its token never opens one, StorageService::init).
QCoro::Task<> sendPendingSignOuts() {
    const QStringList tokens = StorageService::instance().signOutsToSend();
    if (!tokens.isEmpty())
        co_await SignOutResender::sendNow(tokens, kPendingSignOutWait);
}

// The keyring answered only after the first page was chosen (a locked one waits for its unlock
// prompt): a token it brings opens the session as at start, unless a login came first.
QCoro::Task<> adoptLateSession(QPointer<RestartWidget> root) {
    try {
        const bool adopted = co_await StorageService::instance().adoptPendingToken();
        co_await sendPendingSignOuts();
        if (!adopted)
            co_return;
        co_await checkStoredToken();
        if (root && hasToken())
            root->restart();
    } catch (...) {
        qCDebug(lcShell).noquote() << QStringLiteral("The keyring's late answer was not used");
    }
}

// The keyring answered the start with no token: a sign-out an earlier run left in its ended entry
// is read and sent once the first page shows.
QCoro::Task<> sendLateSignOuts() {
    try {
        co_await StorageService::instance().readEndedEntryLater();
        co_await sendPendingSignOuts();
    } catch (...) {
        qCDebug(lcShell).noquote() << QStringLiteral("The keyring's ended entry was not read");
    }
}

// Qt 6.4 never frees a gesture recognizer it unregisters, and QScroller::grabGesture registers
// one per target that is unregistered when the target goes: 16 bytes lost for every scroll area
// closed during a run. Every area shares one drag gesture instead, registered once through a
// target that lives as long as the process.
Qt::GestureType sharedDragGesture() {
    static QObject *const owner = new QObject;
    static const Qt::GestureType type =
        QScroller::grabGesture(owner, QScroller::LeftMouseButtonGesture);
    return type;
}

// The widget the last press of the left button went to, while it lives: a drag that starts on it
// and turns into scrolling releases it.
QPointer<QWidget> &pressedWidget() {
    static QPointer<QWidget> pressed;
    return pressed;
}

// The scrollers that a press of the left button put in their pressed state, until its release.
QList<QPointer<QScroller>> &pressedScrollers() {
    static QList<QPointer<QScroller>> pressed;
    return pressed;
}

// The scroller began to drag: the control the press went to lets go, far outside itself, so that a
// button is not left down and does not click, and a text field ends its selection.
void releasePressedInside(QWidget *viewport) {
    QWidget *pressed = pressedWidget();
    if (!pressed || !viewport->isAncestorOf(pressed))
        return;
    pressedWidget() = nullptr;
    const QPointF farAway(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);
    QMouseEvent release(QEvent::MouseButtonRelease, farAway, farAway, farAway, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // Straight to the widget: through the application the drag gesture would take it as the end
    // of the drag and swallow it.
    static_cast<QObject *>(pressed)->event(&release);
}

ProviderRoot *declaredRoot() {
    auto *root = new ProviderRoot;
    registerStateHolders(*root);
    return root;
}

} // namespace

QCoro::Task<> runApplication(QPointer<QWidget> host) {
    // The Qt application object (the UI engine) exists before the launcher calls in.
    try {
        co_await StorageService::instance().init();
    } catch (const std::exception &error) {
        qCDebug(lcShell).noquote()
            << QStringLiteral("Session store failed to load: ") + failureDescription(error);
        showStartupFailure(host, QStringLiteral("the session store could not be loaded"));
        co_return;
    } catch (...) {
        showStartupFailure(host, QStringLiteral("the session store could not be loaded"));
        co_return;
    }

    co_await sendPendingSignOuts();
    if (hasToken())
        co_await checkStoredToken();
    if (!host)
        co_return;

    try {
        PluginRegistry::instance().windowManager().ensureInitialized();
    } catch (const std::exception &error) {
        qCDebug(lcShell).noquote()
            << QStringLiteral("Window manager failed to initialise: ") + failureDescription(error);
        showStartupFailure(host, QStringLiteral("the window could not be prepared"));
        co_return;
    }

    QLayout *layout = host->layout() ? host->layout() : new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    try {
        auto *root =
            new RestartWidget([](QWidget *parent) { return new AppProviderRoot(parent); }, host);
        layout->addWidget(root);
        root->show();
        if (StorageService::instance().tokenPending())
            adoptLateSession(QPointer<RestartWidget>(root));
        else if (StorageService::instance().endedEntryUnread())
            sendLateSignOuts();
    } catch (const std::exception &error) {
        // Nobody awaits the start-up in the launcher: a failure must show, not vanish.
        qCDebug(lcShell).noquote()
            << QStringLiteral("The first page failed: ") + failureDescription(error);
        showStartupFailure(host, QStringLiteral("the first page could not be shown"));
    }
}

AppProviderRoot::AppProviderRoot(QWidget *parent)
    : ProviderScope(declaredRoot(), parent) {
    setObjectName(QStringLiteral("appProviderRoot"));
    setChild(buildAppChild(this));
}

AppProviderRoot::~AppProviderRoot() {
    delete child();
    delete root();
}

QString startupRoute() {
    return hasToken() ? AppRoutes::dashboardRoute : AppRoutes::loginRoute;
}

QWidget *buildAppChild(QWidget *parent) {
    const bool tokenExists = hasToken();
    const QString route = startupRoute();
    qCDebug(lcShell).noquote() << QStringLiteral("--- AUTHENTICATION CHECK ---");
    qCDebug(lcShell).noquote() << QStringLiteral("Storage: preferences store (via StorageService)");
    qCDebug(lcShell).noquote() << QStringLiteral("Token exists: ") +
                                      (tokenExists ? QStringLiteral("true")
                                                   : QStringLiteral("false"));
    qCDebug(lcShell).noquote() << QStringLiteral("Startup Route decided: ") + route;
    qCDebug(lcShell).noquote() << QString(29, QLatin1Char('-'));
    // Made inside the provider root, so that its first page finds the holders while being built,
    // and inside the overlay, so that the page is styled once, in the place where it is shown.
    auto *overlay = new WindowControlsOverlay(nullptr, parent);
    overlay->setChild(new BrindlecottApp(route, overlay));
    return overlay;
}

BrindlecottApp::BrindlecottApp(const QString &initialRoute, QWidget *parent)
    : QWidget(parent)
    , m_initialRoute(initialRoute)
    , m_previousPalette(QApplication::palette())
    , m_previousFont(QApplication::font()) {
    setObjectName(QStringLiteral("brindlecottApp"));
    // The theme, the locale and the scrolling belong to the whole window, so that overlays (which
    // the window holds, not this widget) share them.
    QWidget *top = parent ? parent->window() : this;
    AppTheme::lightTheme().applyTo(top);
    top->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    new AppScrollBehavior(top, this);
    try {
        PluginRegistry::instance().windowManager().setTitle(title);
    } catch (const std::exception &error) {
        qCDebug(lcShell).noquote()
            << QStringLiteral("Window title could not be set: ") + failureDescription(error);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_navigator = new Navigator(this);
    layout->addWidget(m_navigator);
    m_navigator->setOnGenerateRoute(&AppRoutes::onGenerateRoute);
    // The first page measures text: the font configuration the launcher loads meanwhile must be
    // there first.
    StartupFonts::wait();
    m_navigator->setInitialRoute(initialRoute);
}

BrindlecottApp::~BrindlecottApp() {
    // A restart makes the next element at once, which applies the theme again.
    QApplication::setPalette(m_previousPalette);
    QApplication::setFont(m_previousFont);
}

AppScrollBehavior::AppScrollBehavior(QWidget *window, QObject *parent)
    : QObject(parent)
    , m_window(window) {
    qApp->installEventFilter(this);
}

AppScrollBehavior::~AppScrollBehavior() {
    qApp->removeEventFilter(this);
}

bool AppScrollBehavior::appliesTo(const QAbstractScrollArea *area) {
    if (!area)
        return false;
    // Dragging in an editable text selects text; the refreshable area drags by itself.
    if (const auto *edit = qobject_cast<const QTextEdit *>(area); edit && !edit->isReadOnly())
        return false;
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(area); edit && !edit->isReadOnly())
        return false;
    if (qobject_cast<const RefreshableScrollArea *>(area))
        return false;
    if (area->property("keepsScrollBars").toBool())
        return false;
    return true;
}

void AppScrollBehavior::apply(QAbstractScrollArea *area) {
    if (!area || area->property("appScrollBehavior").toBool())
        return;
    area->setProperty("appScrollBehavior", true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area's own scroller follows the shared gesture's drags.
    QWidget *viewport = area->viewport();
    QScroller *scroller = QScroller::scroller(viewport);
    // Presses go to the widget under the pointer at once. Qt's own delay would hold each press
    // and send it again later to the widget it finds at the press's screen position, and on a
    // scaled screen (1.5, 2) Qt 6.4 finds none there: a short click on an entry, a radio button
    // or a field inside the area did nothing.
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
    scroller->setScrollerProperties(properties);
    QObject::connect(scroller, &QScroller::stateChanged, viewport,
                     [viewport, scroller](QScroller::State state) {
                         if (state == QScroller::Pressed)
                             pressedScrollers().append(scroller);
                         if (state == QScroller::Dragging)
                             releasePressedInside(viewport);
                     });
    viewport->grabGesture(sharedDragGesture());
}

bool AppScrollBehavior::skipsTabStop(QScrollArea *area, Qt::FocusReason reason) {
    // An area shows no focus of its own: Tab passes on to what it holds (or back past it), unless
    // nothing inside can take the keyboard (then the arrow keys scroll it from there).
    if ((reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) ||
        !TabStops::passesOn(area))
        return false;
    // The same key once more, from the area: it goes the way Tab goes from there (round an open
    // overlay, bringing the widget it reaches into view).
    QKeyEvent again(QEvent::KeyPress, reason == Qt::TabFocusReason ? Qt::Key_Tab : Qt::Key_Backtab,
                    Qt::NoModifier);
    QApplication::sendEvent(area, &again);
    return true;
}

bool AppScrollBehavior::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress && event->spontaneous() &&
        watched->isWidgetType()) {
        // The first widget a press reaches is the one under the pointer (its parents see copies).
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            pressedWidget() = static_cast<QWidget *>(watched);
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // An area's scroller sees the release before any filter does. One still pressed missed
        // it: the press opened a popup (a list's choices) and the release went there. Left
        // pressed, its drag gesture would swallow every wheel turn over the area.
        for (const QPointer<QScroller> &scroller : std::exchange(pressedScrollers(), {}))
            if (scroller && scroller->state() == QScroller::Pressed)
                scroller->stop();
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn) {
        auto *area = qobject_cast<QScrollArea *>(watched);
        if (area && area->window() == m_window)
            skipsTabStop(area, static_cast<QFocusEvent *>(event)->reason());
        return QObject::eventFilter(watched, event);
    }
    // Polished is not enough: an area polished before its page joined the window (a size asked of
    // it early) is caught when it is first shown there.
    if ((event->type() == QEvent::Polish || event->type() == QEvent::Show) && m_window) {
        auto *area = qobject_cast<QAbstractScrollArea *>(watched);
        if (area && area->window() == m_window && appliesTo(area))
            apply(area);
    }
    return QObject::eventFilter(watched, event);
}

void kestroveAppMain(QWidget *host) {
    // Most starts show the login page, and it fills the window: its background is made on a
    // worker thread while the session store loads and the page is built.
    if (host) {
        const QSize page = host->window()->size();
        LoginBackground::prepare(page, LoginScreen::panelGeometryFor(page),
                                 LoginScreen::panelLook());
        LoginScreen::prepareIcons(host->devicePixelRatioF());
    }
    runApplication(QPointer<QWidget>(host));
}
