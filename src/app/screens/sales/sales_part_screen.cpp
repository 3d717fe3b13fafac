/*
 * Sets up the list page for counter part sales by filling one RecordListKind, from which the
 * RecordListPage base is built. The kind ties the sales holder to a summary card, a searchable
 * table model, a table with a row menu and a confirmed delete. The holder is the shared state: the
 * card's totals, the pending check, the loads and the deletes go through it, and code that may run
 * without a holder tests for null first. Control runs from the page into the callbacks stored
 * here, so a callback may rely only on what the page hands it or on what it captured.
 */
#include "screens/sales/sales_part_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "core/utils/money_text.h"
#include "models/part_sale_model.h"
#include "providers/sales_provider.h"
#include "records/lists/record_list_parts.h"
#include "records/lists/record_row_menu.h"
#include "records/lists/summary_band.h"
#include "screens/sales/part_sale_table.h"
#include "screens/sales/part_sale_table_delegate.h"
#include "screens/sales/part_sale_table_model.h"
#include "ui/app_icon.h"
#include "ui/popup_menu.h"
#include "widgets/received_money_text.h"

#include <exception>

namespace {

// The light green card over the search: the revenue at the left, the order count at the right.
QWidget *partSaleSummary(QWidget *parent) {
    // Only the caption and the look are set here; the figure and the pill are filled by
    // showPartSaleSummary.
    auto *card = new SummaryBand(QStringLiteral("Total Counter Parts Revenue"),
                                 {.background = AppTheme::successTint,
                                  .border = AppTheme::success,
                                  .caption = AppTheme::appBarForeground,
                                  .figure = AppTheme::successText,
                                  .pillText = AppTheme::white,
                                  .pillBackground = AppTheme::successText,
                                  .pillHeight = 26,
                                  .pillPadding = 14},
                                 parent);
    card->setObjectName(QStringLiteral("partSaleSummary"));
    return card;
}

// Every held sale counts, whatever the search; with nothing loaded the card shows no figures.
void showPartSaleSummary(QWidget *card, const ChangeNotifier *holder) {
    // Both casts are unchecked. They hold because listKind pairs this function with
    // partSaleSummary, which makes a SummaryBand, and binds the table to SalesProvider. Changing
    // one of the pair means changing the other.
    const auto *sales = static_cast<const SalesProvider *>(holder);
    auto *summary = static_cast<SummaryBand *>(card);
    summary->setFigure(sales ? MoneyText::rupees(sales->totalPartSalesAmount(), 2)
                             : QStringLiteral("–"));
    summary->setPill(sales
                         ? QString::number(sales->totalPartSalesCount()) + QStringLiteral(" Orders")
                         : QStringLiteral("–"));
}

RecordListSource<SalesProvider, PartSaleModel> partSaleSource() {
    // The generic lambda takes a const or a non-const holder, and returning auto & keeps that
    // constness on the store without copying it.
    auto source = RecordListSource<SalesProvider, PartSaleModel>::ofStore(
        [](auto &holder) -> auto & { return holder.partSaleStore(); });
    source.load = [](SalesProvider &holder) { return holder.fetchPartSales(); };
    // Through the holder: its invoice and the money on that go with the sale.
    source.remove = [](SalesProvider &holder, QString id) {
        return holder.deletePartSale(std::move(id));
    };
    return source;
}

} // namespace

// Each line adds its product name to the same key, so a sale with several products can be found by
// any one of them; a sale without lines still has its first three texts.
void SalesPartScreen::search(const PartSaleModel &sale, SearchKey &key) {
    key.addAnyCase(sale.billNo);
    key.addAnyCase(sale.customerName);
    key.addAnyCase(sale.paymentMode);
    for (const PartSaleItemModel &line : sale.items)
        key.addAnyCase(line.productName);
}

QString SalesPartScreen::deleteQuestion(const PartSaleModel &sale) {
    const QString question = QStringLiteral("Are you sure you want to delete sale \"") +
                             sale.billNo + QStringLiteral("\" (") +
                             MoneyText::rupees(sale.totalAmount) + QStringLiteral(")?");
    // Its invoice goes with it, and the money received on that, as deleting the invoice says.
    const QString invoice = sale.invoiceNumber.value_or(QString()).trimmed();
    // A missing invoice number and one of only spaces both count as no invoice, so the question
    // ends after the amount.
    if (invoice.isEmpty())
        return question;
    // The text from deletedWith is joined straight to "This action", so it has to bring its own
    // closing space whenever it isn't empty.
    return question + QStringLiteral(" Its invoice \"") + invoice +
           QStringLiteral("\" is deleted with it. ") +
           ReceivedMoneyText::deletedWith(sale.paidAmount, 0) +
           QStringLiteral("This action cannot be undone.");
}

RecordListKind SalesPartScreen::listKind() {
    RecordListKind k;
    k.route = Routes::salesPart;
    k.title = QStringLiteral("Part Sells");
    k.subtitle = QStringLiteral("Direct counter spare parts, lubricants & battery sales");
    k.pageName = QStringLiteral("salesPartScreen");
    k.columnName = QStringLiteral("salesPartColumn");
    k.columnMargins = QMargins(0, 12, 0, 16);
    k.addPlacement = RecordListKind::AddPlacement::InHeader;
    k.addTooltip = QStringLiteral("New Part Sale");
    k.above = RecordListKind::Part{partSaleSummary, showPartSaleSummary};
    k.searchHint = QStringLiteral("Search part sale by bill #, customer, or part name...");
    k.cardTitle = QStringLiteral("Counter Sales");
    k.cardName = QStringLiteral("partSaleCard");
    k.emptyText = QStringLiteral("No part sales transactions found");
    k.emptyIconName = QStringLiteral("tag");
    k.emptyMargins = QMargins(0, 24, 0, 32);
    k.bindTable<SalesProvider, PartSaleModel>(
        partSaleSource(),
        [](QObject *parent, std::function<const SalesProvider *()> holder) {
            // The model gets a function to ask for the holder, not a pointer, so each pending
            // check uses the current one. While there is none, no row counts as pending.
            return new PartSaleTableModel(
                [holder](const QString &id) {
                    const SalesProvider *sales = holder();
                    return sales && sales->partSaleStore().isPending(id);
                },
                parent);
        },
        &SalesPartScreen::search);
    k.table = RecordListKind::Table{
        [](RecordListPage *page, QWidget *parent, QAbstractItemModel *rows) -> QAbstractItemView * {
            // The page knows the table only as a QAbstractItemView. The fitHeight callback below
            // casts it back without a check, so this factory must go on returning a PartSaleTable.
            auto *table = new PartSaleTable(rows, parent);
            QPointer<RecordListPage> owner(page);
            // The page is the connection's context, so the connection ends with it; the QPointer
            // also lets the handler stop if the page is already gone.
            QObject::connect(
                table, &PartSaleTable::menuRequested, page,
                [owner, table](const QModelIndex &index, const QRect &cell) {
                    if (!owner)
                        return;
                    // The menu's right edge under the button's.
                    const QRect button = PartSaleTableDelegate::menuRect(cell);
                    // The point is in viewport coordinates, and its x is the button's right edge
                    // less the menu's minimum width: with a right edge of 600 and a width of 180
                    // the menu starts at 420. A menu wider than the minimum would reach past the
                    // button.
                    RecordRowMenu::open(
                        owner, table->viewport(), owner->recordAt(index),
                        QPoint(button.right() - PopupMenuOptions().minWidth, button.bottom()));
                });
            return table;
        },
        [](QAbstractItemView *table) { static_cast<PartSaleTable *>(table)->fitHeight(); },
    };
    k.opening = RecordListKind::Opening::Load;
    // A page that finds no provider root skips this load.
    k.alsoLoad = [](QWidget *page) {
        if (ProviderRoot *root = Providers::of(page))
            root->read<SalesProvider>().fetchPartSalesMetadata();
    };
    // The form saves through the holder, whose list changes in place.
    k.routes(Routes::salesPartAdd, QString());
    k.openDetail = {};
    k.reloadAfterSave = false;
    k.remove.title = QStringLiteral("Delete Part Sale Entry");
    // The question is written for a PartSaleModel, and about adapts it to the form the kind
    // stores.
    k.remove.question = RecordListKind::about<PartSaleModel>(&SalesPartScreen::deleteQuestion);
    k.remove.confirm = QStringLiteral("Delete");
    k.remove.failed = QStringLiteral("Failed to delete part sale");
    k.remove.failure = RecordListKind::Failure::Message;
    return k;
}

// listKind runs before the base exists, which is allowed because it is static and touches no
// member of the page.
SalesPartScreen::SalesPartScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}

// The cast gives null both when there is no table yet and when the table is of another type.
RecordTableView *SalesPartScreen::tableView() const {
    return qobject_cast<RecordTableView *>(table());
}

// Without a table the answer is an empty rectangle, so callers needn't test for the table first.
QRect SalesPartScreen::menuButtonRect(int row) const {
    const auto *shown = qobject_cast<const PartSaleTable *>(table());
    return shown ? shown->menuButtonRect(row) : QRect();
}
