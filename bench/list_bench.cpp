// The list benchmark (not a test): the customer list holding 5,000 customers against a bare
// QListView over a QStringListModel of the same 5,000 names, in the same run, headless. It times
// the answer read into the holder (against Qt's own JSON reading it on the UI thread), the first
// show, one search keystroke, one holder notification, a scroll to the end and one customer
// deleted, each until the window has painted, and prints every figure with its ratio and the
// resident memory. Each step must stay within 50 ms (the answer read 16 ms) and twice its bare
// figure: it exits with 2 when a median misses.
//
// Usage: bench_lists [--customers N] [--runs N] [--keystrokes-again N] [--deletes-again N]
// (--keystrokes-again repeats the keystroke untimed on each page, --deletes-again the deletion,
// for a profiler)

#include "bench_records.h"
#include "list_bench_support.h"
#include "providers/user_provider.h"
#include "screens/users/customer_screens.h"
#include "ui/refreshable_scroll_area.h"

#include <QCoroTask>
#include <QLineEdit>
#include <QScrollBar>

using namespace ListBench;

namespace {

const QString kShow = QStringLiteral("first show");

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(argc, argv, {.countOption = "--customers", .held = "customers", .runs = 5});
    const int keystrokesAgain = bench.option("--keystrokes-again", 0);
    const int deletesAgain = bench.option("--deletes-again", 0);
    bench.serve(QStringLiteral("/customers"), BenchRecords::customers(bench.count()));

    UserProvider &users = bench.root().read<UserProvider>();
    QCoro::waitFor(users.fetchCustomers());
    if (!bench.holdsAll(users.customers().size()))
        return 1;
    QStringList names;
    for (const CustomerModel &customer : users.customers())
        names << customer.fullName();

    const auto bare = [&](Steps &steps) {
        bench.readAnswerBare(steps, [](const QJsonObject &customer) {
            return customer["firstname"].toString() + QLatin1Char(' ') +
                   customer["lastname"].toString();
        });
        BareView view = BareView::list(steps, kShow, names);
        view.searchNotifyScroll(QStringLiteral("k"));
        view.removeFirst(kDeleteStep);
    };
    bool held = true;
    const auto page = [&](Steps &steps) {
        // Each run starts from the whole list (the run before deleted one).
        steps.time(kAnswerReadStep, [&] { QCoro::waitFor(users.fetchCustomers()); });
        held = held && bench.holdsAll(users.customers().size());
        CustomerListScreen *screen = nullptr;
        steps.time(kShow, [&] { screen = showPage<CustomerListScreen>(steps, bench.root()); });
        // The page's own first load has come back (the same customers) before the steps below.
        QCoro::waitFor(users.fetchCustomers());
        steps.settle();
        QLineEdit *search = searchFieldOf(screen);
        steps.keystroke(kKeystrokeStep, search, QStringLiteral("k"));
        // For a profiler: the same keystroke again and again on this page.
        for (int again = 0; again < keystrokesAgain; ++again) {
            typeKey(search, QStringLiteral("k"));
            steps.settle();
            search->clear();
            steps.settle();
        }
        steps.time(kNotificationStep, [&] { users.notifyListeners(); });
        steps.scrollToEnd(kScrollStep, screen->scrollArea()->verticalScrollBar());
        // Until the server confirmed it and the list painted without it.
        const QString first = users.customers().constFirst().id;
        steps.time(kDeleteStep, [&] { QCoro::waitFor(users.deleteCustomer(first)); });
        for (int again = 0; again < deletesAgain && !users.customers().isEmpty(); ++again) {
            QCoro::waitFor(users.deleteCustomer(users.customers().constFirst().id));
            steps.settle();
        }
    };
    bench.measure(bare, page);
    if (!held)
        return 1;
    return bench.report();
}
