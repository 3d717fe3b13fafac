#pragma once

// Every message (debug, info, warning, ...) written while it lives, in order, for tests that
// assert what the program logs. It takes the place of the message handler that was there before
// and puts it back when it ends. The lines stay readable after it ends, until the next capture
// starts.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <utility>

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // The text of each message.
    static QStringList &lines();
    // Each message with its type.
    static QList<std::pair<QtMsgType, QString>> messages();

    int count(const QString &line) const { return int(lines().count(line)); }
    bool has(const QString &line) const { return lines().contains(line); }
    bool hasStartingWith(const QString &start) const;
    // Whether a line holds `text` anywhere.
    bool mentions(const QString &text) const { return !mentioning(text).isEmpty(); }
    // The lines that hold `text`.
    QStringList mentioning(const QString &text) const;
    void clear();

private:
    static QList<QtMsgType> &types();
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &line);

    QtMessageHandler m_previous = nullptr;
};
