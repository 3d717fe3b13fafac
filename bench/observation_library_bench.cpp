// The observation library benchmark (not a test): the library holding 5,000 checkpoints in its
// folding sections against a bare QListView over a QStringListModel of the same checkpoints, in
// the same run, headless. It times the first show, one holder notification and a scroll to the end
// (the library has no search), each until the window has painted, and prints every figure with its
// ratio and the resident memory; it exits with 2 when a median misses its budget.
//
// Usage: bench_observation_library [--records N] [--runs N]

#include "list_bench_support.h"
#include "providers/observation_provider.h"
#include "screens/observations/observation_library_screen.h"
#include "ui/refreshable_scroll_area.h"

#include <QCoroTask>
#include <QScrollBar>

using namespace ListBench;

namespace {

Json checkpointRecords(int count) {
    static const char *const categories[] = {"Engine", "Brakes", "Electrical", "Body", "Tyres"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(Json{{"id", i + 1},
                            {"category_name", categories[i % 5]},
                            {"checkpoint_category_id", 1 + i % 5},
                            {"vehicle_id", i % 7},
                            {"checkpoint_name", "Checkpoint " + std::to_string(i + 1)}});
    return list;
}

const QString kLibraryShow = QStringLiteral("first show");

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(argc, argv, {.countOption = "--records", .held = "checkpoints", .runs = 5});
    bench.serve(QStringLiteral("/observation/list"), checkpointRecords(bench.count()));
    ObservationProvider &holder = bench.root().read<ObservationProvider>();
    QCoro::waitFor(holder.fetchPoints());
    if (!bench.holdsAll(holder.points().size()))
        return 1;
    QStringList rows;
    for (const ObservationPointModel &point : holder.points())
        rows << point.checkpointName;

    const auto bare = [&](Steps &steps) {
        BareView view = BareView::list(steps, kLibraryShow, rows);
        view.notifyAll(kNotificationStep);
        view.scrollToEnd(kScrollStep);
    };
    const auto page = [&](Steps &steps) {
        ObservationLibraryScreen *screen = nullptr;
        steps.time(kLibraryShow, [&] {
            screen = showPage<ObservationLibraryScreen>(steps, bench.root());
            steps.settle();
        });
        // The page reloads after its first frame; that answer is waited for outside the steps.
        QCoro::waitFor(holder.fetchPoints());
        steps.settle();
        steps.time(kNotificationStep, [&] { holder.notifyListeners(); });
        steps.scrollToEnd(kScrollStep, screen->scrollArea()->verticalScrollBar());
    };
    bench.measure(bare, page);
    return bench.report();
}
