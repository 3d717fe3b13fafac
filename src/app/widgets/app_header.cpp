#include "widgets/app_header.h"
#include "core/route_names.h"
#include "core/utils/log_categories.h"
#include "widgets/user_menu_button.h"

#include "core/app_exit.h"
#include "core/app_name.h"
#include "core/app_theme.h"
#include "providers/auth_provider.h"
#include "records/common/elided_label.h"
#include "records/common/message_dialog.h"
#include "ui/app_dialog.h"
#include "ui/app_icon.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"
#include "ui/popup_menu.h"
#include "ui/providers.h"
#include "widgets/restart_widget.h"
#include "widgets/root_layout.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <any>

namespace {

constexpr QColor kDark = AppTheme::appBarForeground;
constexpr QColor kGrey = AppTheme::subtitleText;

// `filled`: a filled circle, styled by the theme's sheet after its object name; else the theme's
// round icon button.
QToolButton *iconButton(const QString &objectName, const QString &tooltip, const QIcon &icon,
                        int iconSize, bool filled, QWidget *parent) {
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setIcon(icon);
    button->setIconSize(QSize(iconSize, iconSize));
    button->setCursor(Qt::PointingHandCursor);
    if (!filled)
        AppTheme::setButtonStyle(button, AppTheme::ButtonStyle::Icon);
    return button;
}

enum class ExitChoice { Exit };

QWidget *exitDialogContent(QWidget *parent) {
    MessageDialog dialog;
    dialog.objectName = QStringLiteral("exitDialog");
    dialog.title = QStringLiteral("Exit %1?").arg(AppName::name);
    dialog.text = QStringLiteral("Are you sure you want to exit the application?");
    dialog.buttons = {
        {QStringLiteral("Cancel"),
         QStringLiteral("exitDialogCancel"),
         AppTheme::ButtonStyle::Text,
         {}},
        {QStringLiteral("Exit Application"), QStringLiteral("exitDialogConfirm"),
         AppTheme::ButtonStyle::Danger, ExitChoice::Exit},
    };
    return dialog.build(parent);
}

AppHeader::Refresh &refreshTable() {
    static AppHeader::Refresh refresh;
    return refresh;
}

} // namespace

void AppHeader::setRefresh(Refresh refresh) {
    refreshTable() = std::move(refresh);
}

const QString AppHeader::placeholderEmail = QStringLiteral("No e-mail on record");

AppHeader::AppHeader(Fields fields, QWidget *parent)
    : PageHeader(parent)
    , m_fields(std::move(fields)) {
    setObjectName(QStringLiteral("appHeader"));
    setFixedHeight(preferredHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 16, 1);
    row->setSpacing(0);

    // The menu and back buttons lead the row once first shown (see updateLeading).

    // The titles stand in a column of the row itself: a widget around them would be one more to
    // style on the first show.
    m_titles = new QVBoxLayout;
    QVBoxLayout *titles = m_titles;
    titles->setContentsMargins(0, 0, 12, 0);
    titles->setSpacing(1);
    titles->addStretch(1);
    // Each font is set before the label joins the header: a font set on a widget under the
    // theme's sheet makes the sheet style it at once, and again when it is first shown.
    m_title = new ElidedLabel(m_fields.title);
    m_title->setObjectName(QStringLiteral("headerTitle"));
    m_title->setFont(AppTheme::pixelFont(font(), AppTheme::fontSubtitle, QFont::Bold));
    m_title->setColor(kDark);
    titles->addWidget(m_title);
    m_subtitle = new ElidedLabel(QString());
    m_subtitle->setObjectName(QStringLiteral("headerSubtitle"));
    m_subtitle->setFont(AppTheme::pixelFont(font(), 11));
    m_subtitle->setColor(kGrey);
    titles->addWidget(m_subtitle);
    titles->addStretch(1);
    row->addLayout(titles, 1);

    for (QWidget *action : std::as_const(m_fields.actions)) {
        action->setParent(this);
        row->addWidget(action, 0, Qt::AlignVCenter);
    }

    if (m_fields.currentRoute) {
        m_refreshButton = iconButton(
            QStringLiteral("headerRefresh"), QStringLiteral("Refresh Data"),
            AppIcon::icon(QStringLiteral("refresh-cw"), AppTheme::primary, 20), 20, true, this);
        // Started without waiting; the refresh catches its own failures.
        connect(m_refreshButton, &QToolButton::clicked, this, [this] { refresh(); });
        row->addWidget(m_refreshButton, 0, Qt::AlignVCenter);
        row->addSpacing(8);
    }

    if (m_fields.onAdd) {
        m_addButton = iconButton(
            QStringLiteral("headerAdd"), m_fields.addTooltip.value_or(QStringLiteral("Add New")),
            AppIcon::icon(QStringLiteral("plus"), AppTheme::white, 18), 18, true, this);
        connect(m_addButton, &QToolButton::clicked, this, [this] {
            if (m_fields.onAdd)
                m_fields.onAdd();
        });
        row->addWidget(m_addButton, 0, Qt::AlignVCenter);
        row->addSpacing(8);
    }

    m_userMenu = new UserMenuButton(kGrey, this);
    m_userMenu->setObjectName(QStringLiteral("userMenu"));
    m_userMenu->setCursor(Qt::PointingHandCursor);
    AppTheme::setButtonStyle(m_userMenu, AppTheme::ButtonStyle::Icon);
    auto *menuRow = new QHBoxLayout(m_userMenu);
    menuRow->setContentsMargins(4, 4, 4, 4);
    menuRow->setSpacing(4);
    m_avatar = new QLabel(m_userMenu);
    m_avatar->setObjectName(QStringLiteral("userAvatar"));
    m_avatar->setAlignment(Qt::AlignCenter);
    m_avatar->setFixedSize(32, 32);
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    menuRow->addWidget(m_avatar);
    // The chevron beside the letter is painted by the button.
    menuRow->addStretch(1);
    m_userMenu->setFixedSize(32 + 4 + UserMenuButton::chevronSize + 2 * UserMenuButton::margin, 40);
    // Started without waiting; the menu task catches everything itself.
    connect(m_userMenu, &QToolButton::clicked, this, [this] { openUserMenu(); });
    row->addWidget(m_userMenu, 0, Qt::AlignVCenter);

    connectSources();
    updateLeading();
    updateUser();
}

QSize AppHeader::sizeHint() const {
    return {QWidget::sizeHint().width(), preferredHeight};
}

void AppHeader::setWide(bool wide) {
    if (wide == m_fields.isWide)
        return;
    m_fields.isWide = wide;
    updateLeading();
}

void AppHeader::showEvent(QShowEvent *event) {
    connectSources();
    // The window's width decides, as it decides whether the shell docks its drawer: a page that
    // places the header itself (a routed form) gets no menu button beside a docked drawer.
    if (QWidget *top = window(); top != this && top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
    followWindowWidth();
    updateLeading();
    updateUser();
    QWidget::showEvent(event);
}

bool AppHeader::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        followWindowWidth();
    return PageHeader::eventFilter(watched, event);
}

void AppHeader::followWindowWidth() {
    if (m_watchedWindow)
        setWide(m_watchedWindow->width() >= RootLayout::wideBreakpoint);
}

void AppHeader::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::white);
    // Elevation 0.5: a hairline shadow along the bottom edge.
    painter.fillRect(QRect(0, height() - 1, width(), 1), AppTheme::shade(28));
}

// The holder and the navigator are found once the header sits in the tree (pages are often made
// before they are placed).
void AppHeader::connectSources() {
    if (!m_auth) {
        if (ProviderRoot *root = Providers::of(this); root && root->isRegistered<AuthProvider>()) {
            m_auth = &root->read<AuthProvider>();
            connect(m_auth, &AuthProvider::changed, this, &AppHeader::updateUser);
        }
    }
    if (Navigator *navigator = Navigator::of(this); navigator != m_navigator) {
        if (m_navigator)
            disconnect(m_navigator, nullptr, this, nullptr);
        m_navigator = navigator;
        if (m_navigator)
            connect(m_navigator, &Navigator::routesChanged, this, &AppHeader::updateLeading);
    }
}

void AppHeader::updateLeading() {
    // A pushed page has its way back at every width (a narrow window, a scaled screen), beside
    // the menu while the drawer is not docked.
    const bool menu = !m_fields.isWide;
    const bool back = m_fields.showBackButton && m_navigator && m_navigator->canPop();
    // Each is made when first shown: a docked page never shows the menu button and a first
    // page no back button, and every widget made costs the page's first show its styling.
    auto *row = static_cast<QHBoxLayout *>(layout());
    if (menu && !m_menuButton) {
        m_menuButton =
            iconButton(QStringLiteral("headerMenu"), QStringLiteral("Menu"),
                       AppIcon::icon(QStringLiteral("menu"), kDark, 24), 24, false, this);
        connect(m_menuButton, &QToolButton::clicked, this, &AppHeader::openDrawer);
        row->insertWidget(0, m_menuButton);
    }
    if (back && !m_backButton) {
        m_backButton =
            iconButton(QStringLiteral("headerBack"), QStringLiteral("Back"),
                       AppIcon::icon(QStringLiteral("arrow-left"), kDark, 24), 24, false, this);
        connect(m_backButton, &QToolButton::clicked, this, &AppHeader::goBack);
        row->insertWidget(m_menuButton ? 1 : 0, m_backButton);
    }
    if (m_menuButton)
        m_menuButton->setVisible(menu);
    if (m_backButton)
        m_backButton->setVisible(back);
    m_titles->setContentsMargins(m_fields.isWide ? 20 : 0, 0, 12, 0);
}

QString AppHeader::shownName() const {
    const QString name = m_auth ? m_auth->userDisplayName() : QString();
    return name.isEmpty() ? QStringLiteral("Admin User") : name;
}

QString AppHeader::shownEmail() const {
    if (m_auth && m_auth->user() && !m_auth->user()->email.isEmpty())
        return m_auth->user()->email;
    return placeholderEmail;
}

QString AppHeader::shownSubtitle() const {
    if (m_fields.subtitle)
        return *m_fields.subtitle;
    if (m_auth && m_auth->role())
        return m_auth->role()->roleName;
    return QStringLiteral("Admin");
}

void AppHeader::updateUser() {
    m_subtitle->setText(shownSubtitle());
    const QString name = shownName();
    m_avatar->setText(name.left(1).toUpper());
    m_userMenu->setToolTip(name);
    m_userMenu->setAccessibleName(name);
}

void AppHeader::openDrawer() {
    // Outside a shell, and in the docked layout, there is no drawer to slide out.
    if (RootLayout *shell = RootLayout::of(this))
        shell->openDrawer();
}

void AppHeader::goBack() {
    if (m_navigator)
        m_navigator->maybePop();
}

QCoro::Task<> AppHeader::refresh() {
    const Refresh refreshRoute = refreshTable();
    if (!m_fields.currentRoute || !refreshRoute)
        co_return;
    try {
        co_await refreshRoute(this, *m_fields.currentRoute);
    } catch (const std::exception &error) {
        qCDebug(lcShell).noquote() << QStringLiteral("Header refresh error: ") + error.what();
    } catch (...) {
        qCDebug(lcShell).noquote() << QStringLiteral("Header refresh error: unknown failure");
    }
}

QCoro::Task<> AppHeader::openUserMenu() {
    QPointer<AppHeader> self(this);
    try {
        QList<PopupMenuItem> items;
        PopupMenuItem info;
        info.value = QStringLiteral("info");
        info.text = shownName();
        info.subtitle = shownEmail();
        info.bold = true;
        info.enabled = false;
        info.color = kDark;
        info.subtitleColor = kGrey;
        items << info << PopupMenuItem::separator();

        PopupMenuItem profile;
        profile.value = QStringLiteral("profile");
        profile.text = QStringLiteral("My Profile");
        profile.icon = AppIcon::icon(QStringLiteral("user"), AppTheme::label, 20);
        items << profile;

        // The garage's own settings (name, address and logo on its documents, hours, rights)
        // have no drawer entry: this is their way in.
        PopupMenuItem settings;
        settings.value = QStringLiteral("settings");
        settings.text = QStringLiteral("Settings");
        settings.icon = AppIcon::icon(QStringLiteral("settings"), AppTheme::label, 20);
        items << settings;

        PopupMenuItem logoutItem;
        logoutItem.value = QStringLiteral("logout");
        logoutItem.text = QStringLiteral("Logout");
        logoutItem.icon = AppIcon::icon(QStringLiteral("log-out"), AppTheme::warning, 20);
        items << logoutItem << PopupMenuItem::separator();

        PopupMenuItem exitItem;
        exitItem.value = QStringLiteral("exit");
        exitItem.text = QStringLiteral("Exit Application");
        exitItem.icon = AppIcon::icon(QStringLiteral("power"), AppTheme::error, 20);
        exitItem.bold = true;
        exitItem.color = AppTheme::error;
        items << exitItem;

        PopupMenuOptions options;
        options.offset = QPoint(0, 48);
        const std::optional<QString> choice = co_await showPopupMenu(m_userMenu, items, options);
        if (!self || !choice)
            co_return;
        if (*choice == QLatin1String("profile")) {
            if (Navigator *navigator = Navigator::of(this))
                navigator->pushNamed(Routes::profile);
        } else if (*choice == QLatin1String("settings")) {
            if (Navigator *navigator = Navigator::of(this))
                navigator->pushNamed(Routes::settings);
        } else if (*choice == QLatin1String("logout")) {
            co_await logout();
        } else if (*choice == QLatin1String("exit")) {
            co_await confirmExit();
        }
    } catch (const std::exception &error) {
        qCDebug(lcShell).noquote() << QStringLiteral("Header menu error: ") + error.what();
    } catch (...) {
        qCDebug(lcShell).noquote() << QStringLiteral("Header menu error: unknown failure");
    }
}

QCoro::Task<> AppHeader::logout() {
    QPointer<AppHeader> self(this);
    QPointer<AuthProvider> auth = m_auth;
    if (!auth)
        auth = &Providers::read<AuthProvider>(this);
    co_await auth->logout();
    if (!self)
        co_return;
    // Every holder is made anew; start-up's route choice then finds no token and shows the
    // login.
    RestartWidget::restartApp(this);
}

QCoro::Task<> AppHeader::confirmExit() {
    DialogOptions options;
    options.cornerRadius = 16;
    // Named locals: GCC 12 mishandles some temporaries that live across a co_await.
    const std::function<QWidget *(QWidget *)> builder = exitDialogContent;
    const std::any result = co_await showAppDialog(this, builder, options);
    if (std::any_cast<ExitChoice>(&result))
        AppExit::exitApplication();
}
