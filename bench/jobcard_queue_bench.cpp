// The job-card queue benchmark (not a test): the queue holding 5,000 job cards against a bare
// QTableView over a QStandardItemModel of the same rows and 8 columns, in the same run, headless.
// It times the answer read into the holder, the first show, one search keystroke, one holder
// notification and a scroll to the end, each until the window has painted, and prints every figure
// with its ratio and the resident memory; it exits with 2 when a median misses its budget.
//
// Usage: bench_jobcard_queue [--records N] [--runs N]

#include "bench_records.h"
#include "list_bench_support.h"
#include "providers/jobcard_provider.h"
#include "screens/jobcards/jobcard_list_screen.h"
#include "screens/jobcards/jobcard_table.h"

#include <QCoroTask>
#include <QStandardItemModel>

using namespace ListBench;

namespace {

QAbstractItemModel *queueCells(const QList<JobCardModel> &records, QObject *parent) {
    auto *model = new QStandardItemModel(int(records.size()), 8, parent);
    for (int row = 0; row < records.size(); ++row) {
        const JobCardModel &r = records.at(row);
        const QStringList cells{r.jobNo,           r.serviceType.value_or(QStringLiteral("Paid")),
                                r.customerName,    r.assignedTo,
                                r.inDate.left(10), QStringLiteral("Not Added"),
                                r.status,          QString()};
        for (int column = 0; column < 8; ++column)
            model->setItem(row, column, new QStandardItem(cells.at(column)));
    }
    return model;
}

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(argc, argv, {.countOption = "--records", .held = "job cards", .runs = 5});
    bench.serve(QStringLiteral("/jobcards"), BenchRecords::jobCards(bench.count()));
    JobCardProvider &holder = bench.root().read<JobCardProvider>();
    QCoro::waitFor(holder.fetchJobCards());
    settleWhile([&] { return holder.isLoading(); });
    if (!bench.holdsAll(holder.jobCards().size()))
        return 1;
    const QList<JobCardModel> records = holder.jobCards();

    return bench.measureList({
        .key = QStringLiteral("7"),
        .answerRow = [](const QJsonObject &record) { return record["job_no"].toString(); },
        .tableRowHeight = JobCardTable::rowHeight,
        .tableModel = [&](QObject *parent) { return queueCells(records, parent); },
        .read =
            [&] {
                QCoro::waitFor(holder.fetchJobCards());
                return holder.jobCards().size();
            },
        .page = listPage<JobCardListScreen>(bench.root()),
        .settleInShow = true,
        .notify = [&] { holder.notifyListeners(); },
    });
}
