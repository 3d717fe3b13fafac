#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>

// Sends the sign-out of a session that already ended here again, signed with its token, waiting
// longer each time (1 s doubling up to a minute), until the server confirms; then the token's
// ended entry goes. It lives under the application object, not under a page or holder (the root
// restarts after a logout), so it ends with the program, and with the run that started it.
class SignOutResender : public QObject {
    Q_OBJECT

public:
    // Starts sending `token`'s sign-out again, unless it already is.
    static void start(const QString &token);
    // Sends the sign-outs of `tokens` at once (a start does so before a session opens) and waits
    // for their answers, at most `wait`; one the server does not confirm is sent again as `start`
    // does.
    static QCoro::Task<> sendNow(QStringList tokens, std::chrono::milliseconds wait);

private:
    static SignOutResender *running(const QString &token);
    SignOutResender(QString token, QObject *parent);
    QCoro::Task<> attempt();
    bool runEnded() const;

    static constexpr std::chrono::milliseconds firstWait{1000};
    static constexpr std::chrono::milliseconds longestWait{60000};

    const QString m_token;
    const quint64 m_run;
    std::chrono::milliseconds m_wait = firstWait;
    QTimer m_timer;
};
