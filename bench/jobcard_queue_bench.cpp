// The job-card queue benchmark (not a test): the queue holding 5,000 job cards against a bare
// QTableView over a QStandardItemModel of the same rows and 8 columns, in the same run, headless.
// It times the answer read into the holder, the first show, one search keystroke, one holder
// notification and a scroll to the end, each until the window has painted, and prints every figure
// with its ratio and the resident memory; it exits with 2 when a median misses its budget.
//
// Usage: bench_jobcard_queue [--records N] [--runs N]

#include "list_bench_support.h"
#include "providers/jobcard_provider.h"
#include "screens/jobcards/jobcard_list_screen.h"
#include "screens/jobcards/jobcard_table.h"

#include <QCoroTask>
#include <QStandardItemModel>

using namespace ListBench;

namespace {

Json queueRecords(int count) {
    static const char *const customers[] = {"Asha Rao", "Bala Iyer", "Chitra Nair", "Dev Shah"};
    static const char *const states[] = {"Open", "In Progress", "Completed", "Gate Pass Issued"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        list.push_back(Json{{"id", i + 1},
                            {"job_no", "JC-" + n},
                            {"customer_name", customers[i % 4]},
                            {"number_plate", "MH12AB" + n},
                            {"vehicle_name", "Maruti Swift"},
                            {"service_type", i % 3 ? "paid" : "free"},
                            {"assignee_name", "Vikram Patil"},
                            {"service_date", "2026-03-01 10:00:00"},
                            {"status", states[i % 4]},
                            {"has_invoice", i % 2 == 0},
                            {"charge", 2500}});
    }
    return list;
}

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
    bench.serve(QStringLiteral("/jobcards"), queueRecords(bench.count()));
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
