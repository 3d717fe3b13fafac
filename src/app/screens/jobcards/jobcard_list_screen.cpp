/*
 * Sets up the job card list page and carries out what its row menu and add button lead to.
 * `listKind` describes the page to the shared list page: its texts, data source, table and form. A
 * request for a row's menu goes to `openJobCardMenu`, and the chosen value to `jobCardStep`, which
 * opens a dialog, panel or page, shows a message or issues a gate pass. Steps that may have
 * changed a job card go on to `reloadQueueQuietly`. They are coroutines that can outlast the page,
 * so they hold it by QPointer.
 */
#include "screens/jobcards/jobcard_list_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "providers/jobcard_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_rows.h"
#include "records/forms/record_form_save.h"
#include "screens/jobcards/create_invoice_dialog.h"
#include "screens/jobcards/jobcard_process_screen.h"
#include "screens/jobcards/jobcard_table.h"
#include "screens/jobcards/jobcard_table_model.h"
#include "ui/app_icon.h"
#include "ui/navigator.h"
#include "ui/popup_menu.h"
#include "ui/provider_root.h"
#include "ui/providers.h"
#include "ui/side_panel.h"

#include <QDateTime>
#include <QSet>
#include <chrono>
#include <functional>

namespace {

// Job cards whose gate pass is being issued: their menu offers it disabled meanwhile.
QSet<QString> &jobCardsIssuing() {
    // Built on first use and kept until the program ends, so a list page opened again still finds
    // a pass that an earlier one started.
    static QSet<QString> issuing;
    return issuing;
}

// Callers come here after a wait, when the page may be gone; a null page or one without a provider
// root simply ends it.
QCoro::Task<> reloadQueueQuietly(QPointer<QWidget> page) {
    ProviderRoot *root = page ? Providers::of(page) : nullptr;
    if (root)
        co_await root->read<JobCardProvider>().fetchJobCards(true);
}

// A gate pass as the server reads it: the job card's number, and the moment it is issued.
const QList<FormRow<JobCardModel>> &gatePassRows() {
    using Row = FormRow<JobCardModel>;
    using Input = FormInput<JobCardModel>;
    // The rows are built once, but their values are functions run for the job card at hand, so
    // `out_date` is the time of each pass and not of the first one.
    static const QList<Row> rows{
        Row::placedByForm(Input::kept(QStringLiteral("gatePassJobCard"))
                              .shownAs([](const JobCardModel &jobCard) { return jobCard.jobNo; })
                              .sentAsTyped("jobcard")),
        Row::placedByForm(
            Input::kept(QStringLiteral("gatePassOutDate"))
                .shownAs([](const JobCardModel &) { return JobCardListScreen::gatePassTime(); })
                .sentAsTyped("out_date")),
    };
    return rows;
}

QCoro::Task<> issueGatePass(QPointer<QWidget> page, JobCardModel jobCard) {
    // Covers a menu that was built before the pass began and so still offers the step.
    if (jobCardsIssuing().contains(jobCard.id))
        co_return;
    Json body = Json::object();
    RecordFormRows<JobCardModel>(gatePassRows(), false).writeFrom(jobCard, body);
    // The step is offered disabled while the pass is on its way, also once the page went.
    const std::function<void(bool)> issuing = [id = jobCard.id](bool busy) {
        if (busy)
            jobCardsIssuing().insert(id);
        else
            jobCardsIssuing().remove(id);
    };
    // The page's own failure line, but for a pass whose outcome is unknown (it says so).
    RecordFormSave::Texts texts(QStringLiteral("Gate Pass created successfully"),
                                QStringLiteral("Failed to create Gate Pass"), true);
    ProviderRoot *root = page ? Providers::of(page) : nullptr;
    if (!root)
        co_return;
    QCoro::Task<WriteOutcome> write = root->read<JobCardProvider>().issueGatePass(std::move(body));
    QCoro::Task<bool> saving =
        RecordFormSave::runInPlace(page, issuing, std::move(write), std::move(texts));
    const bool issued = co_await std::move(saving);
    // Clears the mark whatever the answer was, so that a refused pass can be tried again; removing
    // an id that is not in the set does nothing.
    issuing(false);
    if (issued)
        co_await reloadQueueQuietly(page);
}

QCoro::Task<> processInPanel(QPointer<QWidget> page, JobCardModel jobCard) {
    SidePanelOptions options;
    // Takes 65% of the window, cut to whole pixels: 1000 gives 650.
    options.width = [](int windowWidth) { return int(windowWidth * 0.65); };
    options.durationMs = 280;
    options.barrierLabel = QStringLiteral("Process Job Card");
    const std::function<QWidget *(QWidget *)> builder = [jobCard](QWidget *parent) -> QWidget * {
        return new JobCardProcessScreen(jobCard, parent);
    };
    co_await showSidePanel(page.data(), builder, options);
    // The panel's result is not looked at, so the queue is read again however the panel was
    // closed.
    co_await reloadQueueQuietly(page);
}

// `step` is one of the values `JobCardTableModel::menuFor` gave; one not handled here does
// nothing. The invoice step reloads the queue only if an invoice was made, while the edit step
// ignores the page's result and reloads each time.
QCoro::Task<> jobCardStep(QPointer<QWidget> page, JobCardModel jobCard, QString step) {
    if (!page)
        co_return;
    if (step == QLatin1String("create_invoice")) {
        const bool made = co_await CreateInvoiceDialog::open(page, jobCard);
        if (made)
            co_await reloadQueueQuietly(page);
    } else if (step == QLatin1String("edit")) {
        // The booking's edit page, by name, with the job card's id.
        if (Navigator *navigator = Navigator::of(page)) {
            co_await navigator->pushNamed(Routes::serviceEdit, jobCard.id);
            co_await reloadQueueQuietly(page);
        }
    } else if (step == QLatin1String("process")) {
        co_await processInPanel(page, jobCard);
    } else if (step == QLatin1String("completed")) {
        RecordUi::showPlain(page, QStringLiteral("Job is already completed"));
    } else if (step == QLatin1String("gate_pass")) {
        co_await issueGatePass(page, jobCard);
    }
}

QCoro::Task<> openJobCardMenu(QPointer<RecordListPage> page, QPointer<QWidget> viewport,
                              std::any record, QRect button) {
    // A record that holds no job card gives null here instead of throwing, and no menu opens.
    const auto *jobCard = std::any_cast<JobCardModel>(&record);
    if (!jobCard || !viewport)
        co_return;
    const JobCardModel shown = *jobCard;
    QList<PopupMenuItem> items;
    for (const QString &value : JobCardTableModel::menuFor(shown)) {
        PopupMenuItem item;
        item.value = value;
        item.text = JobCardTableModel::menuText(value);
        item.enabled = value != QLatin1String("gate_pass") || !jobCardsIssuing().contains(shown.id);
        items.append(item);
    }
    PopupMenuOptions options;
    options.minWidth = 160;
    // Puts the menu's left edge one minimum width before the button's right edge, so that a menu
    // 160 wide ends at the button: a right edge of 900 gives 740.
    options.offset = QPoint(button.right() - options.minWidth, button.bottom());
    const std::optional<QString> chosen =
        co_await showPopupMenu(viewport.data(), std::move(items), options);
    // No choice means the menu was dismissed; the page may also have gone while it was open.
    if (page && chosen)
        co_await jobCardStep(page.data(), shown, *chosen);
}

QCoro::Task<std::any> openBookingForm(QWidget *page, std::optional<std::any>) {
    QPointer<QWidget> shown(page);
    Navigator *navigator = Navigator::of(page);
    if (!navigator)
        co_return std::any();
    const std::any result = co_await navigator->pushNamed(Routes::serviceAdd);
    // A result that is not a bool gives null here, so leaving the form without a booking reloads
    // nothing.
    const bool *booked = std::any_cast<bool>(&result);
    if (shown && booked && *booked)
        co_await reloadQueueQuietly(shown);
    // Empty even after a booking, because the reload has already been done here; `listKind` sets
    // `reloadAfterSave` to false to go with it.
    co_return std::any();
}

} // namespace

void JobCardListScreen::search(const JobCardModel &jobCard, SearchKey &key) {
    key.addAnyCase(jobCard.jobNo);
    key.addAnyCase(jobCard.customerName);
    key.addAnyCase(jobCard.vehicleName);
    key.addAnyCase(jobCard.numberPlate);
}

QString JobCardListScreen::gatePassTime() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The remainder is the part below the millisecond: 1234567 microseconds give 567.
    const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count() % 1000;
    const QString text =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Padding to three digits keeps the place value: 7 after `.123` becomes `.123007`, whereas
    // `.1237` would read as 700 microseconds. At exactly 0 the text ends with the milliseconds.
    return micros == 0 ? text : text + QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
}

RecordListKind JobCardListScreen::listKind() {
    RecordListKind k;
    k.route = Routes::jobcardList;
    k.title = QStringLiteral("Job Cards");
    k.pageName = QStringLiteral("jobCardListScreen");
    k.columnName = QStringLiteral("jobCardColumn");
    k.columnMargins = QMargins(0, 12, 0, 16);
    k.addPlacement = RecordListKind::AddPlacement::InToolbar;
    k.addText = QStringLiteral("New Job Card");
    k.addIcon = QStringLiteral("file-plus");
    k.searchHint = QStringLiteral("Search by Job Card No, plate or customer...");
    k.clearIcon = RecordListKind::ClearIcon{QStringLiteral("searchClear"), QStringLiteral("Clear")};
    k.cardTitle = QStringLiteral("Workshop Job Cards Queue");
    k.cardName = QStringLiteral("jobCardCard");
    k.cardSubtitle = [](int shown, int) {
        return QStringLiteral("Showing %1 active and finished job cards").arg(shown);
    };
    k.loading = RecordListKind::Loading::CentredWhileEmpty;
    k.emptyText = QStringLiteral("No job cards found");
    k.emptyDetail = [](const QString &search) {
        return search.trimmed().isEmpty()
                   ? QStringLiteral("Create a new service job card to get started")
                   : QStringLiteral("Try changing your search query");
    };
    k.emptyIconName = QStringLiteral("clipboard-list");
    k.emptyIcon = true;
    auto source = RecordListSource<JobCardProvider, JobCardModel>::ofStore(
        [](auto &holder) -> auto & { return holder.jobCardStore(); });
    source.load = [](JobCardProvider &holder) { return holder.fetchJobCards(false); };
    // No delete here.
    source.remove = nullptr;
    k.bindTable<JobCardProvider, JobCardModel>(
        std::move(source),
        [](QObject *parent, std::function<const JobCardProvider *()>) {
            return new JobCardTableModel(parent);
        },
        &JobCardListScreen::search);
    // The second function casts without a check, which holds as long as the first one returns a
    // JobCardTable.
    k.table = RecordListKind::Table{
        [](RecordListPage *page, QWidget *parent, QAbstractItemModel *rows) -> QAbstractItemView * {
            auto *table = new JobCardTable(rows, parent);
            QPointer<RecordListPage> owner(page);
            // Having `page` as context ends the connection when the page is destroyed. The table
            // can be captured as a plain pointer because it is the sender, and so exists while its
            // signal is handled.
            QObject::connect(table, &JobCardTable::menuRequested, page,
                             [owner, table](const QModelIndex &index, const QRect &cell) {
                                 if (owner)
                                     openJobCardMenu(owner, table->viewport(),
                                                     owner->recordAt(index),
                                                     MenuTableView::menuRect(cell));
                             });
            return table;
        },
        [](QAbstractItemView *table) { static_cast<JobCardTable *>(table)->fitHeight(); },
    };
    k.opening = RecordListKind::Opening::Follow;
    k.openForm = openBookingForm;
    k.reloadAfterSave = false;
    return k;
}

// `listKind` runs before the base class is built, so it must not depend on any state of this
// object.
JobCardListScreen::JobCardListScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}

JobCardTable *JobCardListScreen::jobCardTable() const {
    return qobject_cast<JobCardTable *>(table());
}

// Gives an empty rectangle when the page's table is missing or is not a JobCardTable, as the cast
// above is then null.
QRect JobCardListScreen::menuButtonRect(int row) const {
    const JobCardTable *shown = jobCardTable();
    return shown ? shown->menuButtonRect(row) : QRect();
}
