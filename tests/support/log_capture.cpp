#include "support/log_capture.h"

LogCapture::LogCapture() {
    clear();
    m_previous = qInstallMessageHandler(&LogCapture::record);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(m_previous);
}

QStringList &LogCapture::lines() {
    static QStringList captured;
    return captured;
}

QList<QtMsgType> &LogCapture::types() {
    static QList<QtMsgType> captured;
    return captured;
}

QList<std::pair<QtMsgType, QString>> LogCapture::messages() {
    QList<std::pair<QtMsgType, QString>> all;
    for (qsizetype i = 0; i < lines().size() && i < types().size(); ++i)
        all.append({types().at(i), lines().at(i)});
    return all;
}

bool LogCapture::hasStartingWith(const QString &start) const {
    for (const QString &line : lines())
        if (line.startsWith(start))
            return true;
    return false;
}

QStringList LogCapture::mentioning(const QString &text) const {
    QStringList found;
    for (const QString &line : lines())
        if (line.contains(text))
            found.append(line);
    return found;
}

void LogCapture::clear() {
    lines().clear();
    types().clear();
}

void LogCapture::record(QtMsgType type, const QMessageLogContext &, const QString &line) {
    types().append(type);
    lines().append(line);
}
