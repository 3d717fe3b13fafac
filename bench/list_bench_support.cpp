/*
 * Times the same steps on an application page and on a plain Qt view, then compares the medians.
 * Bench answers the client from a loopback server on its own thread, and for each run builds one
 * Steps window for the bare side and, once that is gone, another for the page. Steps::time runs an
 * action until the window has painted and files the UI thread's processor time in that side's
 * Figures. Bench::report reads both Figures and turns them into printed lines and an exit code.
 * Extra answers have to be given to serveAlso before serve starts the server.
 */
#include "list_bench_support.h"
#include "composition/state_holders.h"

#include "core/app_theme.h"
#include "main.h"
#include "memory_preferences.h"
#include "platform/credential_store.h"
#include "platform/plugin_registry.h"
#include "platform/preferences.h"
#include "records/api/api_client.h"
#include "records/lists/record_list_page.h"
#include "ui/app_text_field.h"
#include "ui/refreshable_scroll_area.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTableView>
#include <QTcpSocket>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <optional>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define KESTROVE_BENCH_CALLGRIND 1
#endif

namespace ListBench {

namespace {

// No session is kept: the requests go without a token.
class NoCredentials : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
    QCoro::Task<> write(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }
};

// The field name is passed with its colon. A line "VmRSS:   204800 kB" is cut after the name and
// trimmed, its first word 204800 is kilobytes, and the result is 200 MB. A file that does not open
// or a field that is absent gives 0.
double residentMegabytes(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The UI thread's processor time, in milliseconds: what the step costs the thread that runs it,
// however busy the rest of the machine is.
double threadMilliseconds() {
    // Time spent blocked or asleep does not count, so a step that waits for the server is charged
    // for the UI thread's own work and not for the wait. A reading of 1 s and 500,000,000 ns
    // becomes 1500 ms.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// For a profiler: the step named by KESTROVE_PROFILE_STEP on the side named by
// KESTROVE_PROFILE_SIDE ("page", the default, or "bare") is the only work callgrind collects when
// started with --collect-atstart=no, and the only work perf records when started with
// `-D -1 --control fifo:<control>,<ack>` and KESTROVE_PROFILE_FIFO set to "<control>,<ack>".
bool profiled(const QString &step, bool bareSide) {
    // Both variables are read once, on the first call, so the check stays cheap. An unset step
    // name turns profiling off, and a side other than "bare" means the page.
    static const QString wanted = qEnvironmentVariable("KESTROVE_PROFILE_STEP");
    static const bool wantBare = qEnvironmentVariable("KESTROVE_PROFILE_SIDE") == "bare";
    return !wanted.isEmpty() && step == wanted && bareSide == wantBare;
}

// Steps::time calls this in pairs around a profiled step. Nothing but the recording flag tells a
// start from a stop, so an unpaired call would invert the ones after it.
void toggleProfiler() {
    // "<control fifo>,<ack fifo>": each toggle waits for perf's acknowledgement, so that the
    // recording starts and stops with the step.
    static const QStringList fifos = qEnvironmentVariable("KESTROVE_PROFILE_FIFO").split(',');
    static bool recording = false;
    // Splitting an unset variable gives one empty part, so without two names the fifo exchange is
    // skipped.
    if (fifos.size() == 2) {
        // Unbuffered, so the command has reached the fifo before the acknowledgement is waited
        // for; reading the other fifo first would wait for a reply to a command not yet sent.
        QFile control(fifos.at(0));
        if (control.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            control.write(recording ? "disable\n" : "enable\n");
        QFile ack(fifos.at(1));
        if (ack.open(QIODevice::ReadOnly))
            ack.readLine();
        recording = !recording;
    }
#ifdef KESTROVE_BENCH_CALLGRIND
    // Does nothing when the program is not running under valgrind.
    CALLGRIND_TOGGLE_COLLECT;
#endif
}

// For a profiler: the step named by KESTROVE_WIDGET_CENSUS ends by printing how many widgets of
// each class the window holds, shown and hidden (each widget costs its styling on a first show).
bool censused(const QString &step) {
    static const QString wanted = qEnvironmentVariable("KESTROVE_WIDGET_CENSUS");
    return !wanted.isEmpty() && step == wanted;
}

// findChildren goes through the whole tree but leaves out the window itself. A widget inside a
// hidden parent counts as hidden too, because isVisible depends on the ancestors.
void printCensus(const QWidget *window, bool bareSide) {
    QMap<QString, int> classes;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (const QWidget *widget : widgets)
        ++classes[QString::fromLatin1(widget->metaObject()->className()) +
                  (widget->isVisible() ? QString() : QStringLiteral(" (hidden)"))];
    std::printf("%s: %d widgets\n", bareSide ? "bare" : "page", int(widgets.size()));
    for (auto it = classes.cbegin(); it != classes.cend(); ++it)
        std::printf("  %4d %s\n", it.value(), qPrintable(it.key()));
}

// Takes a copy because it sorts, and the callers need their values in run order. With an even
// count it gives the upper of the two middle values: 10, 20, 30, 40 gives 30. An empty list gives
// 0.
double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

double lowest(const QList<double> &values) {
    return values.isEmpty() ? 0 : *std::min_element(values.begin(), values.end());
}

double highest(const QList<double> &values) {
    return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Gives 0 when there is no bare figure or its median is 0, so such a step cannot exceed the ratio
// limit in report().
double ratioOf(const QList<double> &page, const QList<double> &bare) {
    const double b = median(bare);
    return b > 0 ? median(page) / b : 0.0;
}

// One line: the page's median and spread, the bare one's median, and the ratio of the medians
// with the spread of the ratios run by run.
void print(const QString &step, const QList<double> &page, const QList<double> &bare) {
    const double p = median(page);
    if (bare.isEmpty()) { // a step of the page alone: its budget only
        std::printf("%-24s page %8.2f ms (%.2f-%.2f)  (the page alone, no bare step)\n",
                    qPrintable(step), p, lowest(page), highest(page));
        return;
    }
    const double b = median(bare);
    QList<double> ratios;
    // Pairs run n of the page with run n of the bare side, which were measured one after the
    // other. Page 10 and 12 against bare 5 and 8 gives a spread of 1.50 to 2.00, while the printed
    // ratio is that of the medians, 12 / 8 = 1.50.
    for (qsizetype run = 0; run < qMin(page.size(), bare.size()); ++run)
        if (bare.at(run) > 0)
            ratios << page.at(run) / bare.at(run);
    std::printf("%-24s page %8.2f ms (%.2f-%.2f)  bare %7.2f ms  ratio %5.2f (%.2f-%.2f)\n",
                qPrintable(step), p, lowest(page), highest(page), b, ratioOf(page, bare),
                lowest(ratios), highest(ratios));
}

// The platform has to be chosen before QApplication is constructed, and a value already in the
// environment wins. argc is passed by reference because QApplication keeps that reference, so the
// caller's variable must outlive the application.
std::unique_ptr<QApplication> headlessApplication(int &argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

ListServer::ListServer(QString listPath, QByteArray firstPage)
    : m_listPath(std::move(listPath))
    , m_firstPage(std::move(firstPage)) {
    // One signal can stand for several waiting connections, so the loop takes them until none is
    // left.
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection())
            serve(socket);
    });
}

void ListServer::listenOnLoopback() {
    // Port 0 lets the system pick a free port; Bench::serve reads the number back once this has
    // returned.
    listen(QHostAddress::LocalHost, 0);
}

void ListServer::serve(QTcpSocket *socket) {
    // Shared with the handler below, which outlives this call: a request can arrive in several
    // pieces, and they are gathered here until the blank line that ends the headers.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        if (buffer->indexOf("\r\n\r\n") < 0)
            return;
        // "GET /api/v1/customers?page=2 HTTP/1.1" splits into method, target and version. value()
        // gives an empty string for a missing part, so a malformed line does not index past the
        // end.
        const QList<QByteArray> request = buffer->left(buffer->indexOf("\r\n")).split(' ');
        const QUrl target(QString::fromLatin1(request.value(1)));
        const bool list = target.path().endsWith(m_listPath);
        // A request without a page number converts to 0 and counts as the first page. The first
        // page carries the whole list; page=2 gets the empty data array, which tells a paging
        // client that nothing follows.
        const bool first = QUrlQuery(target.query()).queryItemValue("page").toInt() <= 1;
        QByteArray body = QByteArrayLiteral(R"({"status":true,"data":[]})");
        if (request.value(0) != "GET")
            body = QByteArrayLiteral(R"({"status":true,"success":true,"message":"Deleted"})");
        else if (list && first)
            body = m_firstPage;
        // Runs after the list check, so an extra path that also matches replaces the list's
        // answer. The map is filled before the server moves to its thread and is read without a
        // lock.
        for (auto other = m_others.cbegin(); other != m_others.cend(); ++other) {
            if (request.value(0) == "GET" && target.path().endsWith(other.key()))
                body = other.value();
        }
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Closes after the pending bytes have been written, and the disconnected signal then frees
        // the socket. Each connection therefore serves one request, as the Connection: close
        // header announces.
        socket->disconnectFromHost();
        buffer->clear();
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void Figures::add(const QString &step, double milliseconds) {
    // m_steps keeps the order in which steps were first timed, which is the order report() prints
    // them in; later runs add to the times alone.
    if (!m_steps.contains(step))
        m_steps << step;
    m_times[step] << milliseconds;
}

Steps::Steps(Figures &figures, bool bareSide)
    : m_figures(figures)
    , m_bareSide(bareSide)
    , m_window(std::make_unique<QWidget>()) {
    // Both sides get the same size and theme, so they paint the same area and the ratio compares
    // like with like.
    m_window->resize(1280, 800);
    AppTheme::lightTheme().applyTo(m_window.get());
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
}

Steps::~Steps() = default;

void Steps::show(QWidget *widget) {
    // The layout makes the window the widget's parent, so a shown page or view is destroyed
    // together with its Steps.
    m_window->layout()->addWidget(widget);
    m_window->show();
}

// Handling one event can post others, such as layout requests, hence the repeated passes.
// repaint() paints at once instead of queueing an update, so the painting falls inside the step
// being timed.
void Steps::settle() const {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    m_window->repaint();
}

void Steps::time(const QString &step, const std::function<void()> &action) {
    // Work the set-up left on workers (a replaced list freed after a reload) would share the
    // machine's caches with the step and inflate its figure: each step starts with none running.
    QThreadPool::globalInstance()->waitForDone();
    const bool profile = profiled(step, m_bareSide);
    if (profile)
        toggleProfiler();
    // The profiler is switched on before the first clock reading and off after the last, so
    // waiting for its acknowledgement stays out of the figure.
    const double start = threadMilliseconds();
    action();
    settle();
    m_figures.add(step, threadMilliseconds() - start);
    // The figure is already filed here, so counting and printing the widgets does not add to it.
    if (censused(step))
        printCensus(m_window.get(), m_bareSide);
    if (profile)
        toggleProfiler();
}

void Steps::keystroke(const QString &step, QLineEdit *search, const QString &key) {
    // Focusing before and clearing after are both left out of the figure. Clearing removes the
    // filter, so the steps that follow work on the whole list again.
    search->setFocus();
    time(step, [search, key] { typeKey(search, key); });
    search->clear();
    settle();
}

void Steps::scrollToEnd(const QString &step, QScrollBar *bar) {
    // The maximum is read when the action runs, so it fits the rows laid out by then. The scroll
    // is one jump to the end, not a series of small moves.
    time(step, [bar] { bar->setValue(bar->maximum()); });
}

void typeKey(QWidget *target, const QString &text) {
    // The key code is 0 because the text alone makes a line edit insert the character. sendEvent
    // delivers directly, so the edit has handled the key before this function returns.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

void Steps::searchNotifyScroll(QLineEdit *search, const QString &key,
                               const std::function<void()> &notify, QScrollBar *bar) {
    keystroke(kKeystrokeStep, search, key);
    time(kNotificationStep, notify);
    scrollToEnd(kScrollStep, bar);
}

double trimmedResidentMegabytes() {
    // What workers are still freeing (an answer's bytes, a replaced list) is not held any more.
    QThreadPool::globalInstance()->waitForDone();
    // Hands freed heap pages back to the system; otherwise the resident figure would still include
    // memory the program has already released.
    malloc_trim(0);
    return residentMegabytes("VmRSS:");
}

void settleWhile(const std::function<bool()> &busy, int limitMs) {
    // Each turn waits for an event (a worker's answer is one) or 10 ms: processEvents with a time
    // limit returns at once when nothing is queued, which would end the wait while a worker still
    // reads an answer that then lands in the next timed step.
    const QDeadlineTimer deadline(limitMs);
    // Ends when the work is done or the limit has passed, without telling the caller which, so
    // callers check what the holder holds afterwards.
    while (busy() && !deadline.hasExpired()) {
        QEventLoop turn;
        // The timer is there to wake the wait below. Without it, a turn with no event could block
        // past the deadline.
        QTimer::singleShot(10, &turn, &QEventLoop::quit);
        turn.processEvents(QEventLoop::WaitForMoreEvents);
    }
}

QLineEdit *searchFieldOf(QWidget *page) {
    // The page must already contain an AppTextField whose object name is "searchField".
    return page->findChild<AppTextField *>(QStringLiteral("searchField"))->lineEdit();
}

BareView BareView::list(Steps &steps, const QString &step, const QStringList &rows) {
    BareView bare(steps);
    // The rows are captured by reference, which holds because show() builds the model before it
    // returns.
    bare.show(
        step, [&rows](QObject *parent) { return new QStringListModel(rows, parent); },
        [](QWidget *parent) {
            auto *view = new QListView(parent);
            // Lets the view measure one row and use that size for the rest, instead of measuring
            // thousands of them.
            view->setUniformItemSizes(true);
            return view;
        });
    return bare;
}

BareView BareView::table(Steps &steps, const QString &step, int rowHeight,
                         const std::function<QAbstractItemModel *(QObject *)> &makeModel) {
    BareView bare(steps);
    bare.show(step, makeModel, [rowHeight](QWidget *parent) {
        auto *view = new QTableView(parent);
        // Takes the page's row height, so a window of the same size shows a comparable number of
        // rows on both sides.
        view->verticalHeader()->setDefaultSectionSize(rowHeight);
        return view;
    });
    return bare;
}

void BareView::show(const QString &step,
                    const std::function<QAbstractItemModel *(QObject *)> &makeModel,
                    const std::function<QAbstractItemView *(QWidget *)> &makeView) {
    // Building the model, proxy and view is part of the timed step, as building the page is on the
    // other side. The window owns them all, so the pointers kept here are valid as long as the
    // Steps lives.
    m_steps.time(step, [&] {
        QWidget *window = m_steps.window();
        m_search = new QLineEdit(window);
        m_model = makeModel(window);
        // The proxy sits between the model and the view so that typing filters the rows. m_model
        // stays the source: notifications and removals are made there and reach the view through
        // the proxy.
        auto *proxy = new QSortFilterProxyModel(window);
        proxy->setSourceModel(m_model);
        proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
        m_view = makeView(window);
        m_view->setModel(proxy);
        window->layout()->addWidget(m_search);
        QObject::connect(m_search, &QLineEdit::textChanged, proxy,
                         &QSortFilterProxyModel::setFilterFixedString);
        m_steps.show(m_view);
    });
}

void BareView::notifyAll(const QString &step) {
    m_steps.time(step, [this] {
        // Announces every cell as changed though no value is: with 5,000 rows and 8 columns the
        // range runs from (0, 0) to (4999, 7). This is the counterpart of a holder notification
        // that leaves the list as it is.
        emit m_model->dataChanged(m_model->index(0, 0), m_model->index(m_model->rowCount() - 1,
                                                                       m_model->columnCount() - 1));
    });
}

void BareView::scrollToEnd(const QString &step) {
    m_steps.time(step, [this] { m_view->scrollToBottom(); });
}

void BareView::removeFirst(const QString &step) {
    m_steps.time(step, [this] { m_model->removeRows(0, 1); });
}

void BareView::searchNotifyScroll(const QString &key) {
    m_steps.keystroke(kKeystrokeStep, m_search, key);
    notifyAll(kNotificationStep);
    scrollToEnd(kScrollStep);
}

// The application has to exist before arguments() is asked, and m_arguments has to be filled
// before option() searches it. With the count option "--records", "--scale 2000 --records 500"
// gives 500, and "--scale 2000" alone gives 2000. "--runs 0" is raised to 1, so there is a figure
// to take a median of.
Bench::Bench(int &argc, char **argv, Settings settings)
    : m_application(headlessApplication(argc, argv))
    , m_settings(settings)
    , m_arguments(QCoreApplication::arguments())
    // "--scale N" sizes every benchmark's list at once; a benchmark's own count option wins.
    , m_count(option(settings.countOption, option("--scale", settings.count)))
    , m_runs(qMax(1, option("--runs", settings.runs))) {
    PluginRegistry::instance().registerCredentialStore(std::make_unique<NoCredentials>());
    PluginRegistry::instance().registerPreferences(std::make_unique<MemoryPreferences>());
    registerStateHolders(m_root);
}

Bench::~Bench() {
    stopServing();
}

void Bench::stopServing() {
    // Makes a second call harmless, and covers a Bench that never served.
    if (!m_serverThread)
        return;
    ListServer *server = m_server;
    // The server and its sockets belong to the other thread, so they are deleted there. The
    // blocking call makes sure that is done before the thread is told to quit, and wait() is
    // needed because a QThread must not be destroyed while running.
    QMetaObject::invokeMethod(
        server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    m_serverThread->quit();
    m_serverThread->wait();
    m_serverThread.reset();
    m_server = nullptr;
    m_answer = QByteArray();
}

int Bench::option(const char *name, int fallback) const {
    const qsizetype at = m_arguments.indexOf(QLatin1String(name));
    // Index 0 is the program's own name and -1 means not found; a name at the very end has no
    // value after it. In these cases, as for "--runs abc" or "--runs -3", the fallback is used.
    if (at < 1 || at + 1 >= m_arguments.size())
        return fallback;
    bool ok = false;
    const int value = m_arguments.at(at + 1).toInt(&ok);
    return ok && value >= 0 ? value : fallback;
}

bool Bench::holdsAll(qsizetype held) const {
    // The count must match exactly: a list that is too short or too long would make the figures
    // describe another amount of work than the one printed.
    if (held == m_count)
        return true;
    std::fprintf(stderr, "the holder holds %d %s, not %d\n", int(held), m_settings.held, m_count);
    return false;
}

void Bench::serve(const QString &listPath, const Json &records, const Json &extra) {
    Json answer{{"status", true}, {"data", records}};
    // Merged last, so a key in extra replaces "status" or "data" if it has the same name.
    answer.update(extra);
    // Kept after the server has its copy, because readAnswerBare parses these same bytes for the
    // bare side.
    m_answer = QByteArray::fromStdString(answer.dump());
    // The server answers from a thread of its own: writing the answer is not the client's work.
    m_serverThread = std::make_unique<QThread>();
    m_serverThread->start();
    m_server = new ListServer(listPath, m_answer);
    // Handed over while the server still belongs to this thread. An answer added with serveAlso
    // after this point does not reach it.
    for (auto other = m_otherAnswers.cbegin(); other != m_otherAnswers.cend(); ++other)
        m_server->alsoServe(other.key(), other.value());
    m_server->moveToThread(m_serverThread.get());
    ListServer *server = m_server;
    // Listening has to start on the server's own thread, and blocking until it has is what makes
    // the port read below valid.
    QMetaObject::invokeMethod(
        server, [server] { server->listenOnLoopback(); }, Qt::BlockingQueuedConnection);
    ApiClient::instance().setApiBase(
        QStringLiteral("http://127.0.0.1:%1/api/v1").arg(m_server->serverPort()));
}

void Bench::serveAlso(const QString &path, const Json &answer) {
    m_otherAnswers.insert(path, QByteArray::fromStdString(answer.dump()));
}

QStringList Bench::readAnswerBare(Steps &steps,
                                  const std::function<QString(const QJsonObject &)> &rowOf) const {
    QStringList rows;
    // Parses the answer from memory with no request made, under the same step name as the holder's
    // read, so the two are set against each other in the report.
    steps.time(kAnswerReadStep, [&] {
        const QJsonArray records = QJsonDocument::fromJson(m_answer).object()["data"].toArray();
        rows.reserve(records.size());
        for (const QJsonValue &record : records)
            rows << rowOf(record.toObject());
    });
    return rows;
}

void Bench::measureOnce(const std::function<void(Steps &)> &bare,
                        const std::function<void(Steps &)> &page) {
    // A negative value means not taken yet. The reading is made once, before the first window is
    // built, so it covers the filled holder but no view.
    if (m_residentBefore < 0)
        m_residentBefore = residentMegabytes("VmRSS:");
    {
        // The inner scope destroys the bare window and its model before the page is built, so
        // neither side is measured while the other's widgets are alive.
        Steps steps(m_bare, true);
        bare(steps);
    }
    Steps steps(m_page, false);
    page(steps);
}

void Bench::measure(const std::function<void(Steps &)> &bare,
                    const std::function<void(Steps &)> &page) {
    // Alternating the sides, rather than doing all runs of one first, lets a change in the
    // machine's speed during the benchmark fall on both.
    for (int run = 0; run < m_runs; ++run)
        measureOnce(bare, page);
}

int Bench::measureList(const ListSteps &list) {
    const auto bare = [&](Steps &steps) {
        // Optional parts of the list description are skipped when empty, here and on the page
        // side. A step left out on the bare side alone is printed without a ratio and judged by
        // its budget.
        if (list.answerRow)
            readAnswerBare(steps, list.answerRow);
        BareView view = list.tableModel ? BareView::table(steps, list.show, list.tableRowHeight,
                                                          list.tableModel)
                                        : BareView::list(steps, list.show, list.rows);
        if (!list.key.isEmpty())
            steps.keystroke(kKeystrokeStep, view.search(), list.key);
        view.notifyAll(kNotificationStep);
        if (list.scroll)
            view.scrollToEnd(kScrollStep);
        if (list.remove)
            view.removeFirst(kDeleteStep);
    };
    bool heldAll = true;
    const auto page = [&](Steps &steps) {
        if (list.before)
            list.before();
        if (list.read) {
            qsizetype held = 0;
            steps.time(kAnswerReadStep, [&] { held = list.read(); });
            // Once a run has failed, the short circuit skips later checks, so the error is printed
            // once. The remaining runs still take place, but their figures are not reported.
            heldAll = heldAll && holdsAll(held);
        }
        RecordListPage *screen = nullptr;
        steps.time(list.show, [&] {
            screen = list.page(steps);
            // An extra pass on top of the one in time(), so that work the page queues while first
            // being shown counts towards opening it.
            if (list.settleInShow)
                steps.settle();
        });
        if (list.loaded) {
            // Waits for the page's own reload outside the clock; otherwise its answer could land
            // in the keystroke step.
            list.loaded();
            steps.settle();
        }
        if (!list.key.isEmpty())
            steps.keystroke(kKeystrokeStep, searchFieldOf(screen), list.key);
        steps.time(kNotificationStep, list.notify);
        if (list.scroll)
            steps.scrollToEnd(kScrollStep, screen->scrollArea()->verticalScrollBar());
        // remove() is called before time() starts and returns the action to run, so choosing what
        // to delete is not part of the figure.
        if (list.remove)
            steps.time(kDeleteStep, list.remove());
    };
    measure(bare, page);
    return heldAll ? report() : 1;
}

int Bench::report() const {
#ifdef KESTROVE_BUILD_TYPE
    // The macro can be defined as an empty string, which is also printed as "unnamed".
    const char *build = KESTROVE_BUILD_TYPE[0] ? KESTROVE_BUILD_TYPE : "unnamed";
#else
    const char *build = "unnamed";
#endif
    std::printf("%d %s held, median of %d runs (spread), %s build, offscreen; budget %.0f ms each "
                "(%s %.0f ms), ratio at most %.1f\n",
                m_count, m_settings.held, m_runs, build, m_settings.budgetMs,
                qPrintable(kAnswerReadStep), kAnswerReadBudgetMs, kMaxRatio);
    QStringList missed;
    // Goes by the page's steps, so one timed on the bare side alone is not listed.
    for (const QString &step : m_page.steps()) {
        const QList<double> page = m_page.times(step);
        const QList<double> bare = m_bare.times(step);
        print(step, page, bare);
        const double budget = step == kAnswerReadStep ? kAnswerReadBudgetMs : m_settings.budgetMs;
        // A median exactly on the budget passes. The two checks are independent: with a 50 ms
        // budget and a ratio limit of 2, a page at 30 ms against a bare 10 ms is within budget but
        // misses on its ratio of 3, and a step can be listed for both.
        if (median(page) > budget)
            missed << QStringLiteral("%1 (over %2 ms)").arg(step).arg(budget);
        if (ratioOf(page, bare) > kMaxRatio)
            missed << QStringLiteral("%1 (ratio over %2)").arg(step).arg(kMaxRatio);
    }
    std::printf("resident memory: %.1f MB with the %s held, %.1f MB now, peak %.1f MB\n",
                m_residentBefore, m_settings.held, residentMegabytes("VmRSS:"),
                residentMegabytes("VmHWM:"));
    if (missed.isEmpty()) {
        std::printf("every step within its budget and ratio\n");
        return 0;
    }
    std::printf("missed: %s\n", qPrintable(missed.join(QStringLiteral(", "))));
    // Distinct from the 1 that measureList returns when the holder did not hold the expected
    // records, so a caller can tell a slow run from an invalid one.
    return 2;
}

} // namespace ListBench
