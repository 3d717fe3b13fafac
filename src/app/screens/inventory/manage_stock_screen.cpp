/*
 * Builds the stock adjustment page by filling a RecordListKind with texts, margins and callbacks
 * that the generic list page works from. Rows come from the adjustment store of InventoryProvider,
 * and each callback receives its record as a std::any that it casts back to StockAdjustmentModel.
 * Adding and editing share one side panel form, while viewing opens a small dialog built here.
 * Deleting starts from one entry but works on its whole reference, so the question counts that
 * reference first. For that count the callbacks need the page itself, which they reach through a
 * shared cell filled once the base class is constructed.
 */
#include "screens/inventory/manage_stock_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "models/stock_adjustment_model.h"
#include "providers/inventory_provider.h"
#include "records/common/record_ui.h"
#include "screens/inventory/manage_stock_form_screen.h"
#include "screens/inventory/stock_adjustment_card_delegate.h"
#include "ui/app_dialog.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "ui/side_panel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The entry, read-only.
QWidget *adjustmentView(const StockAdjustmentModel &adjustment, QWidget *parent) {
    // Reads the adjustment only while building: the view keeps texts, not the model, so the
    // reference need not outlive this call.
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("adjustmentView"));
    view->setFixedWidth(460);
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(10);
    auto *title = new QLabel(adjustment.productName, view);
    title->setObjectName(QStringLiteral("adjustmentViewTitle"));
    title->setStyleSheet(AppTheme::sheet(
        QStringLiteral("color: @appBarForeground; font-size: %1px; font-weight: 700;")
            .arg(AppTheme::fontTitle)));
    column->addWidget(title);
    // The plus sign is fixed text, so a quantity of 5 reads "+5 Units".
    const QList<std::pair<QString, QString>> lines{
        {QStringLiteral("Reference"), adjustment.reference},
        {QStringLiteral("Date"), adjustment.date},
        {QStringLiteral("Type"), adjustment.type},
        {QStringLiteral("Quantity"),
         QStringLiteral("+") + QString::number(adjustment.quantity) + QStringLiteral(" Units")},
        {QStringLiteral("Reason"), adjustment.reason},
        {QStringLiteral("Adjusted By"), adjustment.adjustedBy},
    };
    for (const auto &[label, value] : lines)
        column->addWidget(RecordUi::infoRow(label, value, 120, view));
    auto *close = new QPushButton(QStringLiteral("Close"), view);
    close->setObjectName(QStringLiteral("adjustmentViewClose"));
    AppTheme::setButtonStyle(close, AppTheme::ButtonStyle::Text);
    // With the view as context object the connection ends when the view does, so the captured
    // pointer cannot be used after it is gone.
    QObject::connect(close, &QPushButton::clicked, view, [view] { Navigator::popFrom(view); });
    column->addWidget(close, 0, Qt::AlignRight);
    return view;
}

// Finds the entry by id but removes by its reference: if two entries share a reference, deleting
// either takes both. The id is taken by value so the coroutine owns its copy.
QCoro::Task<WriteOutcome> removeAdjustments(InventoryProvider &holder, QString id) {
    for (const StockAdjustmentModel &adjustment : holder.stockAdjustments())
        if (adjustment.id == id) {
            // The reference is copied first because the adjustment belongs to the list being
            // walked, which the removal changes. For the same reason the loop is left right after,
            // without stepping on.
            holder.removeStockAdjustment(QString(adjustment.reference));
            co_return WriteOutcome{true, {}, {}};
        }
    // Reached when the id is gone, for instance because a delete of another entry with the same
    // reference already took it.
    co_return WriteOutcome{false, QStringLiteral("The entry is no longer listed"), {}};
}

} // namespace

// Runs before the page exists as a QWidget, so the cell is still empty here. Callbacks must
// capture the cell and read it when called, never its present value.
RecordListKind ManageStockScreen::listKind(std::shared_ptr<QPointer<QWidget>> page) {
    RecordListKind k;
    k.route = Routes::manageStock;
    k.title = QStringLiteral("Manage Stock");
    k.subtitle = QStringLiteral("Stock in/out adjustments, breakages & inventory audit");
    k.pageName = QStringLiteral("manageStockScreen");
    k.columnName = QStringLiteral("manageStockColumn");
    k.columnMargins = QMargins(0, 12, 0, 16);
    k.addPlacement = RecordListKind::AddPlacement::InHeader;
    k.addTooltip = QStringLiteral("Add New");
    k.emptyText = QStringLiteral("No stock adjustments recorded");
    k.emptyMargins = QMargins(0, 24, 0, 24);
    k.delegate = [](QObject *view) -> RecordRowDelegate * {
        return new StockAdjustmentCardDelegate(view);
    };
    auto source = RecordListSource<InventoryProvider, StockAdjustmentModel>::ofStore(
        [](auto &holder) -> auto & { return holder.adjustmentStore(); });
    // The entries live here only: a pull reloads the products they name, and a delete takes every
    // entry of the chosen one's save.
    source.load = &InventoryProvider::fetchProducts;
    // Both hooks must be set before bindRows, which takes the source by move.
    source.remove = &removeAdjustments;
    k.bindRows<InventoryProvider, StockAdjustmentModel>(std::move(source),
                                                        &StockAdjustmentRowView::of);
    // No record means a new entry. The pointer form of any_cast gives null on a type mismatch
    // instead of throwing, so the form then opens without an entry.
    k.openForm = [](QWidget *at, std::optional<std::any> record) {
        std::optional<StockAdjustmentModel> adjustment;
        if (record)
            if (const auto *found = std::any_cast<StockAdjustmentModel>(&*record))
                adjustment = *found;
        SidePanelOptions options = RecordUi::panelOptions();
        options.barrierLabel = QStringLiteral("Close");
        options.barrierOpacity = 0.5;
        std::function<QWidget *(QWidget *)> build = [adjustment](QWidget *parent) -> QWidget * {
            return new ManageStockFormScreen(adjustment, parent);
        };
        return showSidePanel(at, std::move(build), std::move(options));
    };
    // Reloads the products: the new cards are in the list already.
    k.reloadAfterSave = true;
    k.openDetail = [](QWidget *at, const std::any &record) {
        if (const auto *adjustment = std::any_cast<StockAdjustmentModel>(&record)) {
            // Copied so that the builder does not depend on how long the caller's record lives.
            const StockAdjustmentModel shown = *adjustment;
            std::function<QWidget *(QWidget *)> build = [shown](QWidget *parent) {
                return adjustmentView(shown, parent);
            };
            showAppDialog(at, std::move(build));
        }
    };
    k.remove.title = QStringLiteral("Delete Stock Entry");
    // Gives an empty text when the record has another type, the page is gone or it has no provider
    // root. Otherwise it counts the entries held at that moment: three under one reference give "3
    // entries", a single one "1 entry".
    k.remove.question = [page](const std::any &record) {
        const auto *adjustment = std::any_cast<StockAdjustmentModel>(&record);
        ProviderRoot *root = page && *page ? Providers::of(*page) : nullptr;
        if (!adjustment || !root)
            return QString();
        int count = 0;
        for (const StockAdjustmentModel &held : root->read<InventoryProvider>().stockAdjustments())
            if (held.reference == adjustment->reference)
                ++count;
        return QStringLiteral("This removes %1 %2 of reference %3 from the list. Stock levels "
                              "stay as they are.")
            .arg(count)
            .arg(count == 1 ? QStringLiteral("entry") : QStringLiteral("entries"))
            .arg(adjustment->reference);
    };
    k.remove.confirm = QStringLiteral("Delete");
    k.remove.failed = QStringLiteral("Failed to delete stock entry");
    k.remove.failure = RecordListKind::Failure::Message;
    return k;
}

ManageStockScreen::ManageStockScreen(QWidget *parent)
    : ManageStockScreen(std::make_shared<QPointer<QWidget>>(), parent) {}

// The base is built from listKind first and the cell is filled in the body, so the question finds
// a page only from then on. The cell holds a QPointer, so the callbacks sharing it do not keep the
// page alive.
ManageStockScreen::ManageStockScreen(std::shared_ptr<QPointer<QWidget>> self, QWidget *parent)
    : RecordListPage(listKind(self), parent) {
    // The delete question counts the entries held by this page's holder.
    *self = this;
}
