/*
 * Builds and runs the sign-in page: its form, its painted background, the login itself and the
 * move on to the dashboard. Showing or resizing the page asks LoginBackground for a frame; it
 * lands in m_background, from which paintEvent draws the page and drawFrosted the panel. The
 * log-in button and Enter in either field lead to logIn, which waits for the AuthProvider and ends
 * in the dashboard or an error snack bar. The form is built first in the constructor, because the
 * event handlers and updateBusy use its widgets without checking them.
 */
#include "screens/auth/login_screen.h"
#include "core/route_names.h"
#include "core/utils/log_categories.h"

#include "core/app_exit.h"
#include "core/app_name.h"
#include "core/app_theme.h"
#include "providers/auth_provider.h"
#include "records/api/storage_service.h"
#include "records/common/message_dialog.h"
#include "screens/auth/login_background.h"
#include "ui/app_dialog.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"
#include "ui/providers.h"
#include "ui/snack_bar_host.h"
#include "widgets/painted_tick_check_box.h"

#include <QCheckBox>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

const QString LoginScreen::emptyLoginMessage =
    QStringLiteral("Please enter your email or mobile number");
const QString LoginScreen::emptyPasswordMessage = QStringLiteral("Please enter your password");
const QString LoginScreen::tokenKeptMessage =
    QStringLiteral("Signed out, but the keyring kept the session's key. It will not be used again "
                   "and is removed at the next start.");
const QString LoginScreen::tokenKeptUnmarkedMessage = QStringLiteral(
    "Signed out, but the keyring kept the session's key and neither the settings, the "
    "keyring nor the cache or runtime folder could mark it as ended: it is still stored there.");
const QString LoginScreen::serverUnconfirmedMessage = QStringLiteral(
    "The server has not confirmed the sign-out yet: it is sent again until it does.");

namespace {

constexpr QColor kPageNavy = AppTheme::loginBackground;
constexpr QColor kLoginNavy = AppTheme::primary;
constexpr QColor kErrorRed = AppTheme::error;
constexpr QColor kSuccessGreen = AppTheme::success;
constexpr QColor kLoginIconGrey = AppTheme::fieldIcon;

constexpr int kExitButtonSize = 44;
constexpr int kExitIconSize = 22;
constexpr int kFieldIconSize = 20;
constexpr int kExitButtonMargin = 20;

// The Exit button carries this value and Cancel an empty one, so confirmExit tells them apart by
// the type of the answer alone.
enum class LoginExitChoice { Exit };

// Handed to showAppDialog by confirmExit, which calls for the content under the dialog's own
// parent. A new button that should also end the program has to carry LoginExitChoice::Exit.
QWidget *loginExitDialogContent(QWidget *parent) {
    MessageDialog dialog;
    dialog.objectName = QStringLiteral("exitDialog");
    dialog.title = QStringLiteral("Exit %1?").arg(AppName::name);
    dialog.text = QStringLiteral("Are you sure you want to close the application?");
    dialog.buttons = {
        {QStringLiteral("Cancel"),
         QStringLiteral("exitDialogCancel"),
         AppTheme::ButtonStyle::Text,
         {}},
        {QStringLiteral("Exit"), QStringLiteral("exitDialogConfirm"), AppTheme::ButtonStyle::Danger,
         LoginExitChoice::Exit},
    };
    return dialog.build(parent);
}

} // namespace

// The frosted-glass panel: the blurred background behind it, a translucent white tint and border,
// all drawn with the background on a worker thread (LoginBackground).
class LoginPanel : public QFrame {
public:
    // The screen is also the parent and deletes the panel with itself, which is why a plain
    // pointer back to it is enough.
    LoginPanel(LoginScreen *screen)
        : QFrame(screen)
        , m_screen(screen) {
        setObjectName(QStringLiteral("loginPanel"));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        // The panel keeps no picture of its own: the screen holds the frame, so page and panel are
        // drawn from the same one.
        m_screen->drawFrosted(painter, rect());
    }

private:
    LoginScreen *m_screen;
};

LoginScreen::LoginScreen(QWidget *parent)
    : QWidget(parent) {
    // The window's one style sheet draws the page's widgets, selected by these object names: each
    // widget is polished once, when the page is shown.
    setObjectName(QStringLiteral("loginScreen"));
    setAutoFillBackground(false);
    // Every pixel is the picture's or navy: nothing beneath needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_panel = new LoginPanel(this);
    auto *panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(m_panel);
    scroll->setObjectName(QStringLiteral("loginPanelScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("loginForm"));
    content->setAutoFillBackground(false);
    buildForm(content);
    scroll->setWidget(content);
    panelLayout->addWidget(scroll);

    m_exitButton = new QToolButton(this);
    m_exitButton->setObjectName(QStringLiteral("exitButton"));
    m_exitButton->setToolTip(QStringLiteral("Exit Application"));
    m_exitButton->setFixedSize(kExitButtonSize, kExitButtonSize);
    m_exitButton->setIcon(AppIcon::icon(QStringLiteral("power"), kLoginIconGrey, kExitIconSize));
    m_exitButton->setIconSize(QSize(kExitIconSize, kExitIconSize));
    m_exitButton->setCursor(Qt::PointingHandCursor);
    connect(m_exitButton, &QToolButton::clicked, this, [this] { confirmExit(); });

    if (AuthProvider *auth = authProvider())
        connect(auth, &ChangeNotifier::changed, this, &LoginScreen::updateBusy);
    // Reads m_loginButton, so it has to come after buildForm.
    updateBusy();

    // Left to the event loop, not called here: it may replace the page or show a snack bar, and
    // both are looked up from the page's place in the window, which it does not have yet while it
    // is being constructed.
    QTimer::singleShot(0, this, &LoginScreen::afterFirstFrame);

    // Navy until the background of the page's size is made.
    setProperty("contentPending", true);
}

LoginScreen::~LoginScreen() = default;

void LoginScreen::buildForm(QWidget *content) {
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(0);
    // This stretch and the one after the button share the spare height, which centres the form in
    // a tall panel. In a low one they shrink to nothing and the scroll area takes over.
    column->addStretch(1);

    auto *title = new QLabel(QStringLiteral("Login please"), content);
    title->setObjectName(QStringLiteral("loginTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(30);
    titleFont.setWeight(QFont::ExtraBold);
    title->setFont(titleFont);
    column->addWidget(title, 0, Qt::AlignLeft);
    column->addSpacing(8);

    auto *accent = new QFrame(content);
    accent->setObjectName(QStringLiteral("loginTitleAccent"));
    accent->setFixedSize(48, 4);
    column->addWidget(accent, 0, Qt::AlignLeft);
    column->addSpacing(28);

    m_loginField = new AppTextField(content);
    m_loginField->setObjectName(QStringLiteral("loginField"));
    m_loginField->setHint(QStringLiteral("Input your user ID, Email or Mobile"));
    m_loginField->setPrefixIcon(
        AppIcon::icon(QStringLiteral("user"), kLoginIconGrey, kFieldIconSize));
    column->addWidget(m_loginField);
    column->addSpacing(16);

    m_passwordField = new AppTextField(content);
    m_passwordField->setObjectName(QStringLiteral("passwordField"));
    m_passwordField->setHint(QStringLiteral("Input your password"));
    m_passwordField->setPrefixIcon(
        AppIcon::icon(QStringLiteral("lock"), kLoginIconGrey, kFieldIconSize));
    m_passwordField->setPasswordMode(true);
    column->addWidget(m_passwordField);
    column->addSpacing(12);

    m_rememberMeBox = new PaintedTickCheckBox(QStringLiteral("Remember me"), content);
    m_rememberMeBox->setObjectName(QStringLiteral("rememberMeCheckBox"));
    // Set before the signal is connected below, so the starting value does not come back through
    // the handler.
    m_rememberMeBox->setChecked(m_rememberMe);
    m_rememberMeBox->setCursor(Qt::PointingHandCursor);
    QPalette boxPalette = m_rememberMeBox->palette();
    boxPalette.setColor(QPalette::WindowText, AppTheme::white);
    boxPalette.setColor(QPalette::Base, AppTheme::white);
    boxPalette.setColor(QPalette::Text, kLoginNavy);
    m_rememberMeBox->setPalette(boxPalette);
    // An undecided state counts as unticked.
    connect(m_rememberMeBox, &QCheckBox::stateChanged, this,
            [this](int state) { m_rememberMe = state == Qt::Checked; });
    column->addWidget(m_rememberMeBox, 0, Qt::AlignLeft);
    column->addSpacing(24);

    m_loginButton = new BusyButton(QStringLiteral("LOG IN"), content);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_loginButton->setFixedHeight(48);
    m_loginButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_loginButton->setRingColor(AppTheme::white);
    m_loginButton->setCursor(Qt::PointingHandCursor);
    // The button, or Enter in either field, logs in (as a desktop user expects); logIn itself
    // refuses a second login while one runs.
    m_loginButton->setAutoDefault(false);
    m_loginButton->setDefault(false);
    connect(m_loginButton, &QPushButton::clicked, this, [this] { logIn(); });
    connect(m_loginField, &AppTextField::returnPressed, this, [this] { logIn(); });
    connect(m_passwordField, &AppTextField::returnPressed, this, [this] { logIn(); });
    column->addWidget(m_loginButton);
    column->addStretch(1);
}

// The names, colours and sizes have to match those buildForm and the constructor use; an icon
// prepared with other values is not the one the first frame needs. The flag is true for the field
// that is in password mode.
void LoginScreen::prepareIcons(qreal pixelRatio) {
    AppTextField::prepareIcons(QStringLiteral("user"), kLoginIconGrey, kFieldIconSize, false,
                               pixelRatio);
    AppTextField::prepareIcons(QStringLiteral("lock"), kLoginIconGrey, kFieldIconSize, true,
                               pixelRatio);
    AppIcon::prepareShown(QStringLiteral("power"), kLoginIconGrey, kExitIconSize, kExitIconSize,
                          pixelRatio);
    PaintedTickCheckBox::prepareTick(pixelRatio);
}

LoginBackground::PanelLook LoginScreen::panelLook() {
    return LoginBackground::panelLook();
}

QRect LoginScreen::panelGeometryFor(const QSize &pageSize) {
    return LoginBackground::panelFor(pageSize);
}

void LoginScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The panel is placed before the background is asked for, because requestBackground reads the
    // panel's geometry as part of the request.
    m_panel->setGeometry(panelGeometryFor(size()));
    // Measured from the right edge: on a page 1280 wide the button stands at x = 1280 - 20 - 44 =
    // 1216 and y = 20. It is raised so that it stays above the panel where a small page makes the
    // two overlap.
    m_exitButton->move(width() - kExitButtonMargin - kExitButtonSize, kExitButtonMargin);
    m_exitButton->raise();
    // Sizes a hidden page passes through before it is shown are not worth a background.
    if (isVisible())
        requestBackground();
}

void LoginScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Makes up for the resizes that resizeEvent skipped while the page was hidden.
    requestBackground();
    // The first keys typed go into the login field, not nowhere.
    QWidget *focused = window()->focusWidget();
    // Focus that is already inside the page stays where it is, so showing the page again does not
    // pull the user out of the password field.
    if (!focused || !isAncestorOf(focused))
        m_loginField->setFocus(Qt::OtherFocusReason);
}

void LoginScreen::requestBackground(std::optional<LoginBackground::Made> wanted) {
    // A stand-in only for the first frame: after a resize the page shows the background it has.
    const LoginBackground::Made made =
        wanted.value_or(m_background.page.isNull() ? LoginBackground::Made::StandInFirst
                                                   : LoginBackground::Made::Exact);
    const QSize page = size();
    const QRect panel = m_panel->geometry();
    if (m_background.isFor(page, panel) &&
        (made == LoginBackground::Made::StandInFirst || !m_background.standIn))
        return;
    // A stand-in of the size asked shows already: it is no navy stand-in.
    if (!m_background.isFor(page, panel))
        setProperty("contentPending", true);
    // Noted before the call below, because whenReady may answer at once. For the same reason
    // "contentPending" is set to true above it: the callback's false must come last.
    m_exactAsked = made == LoginBackground::Made::Exact;
    LoginBackground::whenReady(
        this, page, panel, panelLook(),
        [this](const LoginBackground::Frame &background) {
            // Replaces page and panel picture together, so the two cannot come from different
            // sizes. The update() also repaints the panel, which lies over the page.
            m_background = background;
            setProperty("contentPending", false);
            setProperty("backgroundStandIn", background.standIn);
            update();
        },
        made);
}

void LoginScreen::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    // The page is marked as painting every pixel itself, so it has to fill its area even when it
    // has no picture yet.
    if (m_background.page.isNull()) {
        painter.fillRect(rect(), kPageNavy);
        return;
    }
    // Picture and page match pixel for pixel, so only the part that needs repainting is copied,
    // from the same place in the picture.
    if (m_background.page.size() == size()) {
        painter.drawImage(event->rect(), m_background.page, event->rect());
        return;
    }
    // A stand-in is drawn once, on the first frame: stretched plainly, at the cost of a copy.
    if (m_background.standIn && m_background.isFor(size(), m_panel->geometry())) {
        // Painted over the whole page, not just the exposed part: the stretch is defined by the
        // full rectangle.
        painter.drawImage(rect(), m_background.page);
        // Its own frame once this one is on screen.
        if (!m_exactAsked) {
            // Set right away, so that a second paint before the queued call runs does not ask
            // again.
            m_exactAsked = true;
            // Queued because the request may be answered at once, which would replace m_background
            // in the middle of painting it.
            QMetaObject::invokeMethod(
                this, [this] { requestBackground(LoginBackground::Made::Exact); },
                Qt::QueuedConnection);
        }
        return;
    }
    // The background of the previous size, stretched, until the one of this size is made.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_background.page);
}

void LoginScreen::drawFrosted(QPainter &painter, const QRect &target) const {
    // Nothing is drawn without a frame, so the page's navy shows where the panel stands.
    if (m_background.frosted.isNull())
        return;
    if (m_background.frosted.size() == target.size()) {
        painter.drawImage(target.topLeft(), m_background.frosted);
        return;
    }
    if (!m_background.standIn)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_background.frosted);
}

// Finds the session holder through the provider scope and remembers it. A failed lookup is not
// remembered, so the next call tries again, and so does a call after the holder was deleted, since
// m_auth is then null. Callers have to expect null.
AuthProvider *LoginScreen::authProvider() {
    if (m_auth)
        return m_auth;
    ProviderRoot *root = Providers::of(this);
    if (!root)
        return nullptr;
    try {
        m_auth = &root->read<AuthProvider>();
    } catch (const std::exception &error) {
        qCDebug(lcAuth).noquote() << QStringLiteral("Login page has no session holder: ") +
                                         QString::fromUtf8(error.what());
    }
    return m_auth;
}

void LoginScreen::afterFirstFrame() {
    if (m_firstFrameDone)
        return;
    m_firstFrameDone = true;
    AuthProvider *auth = authProvider();
    if (!auth)
        return;
    // Comes first: a signed-in session leaves the page, so neither the notice nor the saved login
    // is handled for it.
    if (auth->isAuthenticated()) {
        replaceWithDashboard();
        return;
    }
    if (const auto notice = StorageService::instance().takeSignOutNotice()) {
        // Only what is true: what the keyring kept, and whether the server has ended the session.
        QStringList said{notice->tokenMarked ? tokenKeptMessage : tokenKeptUnmarkedMessage};
        if (!notice->serverConfirmed)
            said << serverUnconfirmedMessage;
        // One snack bar for both statements. With the token marked and the server silent it reads
        // tokenKeptMessage, a blank, then serverUnconfirmedMessage.
        showFailure(said.join(QLatin1Char(' ')));
    }
    const std::optional<QString> &saved = auth->savedLogin();
    if (saved && !saved->isEmpty()) {
        m_loginField->setText(*saved);
        m_rememberMeBox->setChecked(auth->rememberMe());
        m_rememberMe = auth->rememberMe();
        // The login is known: what is left to type is the password (unless typing began).
        QWidget *focused = window()->focusWidget();
        if (focused && m_loginField->isAncestorOf(focused) && m_passwordField->text().isEmpty())
            m_passwordField->setFocus(Qt::OtherFocusReason);
    }
}

void LoginScreen::updateBusy() {
    // Uses m_auth as it is and does no lookup. Either reason is enough: m_submitting covers this
    // page's own login, isLoading() work the holder does for anyone.
    const bool busy = m_submitting || (m_auth && m_auth->isLoading());
    m_loginButton->setBusy(busy);
}

// Runs as a coroutine whose task the callers drop; it goes on by itself once the answer is in.
// Each refusal before the wait leaves the page unchanged, apart from a snack bar for an empty
// field.
QCoro::Task<> LoginScreen::logIn() {
    // One login at a time: the button is busy (and cannot be pressed) until the answer is in.
    if (m_submitting || m_loginButton->isBusy())
        co_return;
    AuthProvider *auth = authProvider();
    if (!auth || auth->isLoading())
        co_return;

    const QString login = m_loginField->text().trimmed();
    if (login.isEmpty()) {
        showSnackBar(this, emptyLoginMessage, kErrorRed, 4000);
        co_return;
    }
    // Sent exactly as typed: blanks are part of a password.
    const QString password = m_passwordField->text();
    if (password.isEmpty()) {
        showSnackBar(this, emptyPasswordMessage, kErrorRed, 4000);
        co_return;
    }

    // The page or the holder may be deleted during the wait, so both are watched and checked again
    // before they are used.
    QPointer<LoginScreen> self(this);
    QPointer<AuthProvider> holder(auth);
    // Set before the wait, because Enter in a field reaches logIn without going through the
    // button.
    m_submitting = true;
    updateBusy();
    bool success = false;
    try {
        success = co_await auth->login(login, password, m_rememberMe);
    } catch (...) {
        // The holder reports its failures through its error text; nothing else may escape here.
        success = false;
    }
    // Has to precede every use of a member: without the page there is nothing left to update.
    if (!self)
        co_return;
    // Cleared before updateBusy, which would otherwise keep the button busy.
    m_submitting = false;
    updateBusy();
    if (!holder)
        co_return;

    if (success) {
        // Shown before the page is replaced, while it still has its place in the window from which
        // the snack bar is reached.
        showSnackBar(this, QStringLiteral("Welcome back, ") + holder->userDisplayName() + "!",
                     kSuccessGreen, 2000);
        replaceWithDashboard();
        co_return;
    }
    // The fields keep what was typed, so that the user can correct it.
    const std::optional<QString> &error = holder->errorMessage();
    // A missing or blank error text, such as two spaces, gives the general loginFailedMessage, so
    // the user is not shown an empty bar.
    showFailure(error && !error->trimmed().isEmpty() ? *error : AuthProvider::loginFailedMessage);
}

void LoginScreen::showFailure(const QString &message) {
    SnackBarHost *host = SnackBarHost::of(this);
    if (!host)
        return;
    SnackBarOptions options;
    options.text = message;
    options.background = kErrorRed;
    options.foreground = AppTheme::white;
    options.durationMs = 4000;
    options.icon = AppIcon::icon(QStringLiteral("alert-circle"), AppTheme::white, 18);
    host->show(std::move(options));
}

// Without a navigator nothing happens. A failure to open the route is logged and goes no further,
// since the callers, a timer and a coroutine, have nobody to pass it to.
void LoginScreen::replaceWithDashboard() {
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    try {
        navigator->pushReplacementNamed(Routes::dashboard);
    } catch (const std::exception &error) {
        qCDebug(lcAuth).noquote() << QStringLiteral("Opening the dashboard failed: ") +
                                         QString::fromUtf8(error.what());
    }
}

QCoro::Task<> LoginScreen::confirmExit() {
    DialogOptions options;
    options.cornerRadius = 16;
    // Stays empty if the dialog brings no answer. The cast below then gives null and the program
    // goes on.
    std::any result;
    try {
        result = co_await showAppDialog(
            this, std::function<QWidget *(QWidget *)>(loginExitDialogContent), options);
    } catch (const std::exception &error) {
        qCDebug(lcAuth).noquote() << QStringLiteral("Exit dialog failed: ") +
                                         QString::fromUtf8(error.what());
        co_return;
    }
    // The program ends whether or not this page is still there.
    if (std::any_cast<LoginExitChoice>(&result))
        AppExit::exitApplication();
}
