/*
 * Sets up the quotation list page by filling one record description that the shared list page is
 * built from: texts, rows, filter chips, row buttons and removal. Row buttons get the record as
 * std::any and unwrap it before acting, while the job-card buttons ask the quotation holder,
 * through the row's model, whether they should show. That holder is the shared state: forms and
 * conversions change it, and its change signal makes the page redraw the row buttons. Work that
 * waits on a form or a save is a coroutine, so the page is held by QPointer and checked again
 * after each wait.
 */
#include "screens/quotation/quotation_list_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "models/quotation_model.h"
#include "providers/jobcard_provider.h"
#include "providers/quotation_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_save.h"
#include "screens/quotation/quotation_detail_screen.h"
#include "screens/quotation/quotation_row_delegate.h"
#include "screens/quotation/quotation_row_view.h"
#include "screens/quotation/quotation_sheet.h"
#include "screens/quotation/quotation_status_screen.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "ui/record_list_view.h"

#include <QAbstractItemModel>

namespace {

// The pointer looks into the caller's std::any, so it is good only while that record lives. It is
// null when the any is empty or holds another type.
const QuotationModel *quotationOf(const std::any &record) {
    return std::any_cast<QuotationModel>(&record);
}

// The holder of the page the rows belong to (the model's parents lead to it).
const QuotationProvider *holderOf(const QModelIndex &index) {
    // The model is no widget itself, so the walk climbs from parent to parent and stops at the
    // first widget, whose provider root decides the answer. A model with no widget above it, or a
    // widget without a root, gives null. The const_cast is there only because the loop climbs
    // through non-const QObject pointers.
    for (QObject *at = const_cast<QAbstractItemModel *>(index.model()); at; at = at->parent())
        if (auto *widget = qobject_cast<QWidget *>(at)) {
            ProviderRoot *root = Providers::of(widget);
            return root ? &root->read<QuotationProvider>() : nullptr;
        }
    return nullptr;
}

// Approved by its code and not turned into a job card yet.
bool convertible(const QModelIndex &index, bool whileConverting) {
    // A missing row or holder counts as not convertible, so neither job-card button shows. The
    // last test splits the remaining rows: with no conversion running only whileConverting ==
    // false passes, and with one running only true does.
    const std::optional<QuotationRowView> row = RowListModel<QuotationRowView>::rowOf(index);
    const QuotationProvider *holder = holderOf(index);
    return row && holder && row->approved() && !holder->isConverted(row->id) &&
           holder->isConvertingAny() == whileConverting;
}

RecordRowDelegate::RowButton iconButton(const char *icon, const char *tooltip) {
    RecordRowDelegate::RowButton button;
    button.icon = QString::fromLatin1(icon);
    button.tooltip = QString::fromLatin1(tooltip);
    button.colour = AppTheme::primary;
    return button;
}

// Builds both looks of the job-card button. The same flag picks the colours and the tooltip and
// goes into the shown test, so a row never has both looks at once.
RecordRowDelegate::RowButton jobCardButton(bool whileConverting) {
    RecordRowDelegate::RowButton button;
    button.icon = QStringLiteral("wrench");
    button.text = QStringLiteral("Create Job Card");
    button.tooltip = whileConverting ? QStringLiteral("A job card is being created")
                                     : QStringLiteral("Create Job Card");
    button.colour = whileConverting ? AppTheme::primaryDisabled : AppTheme::headerBand;
    button.textColour = AppTheme::white;
    // The flag is captured by value because the test is called long after this function has
    // returned.
    button.shown = [whileConverting](const QModelIndex &index) {
        return convertible(index, whileConverting);
    };
    return button;
}

using RowRun = std::function<void(RecordListPage *page, const std::any &record)>;

// Takes a plain function pointer, so only lambdas without captures fit. A record that is not a
// quotation is passed over silently.
RowRun withQuotation(void (*run)(RecordListPage *page, const QuotationModel &quotation)) {
    return [run](RecordListPage *page, const std::any &record) {
        if (const QuotationModel *quotation = quotationOf(record))
            run(page, *quotation);
    };
}

// The record is taken by value so that it stays alive in the coroutine while the form is open.
QCoro::Task<std::any> openQuotationForm(QWidget *page, std::optional<std::any> record) {
    QPointer<QWidget> shown(page);
    Navigator *navigator = Navigator::of(page);
    if (!navigator)
        co_return std::any();
    std::any argument;
    // A record of another type is treated like no record: the form opens empty and the save counts
    // as an add.
    const bool adding = !record || !quotationOf(*record);
    if (!adding)
        argument = *quotationOf(*record);
    // The page may be destroyed during this wait, so after it only the guarded pointer is used,
    // not the raw one.
    std::any result = co_await navigator->pushNamed(Routes::quotationForm, std::move(argument));
    // Null when the form closed without a bool result, which then counts as not saved.
    const bool *saved = std::any_cast<bool>(&result);
    // An add reloads quietly; an edit's record the holder has already replaced.
    if (shown && saved && *saved && adding)
        if (ProviderRoot *root = Providers::of(shown))
            root->read<QuotationProvider>().fetchQuotations(true);
    co_return result;
}

} // namespace

RecordListKind QuotationListScreen::listKind() {
    RecordListKind k;
    k.route = Routes::quotationList;
    k.title = QStringLiteral("Quotations");
    k.pageName = QStringLiteral("quotationListScreen");
    k.columnName = QStringLiteral("quotationColumn");
    k.columnMargins = QMargins(0, 12, 0, 16);
    k.addPlacement = RecordListKind::AddPlacement::OwnRow;
    k.addText = QStringLiteral("Add Quotation");
    k.addIcon = QStringLiteral("plus");
    k.searchHint = QStringLiteral("Search by Quotation No, Customer, or Vehicle...");
    k.clearIcon = RecordListKind::ClearIcon{QStringLiteral("x"), QStringLiteral("Clear")};
    k.cardTitle = QStringLiteral("Customer Quotations");
    k.cardName = QStringLiteral("quotationCard");
    k.cardSubtitle = [](int shown, int) {
        return QStringLiteral("Cost estimates and pending customer approvals (%1 items)")
            .arg(shown);
    };
    k.loading = RecordListKind::Loading::CentredWhileEmpty;
    k.emptyText = QStringLiteral("No quotations found\nCreate a quotation to get started");
    k.emptySearchText = QStringLiteral("No quotations found\nTry changing your search query");
    k.emptyIconName = QStringLiteral("file-text");
    k.emptyIcon = true;
    // The holder loads its quotations when it is made; the page shows what it holds.
    k.opening = RecordListKind::Opening::Follow;
    // The form opener above already reloads after an add, so a reload by the page would fetch a
    // second time.
    k.reloadAfterSave = false;
    // The rows are bound as QuotationRowView, the type the job-card test reads back from an index
    // and the chips filter on. Change all of them together.
    k.bindRows(RecordListSource<QuotationProvider, QuotationModel>::ofStore(
                   [](auto &holder) -> auto & { return holder.quotationStore(); }),
               &QuotationRowView::of, &QuotationRowView::search);
    // The cast is unchecked and relies on the source bound just above being a QuotationProvider.
    k.records.load = [](ChangeNotifier &holder) {
        return static_cast<QuotationProvider &>(holder).fetchQuotations(false);
    };
    k.chipsOnRows<QuotationRowView>({QStringLiteral("All"), QStringLiteral("Pending"),
                                     QStringLiteral("Approved"), QStringLiteral("Rejected")},
                                    QStringLiteral("quotationStatusChip"),
                                    &QuotationRowView::passesChip);
    k.delegate = [](QObject *view) -> RecordRowDelegate * {
        return new QuotationRowDelegate(view);
    };
    k.rowTapViews = true;
    k.actionTooltips = {QStringLiteral("View Quotation"), QStringLiteral("Edit Quotation"),
                        QStringLiteral("Delete Quotation")};
    // This button and the next work as a pair. With two approved, unconverted rows, both show this
    // one; once either starts converting, both switch to the disabled look until the holder
    // reports the end.
    k.rowActions.append({jobCardButton(false), [](RecordListPage *page, const std::any &record) {
                             if (const QuotationModel *quotation = quotationOf(record))
                                 createJobCard(page, *quotation);
                         }});
    // Shown in place of the button while another conversion runs: pressing it does nothing.
    k.rowActions.append({jobCardButton(true), [](RecordListPage *, const std::any &) {}});
    k.rowActions.append({iconButton("check-circle", "Update Status"),
                         withQuotation([](RecordListPage *page, const QuotationModel &quotation) {
                             // The screen is made only once a navigator is found, so none is left
                             // without an owner.
                             if (Navigator *navigator = Navigator::of(page))
                                 navigator->pushPage(new QuotationStatusScreen(quotation));
                         })});
    k.rowActions.append({iconButton("share-2", "Share Quotation"),
                         withQuotation([](RecordListPage *page, const QuotationModel &quotation) {
                             QuotationSheet::share(page, quotation);
                         })});
    k.rowActions.append({iconButton("printer", "Print Quotation"),
                         withQuotation([](RecordListPage *page, const QuotationModel &quotation) {
                             QuotationSheet::print(page, quotation);
                         })});
    k.openForm = &openQuotationForm;
    k.detailInDialog<QuotationModel, QuotationDetailScreen>();
    k.remove.title = QStringLiteral("Delete Quotation");
    k.remove.question = RecordListKind::about<QuotationModel>([](const QuotationModel &quotation) {
        return QStringLiteral("Are you sure you want to delete quotation \"") +
               quotation.quotationNo + QStringLiteral("\"? This action cannot be undone.");
    });
    k.remove.confirm = QStringLiteral("Delete");
    k.remove.done = [](const std::any &) {
        return QStringLiteral("Quotation deleted successfully");
    };
    k.remove.failed = QStringLiteral("Failed to delete quotation");
    return k;
}

// The description is built before the base class exists, so listKind is static and cannot use the
// page's members.
QuotationListScreen::QuotationListScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}

// The job-card buttons follow the holder's conversions, which change no row.
void QuotationListScreen::showEvent(QShowEvent *event) {
    RecordListPage::showEvent(event);
    // A page can be shown many times, and this keeps it to one connection. The flag is set only
    // when a root was found, so a page shown without one tries again at the next show.
    if (m_following)
        return;
    if (ProviderRoot *root = Providers::of(this)) {
        m_following = true;
        connect(&root->read<QuotationProvider>(), &ChangeNotifier::changed, this, [this] {
            if (listView())
                listView()->rowPartsChanged();
        });
    }
}

// The quotation is taken by value because the row's record may be replaced while the save is still
// running.
QCoro::Task<> QuotationListScreen::createJobCard(QPointer<RecordListPage> page,
                                                 QuotationModel quotation) {
    ProviderRoot *root = page ? Providers::of(page) : nullptr;
    if (!root)
        co_return;
    // The holder is guarded as well, since it is used again after the wait.
    QPointer<QuotationProvider> holder = &root->read<QuotationProvider>();
    // One conversion at a time.
    if (holder->isConvertingAny())
        co_return;
    // Nothing waits between the check above and this call, so no other press can come in between.
    QCoro::Task<WriteOutcome> write = holder->createJobCardFromQuotation(std::move(quotation));
    RecordFormSave::Texts texts{QStringLiteral("Job Card created successfully!"),
                                QStringLiteral("Failed to create Job Card."), true};
    // No busy state of its own: the row shows the conversion running (the holder says so).
    std::function<void(bool)> busy = [](bool) {};
    QCoro::Task<bool> saving = RecordFormSave::runInPlace(
        QPointer<QWidget>(page.data()), std::move(busy), std::move(write), std::move(texts));
    const bool done = co_await std::move(saving);
    // A failed save changes nothing to reload, and without the page there is nothing to refresh.
    if (!done || !page)
        co_return;
    // Neither reload is awaited, so both run on their own and this coroutine ends without their
    // results.
    if (holder)
        holder->fetchQuotations(true);
    // The job-card queue may already be held (the dashboard's calendar reads it): it learns of
    // the new card now, not at the next pull.
    if (page && root->isRegistered<JobCardProvider>())
        root->read<JobCardProvider>().fetchJobCards(true);
}
