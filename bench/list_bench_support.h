#pragma once

// The harness the list benchmarks share. A benchmark describes only what is its own (the records
// served, the page and its bare yardstick, the steps) and the harness does the rest: a loopback
// server answering the list on a thread of its own (its work is not the UI thread's), a fresh
// window for each side of each run, the timing of each step in UI-thread processor time until the
// window has painted, the medians and their spread, the ratio against the bare side of the same
// run, the resident memory and the budgets.
//
// To see where one step's time goes: KESTROVE_PROFILE_STEP="first show"
// [KESTROVE_PROFILE_SIDE=bare] valgrind --tool=callgrind --collect-atstart=no bin/bench_...
// collects that step alone (compare
// --runs 1 with --runs 4 to leave out what only the first run pays).

#include "core/utils/json.h"
#include "ui/provider_root.h"
#include "ui/provider_scope.h"

#include <QApplication>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QWidget>
#include <functional>
#include <memory>

class QAbstractItemModel;
class QAbstractItemView;
class QLineEdit;
class QScrollBar;
class QThread;
class RecordListPage;

namespace ListBench {

// Answers a GET of a path ending in `listPath` with `firstPage` on page 1 and an empty page after
// it, any other GET (metadata, lookups) with an empty list, and anything else (a delete) with a
// confirmation. Listens once `listen` is called in the thread it lives in.
class ListServer : public QTcpServer {
public:
    ListServer(QString listPath, QByteArray firstPage);
    void listenOnLoopback();
    // Answers a GET of a path ending in `path` with `answer` too (every page); call before
    // listening.
    void alsoServe(const QString &path, QByteArray answer) { m_others.insert(path, answer); }

private:
    void serve(QTcpSocket *socket);

    QString m_listPath;
    QByteArray m_firstPage;
    QHash<QString, QByteArray> m_others;
};

// The names of the steps most benchmarks time, as printed.
inline const QString kKeystrokeStep = QStringLiteral("one search keystroke");
inline const QString kNotificationStep = QStringLiteral("one holder notification");
inline const QString kScrollStep = QStringLiteral("scroll to the end");
inline const QString kDeleteStep = QStringLiteral("one record deleted");
// The answer of the whole list read into the holder, from the request until the holder holds it
// (the request's own small share included), before any page shows it.
inline const QString kAnswerReadStep = QStringLiteral("answer read");

// One frame: the most a whole answer may hold the UI thread.
inline constexpr double kAnswerReadBudgetMs = 16;
// The most any step may cost against its bare yardstick.
inline constexpr double kMaxRatio = 2.0;

// One side's figures: each step's times run by run, in the order the steps first ran.
class Figures {
public:
    void add(const QString &step, double milliseconds);
    QStringList steps() const { return m_steps; }
    QList<double> times(const QString &step) const { return m_times.value(step); }

private:
    QStringList m_steps;
    QHash<QString, QList<double>> m_times;
};

// One side of one run: a fresh themed top window, and the steps timed in it.
class Steps {
public:
    Steps(Figures &figures, bool bareSide);
    ~Steps();

    QWidget *window() const { return m_window.get(); }
    // Puts `widget` in the window's column and shows the window.
    void show(QWidget *widget);
    // Runs until nothing is pending, then paints the window as the screen would.
    void settle() const;
    // Records `step`: the UI thread's processor time of `action` and the settling after it.
    void time(const QString &step, const std::function<void()> &action);
    // Records `step`: `key` typed into `search` (focused first); the field is cleared afterwards,
    // outside the timing.
    void keystroke(const QString &step, QLineEdit *search, const QString &key);
    // Records `step`: `bar` moved to its end.
    void scrollToEnd(const QString &step, QScrollBar *bar);
    // Records the usual three steps on a page: `key` typed into `search`, `notify` (the holder
    // telling its listeners) and `bar` moved to its end.
    void searchNotifyScroll(QLineEdit *search, const QString &key,
                            const std::function<void()> &notify, QScrollBar *bar);

private:
    Figures &m_figures;
    bool m_bareSide = false;
    std::unique_ptr<QWidget> m_window;
};

// Makes `Page` in a provider scope over `root` and shows it in the steps' window.
template <typename Page> Page *showPage(Steps &steps, ProviderRoot &root) {
    auto *scope = new ProviderScope(&root, steps.window());
    auto *page = new Page(scope);
    scope->setChild(page);
    steps.show(scope);
    return page;
}

// Sends `text` to `target` as one key press and release, as typing would.
void typeKey(QWidget *target, const QString &text);

// The line edit of a page's search field ("searchField").
QLineEdit *searchFieldOf(QWidget *page);

// The bare yardstick: a line edit filtering a plain Qt view over a plain model, no delegate and no
// state holder, shown and timed the same way as the page.
class BareView {
public:
    // Records `step`: a QListView of uniform rows over a QStringListModel of `rows`.
    static BareView list(Steps &steps, const QString &step, const QStringList &rows);
    // Records `step`: a QTableView of `rowHeight` rows over the model `makeModel` builds (timed
    // too).
    static BareView table(Steps &steps, const QString &step, int rowHeight,
                          const std::function<QAbstractItemModel *(QObject *parent)> &makeModel);

    QLineEdit *search() const { return m_search; }
    // Records `step`: the model announces every cell changed.
    void notifyAll(const QString &step);
    // Records `step`: the view scrolled to its last row.
    void scrollToEnd(const QString &step);
    // Records `step`: the model's first row removed.
    void removeFirst(const QString &step);
    // Records the usual three steps: `key` typed, every cell announced changed, scrolled to the
    // end.
    void searchNotifyScroll(const QString &key);

private:
    explicit BareView(Steps &steps)
        : m_steps(steps) {}
    void show(const QString &step, const std::function<QAbstractItemModel *(QObject *)> &makeModel,
              const std::function<QAbstractItemView *(QWidget *)> &makeView);

    Steps &m_steps;
    QLineEdit *m_search = nullptr;
    QAbstractItemModel *m_model = nullptr;
    QAbstractItemView *m_view = nullptr;
};

// The resident memory in megabytes after the allocator has given back what it can spare: what the
// process holds, not what it freed.
double trimmedResidentMegabytes();

// Runs the events of the UI thread until `busy` answers false (at most `limitMs`): the loads a
// holder or a page started on their own. The thread sleeps between events, so that waiting for a
// server costs it no processor time.
void settleWhile(const std::function<bool()> &busy, int limitMs = 10'000);

// A list benchmark's steps, timed on both sides in this order, each where its part is given:
// kAnswerReadStep, the first show, kKeystrokeStep, kNotificationStep, kScrollStep, kDeleteStep.
struct ListSteps {
    QString show = QStringLiteral("first show");
    // Typed into the search field on both sides; empty: no keystroke step.
    QString key = {};
    // Whether both sides are scrolled to their end.
    bool scroll = true;

    // The bare side: the served answer read with Qt's JSON into `answerRow` of each record (only
    // where the page side reads it too), then a QListView of `rows`, or a QTableView of
    // `tableRowHeight` rows over the model `tableModel` builds.
    std::function<QString(const QJsonObject &)> answerRow = {};
    QStringList rows = {};
    int tableRowHeight = 0;
    std::function<QAbstractItemModel *(QObject *parent)> tableModel = {};

    // The page side. `before` runs first in each run (outside the timing). `read` loads the whole
    // list into the holder and answers how many it holds (timed as kAnswerReadStep). `page` makes
    // the page in its steps' window (see listPage); with `settleInShow` the first show is timed
    // until the window painted twice. `loaded` waits for what the page asked for on opening
    // (outside the timing; the window is painted after it). `notify` is the holder telling its
    // listeners. `remove` picks a record outside the timing and answers its deletion, timed; the
    // bare side removes its first row.
    std::function<void()> before = {};
    std::function<qsizetype()> read = {};
    std::function<RecordListPage *(Steps &)> page = {};
    bool settleInShow = false;
    std::function<void()> loaded = {};
    std::function<void()> notify = {};
    std::function<std::function<void()>()> remove = {};
};

// ListSteps::page for a page of type `Page` over the holders of `root`.
template <typename Page> std::function<RecordListPage *(Steps &)> listPage(ProviderRoot &root) {
    return [&root](Steps &steps) -> RecordListPage * { return showPage<Page>(steps, root); };
}

struct Settings {
    const char *countOption; // e.g. "--customers"
    const char *held;        // what is held, plural, e.g. "customers"
    int count = 5000;
    int runs = 5;
    double budgetMs = 50; // each step's median (the answer read: kAnswerReadBudgetMs)
};

// One benchmark: the application (headless unless told otherwise), its options (the count option,
// else "--scale", which sizes every list benchmark at once; "--runs" and any the benchmark reads),
// the served list, the state holders, and the figures of both sides.
class Bench {
public:
    Bench(int &argc, char **argv, Settings settings);
    ~Bench();

    int count() const { return m_count; }
    int runs() const { return m_runs; }
    // The value after `name` on the command line, or `fallback`.
    int option(const char *name, int fallback) const;

    // Whether the holder holds as many records as served; says so on stderr when it does not.
    bool holdsAll(qsizetype held) const;
    // Serves `records` as the list at `listPath` and points the client at the server.
    // `extra` keys go into the answer beside `status` and `data` (a list confirmed otherwise).
    void serve(const QString &listPath, const Json &records, const Json &extra = Json::object());
    // Stops the server and frees its answer; `serve` may be called again.
    void stopServing();
    // Also answers `path` with `answer` (an answer of its own, not a list): call before `serve`.
    void serveAlso(const QString &path, const Json &answer);
    // Records kAnswerReadStep for the bare side: the served answer read with Qt's own JSON on the
    // UI thread into the rows `rowOf` makes of each record.
    QStringList readAnswerBare(Steps &steps,
                               const std::function<QString(const QJsonObject &)> &rowOf) const;
    // The state holders, every one declared.
    ProviderRoot &root() { return m_root; }

    // One run: the bare side, then the page side, so that a change in the machine's load weighs on
    // both alike.
    void measureOnce(const std::function<void(Steps &)> &bare,
                     const std::function<void(Steps &)> &page);
    // `runs` runs.
    void measure(const std::function<void(Steps &)> &bare,
                 const std::function<void(Steps &)> &page);
    // `runs` runs of the usual steps of a list page and its bare view; answers the exit status:
    // report()'s, or 1 (without figures) when the holder did not hold every record in some run.
    int measureList(const ListSteps &list);

    // Prints the figures and the resident memory; answers the exit status: 0, or 2 when the page's
    // median misses its budget or kMaxRatio at some step.
    int report() const;

private:
    std::unique_ptr<QApplication> m_application;
    Settings m_settings;
    QStringList m_arguments;
    int m_count = 0;
    int m_runs = 0;
    QByteArray m_answer;
    QHash<QString, QByteArray> m_otherAnswers;
    std::unique_ptr<QThread> m_serverThread;
    ListServer *m_server = nullptr; // lives in m_serverThread
    ProviderRoot m_root;
    double m_residentBefore = -1;
    Figures m_bare;
    Figures m_page;
};

} // namespace ListBench
