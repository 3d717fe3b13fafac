// kestrove-screens: writes a picture of every screen of the program, run offscreen against the
// development backend. Usage: kestrove-screens [options] OUT-DIR (see --help).

#include "app_entry.h"
#include "dev_backend_process.h"
#include "document_samples.h"
#include "launcher/main_window.h"
#include "memory_plugins.h"
#include "platform/plugin_registry.h"
#include "plugins/lazy_printing.h"
#include "plugins/qt_file_picker.h"
#include "plugins/qt_screen_info.h"
#include "plugins/qt_url_launcher.h"
#include "plugins/qt_window_manager.h"
#include "records/api/api_client.h"
#include "screen_tour.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Ends the process with status 2, which keeps usage and setup errors apart from the 3 that main()
// gives on a timeout. Being noreturn, it lets callers go on without an else branch.
[[noreturn]] void fail(const QString &message) {
    std::fprintf(stderr, "kestrove-screens: %s\n", message.toUtf8().constData());
    std::exit(2);
}

// Takes "1366x768, 1000x700" with or without spaces around a size; each number needs three or four
// digits, so "99x700" ends the program. Empty parts are skipped, so "," gives an empty list, which
// main() has to refuse.
QList<QSize> parseSizes(const QString &text) {
    static const QRegularExpression size(QStringLiteral(R"(^\s*(\d{3,4})x(\d{3,4})\s*$)"));
    QList<QSize> sizes;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = size.match(part);
        if (!match.hasMatch())
            fail(QStringLiteral("a size is WIDTHxHEIGHT, e.g. 1366x768: ") + part);
        sizes.append(QSize(match.captured(1).toInt(), match.captured(2).toInt()));
    }
    return sizes;
}

// Plug-ins that show or keep nothing outside this run: secrets and preferences in memory.
void registerPlugins(QWidget *window) {
    // This has to run before kestroveAppMain(), so that the program finds these plug-ins in the
    // registry when it starts.
    PluginRegistry &registry = PluginRegistry::instance();
    registry.registerFilePicker(std::make_unique<QtFilePicker>());
    registry.registerPrinting(std::make_unique<LazyPrinting>());
    registry.registerScreenInfo(std::make_unique<QtScreenInfo>());
    registry.registerPreferences(std::make_unique<MemoryPreferences>());
    registry.registerUrlLauncher(std::make_unique<QtUrlLauncher>());
    registry.registerWindowManager(std::make_unique<QtWindowManager>(window));
    registry.registerCredentialStore(std::make_unique<MemoryCredentialStore>());
}

// Runs the tour as a coroutine and ends the event loop with the tour's code. The folder is taken
// by value because the text must survive the suspension at co_await; the tour is a plain pointer,
// so its owner has to keep it alive until then.
QCoro::Task<> runTour(ScreenTour *tour, QString outDir) {
    const int code = co_await tour->run();
    // The index lists the pictures one per line, relative to the output folder, so the folder can
    // be moved as a whole. If it cannot be opened the run goes on without it.
    QFile index(outDir + QStringLiteral("/index.txt"));
    if (index.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        for (const QString &path : tour->written())
            index.write(QDir(outDir).relativeFilePath(path).toUtf8() + '\n');
    }
    // The same line can be reported more than once, so repeats are dropped from this copy;
    // problems below are printed as often as they were recorded.
    QStringList skipped = tour->skipped();
    skipped.removeDuplicates();
    for (const QString &line : skipped)
        std::printf("skipped: %s\n", line.toUtf8().constData());
    for (const QString &line : tour->problems())
        std::fprintf(stderr, "problem: %s\n", line.toUtf8().constData());
    std::printf("%lld pictures in %s\n", static_cast<long long>(tour->written().size()),
                outDir.toUtf8().constData());
    QCoreApplication::exit(code);
}

} // namespace

// Works in stages that can each end the run: options, then the sample documents, then the backend,
// and last the window with its tour. The exit status is 0 for the document-only modes, 2 for a
// setup error, 3 for a timeout, and otherwise the code the tour returns.
int main(int argc, char *argv[]) {
    // Always offscreen: the pictures are the same on every machine and no window opens.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plug-in is chosen while QApplication is constructed, so the variable above must
    // already be set here.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kestrove-screens"));
    // The program's debug lines would bury the tool's own; QT_LOGGING_RULES still turns them on.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("kestrove.*.debug=false"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes a PNG of every screen of Kestrove, run offscreen against the development "
        "backend."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("out-dir"),
                                 QStringLiteral("Folder for the pictures (made when missing)."));
    const QCommandLineOption sizesOption(
        QStringLiteral("sizes"), QStringLiteral("Window sizes (default 1366x768,1000x700)."),
        QStringLiteral("WxH,..."), QStringLiteral("1366x768,1000x700"));
    const QCommandLineOption routesOption(
        QStringLiteral("routes"),
        QStringLiteral("Only these routes of the shell, e.g. /customer-list (default: all)."),
        QStringLiteral("ROUTE,..."));
    const QCommandLineOption pagesOnlyOption(
        QStringLiteral("pages-only"),
        QStringLiteral("Only the pages, without their panels and dialogs."));
    const QCommandLineOption settleOption(
        QStringLiteral("settle-ms"),
        QStringLiteral("Time a screen is given to load before its picture (default 700)."),
        QStringLiteral("MS"), QStringLiteral("700"));
    const QCommandLineOption devServerOption(
        QStringLiteral("devserver"),
        QStringLiteral("The development backend's program (default: next to this one)."),
        QStringLiteral("PATH"));
    const QCommandLineOption documentsOption(
        QStringLiteral("documents-only"),
        QStringLiteral("Only the generated documents, as PDF files in OUT-DIR/documents."));
    const QCommandLineOption measureOption(
        QStringLiteral("measure-documents"),
        QStringLiteral("Time the largest documents' builds and print their cost, then stop."));
    parser.addOption(documentsOption);
    parser.addOption(measureOption);
    parser.addOption(sizesOption);
    parser.addOption(routesOption);
    parser.addOption(pagesOnlyOption);
    parser.addOption(settleOption);
    parser.addOption(devServerOption);
    // For --help or an unknown option this call prints its text and exits the process, so the code
    // below sees only options that were declared.
    parser.process(application);

    if (parser.positionalArguments().size() != 1)
        fail(QStringLiteral("name one folder for the pictures (see --help)"));
    const QString outDir = QDir(parser.positionalArguments().constFirst()).absolutePath();
    if (!QDir().mkpath(outDir))
        fail(QStringLiteral("cannot make ") + outDir);
    // Measuring comes before the documents are written, because their rendering would raise the
    // memory peak and hide part of the cost being measured.
    if (parser.isSet(measureOption)) {
        DocumentSamples::measure();
        return 0;
    }
    // The documents need no backend: they are made from sample records.
    const QStringList documents = DocumentSamples::write(outDir + QStringLiteral("/documents"));
    std::printf("%lld documents in %s/documents\n", static_cast<long long>(documents.size()),
                outDir.toUtf8().constData());
    if (parser.isSet(documentsOption))
        return 0;

    ScreenTour::Options options;
    options.outDir = outDir;
    options.sizes = parseSizes(parser.value(sizesOption));
    if (options.sizes.isEmpty())
        fail(QStringLiteral("no window size given"));
    // Without --routes the value is empty and so is the list, which stands for all routes.
    options.routes = parser.value(routesOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
    options.states = !parser.isSet(pagesOnlyOption);
    // toInt() gives 0 for text it cannot read, and 0 is also an accepted setting, so the flag is
    // needed to tell them apart: "0" passes, "700ms" and "-5" are refused.
    bool settleOk = false;
    options.settleMs = parser.value(settleOption).toInt(&settleOk);
    if (!settleOk || options.settleMs < 0)
        fail(QStringLiteral("--settle-ms needs a whole number of milliseconds"));

    const QString devServer =
        parser.isSet(devServerOption)
            ? parser.value(devServerOption)
            : QCoreApplication::applicationDirPath() + QStringLiteral("/kestrove-devserver");
    // Declared outside the window's block so that the server outlives the window and the tour; it
    // is stopped when main() returns.
    DevBackendProcess backend(devServer, outDir + QStringLiteral("/devserver-requests.log"));
    if (backend.apiBase().isEmpty())
        fail(backend.error());
    options.login = backend.login();
    options.password = backend.password();
    // The address must be set before kestroveAppMain() starts the program, so that its requests go
    // to this run's backend.
    ApiClient::instance().setApiBase(backend.apiBase());

    // The status is kept outside the block because the block's end destroys the tour and then the
    // window, which has to happen before the posted events are delivered below.
    int status = 0;
    {
        MainWindow window;
        registerPlugins(&window);
        window.resize(options.sizes.constFirst());
        window.show();
        kestroveAppMain(window.contentHost());

        ScreenTour tour(&window, options);
        // The tour starts from a timer, so it first runs inside exec(); a call to exit() made
        // before the loop is running would have no effect. The returned task is not kept, and the
        // coroutine carries on without it.
        QTimer::singleShot(0, &window, [&tour, outDir] { runTour(&tour, outDir); });
        // A screen that never settles must not keep a script waiting for ever.
        QTimer::singleShot(10 * 60 * 1000, &application, [] {
            std::fprintf(stderr, "kestrove-screens: gave up after 10 minutes\n");
            QCoreApplication::exit(3);
        });
        // Returns when runTour() or the timeout above calls exit(), with the code given there.
        status = QApplication::exec();
    }
    // Whoever waited on a page of the closed window is told from the event loop that it is gone:
    // that runs now, while the application is still whole, instead of staying queued.
    QCoreApplication::sendPostedEvents();
    return status;
}
