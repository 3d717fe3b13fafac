/*
 * Asks a question with three buttons, waits for the answer and acts on it. The content builder
 * puts a LogoutChoice into two of the buttons, and the coroutine reads it back from the std::any
 * the dialog ends with. Exit goes straight to the application's exit; Logout waits for the auth
 * provider first and only then restarts the widget tree or resets the outer navigator.
 */
#include "widgets/logout_dialog.h"

#include "core/app_exit.h"
#include "core/app_theme.h"
#include "core/route_names.h"
#include "core/utils/log_categories.h"
#include "providers/auth_provider.h"
#include "records/common/message_dialog.h"
#include "ui/app_dialog.h"
#include "ui/app_icon.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "widgets/restart_widget.h"

#include <QDebug>
#include <QPointer>
#include <any>
#include <functional>

namespace {

// Travels from a button to the coroutine inside a std::any, so both ends must use this exact type;
// a cast to any other type finds nothing.
enum class LogoutChoice { Logout, Exit };

QWidget *logoutDialogContent(QWidget *parent) {
    MessageDialog dialog;
    dialog.objectName = QStringLiteral("logoutDialog");
    dialog.maximumWidth = 520;
    dialog.title = QStringLiteral("Logout or Exit?");
    dialog.text =
        QStringLiteral("Choose whether to return to login or exit the application completely.");
    // Cancel carries an empty result, so the cast in `ask` gives null and the coroutine ends
    // without acting.
    dialog.buttons = {
        {QStringLiteral("Cancel"),
         QStringLiteral("logoutDialogCancel"),
         AppTheme::ButtonStyle::Text,
         {}},
        {QStringLiteral("Logout"), QStringLiteral("logoutDialogLogout"),
         AppTheme::ButtonStyle::DangerOutlined, LogoutChoice::Logout,
         AppIcon::icon(QStringLiteral("log-out"), AppTheme::error, 16)},
        {QStringLiteral("Exit App"), QStringLiteral("logoutDialogExit"),
         AppTheme::ButtonStyle::Primary, LogoutChoice::Exit,
         AppIcon::icon(QStringLiteral("power"), AppTheme::white, 16)},
    };
    return dialog.build(parent);
}

} // namespace

QCoro::Task<> LogoutDialog::ask(QWidget *from) {
    // The dialog and the logout can both suspend, and `from` may be destroyed meanwhile, so this
    // guard is checked after each wait before `from` is used again.
    QPointer<QWidget> self(from);
    try {
        DialogOptions options;
        options.cornerRadius = 16;
        // Named locals: GCC 12 mishandles some temporaries that live across a co_await.
        const std::function<QWidget *(QWidget *)> builder = logoutDialogContent;
        const std::any result = co_await showAppDialog(from, builder, options);
        const auto *choice = std::any_cast<LogoutChoice>(&result);
        if (!choice || !self)
            co_return;
        if (*choice == LogoutChoice::Exit) {
            AppExit::exitApplication();
            co_return;
        }

        QPointer<AuthProvider> auth(&Providers::read<AuthProvider>(from));
        // A throw here goes to the handlers below, so neither the restart nor the login route is
        // reached.
        co_await auth->logout();
        if (!self)
            co_return;
        // Every holder is made anew, so that nothing the previous user loaded stays reachable
        // after the next login; start-up's route choice, which finds no token, then shows the
        // login page. Outside a restartable root the outer navigator is sent to it directly.
        if (RestartWidget::of(from)) {
            RestartWidget::restartApp(from);
        } else if (Navigator *outer = Navigator::rootOf(from)) {
            // The predicate is false for every route, so no earlier page is accepted as the one to
            // stop at.
            outer->pushNamedAndRemoveUntil(Routes::login, [](const Route &) { return false; });
        }
    } catch (const std::exception &error) {
        qCDebug(lcShell).noquote() << QStringLiteral("Drawer logout error: ") + error.what();
    } catch (...) {
        qCDebug(lcShell).noquote() << QStringLiteral("Drawer logout error: unknown failure");
    }
}
