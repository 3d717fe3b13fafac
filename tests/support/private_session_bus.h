#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A D-Bus session bus of the caller's own (dbus-daemon), from a configuration of its own that
// names none of the system's service folders: nothing installed on the machine (a desktop's
// keyring among it) can be started on it, only the services given to addActivatable. Shared by
// the tests and the start-up benchmark; needs Qt Core only.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    // A service the bus starts when it is first called: its well-known name and its command line.
    // Before start().
    void addActivatable(const QString &name, const QString &program,
                        const QStringList &arguments = {});
    // Starts dbus-daemon; false with the reason when it cannot.
    bool start(QString *why);
    QString address() const { return m_address; }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<QProcess> m_daemon;
    QString m_address;
};
