/*
 * Starts the server, waits until it prints the address it listens on, and stops it on destruction.
 * The constructor blocks for up to 5 seconds for the start and 10 more for the address, then
 * leaves either m_apiBase or m_error set. A server that exits during the wait also ends up in
 * m_error, with whatever it had printed.
 */
#include "dev_backend_process.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>

DevBackendProcess::DevBackendProcess(const QString &program, const QString &requestLog)
    : m_login(QStringLiteral("owner@garage.test"))
    , m_password(
          QStringLiteral("screens-%1").arg(QRandomGenerator::system()->generate64(), 0, 36)) {
    // The login travels in the child's environment, which has to be complete before start().
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KESTROVE_DEV_LOGIN"), m_login);
    environment.insert(QStringLiteral("KESTROVE_DEV_PASSWORD"), m_password);
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, {QStringLiteral("--port"), QStringLiteral("0"),
                              QStringLiteral("--log"), requestLog});
    if (!m_process.waitForStarted(5000)) {
        m_error = program + QStringLiteral(": ") + m_process.errorString();
        return;
    }
    static const QRegularExpression startLine(
        QStringLiteral(R"(on (http://127\.0\.0\.1:\d+/api/v1))"));
    // Output is gathered across reads because the start line can arrive in pieces; the deadline
    // covers the whole wait, not a single read.
    QByteArray output;
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        if (m_process.canReadLine() || m_process.waitForReadyRead(int(deadline.remainingTime()))) {
            output += m_process.readAll();
            const QRegularExpressionMatch match = startLine.match(QString::fromUtf8(output));
            if (match.hasMatch()) {
                m_apiBase = match.captured(1);
                // Anything it writes later is read and dropped, so a full pipe never stalls it.
                QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process,
                                 [this] { m_process.readAllStandardOutput(); });
                return;
            }
        }
    }
    m_error = QStringLiteral("the development backend did not start: ") + QString::fromUtf8(output);
}

DevBackendProcess::~DevBackendProcess() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Asks first and kills after 3 seconds; the waits keep QProcess from being destroyed while the
    // child still runs.
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}
