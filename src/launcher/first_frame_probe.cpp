#include "launcher/first_frame_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QVariant>

#include <cstdio>

namespace {

// VmRSS of this process, or -1 where /proc is missing.
long long residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The files this process has mapped (its libraries and plug-ins), one per line, as /proc lists
// them.
QByteArray mappedFiles() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QByteArray files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype path = line.indexOf('/');
        if (path >= 0)
            files += "first-frame-file " + line.mid(path) + '\n';
    }
    return files;
}

class FirstFrameProbe : public QObject {
public:
    FirstFrameProbe(const QString &target, bool quitAfter)
        : QObject(QCoreApplication::instance())
        , m_target(target)
        , m_quitAfter(quitAfter) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        // A widget that paints a stand-in while its content loads (a picture still decoding) sets
        // "contentPending" meanwhile: such frames are not what the user waits for.
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            watched->objectName() == m_target && !watched->property("contentPending").toBool()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // The target's children and the flush belong to the same pass: report once it ends.
            QTimer::singleShot(0, this, &FirstFrameProbe::report);
        }
        return false;
    }

private:
    void report() {
        // What was loaded by the first frame, read at that moment, for a test to check.
        if (qEnvironmentVariableIntValue("KESTROVE_REPORT_FIRST_FRAME_FILES") == 1)
            std::fputs(mappedFiles().constData(), stdout);
        std::printf("first-frame rss-kb %lld\n", residentKilobytes());
        std::fflush(stdout);
        if (m_quitAfter)
            QCoreApplication::quit();
    }

    QString m_target;
    bool m_quitAfter;
};

} // namespace

void installFirstFrameProbe() {
    const QString target = qEnvironmentVariable("KESTROVE_REPORT_FIRST_FRAME");
    if (target.isEmpty())
        return;
    new FirstFrameProbe(target,
                        qEnvironmentVariableIntValue("KESTROVE_EXIT_AFTER_FIRST_FRAME") == 1);
}
