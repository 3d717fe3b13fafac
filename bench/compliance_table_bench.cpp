// The tax-table benchmark (not a test): the compliance overview holding 5,000 tax records against
// a bare QTableView over a QStandardItemModel of the same 5,000 rows and 7 columns, in the same
// run, headless. It times the answer read into the holder (against Qt's own JSON reading it on the
// UI thread), the first show (the held records drawn), one search keystroke, one holder
// notification, a scroll to the end and one tax record deleted, each until the window has
// painted, and prints every figure with its ratio and the resident memory. Each step must stay
// within 50 ms (the answer read 16 ms) and twice its bare figure: it exits with 2 when a median
// misses.
//
// Usage: bench_compliance_table [--records N] [--runs N]

#include "bench_records.h"
#include "core/utils/money_text.h"
#include "list_bench_support.h"
#include "providers/compliance_provider.h"
#include "screens/compliance/compliance_screen.h"
#include "ui/record_table_view.h"
#include "ui/refreshable_scroll_area.h"

#include <QCoroTask>
#include <QScrollBar>
#include <QStandardItemModel>

using namespace ListBench;

namespace {

// The same cells as the page's table, in a plain item model.
QAbstractItemModel *cellsOf(const QList<ComplianceModel> &records, QObject *parent) {
    auto *model = new QStandardItemModel(int(records.size()), 7, parent);
    for (int row = 0; row < records.size(); ++row) {
        const ComplianceModel &r = records.at(row);
        const QStringList cells{r.vehicleName,
                                r.customerName,
                                MoneyText::rupees(r.registrationTax),
                                MoneyText::rupees(r.numberPlateCharge),
                                MoneyText::rupees(r.municipalRoadTax),
                                MoneyText::rupees(r.totalTax),
                                QString()};
        for (int column = 0; column < 7; ++column)
            model->setItem(row, column, new QStandardItem(cells.at(column)));
    }
    return model;
}

const QString kShow = QStringLiteral("first show");

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(argc, argv, {.countOption = "--records", .held = "tax records", .runs = 5});
    bench.serve(QStringLiteral("/rto"), BenchRecords::taxRecords(bench.count()));

    ComplianceProvider &holder = bench.root().read<ComplianceProvider>();
    QCoro::waitFor(holder.loadCompliances());
    if (!bench.holdsAll(holder.totalRecords()))
        return 1;
    const QList<ComplianceModel> records = holder.compliances();

    const auto bare = [&](Steps &steps) {
        bench.readAnswerBare(steps, [](const QJsonObject &record) {
            return record["vehicle"].toObject()["model_name"].toString();
        });
        BareView view = BareView::table(steps, kShow, 56,
                                        [&](QObject *parent) { return cellsOf(records, parent); });
        view.searchNotifyScroll(QStringLiteral("k"));
        view.removeFirst(kDeleteStep);
    };
    bool held = true;
    const auto page = [&](Steps &steps) {
        // Each run starts from the whole list (the run before deleted one).
        steps.time(kAnswerReadStep, [&] { QCoro::waitFor(holder.loadCompliances()); });
        held = held && bench.holdsAll(holder.totalRecords());
        ComplianceScreen *screen = nullptr;
        steps.time(kShow, [&] {
            screen = showPage<ComplianceScreen>(steps, bench.root());
            steps.settle();
        });
        // The page reloads after its first frame; that answer (the server's work and the reading
        // of 5,000 records) is not a redraw, so it is waited for outside the timed steps.
        QCoreApplication::processEvents();
        while (holder.isLoading() || !screen->tableView() ||
               screen->tableView()->model()->rowCount() != bench.count())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        steps.searchNotifyScroll(
            searchFieldOf(screen), QStringLiteral("k"), [&] { holder.notifyListeners(); },
            screen->scrollArea()->verticalScrollBar());
        // Until the server confirmed it and the table painted without it.
        const QString first = holder.compliances().constFirst().id;
        steps.time(kDeleteStep, [&] { QCoro::waitFor(holder.deleteCompliance(first)); });
    };
    bench.measure(bare, page);
    if (!held)
        return 1;
    return bench.report();
}
