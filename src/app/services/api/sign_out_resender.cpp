#include "services/api/sign_out_resender.h"

#include "records/api/storage_service.h"
#include "services/api/auth_service.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

void SignOutResender::start(const QString &token) {
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || token.isEmpty())
        return;
    const auto running =
        app->findChildren<SignOutResender *>(QString(), Qt::FindDirectChildrenOnly);
    for (const SignOutResender *resender : running) {
        if (resender->m_token == token && !resender->runEnded())
            return;
    }
    new SignOutResender(token, app);
}

SignOutResender::SignOutResender(QString token, QObject *parent)
    : QObject(parent)
    , m_token(std::move(token))
    , m_run(StorageService::instance().runsForTesting()) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { attempt(); });
    m_timer.start(m_wait);
}

bool SignOutResender::runEnded() const {
    return m_run != StorageService::instance().runsForTesting();
}

QCoro::Task<> SignOutResender::attempt() {
    QPointer<SignOutResender> self(this);
    if (runEnded()) {
        deleteLater();
        co_return;
    }
    const bool confirmed = co_await AuthService::instance().logoutWith(m_token);
    if (!self)
        co_return;
    if (runEnded()) {
        deleteLater();
        co_return;
    }
    if (!confirmed) {
        m_wait = std::min(m_wait * 2, longestWait);
        m_timer.start(m_wait);
        co_return;
    }
    const QString token = m_token;
    deleteLater();
    co_await StorageService::instance().forgetEndedToken(token);
}
