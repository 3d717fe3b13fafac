// The administration lists' benchmark (not a test): one of the custom-field table, the notes, the
// branch cards or the e-mail templates (chosen when built: ADMIN_LIST 0 to 3) holding 5,000
// records against a bare Qt view of the same rows, in the same run, headless. It times the first
// show, the notes' filter where the page has one, one holder notification and a scroll to the end,
// each until the window has painted, and prints every figure with its ratio and the resident
// memory. Each step must stay within 50 ms and twice its bare figure: it exits with 2 when a
// median misses.
//
// Usage: bench_<list> [--records N] [--runs N]

#include "bench_records.h"
#include "list_bench_support.h"
#include "providers/branch_provider.h"
#include "providers/custom_field_provider.h"
#include "providers/email_template_provider.h"
#include "providers/note_provider.h"
#include "screens/admin/branch_list_screen.h"
#include "screens/admin/custom_fields_screen.h"
#include "screens/admin/email_templates_screen.h"
#include "screens/admin/notes_screen.h"
#include "ui/refreshable_scroll_area.h"

#include <QCoroTask>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>

using namespace ListBench;

namespace {

const QString kShow = QStringLiteral("first show");
const QString kFilterStep = QStringLiteral("one filter choice");

const char *const kListPaths[] = {"/custom-fields/list", "/notes", "/branch/list",
                                  "/mail_template/list"};
const char *const kHeld[] = {"custom fields", "notes", "branches", "e-mail templates"};

} // namespace

int main(int argc, char *argv[]) {
    constexpr int list = ADMIN_LIST;
    Bench bench(argc, argv, {.countOption = "--records", .held = kHeld[list], .runs = 5});
    Json answerExtra = Json::object();
    if (list == 3)
        answerExtra["success"] = true;
    bench.serve(QString::fromLatin1(kListPaths[list]),
                BenchRecords::adminRecords(list, bench.count()), answerExtra);
    ProviderRoot &root = bench.root();

    // Loads the list into its holder; answers how many it holds.
    const auto load = [&]() -> qsizetype {
        switch (list) {
        case 0:
            QCoro::waitFor(root.read<CustomFieldProvider>().fetchCustomFields());
            return root.read<CustomFieldProvider>().customFields().size();
        case 1:
            QCoro::waitFor(root.read<NoteProvider>().fetchNotes());
            return root.read<NoteProvider>().notes().size();
        case 2:
            QCoro::waitFor(root.read<BranchProvider>().fetchBranches());
            return root.read<BranchProvider>().branches().size();
        default:
            QCoro::waitFor(root.read<EmailTemplateProvider>().fetchTemplates());
            return root.read<EmailTemplateProvider>().templates().size();
        }
    };
    if (!bench.holdsAll(load()))
        return 1;
    const QStringList rows = [&] {
        QStringList texts;
        const Json records = BenchRecords::adminRecords(list, bench.count());
        for (const Json &record : records)
            texts << QString::fromStdString(record.dump());
        return texts;
    }();

    const auto bare = [&](Steps &steps) {
        if (list == 0) {
            BareView view = BareView::table(steps, kShow, 48, [&](QObject *parent) {
                auto *model = new QStandardItemModel(int(rows.size()), 5, parent);
                for (int row = 0; row < rows.size(); ++row)
                    for (int column = 0; column < 5; ++column)
                        model->setItem(row, column, new QStandardItem(rows.at(row).left(20)));
                return model;
            });
            view.notifyAll(kNotificationStep);
            view.scrollToEnd(kScrollStep);
            return;
        }
        BareView view = BareView::list(steps, kShow, rows);
        if (list == 1)
            steps.keystroke(kFilterStep, view.search(), QStringLiteral("V"));
        view.notifyAll(kNotificationStep);
        view.scrollToEnd(kScrollStep);
    };
    const auto page = [&](Steps &steps) {
        RecordListPage *screen = nullptr;
        steps.time(kShow, [&] {
            switch (list) {
            case 0:
                screen = showPage<CustomFieldsScreen>(steps, root);
                break;
            case 1:
                screen = showPage<NotesScreen>(steps, root);
                break;
            case 2:
                screen = showPage<BranchListScreen>(steps, root);
                break;
            default:
                screen = showPage<EmailTemplatesScreen>(steps, root);
                break;
            }
            steps.settle();
        });
        // A page that reloads after its first frame: that answer is not a redraw.
        for (int i = 0; i < 40; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ChangeNotifier *holder = nullptr;
        switch (list) {
        case 0:
            holder = &root.read<CustomFieldProvider>();
            break;
        case 1:
            holder = &root.read<NoteProvider>();
            steps.time(kFilterStep,
                       [&] { root.read<NoteProvider>().setFilter(QStringLiteral("Vehicle")); });
            root.read<NoteProvider>().setFilter(QStringLiteral("All"));
            steps.settle();
            break;
        case 2:
            holder = &root.read<BranchProvider>();
            break;
        default:
            holder = &root.read<EmailTemplateProvider>();
            break;
        }
        steps.time(kNotificationStep, [&] { holder->notifyListeners(); });
        steps.scrollToEnd(kScrollStep, screen->scrollArea()->verticalScrollBar());
    };
    bench.measure(bare, page);
    return bench.report();
}
