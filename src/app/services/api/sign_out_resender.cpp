/*
 * Keeps a retry object for a token under the application object and runs its attempts from a
 * single-shot timer. start() leaves the first attempt to the timer, while sendNow() creates or
 * reuses a resender, attempts at once and waits for the outcomes. An unconfirmed attempt sets the
 * timer again; a confirmed one, or the end of the run, deletes the object.
 */
#include "services/api/sign_out_resender.h"

#include "records/api/storage_service.h"
#include "services/api/auth_service.h"

#include "ui/change_notifier.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QDeadlineTimer>
#include <QPointer>

#include <algorithm>

SignOutResender *SignOutResender::running(const QString &token) {
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    const auto resenders =
        app->findChildren<SignOutResender *>(QString(), Qt::FindDirectChildrenOnly);
    for (SignOutResender *resender : resenders) {
        // A resender whose run has ended may still be a child, since it deletes itself only in
        // attempt(), so it must not count as running.
        if (resender->m_token == token && !resender->runEnded())
            return resender;
    }
    return nullptr;
}

void SignOutResender::start(const QString &token) {
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || token.isEmpty() || running(token))
        return;
    new SignOutResender(token, app);
}

QCoro::Task<> SignOutResender::sendNow(QStringList tokens, std::chrono::milliseconds wait) {
    struct Answers {
        ChangeNotifier arrived;
        int awaited = 0;
    };
    const auto answers = std::make_shared<Answers>();
    QCoreApplication *app = QCoreApplication::instance();
    for (const QString &token : tokens) {
        if (!app || token.isEmpty())
            continue;
        SignOutResender *resender = running(token);
        if (!resender)
            resender = new SignOutResender(token, app);
        // Its next attempt is now.
        resender->m_timer.stop();
        // Counted before the launch, because the coroutine may reach its end before the call
        // returns. The shared count stays valid for answers that come after sendNow() has given
        // up.
        ++answers->awaited;
        [](QPointer<SignOutResender> sender, std::shared_ptr<Answers> told) -> QCoro::Task<> {
            if (sender)
                co_await sender->attempt();
            --told->awaited;
            told->arrived.notifyListeners();
        }(QPointer<SignOutResender>(resender), answers);
    }
    const QDeadlineTimer deadline(wait);
    // The signal only wakes the loop and the count decides: with three tokens and one answer, it
    // waits again for the time left.
    while (answers->awaited > 0 && !deadline.hasExpired()) {
        const std::chrono::milliseconds left(deadline.remainingTime());
        co_await qCoro(&answers->arrived, &ChangeNotifier::changed, left);
    }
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
    // The object may be gone after the wait, so no member is touched before this test.
    if (!self)
        co_return;
    if (runEnded()) {
        deleteLater();
        co_return;
    }
    if (!confirmed) {
        // The waits run 1 s, 2 s, 4 s and on to 32 s; the next doubling, 64 s, is cut to 60 s.
        m_wait = std::min(m_wait * 2, longestWait);
        m_timer.start(m_wait);
        co_return;
    }
    // Copied into the coroutine frame, since the object may be deleted while the last call is
    // suspended.
    const QString token = m_token;
    deleteLater();
    co_await StorageService::instance().forgetEndedToken(token);
}
