/*
 * Describes the gate-pass list as a RecordListKind, a set of texts, names and callbacks, and hands
 * it to RecordListPage, which does the work. The passes come from JobCardProvider's store,
 * GatePassRowView turns each into its display lines and search terms, and GatePassRowDelegate
 * paints them. The row's button leads on to GatePassPreviewDialog.
 */
#include "screens/gatepasses/gatepass_list_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "models/jobcard_model.h"
#include "providers/jobcard_provider.h"
#include "screens/gatepasses/gatepass_preview_dialog.h"
#include "screens/gatepasses/gatepass_row_delegate.h"

RecordListKind GatePassListScreen::listKind() {
    RecordListKind k;
    k.route = Routes::gatepassList;
    k.title = QStringLiteral("Gate Passes");
    k.pageName = QStringLiteral("gatePassListScreen");
    k.columnName = QStringLiteral("gatePassColumn");
    k.columnMargins = QMargins(0, 12, 0, 16);
    k.addPlacement = RecordListKind::AddPlacement::None;
    k.searchHint = QStringLiteral("Search gate passes by pass no, job no, customer or vehicle...");
    k.clearIcon = RecordListKind::ClearIcon{QStringLiteral("searchClear"), QStringLiteral("Clear")};
    k.cardTitle = QStringLiteral("Issued Vehicle Exit Passes");
    k.cardName = QStringLiteral("gatePassCard");
    // The number is the count of rows shown, so with 3 of them the title ends in "(3)".
    k.cardTitleOf = [](int shown, int) {
        return QStringLiteral("Issued Vehicle Exit Passes (%1)").arg(shown);
    };
    k.cardSubtitle = [](int, int) { return QStringLiteral("Outbound security clearance slips"); };
    k.loading = RecordListKind::Loading::ThinBar;
    k.emptyText = QStringLiteral("No gate passes issued yet");
    k.emptySearchText = QStringLiteral("No gate passes match your search");
    k.emptyIconName = QStringLiteral("log-out");
    k.cardRefreshTooltip = QStringLiteral("Refresh Gate Passes");
    // The view becomes the delegate's parent and so deletes it.
    k.delegate = [](QObject *view) -> RecordRowDelegate * { return new GatePassRowDelegate(view); };
    k.opening = RecordListKind::Opening::Load;
    // The return type is a reference so that the page works on the provider's own store and not on
    // a copy of it.
    auto source = RecordListSource<JobCardProvider, GatePassModel>::ofStore(
        [](auto &holder) -> auto & { return holder.gatePassStore(); });
    source.load = [](JobCardProvider &holder) { return holder.fetchGatePasses(false); };
    // The source is moved from here, so its load callback has to be set before this call.
    k.bindRows<JobCardProvider, GatePassModel>(std::move(source), &GatePassRowView::of,
                                               &GatePassRowView::search);
    // The slip opens from its own button, not from an eye icon.
    RecordRowDelegate::RowButton slip;
    slip.text = QStringLiteral("View Slip");
    slip.tooltip = QStringLiteral("View Slip");
    slip.colour = AppTheme::primary;
    slip.textColour = AppTheme::white;
    // The record comes as std::any. Casting through a pointer gives null for another type, so the
    // click then does nothing, where a cast by value would throw.
    k.rowActions.append({slip, [](RecordListPage *page, const std::any &record) {
                             if (const auto *pass = std::any_cast<GatePassModel>(&record))
                                 GatePassPreviewDialog::open(page, *pass);
                         }});
    k.remove.title = QStringLiteral("Delete Gate Pass");
    k.remove.question = RecordListKind::about<GatePassModel>([](const GatePassModel &pass) {
        return QStringLiteral("Are you sure you want to delete gate pass ") + pass.gatePassNo +
               QLatin1Char('?');
    });
    k.remove.confirm = QStringLiteral("Delete");
    k.remove.done = [](const std::any &) {
        return QStringLiteral("Gate pass deleted successfully.");
    };
    k.remove.failed = QStringLiteral("Failed to delete gate pass.");
    k.remove.failure = RecordListKind::Failure::Fixed;
    return k;
}

// listKind() is static because it runs before the base class is built, when no member may be used
// yet.
GatePassListScreen::GatePassListScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}
