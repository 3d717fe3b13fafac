#include "private_session_bus.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

// The session bus's own settings (as Debian's session.conf) without <standard_session_servicedirs/>
// and without includes: only this folder's services can be started.
QByteArray configuration(const QString &folder) {
    const QByteArray path = QFile::encodeName(folder);
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:dir=" +
           path +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <servicedir>" +
           path +
           "/services</servicedir>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

// A command line as a service file's Exec wants it: each argument quoted.
QByteArray execLine(const QString &program, const QStringList &arguments) {
    QByteArray line;
    for (const QString &part : QStringList{program} + arguments) {
        QByteArray quoted = part.toUtf8();
        quoted.replace('\\', "\\\\").replace('"', "\\\"");
        line += (line.isEmpty() ? "" : " ") + ('"' + quoted + '"');
    }
    return line;
}

} // namespace

PrivateSessionBus::PrivateSessionBus() {
    if (m_folder.isValid())
        QDir(m_folder.path()).mkpath(QStringLiteral("services"));
}

PrivateSessionBus::~PrivateSessionBus() {
    if (m_daemon && m_daemon->state() != QProcess::NotRunning) {
        m_daemon->terminate();
        if (!m_daemon->waitForFinished(3000))
            m_daemon->kill();
        m_daemon->waitForFinished(3000);
    }
}

void PrivateSessionBus::addActivatable(const QString &name, const QString &program,
                                       const QStringList &arguments) {
    QFile service(m_folder.filePath(QStringLiteral("services/%1.service").arg(name)));
    if (!service.open(QIODevice::WriteOnly))
        return;
    service.write("[D-BUS Service]\nName=" + name.toUtf8() +
                  "\nExec=" + execLine(program, arguments) + "\n");
}

bool PrivateSessionBus::start(QString *why) {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        *why = QStringLiteral("dbus-daemon is not installed");
        return false;
    }
    if (!m_folder.isValid()) {
        *why = QStringLiteral("no temporary folder: ") + m_folder.errorString();
        return false;
    }
    const QString config = m_folder.filePath(QStringLiteral("session.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(configuration(m_folder.path())) < 0) {
        *why = QStringLiteral("cannot write ") + config;
        return false;
    }
    file.close();
    m_daemon = std::make_unique<QProcess>();
    m_daemon->start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                             QStringLiteral("--print-address=1")});
    const QDeadlineTimer deadline(10000);
    while (m_daemon->waitForStarted(5000) && !m_daemon->canReadLine() && !deadline.hasExpired())
        m_daemon->waitForReadyRead(100);
    if (!m_daemon->canReadLine()) {
        *why = QStringLiteral("dbus-daemon did not start: ") + m_daemon->errorString() +
               QLatin1Char(' ') + QString::fromLocal8Bit(m_daemon->readAllStandardError());
        return false;
    }
    m_address = QString::fromLocal8Bit(m_daemon->readLine()).trimmed();
    return !m_address.isEmpty();
}
