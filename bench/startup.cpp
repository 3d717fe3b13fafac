// Starts the program (no stored session, so it shows the login page) and a bare Qt Widgets window
// alternately, headless, each in a fresh home folder, and reports for each the median wall time
// from process start to its first painted frame and the resident memory at that frame.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr double kTimeRatioGoal = 1.5;
constexpr double kMemoryGoalMb = 80;
constexpr int kTimeoutMs = 30000;

struct Sample {
    double ms = 0;
    double rssMb = 0;
};

struct Subject {
    QString label;
    QString program;
    QString target; // object name of the widget whose first frame counts
    QList<Sample> samples;
};

QProcessEnvironment isolatedEnvironment(const QTemporaryDir &home, const QString &target) {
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
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
    // No session bus, so no keyring answers and no session is restored.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("KESTROVE_REPORT_FIRST_FRAME"), target);
    environment.insert(QStringLiteral("KESTROVE_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    return environment;
}

std::optional<Sample> runOnce(const Subject &subject, QString *error) {
    QTemporaryDir home;
    if (!home.isValid()) {
        *error = QStringLiteral("no temporary folder: ") + home.errorString();
        return std::nullopt;
    }
    QProcess process;
    process.setProcessEnvironment(isolatedEnvironment(home, subject.target));
    static const QRegularExpression report(QStringLiteral(R"(^first-frame rss-kb (\d+)$)"),
                                           QRegularExpression::MultilineOption);

    QElapsedTimer clock;
    clock.start();
    process.start(subject.program, {});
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
        QStringLiteral("runs"), QStringLiteral("Measured runs of each program (default 5)."),
        QStringLiteral("count"), QStringLiteral("5"));
    parser.addOption(runsOption);
    parser.process(application);
    const int runs = std::max(1, parser.value(runsOption).toInt());

    const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    QList<Subject> subjects = {
        {QStringLiteral("kestrove (login page)"),
         folder + QStringLiteral("kestrove"),
         QStringLiteral("loginScreen"),
         {}},
        {QStringLiteral("bare Qt Widgets window"),
         folder + QStringLiteral("bench_bare_window"),
         QStringLiteral("bareWindow"),
         {}},
    };

    // One unmeasured run each first, so that both start with the same warm file cache.
    for (int run = -1; run < runs; ++run) {
        for (Subject &subject : subjects) {
            QString error;
            const std::optional<Sample> sample = runOnce(subject, &error);
            if (!sample) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(subject.label), qPrintable(error));
                return 1;
            }
            if (run < 0)
                continue;
            subject.samples.append(*sample);
            std::printf("run %d  %-24s %8.1f ms  %6.1f MB\n", run + 1, qPrintable(subject.label),
                        sample->ms, sample->rssMb);
        }
    }

    const double appMs = medianOf(subjects[0].samples, &Sample::ms);
    const double appMb = medianOf(subjects[0].samples, &Sample::rssMb);
    const double bareMs = medianOf(subjects[1].samples, &Sample::ms);
    const double bareMb = medianOf(subjects[1].samples, &Sample::rssMb);
    const double ratio = appMs / bareMs;
    std::printf("\nStart to first painted frame, offscreen, median of %d runs (1 MB = 1024 kB):\n",
                runs);
    std::printf("  %-24s %8.1f ms  %6.1f MB\n", qPrintable(subjects[0].label), appMs, appMb);
    std::printf("  %-24s %8.1f ms  %6.1f MB\n", qPrintable(subjects[1].label), bareMs, bareMb);
    std::printf("  time ratio kestrove/bare: %.2f (goal: at most %.1f) %s\n", ratio, kTimeRatioGoal,
                verdict(ratio <= kTimeRatioGoal));
    std::printf("  kestrove memory: %.1f MB (goal: at most %.0f MB) %s\n", appMb, kMemoryGoalMb,
                verdict(appMb <= kMemoryGoalMb));
    return 0;
}
