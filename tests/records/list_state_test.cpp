// The list state every holder keeps: the latest load wins, writes outdate older loads, and a
// roll-back puts removed entries back where they were.

#include "records/api/api_client.h"
#include "records/store/list_state.h"
#include "records/store/write_outcome.h"
#include "support/record_ids.h"
#include "support/test_registry.h"

#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <stdexcept>

namespace {

// Records are matched by their id; the name lets a test tell an edited record from the one first
// put in.
struct Item {
    QString id;
    QString name;
};

QList<Item> items(const QStringList &ids) {
    QList<Item> list;
    for (const QString &id : ids)
        list.append({id, id});
    return list;
}

// A record of the list a load replaces (its id starts with "old"): counts where it is freed,
// once the test starts watching.
std::atomic<bool> watching = false;
// The counters are atomic because records can be destroyed on a worker while the test's own thread
// uses the same values.
std::atomic<int> freedOnUiThread = 0;
std::atomic<int> freedElsewhere = 0;

// The declared copy operations and destructor leave this type without a move, so moving one record
// copies it. Passing a whole QList still copies no records, as the list shares its data, so the
// counts match the number of records.
struct Watched {
    QString id;
    Watched() = default;
    explicit Watched(QString text)
        : id(std::move(text)) {}
    Watched(const Watched &) = default;
    Watched &operator=(const Watched &) = default;
    ~Watched() {
        // Temporaries made while a list is filled are destroyed as well, but they do not count,
        // since watching is switched on after the lists are built.
        if (!watching || !id.startsWith(QLatin1String("old")))
            return;
        // The thread the application object lives in is taken as the UI thread.
        if (QThread::currentThread() == qApp->thread())
            ++freedOnUiThread;
        else
            ++freedElsewhere;
    }
};

// Numbers the ids from 0, so "old" with a count of 3 gives old0, old1 and old2.
QList<Watched> watched(const QString &prefix, int count) {
    QList<Watched> list;
    for (int i = 0; i < count; ++i)
        list.append(Watched(prefix + QString::number(i)));
    return list;
}

} // namespace

class ListStateTest : public QObject {
    Q_OBJECT
private slots:
    void latestLoadWins() {
        ListState<Item> state;
        // Each load gets its own token, and starting another one makes the earlier token stale.
        // Finishing with a stale token gives false and changes neither the records nor the flag.
        const auto older = state.beginLoad();
        const auto newer = state.beginLoad();
        QVERIFY(state.loading);
        // The newer answer arrives first and is shown; the older one is dropped.
        QVERIFY(state.finishLoad(newer, items({"n"})));
        QVERIFY(!state.loading);
        QVERIFY(!state.finishLoad(older, items({"o"})));
        QCOMPARE(idsOf(state.records), QStringList{"n"});
    }

    void olderLoadFinishingFirstKeepsLoading() {
        ListState<Item> state;
        const auto older = state.beginLoad();
        const auto newer = state.beginLoad();
        // The answer is dropped and the flag stays set, because the newer load is still running
        // and will be the one to clear it.
        state.finishLoad(older, items({"o"}));
        QCOMPARE(idsOf(state.records), QStringList{});
        QVERIFY(state.loading);
        state.finishLoad(newer, items({"n"}));
        QCOMPARE(idsOf(state.records), QStringList{"n"});
    }

    void writesOutdateOlderLoads() {
        ListState<Item> state;
        const auto load = state.beginLoad();
        // A write made during the load. Finishing then still gives true, so that result says the
        // load was the latest one, not that its records were taken.
        state.prepend({"w", "written"});
        // The load ends (flag cleared) but its answer predates the write.
        QVERIFY(state.finishLoad(load, items({"a", "b"})));
        QVERIFY(!state.loading);
        QCOMPARE(idsOf(state.records), QStringList{"w"});
    }

    void failedLoadKeepsTheList() {
        ListState<Item> state;
        state.records = items({"a"});
        const auto load = state.beginLoad();
        // No value means that the load failed. An empty list would be different: a good answer
        // without records.
        QVERIFY(state.finishLoad(load, std::nullopt));
        QCOMPARE(idsOf(state.records), QStringList{"a"});
        QVERIFY(!state.loading);
    }

    void silentLoadLeavesTheFlag() {
        ListState<Item> state;
        // With false the load runs without setting the flag, so nothing shows that it is under
        // way.
        state.beginLoad(false);
        QVERIFY(!state.loading);
    }

    void partialPagesShowWhileCurrent() {
        ListState<Item> state;
        const auto load = state.beginLoad();
        // Showing a part does not end the load, so its token stays current. The full answer then
        // replaces the part instead of adding to it, giving a, b and not a, a, b.
        QVERIFY(state.showPartial(load, items({"a"})));
        QVERIFY(state.isCurrent(load));
        QVERIFY(state.finishLoad(load, items({"a", "b"})));
        QCOMPARE(idsOf(state.records), (QStringList{"a", "b"}));
    }

    void failedLoadAfterPartialPagesPutsTheOldListBack() {
        ListState<Item> state;
        state.records = items({"a", "b"});
        const auto load = state.beginLoad();
        // The list from before the load has to be kept aside from here until the load ends, since
        // a failure brings it back in place of the page shown.
        QVERIFY(state.showPartial(load, items({"p1"})));
        QCOMPARE(idsOf(state.records), QStringList{"p1"});
        QVERIFY(state.finishLoad(load, std::nullopt));
        QCOMPARE(idsOf(state.records), (QStringList{"a", "b"}));
    }

    // A load that replaces thousands of records frees the old ones on a worker, so that the UI
    // thread does not stall; a short list goes at once.
    void replacedRecordsAreFreedOffTheUiThread_data() {
        // The lengths 5000 and 10 lie on either side of the point where freeing moves to a worker.
        // The paged row covers old records that the first page has already pushed out of view.
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("paged");
        QTest::addColumn<bool>("offThread");
        QTest::newRow("long list, one answer") << 5000 << false << true;
        QTest::newRow("long list, first page shown") << 5000 << true << true;
        QTest::newRow("short list") << 10 << false << false;
    }
    void replacedRecordsAreFreedOffTheUiThread() {
        QFETCH(int, held);
        QFETCH(bool, paged);
        QFETCH(bool, offThread);
        // The counters are shared by the rows and by the next test, so each run starts them again
        // at zero.
        freedOnUiThread = 0;
        freedElsewhere = 0;
        {
            ListState<Watched> state;
            state.records = watched("old", held);
            const auto load = state.beginLoad();
            QList<Watched> answer = watched("new", 60);
            if (paged)
                QVERIFY(state.showPartial(load, answer.mid(0, 50)));
            // From here to the end of the wait below is the stretch that counts, so building the
            // lists and clearing up after the test add nothing.
            watching = true;
            QVERIFY(state.finishLoad(load, std::move(answer)));
            QCOMPARE(state.records.size(), 60);
            QCOMPARE(state.records.constLast().id, QStringLiteral("new59"));
            // The frees on the worker have to finish before watching is switched off, or they
            // would be missed.
            QThreadPool::globalInstance()->waitForDone();
            watching = false;
        }
        // Each old record must be freed exactly once. A higher sum would mean that the state
        // copied records, a lower one that some were still held.
        QCOMPARE(freedOnUiThread + freedElsewhere, held);
        QCOMPARE(freedElsewhere.load(), offThread ? held : 0);
    }

    // An answer that a newer load or a write outdated is let go of off the UI thread too: two
    // loads of a long list at once would otherwise free one of them there.
    void outdatedAnswersAreFreedOffTheUiThread_data() {
        QTest::addColumn<bool>("byWrite");
        QTest::newRow("a newer load") << false;
        QTest::newRow("a write meanwhile") << true;
    }
    void outdatedAnswersAreFreedOffTheUiThread() {
        // Either way the first token is outdated before its answer arrives: by a record put in
        // front of the list, or by a second load.
        QFETCH(bool, byWrite);
        freedOnUiThread = 0;
        freedElsewhere = 0;
        {
            ListState<Watched> state;
            const auto load = state.beginLoad();
            if (byWrite)
                state.prepend(Watched(QStringLiteral("written")));
            else
                state.beginLoad();
            QList<Watched> late = watched("old", 5000);
            watching = true;
            // Moving gives up the test's own share of the list. If it kept one, the records would
            // live on past the wait and not be counted.
            state.finishLoad(load, std::move(late));
            // After a write just the written record is there. After a newer load the list is still
            // empty, because that load has not finished.
            QCOMPARE(state.records.size(), byWrite ? 1 : 0);
            QThreadPool::globalInstance()->waitForDone();
            watching = false;
        }
        QCOMPARE(freedOnUiThread.load(), 0);
        QCOMPARE(freedElsewhere.load(), 5000);
    }

    void rollBackRestoresTheOldPlaces_data() {
        QTest::addColumn<QStringList>("start");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QStringList>("afterRemoval");
        QTest::addColumn<QStringList>("restored");
        QTest::newRow("middle") << QStringList{"a", "b", "c"} << "b" << QStringList{"a", "c"}
                                << QStringList{"a", "b", "c"};
        QTest::newRow("first") << QStringList{"a", "b"} << "a" << QStringList{"b"}
                               << QStringList{"a", "b"};
        QTest::newRow("last") << QStringList{"a", "b"} << "b" << QStringList{"a"}
                              << QStringList{"a", "b"};
        // Both records with the id x are taken, from places 0 and 2, and each has to go back to
        // its own place around a.
        QTest::newRow("twice the same id")
            << QStringList{"x", "a", "x"} << "x" << QStringList{"a"} << QStringList{"x", "a", "x"};
    }
    void rollBackRestoresTheOldPlaces() {
        QFETCH(QStringList, start);
        QFETCH(QString, removed);
        QFETCH(QStringList, afterRemoval);
        QFETCH(QStringList, restored);
        ListState<Item> state;
        state.records = items(start);
        // Removes every record with the id and hands back what restore needs to put them where
        // they were.
        const auto taken = state.take(removed);
        QCOMPARE(idsOf(state.records), afterRemoval);
        state.restore(taken);
        QCOMPARE(idsOf(state.records), restored);
    }

    void rollBackKeepsChangesMadeMeanwhile() {
        ListState<Item> state;
        state.records = items({"a", "b", "c"});
        const auto taken = state.take("b");
        state.replace("a", {"a", "edited"});
        state.replace("c", {"c", "edited too"});
        // Only the taken record is put back, not the whole earlier list, so the edits made to a
        // and c in the meantime survive.
        state.restore(taken);
        QCOMPARE(idsOf(state.records), (QStringList{"a", "b", "c"}));
        QCOMPARE(state.records.at(0).name, QStringLiteral("edited"));
        QCOMPARE(state.records.at(2).name, QStringLiteral("edited too"));
    }

    void failureTexts() {
        const ApiException api(QStringLiteral("Server down"), 503);
        QCOMPARE(failureText(api), QStringLiteral("Server down"));
        // The description adds the type and the status code to the message. A plain standard
        // exception, as below, gives just its own message in both forms.
        QCOMPARE(failureDescription(api), QStringLiteral("ApiException: [503] Server down"));
        const std::runtime_error other("Could not read file");
        QCOMPARE(failureText(other), QStringLiteral("Could not read file"));
        // The same texts must come out of a stored exception pointer, which keeps the ApiException
        // type, so its message is still found.
        QCOMPARE(failureText(std::make_exception_ptr(api)), QStringLiteral("Server down"));
        QCOMPARE(failureDescription(std::make_exception_ptr(other)),
                 QStringLiteral("Could not read file"));
        const WriteOutcome done{true, {}};
        QVERIFY(bool(done));
        // An outcome that nobody has filled in counts as a failure, so success has to be stated.
        QVERIFY(!WriteOutcome{});
    }
};
KESTROVE_TEST(ListStateTest)

#include "list_state_test.moc"
