#pragma once

#include <QCoroTask>

class QWidget;

// The drawer's "Logout or Exit?" question and what follows it: Exit App ends the program, Logout
// signs out and starts the application afresh at the login page, Cancel does nothing. Object
// names "logoutDialogCancel", "logoutDialogLogout", "logoutDialogExit".
class LogoutDialog {
public:
    // Asked over `from`'s window; nothing escapes (the drawer does not wait for it).
    static QCoro::Task<> ask(QWidget *from);
};
