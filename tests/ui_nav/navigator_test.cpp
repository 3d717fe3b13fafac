/*
 * Exercises Navigator's stack of routes: what each push, pop, replace and remove does to the
 * pages, to the tasks returned by pushes and to the observers. Most tests start from a navigator
 * on "/a" whose pages come from testPages, change the stack and compare the route names from
 * bottom to top. A push returns a task that stays pending until its route leaves the stack, and
 * resultOf waits for that result and takes it. RecordingObserver turns notifications into text, so
 * a whole sequence can be compared with an expected list.
 */
#include "support/test_registry.h"
#include "ui/navigator.h"
#include "ui/navigator_observer.h"
#include "ui_nav_fixtures.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <stdexcept>

using namespace UiNavFixtures;

namespace {

QString nameOf(const Route *route) {
    // Null stands for "no route below", as for the first push, and is tested first because the
    // next line dereferences the pointer.
    if (!route)
        return QStringLiteral("-");
    return route->hasSettings() ? route->name() : QStringLiteral("(unnamed)");
}

// Writes down what the navigator reports, one line per event.
class RecordingObserver : public NavigatorObserver {
public:
    // Holds text rather than Route pointers, so the record stays readable after a reported route
    // has been destroyed.
    QStringList events;

    void didPush(const Route *route, const Route *previousRoute) override {
        events << QStringLiteral("push %1 over %2").arg(nameOf(route), nameOf(previousRoute));
    }
    void didPop(const Route *route, const Route *previousRoute) override {
        events << QStringLiteral("pop %1 to %2").arg(nameOf(route), nameOf(previousRoute));
    }
    void didReplace(const Route *newRoute, const Route *oldRoute) override {
        // The parameters come new first, but the line is written old first: replacing "/b" by "/c"
        // gives "replace /b with /c".
        events << QStringLiteral("replace %1 with %2").arg(nameOf(oldRoute), nameOf(newRoute));
    }
    void didRemove(const Route *route, const Route *previousRoute) override {
        events << QStringLiteral("remove %1 above %2").arg(nameOf(route), nameOf(previousRoute));
    }
};

// Pages that show their route name; "/broken" has no page factory entry, "/bad-page" fails while
// its page is built, "/unnamed" keeps its request to itself.
Route testPages(const RouteSettings &settings) {
    // Fails while the route is being made, before there is a page builder. "/bad-page" below gets
    // a valid route and throws only when its builder runs, with a different exception type so the
    // tests can tell the two apart.
    if (settings.name == QLatin1String("/broken"))
        throw std::runtime_error("no such route");
    if (settings.name == QLatin1String("/bad-page"))
        return Route(settings, [](QWidget *) -> QWidget * { throw std::bad_any_cast(); });
    // Built without settings, so hasSettings() is false and nameOf reports "(unnamed)".
    if (settings.name == QLatin1String("/unnamed"))
        return Route([](QWidget *parent) { return new QLabel(QStringLiteral("unnamed"), parent); });
    // The builder copies the settings because it runs after this function has returned, when the
    // reference parameter may no longer be valid.
    return Route(settings, [settings](QWidget *parent) {
        auto *page = new QLabel(settings.name, parent);
        page->setObjectName(settings.name);
        return page;
    });
}

QStringList routeNames(const Navigator &navigator) {
    QStringList names;
    for (const Route *route : navigator.routes())
        names << nameOf(route);
    return names;
}

// Waits (bounded) until the task has its result, then takes it.
std::any resultOf(QCoro::Task<std::any> &task) {
    // Throws instead of using QVERIFY, which returns without a value on failure and so cannot be
    // used in a function that returns std::any.
    if (!TestWait::until([&] { return task.isReady(); }))
        throw std::runtime_error("the push never completed");
    // Moves the task out of the caller's variable, so a task can be passed to resultOf only once.
    return runTask(std::move(task));
}

} // namespace

class NavigatorTest : public QObject {
    Q_OBJECT
private slots:
    void pushNamedCompletesWithThePopResult() {
        Navigator navigator(testPages, QStringLiteral("/a"));
        navigator.show();
        auto task = navigator.pushNamed(QStringLiteral("/b"), QStringLiteral("argument"));
        QCOMPARE(navigator.currentRoute()->name(), QStringLiteral("/b"));
        QCOMPARE(anyAs<QString>(navigator.currentRoute()->arguments()), QStringLiteral("argument"));
        // The page is already current, yet the task is pending: it stands for the page's result,
        // not for the push being done.
        QVERIFY(!task.isReady());

        QVERIFY(navigator.pop(QStringLiteral("saved")));
        QCOMPARE(anyAs<QString>(resultOf(task)), QStringLiteral("saved"));

        auto second = navigator.pushNamed(QStringLiteral("/c"));
        QVERIFY(navigator.pop());
        // A pop without an argument still completes the task, with an empty std::any.
        QVERIFY(!resultOf(second).has_value());
    }

    void coveredPagesStayAliveAndPoppedPagesGo() {
        Navigator navigator(testPages, QStringLiteral("/a"));
        navigator.show();
        // QPointer turns null when the widget is deleted, which lets the test tell a hidden page
        // from a destroyed one.
        QPointer<QWidget> first = navigator.currentPage();
        navigator.pushNamed(QStringLiteral("/b"));
        QPointer<QWidget> second = navigator.currentPage();
        QVERIFY(first && !first->isVisible());
        QVERIFY(second->isVisible());
        QCOMPARE(qobject_cast<QLabel *>(second.data())->text(), QStringLiteral("/b"));

        navigator.pop();
        QVERIFY(first->isVisible());
        QVERIFY(second && !second->isVisible()); // off screen before it goes
        // The popped page is only scheduled for deletion. Running the deferred deletes here is
        // what makes the next check meaningful.
        flushDeletes();
        QVERIFY(!second);
        QVERIFY(first);
    }

    void pageIsBuiltInsideTheNavigatorAsItWillBe() {
        Navigator navigator(testPages, QStringLiteral("/a"));
        QWidget *parentSeen = nullptr;
        bool canPopSeen = false;
        int depthSeen = 0;
        // The builder runs inside push, so its by-reference captures can be read right after the
        // call. While it runs, the new route already counts: depth is 2 and canPop is true, so a
        // page can decide during construction whether to offer a way back.
        navigator.push(Route(RouteSettings{QStringLiteral("/probe"), {}}, [&](QWidget *parent) {
            parentSeen = parent;
            canPopSeen = Navigator::of(parent)->canPop();
            depthSeen = Navigator::of(parent)->depth();
            return new QLabel(parent);
        }));
        QCOMPARE(parentSeen, &navigator);
        QVERIFY(canPopSeen);
        QCOMPARE(depthSeen, 2);
        QCOMPARE(Navigator::of(navigator.currentPage()), &navigator);
    }

    void replacedAndRemovedPagesCompleteWithNoResult() {
        Navigator navigator(testPages, QStringLiteral("/a"));
        auto b = navigator.pushNamed(QStringLiteral("/b"));
        // The stack goes from /a, /b to /a, /c. The task for "/b" completes although nobody popped
        // it, so code awaiting it is not left hanging.
        auto c = navigator.pushReplacementNamed(QStringLiteral("/c"));
        QVERIFY(!resultOf(b).has_value());
        QCOMPARE(routeNames(navigator), (QStringList{"/a", "/c"}));

        auto d = navigator.pushNamed(QStringLiteral("/d"));
        // From /a, /c, /d this removes "/d" and "/c", stops at "/a", which is kept, and leaves
        // "/e" on top of it.
        auto e = navigator.pushNamedAndRemoveUntil(QStringLiteral("/e"),
                                                   Navigator::withName(QStringLiteral("/a")));
        QVERIFY(!resultOf(c).has_value());
        QVERIFY(!resultOf(d).has_value());
        QCOMPARE(routeNames(navigator), (QStringList{"/a", "/e"}));
        // The removed pages' results came within the push (above): the new one's would too.
        QVERIFY(!e.isReady());

        // A replacement may hand the replaced page a result of its own.
        navigator.pushReplacementNamed(QStringLiteral("/f"), {}, true);
        // The `true` given to the replacement goes to the task of the replaced "/e", not to that
        // of the new "/f".
        QCOMPARE(anyAs<bool>(resultOf(e)), true);
    }

    void pushingAndRemovingEverythingLeavesOnePage() {
        Navigator navigator(testPages, QStringLiteral("/a"));
        navigator.pushNamed(QStringLiteral("/b"));
        navigator.pushNamed(QStringLiteral("/c"));
        // An empty predicate matches no route, so everything under the new page is removed, the
        // initial page included.
        navigator.pushNamedAndRemoveUntil(QStringLiteral("/customer-list"), {});
        QCOMPARE(routeNames(navigator), QStringList{"/customer-list"});
        QVERIFY(!navigator.canPop());
    }

    void observersAreToldOfEveryChange_data() {
        // Steps are separated by spaces, with a route name after a colon where one is needed. The
        // expected events begin with the push of the initial route, which has nothing below it.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("expected");
        const QString first = QStringLiteral("push /a over -");
        QTest::newRow("initial route") << QString() << QStringList{first};
        QTest::newRow("push") << "push:/b" << QStringList{first, "push /b over /a"};
        QTest::newRow("pop") << "push:/b pop"
                             << QStringList{first, "push /b over /a", "pop /b to /a"};
        // A refused pop reports nothing, so only the initial push is expected.
        QTest::newRow("pop on the last route") << "pop" << QStringList{first};
        // A replacement is one event of its own, not a push followed by a remove.
        QTest::newRow("replace") << "push:/b replace:/c"
                                 << QStringList{first, "push /b over /a", "replace /b with /c"};
        QTest::newRow("push and remove all")
            << "push:/b pushRemoveAll:/c"
            << QStringList{first, "push /b over /a", "push /c over /b", "remove /b above /a",
                           "remove /a above -"};
        // The new page is reported first, over the old top; then the removed routes follow from
        // the top down, each with the route directly below it. "/a" matches the predicate and so
        // has no remove event.
        QTest::newRow("push and remove until /a") << "push:/b push:/c pushRemoveUntilA:/d"
                                                  << QStringList{first,
                                                                 "push /b over /a",
                                                                 "push /c over /b",
                                                                 "push /d over /c",
                                                                 "remove /c above /b",
                                                                 "remove /b above /a"};
        // Going back to a route reports pops, unlike the removals under a new page, which report
        // removes.
        QTest::newRow("pop until /a") << "push:/b push:/c popUntilA"
                                      << QStringList{first, "push /b over /a", "push /c over /b",
                                                     "pop /c to /b", "pop /b to /a"};
        QTest::newRow("route without settings")
            << "push:/unnamed pop"
            << QStringList{first, "push (unnamed) over /a", "pop (unnamed) to /a"};
        QTest::newRow("a page pushed directly")
            << "page pop" << QStringList{first, "push (unnamed) over /a", "pop (unnamed) to /a"};
    }
    void observersAreToldOfEveryChange() {
        QFETCH(QString, steps);
        QFETCH(QStringList, expected);
        // Declared before the navigator, which is given its address, so that it is destroyed after
        // it.
        RecordingObserver observer;
        // The observer goes in through the constructor because the initial route is pushed there;
        // added later, it would miss "push /a over -".
        Navigator navigator(testPages, QStringLiteral("/a"), nullptr, {&observer});
        for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // Takes what follows the first colon: "/b" for "push:/b", and an empty string for
            // steps such as "pop".
            const QString name = step.section(QLatin1Char(':'), 1);
            // The colon in the prefix keeps "pushRemoveAll:" out of this branch, and "pop" is
            // compared whole so that it does not catch "popUntilA".
            if (step.startsWith(QLatin1String("push:")))
                navigator.pushNamed(name);
            else if (step == QLatin1String("pop"))
                navigator.pop();
            else if (step.startsWith(QLatin1String("replace:")))
                navigator.pushReplacementNamed(name);
            else if (step.startsWith(QLatin1String("pushRemoveAll:")))
                navigator.pushNamedAndRemoveUntil(name, {});
            else if (step.startsWith(QLatin1String("pushRemoveUntilA:")))
                navigator.pushNamedAndRemoveUntil(name, Navigator::withName(QStringLiteral("/a")));
            else if (step == QLatin1String("popUntilA"))
                navigator.popUntil(Navigator::withName(QStringLiteral("/a")));
            else if (step == QLatin1String("page"))
                navigator.pushPage(new QLabel(QStringLiteral("direct")));
            else
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
        QCOMPARE(observer.events, expected);
    }

    void theLastPageIsNeverPopped() {
        Navigator navigator(testPages, QStringLiteral("/a"));
        navigator.show();
        QVERIFY(!navigator.canPop());
        QVERIFY(!navigator.pop());
        // maybePop also returns false on the last page, and the page stays on the stack and on
        // screen.
        QVERIFY(!navigator.maybePop());
        QCOMPARE(routeNames(navigator), QStringList{"/a"});
        QVERIFY(navigator.currentPage()->isVisible());

        navigator.pushNamed(QStringLiteral("/b"));
        QVERIFY(navigator.maybePop(QStringLiteral("x")));
        QCOMPARE(routeNames(navigator), QStringList{"/a"});
    }

    void aFailedPushLeavesTheStackAsItWas() {
        RecordingObserver observer;
        Navigator navigator(testPages, QStringLiteral("/a"), nullptr, {&observer});
        navigator.pushNamed(QStringLiteral("/b"));
        QPointer<QWidget> b = navigator.currentPage();
        // Drops the events of the setup, so that any entry found later must come from a failed
        // push.
        observer.events.clear();

        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 navigator.pushNamed(QStringLiteral("/broken")));
        // Had this push succeeded, it would have removed "/a" and "/b". The page therefore has to
        // be built before anything is removed or reported.
        QVERIFY_THROWS_EXCEPTION(
            std::bad_any_cast, navigator.pushNamedAndRemoveUntil(QStringLiteral("/bad-page"), {}));
        QCOMPARE(routeNames(navigator), (QStringList{"/a", "/b"}));
        QCOMPARE(navigator.currentPage(), b.data());
        QVERIFY(observer.events.isEmpty());
        // Runs pending deletions first, so a page that was wrongly scheduled to go would show up
        // as null in the next check.
        flushDeletes();
        QVERIFY(b);
    }

    void ofFindsTheNearestAndRootOfTheOutermost() {
        // Set by the outer navigator's page builder, which runs during the construction of
        // `outer`; that is why it can be checked right afterwards without waiting.
        Navigator *inner = nullptr;
        Navigator outer(
            [&inner](const RouteSettings &settings) {
                return Route(settings, [&inner](QWidget *parent) {
                    auto *shell = new QWidget(parent);
                    auto *layout = new QVBoxLayout(shell);
                    // Nests a second navigator inside a page of the first. From a page of the
                    // inner one, `of` stops at the inner navigator while `rootOf` goes on to the
                    // outer.
                    inner = new Navigator(testPages, QStringLiteral("/dashboard"), shell);
                    layout->addWidget(inner);
                    return shell;
                });
            },
            QStringLiteral("/shell"));
        QVERIFY(inner);
        QWidget *innerPage = inner->currentPage();
        QCOMPARE(Navigator::of(innerPage), inner);
        QCOMPARE(Navigator::rootOf(innerPage), &outer);
        QCOMPARE(Navigator::of(outer.currentPage()), &outer);
        QCOMPARE(Navigator::rootOf(outer.currentPage()), &outer);
        QCOMPARE(Navigator::of(nullptr), nullptr);
        // A widget just created under the page is enough, as the lookup follows parents and needs
        // no registration.
        QCOMPARE(Navigator::of(new QWidget(innerPage)), inner);
    }

    void popFromAPageWidgetPopsItsNavigator() {
        Navigator navigator(testPages, QStringLiteral("/a"));
        auto task = navigator.pushNamed(QStringLiteral("/b"));
        // Linked to the navigator only through its parent page, as a button in a real page would
        // be.
        auto *button = new QWidget(navigator.currentPage());
        QVERIFY(Navigator::popFrom(button, 7));
        QCOMPARE(anyAs<int>(resultOf(task)), 7);
        QCOMPARE(routeNames(navigator), QStringList{"/a"});
    }

    void pendingPushesCompleteWhenTheNavigatorGoes() {
        // Allocated on the heap so that it can be destroyed while the task is still held.
        auto *navigator = new Navigator(testPages, QStringLiteral("/a"));
        auto task = navigator->pushNamed(QStringLiteral("/b"));
        delete navigator;
        // Destruction completes the pending push with an empty result. If it did not, resultOf
        // would give up after its bounded wait and throw.
        QVERIFY(!resultOf(task).has_value());
    }
};

KESTROVE_TEST(NavigatorTest)
#include "navigator_test.moc"
