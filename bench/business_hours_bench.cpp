// The business-hours benchmark (not a test): the settings page's BUSINESS HOURS tab holding 5,000
// holidays (and the week's opening hours) against a bare QTableView over a QStandardItemModel of
// the same 5,000 rows and 4 columns, in the same run, headless. It times the first show (the held
// hours drawn), one holder notification and a scroll of the holidays table to its end, each until
// the window has painted, and prints every figure with its ratio and the resident memory. Each
// step must stay within 50 ms and twice its bare figure: it exits with 2 when a median misses.
//
// Usage: bench_business_hours [--holidays N] [--runs N]

#include "list_bench_support.h"
#include "providers/general_setting_provider.h"
#include "screens/settings/business_hours_tab.h"
#include "ui/record_table_view.h"

#include <QCoroTask>
#include <QDate>
#include <QScrollBar>
#include <QStandardItemModel>

using namespace ListBench;

namespace {

Json hoursAnswer(int holidays) {
    static const char *const titles[] = {"Republic Day", "Holi", "Vishu", "Onam", "Diwali"};
    Json week = Json::array();
    for (const char *day : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})
        week.push_back(
            {{"id", week.size() + 1}, {"day", day}, {"from", "09:00 AM"}, {"to", "06:00 PM"}});
    Json list = Json::array();
    for (int i = 0; i < holidays; ++i) {
        const QString date = QDate(2026, 1, 1).addDays(i).toString(Qt::ISODate);
        list.push_back({{"id", i + 1},
                        {"date", date.toStdString()},
                        {"title", titles[i % 5]},
                        {"description", "Workshop closed for " + std::string(titles[i % 5])}});
    }
    return Json{{"business_hours", week}, {"holidays", list}};
}

// The same cells as the holidays table, in a plain item model.
QAbstractItemModel *cellsOf(const Json &holidays, QObject *parent) {
    auto *model = new QStandardItemModel(int(holidays.size()), 4, parent);
    int row = 0;
    for (const Json &holiday : holidays) {
        for (int column = 0; column < 3; ++column) {
            const char *key = column == 0 ? "date" : column == 1 ? "title" : "description";
            model->setItem(
                row, column,
                new QStandardItem(QString::fromStdString(holiday[key].get<std::string>())));
        }
        model->setItem(row, 3, new QStandardItem());
        ++row;
    }
    return model;
}

const QString kShow = QStringLiteral("first show");

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(argc, argv, {.countOption = "--holidays", .held = "holidays", .runs = 5});
    const Json answer = hoursAnswer(bench.count());
    bench.serve(QStringLiteral("/setting/hours/list"), answer);

    GeneralSettingProvider &holder = bench.root().read<GeneralSettingProvider>();
    // The holder starts its own whole load when it is made; the hours are what is timed here. A
    // section's read is not a whole load: isLoading does not cover it.
    const auto loading = [&holder] {
        return holder.isLoading() || holder.sectionLoading(GeneralSettingProvider::Section::Hours);
    };
    while (loading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoro::waitFor(holder.fetchHours());
    const std::optional<Json> &held = holder.section(GeneralSettingProvider::Section::Hours);
    if (!bench.holdsAll(held ? qsizetype((*held)["holidays"].size()) : 0))
        return 1;

    const auto bare = [&](Steps &steps) {
        BareView view = BareView::table(
            steps, kShow, 44, [&](QObject *parent) { return cellsOf(answer["holidays"], parent); });
        view.notifyAll(kNotificationStep);
        view.scrollToEnd(kScrollStep);
    };
    const auto page = [&](Steps &steps) {
        BusinessHoursTab *tab = nullptr;
        steps.time(kShow, [&] {
            auto *scope = new ProviderScope(&bench.root(), steps.window());
            tab = new BusinessHoursTab(holder, scope);
            scope->setChild(tab);
            steps.show(scope);
            steps.settle();
        });
        // The tab reads the hours again as it opens; that answer (the server's work and the
        // reading) is not a redraw, so it is waited for outside the timed steps.
        while (loading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        steps.settle();
        steps.time(kNotificationStep, [&] { holder.notifyListeners(); });
        steps.scrollToEnd(kScrollStep, tab->holidaysView()->verticalScrollBar());
    };
    bench.measure(bare, page);
    return bench.report();
}
