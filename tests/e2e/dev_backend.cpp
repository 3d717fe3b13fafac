/*
 * Runs the backend as a child process and reads its output. The constructor blocks until the start
 * line gives the address, the process exits or the time is up, and fills either m_apiBase or
 * m_error. From then on stdout goes line by line into m_log, which the two counting methods search
 * after taking in what has arrived, so a count can grow between calls and callers poll it. The
 * destructor ends the process.
 */
#include "dev_backend.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <algorithm>

const QString DevBackend::login = QStringLiteral("owner@garage.test");
const QString DevBackend::password = QStringLiteral("e2e-secret-7731");

QString DevBackend::program() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/kestrove-devserver");
}

DevBackend::DevBackend(const QStringList &arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KESTROVE_DEV_LOGIN"), login);
    environment.insert(QStringLiteral("KESTROVE_DEV_PASSWORD"), password);
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(program(),
                    QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
    if (!m_process.waitForStarted(5000)) {
        m_error = m_process.errorString();
        return;
    }
    // The first line names the address it listens on.
    static const QRegularExpression startLine(
        QStringLiteral(R"(on (http://127\.0\.0\.1:\d+/api/v1))"));
    QByteArray output;
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        // Lines already buffered are taken first, because waitForReadyRead returns only for new
        // data. A line may arrive in pieces: output joins them, and the pattern needs /api/v1
        // after the port, so half a port number never matches.
        if (m_process.canReadLine() || m_process.waitForReadyRead(int(deadline.remainingTime()))) {
            output += m_process.readLine();
            const QRegularExpressionMatch match = startLine.match(QString::fromUtf8(output));
            if (match.hasMatch()) {
                m_apiBase = match.captured(1);
                // It logs every request: keep the lines, and drain stderr, so that a full pipe
                // never stalls it.
                QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process,
                                 [this] { logged(QString()); });
                QObject::connect(&m_process, &QProcess::readyReadStandardError, &m_process,
                                 [this] { m_process.readAllStandardError(); });
                return;
            }
        } else if (m_process.state() != QProcess::Running) {
            break;
        }
    }
    m_error = QStringLiteral("no start line: ") + QString::fromUtf8(output) +
              QString::fromUtf8(m_process.readAllStandardError());
}

int DevBackend::logged(const QString &line) {
    while (m_process.canReadLine())
        m_log.append(QString::fromUtf8(m_process.readLine()).trimmed());
    return int(m_log.count(line));
}

int DevBackend::loggedTo(const QString &method, const QString &path) {
    (void)logged(QString());
    // The arrow ends the path: GET /api/v1/branch does not count a line for /api/v1/branch/2.
    const QString start = method + QLatin1Char(' ') + path + QStringLiteral(" -> ");
    return int(std::count_if(m_log.cbegin(), m_log.cend(),
                             [&start](const QString &line) { return line.startsWith(start); }));
}

DevBackend::~DevBackend() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Asked to end first, and killed only if still running after 3 seconds.
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}
