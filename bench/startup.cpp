// Starts the program (no stored session, so it shows the login page) and a bare Qt Widgets window
// that draws a label and a line edit in the same font, alternately, headless, each in a fresh home
// folder. Reports for each the median wall time from process start to the first frame in which
// its window is complete (for the program: the login page with its picture and frosted panel) and
// the resident memory then.
//
// The keyring is part of the program's start (the session store asks it before the first page is
// chosen, waiting a moment at most), so the pair is measured in up to four settings: without a
// session bus, with a session bus on which no keyring answers, with one on which a keyring is
// installed but not running (the bus starts it when asked), and with one on which a keyring answers
// "nothing stored" (bench/fake_keyring.py). The buses are the benchmark's own: a keyring installed
// on the machine is not on them. The difference between the first and the last is the keyring's
// share of the start.
//
// Each setting is measured on screens of several sizes (offscreen screens of the benchmark's own),
// as the window opens at the size of the screen's room where that is smaller than its full size:
// by default the smallest supported screen (800x600), a small one whose size is not built in
// (1024x768), a laptop's 1366x768 and a large desktop.
#include "support/private_session_bus.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr double kTimeRatioGoal = 1.5;
constexpr double kMemoryGoalMb = 80;
constexpr int kTimeoutMs = 30000;

struct Sample {
    double ms = 0;
    double rssMb = 0;
};

struct Program {
    QString label;
    QString path;
    QString target; // object name of the widget whose first complete frame counts
};

// A session bus of the benchmark's own (nothing the machine has installed can be started on it),
// optionally with the fake keyring running on it or ready to be started by it.
class SessionBus {
public:
    ~SessionBus() {
        if (m_keyring && m_keyring->state() != QProcess::NotRunning) {
            m_keyring->terminate();
            if (!m_keyring->waitForFinished(3000))
                m_keyring->kill();
            m_keyring->waitForFinished(3000);
        }
    }

    // The fake keyring installed but not running: the bus starts it when it is first called.
    void installKeyring() {
        m_bus.addActivatable(
            QStringLiteral("org.kde.kwalletd5"), QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(KESTROVE_FAKE_KEYRING), QStringLiteral("--activated")});
    }

    bool start(QString *why) { return m_bus.start(why); }

    // Puts the fake keyring on the bus. It needs the system's Python with its D-Bus and GLib
    // bindings (Debian's python3-dbus and python3-gi).
    bool startKeyring(QString *why) {
        const QString python = QStringLiteral("/usr/bin/python3");
        const QString script = QStringLiteral(KESTROVE_FAKE_KEYRING);
        if (!QFileInfo::exists(python) || !QFileInfo::exists(script)) {
            *why = QStringLiteral("no /usr/bin/python3 or no %1").arg(script);
            return false;
        }
        m_keyring = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address());
        m_keyring->setProcessEnvironment(environment);
        m_keyring->start(python, {script});
        QString line;
        if (!m_keyring->waitForStarted(5000) || !waitForLine(*m_keyring, &line) ||
            line != QStringLiteral("ready")) {
            *why = QStringLiteral("the fake keyring did not start (python3-dbus and python3-gi "
                                  "needed): ") +
                   QString::fromLocal8Bit(m_keyring->readAllStandardError()).trimmed();
            return false;
        }
        return true;
    }

    QString address() const { return m_bus.address(); }

private:
    static bool waitForLine(QProcess &process, QString *line) {
        QElapsedTimer clock;
        clock.start();
        while (!process.canReadLine() && clock.elapsed() < 10000)
            process.waitForReadyRead(100);
        if (!process.canReadLine())
            return false;
        *line = QString::fromLocal8Bit(process.readLine()).trimmed();
        return true;
    }

    PrivateSessionBus m_bus;
    std::unique_ptr<QProcess> m_keyring;
};

struct Setting {
    QString label;
    std::unique_ptr<SessionBus> bus;      // none: no session bus at all
    QMap<QString, QList<Sample>> bare;    // by screen
    QMap<QString, QList<Sample>> program; // by screen
};

// An offscreen screen of this size, described in a file the platform reads.
struct Screen {
    QString label; // "800x600"
    QString config;
};

std::optional<Screen> screenOf(const QString &label, const QTemporaryDir &folder) {
    static const QRegularExpression size(QStringLiteral(R"(^(\d+)x(\d+)$)"));
    const QRegularExpressionMatch match = size.match(label);
    if (!match.hasMatch())
        return std::nullopt;
    const QString path = folder.filePath(QStringLiteral("screen-%1.json").arg(label));
    QFile config(path);
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return std::nullopt;
    config.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1,)"
                                R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,)"
                                R"( "dpr": 1}]})")
                     .arg(match.captured(1), match.captured(2))
                     .toUtf8());
    return Screen{label, path};
}

QProcessEnvironment isolatedEnvironment(const QTemporaryDir &home, const QString &target,
                                        const SessionBus *bus, const Screen &screen) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString root = home.path();
    for (const char *folder : {"config", "data", "cache", "runtime"})
        QDir(root).mkpath(QString::fromLatin1(folder));
    // Qt refuses a runtime folder that others may read.
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("HOME"), root);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
    // A fresh runtime folder holds no bus socket, and without a display no bus is launched.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                             "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION"})
        environment.remove(QString::fromLatin1(name));
    if (bus)
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + screen.config);
    environment.insert(QStringLiteral("KESTROVE_REPORT_FIRST_FRAME"), target);
    environment.insert(QStringLiteral("KESTROVE_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    return environment;
}

std::optional<Sample> runOnce(const Program &program, const SessionBus *bus, const Screen &screen,
                              QString *error) {
    QTemporaryDir home;
    if (!home.isValid()) {
        *error = QStringLiteral("no temporary folder: ") + home.errorString();
        return std::nullopt;
    }
    QProcess process;
    process.setProcessEnvironment(isolatedEnvironment(home, program.target, bus, screen));
    static const QRegularExpression report(QStringLiteral(R"(^first-frame rss-kb (\d+)$)"),
                                           QRegularExpression::MultilineOption);

    QElapsedTimer clock;
    clock.start();
    process.start(program.path, {});
    std::optional<Sample> sample;
    QByteArray output;
    while (!sample && clock.elapsed() < kTimeoutMs &&
           process.waitForReadyRead(int(kTimeoutMs - clock.elapsed()))) {
        output += process.readAllStandardOutput();
        const QRegularExpressionMatch match = report.match(QString::fromLocal8Bit(output));
        if (match.hasMatch())
            sample = Sample{clock.nsecsElapsed() / 1e6, match.captured(1).toDouble() / 1024};
    }
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
    if (!sample) {
        *error =
            QStringLiteral("no first frame within %1 s (%2)\n%3")
                .arg(kTimeoutMs / 1000)
                .arg(process.errorString(), QString::fromLocal8Bit(process.readAllStandardError()));
    } else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("ended with status %1 after its first frame\n%2")
                     .arg(process.exitCode())
                     .arg(QString::fromLocal8Bit(process.readAllStandardError()));
        sample.reset();
    }
    return sample;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double medianOf(const QList<Sample> &samples, double Sample::*field) {
    QList<double> values;
    for (const Sample &sample : samples)
        values.append(sample.*field);
    return median(values);
}

const char *verdict(bool met) {
    return met ? "met" : "MISSED";
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Start-up time and memory of kestrove."));
    parser.addHelpOption();
    const QCommandLineOption runsOption(
        QStringLiteral("runs"), QStringLiteral("Measured runs of each program (default 15)."),
        QStringLiteral("count"), QStringLiteral("15"));
    const QCommandLineOption noBusOption(
        QStringLiteral("no-bus-only"),
        QStringLiteral("Measure only without a session bus (no keyring)."));
    const QCommandLineOption screensOption(
        QStringLiteral("screens"),
        QStringLiteral("The screens measured on, as WIDTHxHEIGHT separated by commas (default "
                       "800x600,1024x768,1366x768,1920x1080)."),
        QStringLiteral("sizes"), QStringLiteral("800x600,1024x768,1366x768,1920x1080"));
    parser.addOptions({runsOption, noBusOption, screensOption});
    parser.process(application);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    QTemporaryDir screenFolder;
    QList<Screen> screens;
    for (const QString &label : parser.value(screensOption).split(QLatin1Char(','))) {
        const std::optional<Screen> screen = screenOf(label.trimmed(), screenFolder);
        if (!screen) {
            std::fprintf(stderr, "no screen of size %s\n", qPrintable(label));
            return 2;
        }
        screens.append(*screen);
    }

    const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const Program kestrove{QStringLiteral("kestrove (login page)"),
                           folder + QStringLiteral("kestrove"), QStringLiteral("loginScreen")};
    const Program bare{QStringLiteral("bare Qt Widgets window"),
                       folder + QStringLiteral("bench_bare_window"), QStringLiteral("bareWindow")};

    std::vector<Setting> settings;
    settings.push_back({QStringLiteral("no session bus"), nullptr, {}, {}});
    if (!parser.isSet(noBusOption)) {
        QString why;
        auto plainBus = std::make_unique<SessionBus>();
        if (plainBus->start(&why)) {
            settings.push_back(
                {QStringLiteral("session bus, no keyring"), std::move(plainBus), {}, {}});
            // As on a desktop that has a keyring installed that no one has started yet.
            auto installedBus = std::make_unique<SessionBus>();
            installedBus->installKeyring();
            if (installedBus->start(&why)) {
                settings.push_back({QStringLiteral("keyring installed, not running"),
                                    std::move(installedBus),
                                    {},
                                    {}});
            }
            auto keyringBus = std::make_unique<SessionBus>();
            if (keyringBus->start(&why) && keyringBus->startKeyring(&why)) {
                settings.push_back({QStringLiteral("session bus, keyring answering"),
                                    std::move(keyringBus),
                                    {},
                                    {}});
            } else {
                std::printf("note: measured without an answering keyring: %s\n", qPrintable(why));
            }
        } else {
            std::printf("note: measured without a session bus only: %s\n", qPrintable(why));
        }
    }

    // One unmeasured run each first, so that all start with the same warm file cache; then the
    // programs alternate, so that a busy moment of the machine falls on both.
    for (int run = -1; run < runs; ++run) {
        for (Setting &setting : settings) {
            for (const Screen &screen : std::as_const(screens)) {
                for (const Program *program : {&bare, &kestrove}) {
                    QString error;
                    const std::optional<Sample> sample =
                        runOnce(*program, setting.bus.get(), screen, &error);
                    if (!sample) {
                        std::fprintf(stderr, "%s, %s, %s screen: %s\n", qPrintable(program->label),
                                     qPrintable(setting.label), qPrintable(screen.label),
                                     qPrintable(error));
                        return 1;
                    }
                    if (run < 0)
                        continue;
                    (program == &bare ? setting.bare : setting.program)[screen.label].append(
                        *sample);
                    std::printf("run %d  %-31s %-10s %-24s %8.1f ms  %6.1f MB\n", run + 1,
                                qPrintable(setting.label), qPrintable(screen.label),
                                qPrintable(program->label), sample->ms, sample->rssMb);
                }
            }
        }
    }

    std::printf("\nStart to the first complete frame, offscreen, median of %d runs "
                "(1 MB = 1024 kB):\n",
                runs);
    for (const Setting &setting : settings) {
        for (const Screen &screen : std::as_const(screens)) {
            const QList<Sample> &program = setting.program[screen.label];
            const QList<Sample> &yardstick = setting.bare[screen.label];
            const double appMs = medianOf(program, &Sample::ms);
            const double appMb = medianOf(program, &Sample::rssMb);
            const double bareMs = medianOf(yardstick, &Sample::ms);
            const double bareMb = medianOf(yardstick, &Sample::rssMb);
            const double ratio = appMs / bareMs;
            std::printf("%s, %s screen:\n", qPrintable(setting.label), qPrintable(screen.label));
            std::printf("  %-24s %8.1f ms  %6.1f MB\n", qPrintable(kestrove.label), appMs, appMb);
            std::printf("  %-24s %8.1f ms  %6.1f MB\n", qPrintable(bare.label), bareMs, bareMb);
            std::printf("  time ratio kestrove/bare: %.2f (goal: at most %.1f) %s\n", ratio,
                        kTimeRatioGoal, verdict(ratio <= kTimeRatioGoal));
            std::printf("  kestrove memory: %.1f MB (goal: at most %.0f MB) %s\n", appMb,
                        kMemoryGoalMb, verdict(appMb <= kMemoryGoalMb));
        }
    }
    if (settings.size() > 1) {
        const QString first = screens.constFirst().label;
        const double without = medianOf(settings.front().program[first], &Sample::ms);
        const double with = medianOf(settings.back().program[first], &Sample::ms);
        std::printf("Keyring's share (%s against %s, %s screen): %+.1f ms\n",
                    qPrintable(settings.back().label), qPrintable(settings.front().label),
                    qPrintable(first), with - without);
    }
    return 0;
}
