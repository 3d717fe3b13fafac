#pragma once

#include "records/common/page_header.h"
#include "ui/navigator.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class AuthProvider;
class ElidedLabel;
class QLabel;
class QToolButton;
class QHBoxLayout;
class QVBoxLayout;

// The top bar of the shell's pages: a menu button while the window is narrower than the shell's
// docking width (the drawer slides out), else a back button, the title and subtitle, the page's
// extra actions, a refresh button, an add button and the signed-in user's menu (profile,
// settings, logout, exit). It follows the authentication holder, so the avatar letter, subtitle
// and menu follow a login or logout.
//
// Object names for tests: "headerMenu", "headerBack", "headerTitle", "headerSubtitle",
// "headerRefresh", "headerAdd", "userMenu" (its letter: "userAvatar"); in the exit dialog
// "exitDialogCancel" and "exitDialogConfirm".
class AppHeader : public PageHeader {
    Q_OBJECT
public:
    using Fields = PageHeaderFields;

    static constexpr int preferredHeight = 60;
    // Shown when the signed-in user has no e-mail.
    static const QString placeholderEmail;

    // What the refresh button runs for the page's route name: the composition hands its refresh
    // table over once (registerStateHolders); without one the button does nothing.
    using Refresh = std::function<QCoro::Task<>(QWidget *context, QString routeName)>;
    static void setRefresh(Refresh refresh);

    explicit AppHeader(Fields fields, QWidget *parent = nullptr);

    const Fields &fields() const override { return m_fields; }
    void setWide(bool wide) override;

    // What the header shows for the signed-in user.
    QString shownName() const;
    QString shownEmail() const;
    QString shownSubtitle() const;

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectSources();
    void updateLeading();
    void followWindowWidth();
    void updateUser();
    void openDrawer();
    void goBack();
    QCoro::Task<> refresh();
    QCoro::Task<> openUserMenu();
    QCoro::Task<> logout();
    QCoro::Task<> confirmExit();

    Fields m_fields;
    QPointer<AuthProvider> m_auth;
    QPointer<Navigator> m_navigator;
    QPointer<QWidget> m_watchedWindow;   // its width makes the header wide or narrow
    QToolButton *m_menuButton = nullptr; // made when first shown
    QToolButton *m_backButton = nullptr; // made when first shown
    QVBoxLayout *m_titles;
    ElidedLabel *m_title;
    ElidedLabel *m_subtitle;
    QToolButton *m_refreshButton = nullptr;
    QToolButton *m_addButton = nullptr;
    QToolButton *m_userMenu;
    QLabel *m_avatar;
};
