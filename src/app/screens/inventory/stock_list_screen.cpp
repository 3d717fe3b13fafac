/*
 * Sets up the shared list page for stock rows and builds the dialog that shows one of them.
 * listKind() gathers the columns, the source, the search and the callbacks into one
 * RecordListKind, and the constructor hands that to RecordListPage. A click then runs from
 * StockTable::menuRequested through recordAt() to openStockMenu(), which waits for the popup and
 * opens StockItemDialog. The row is copied at each of these steps, so a reload of the list
 * meanwhile does not change what the dialog shows. The dialog takes just its garage title from a
 * provider, after it has been built.
 */
#include "screens/inventory/stock_list_screen.h"

#include "core/app_theme.h"
#include "core/route_names.h"
#include "providers/general_setting_provider.h"
#include "providers/inventory_provider.h"
#include "records/documents/document_actions.h"
#include "screens/inventory/inventory_lists.h"
#include "screens/inventory/purchase_list_screen.h"
#include "screens/inventory/stock_table.h"
#include "ui/app_dialog.h"
#include "ui/app_icon.h"
#include "ui/navigator.h"
#include "ui/popup_menu.h"
#include "ui/providers.h"
#include "ui/record_table_model.h"
#include "ui/search_index.h"
#include "widgets/documents/pdf_generator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace {

using StockTableModel = RecordTableModel<StockItemModel>;

// The order must match StockTable::Column, because the table finds its button column by position:
// "Action" is the sixth entry and so has index 5, ActionColumn. That column yields an empty
// QVariant since StockCellDelegate paints the button itself.
QList<StockTableModel::Column> stockColumns() {
    return {
        {QStringLiteral("Product Number"),
         [](const StockItemModel &r) { return QVariant(r.productNo); }},
        {QStringLiteral("Supplier Name"),
         [](const StockItemModel &r) {
             // The replacement is made for the table cell alone; the row keeps its empty name.
             return QVariant(r.supplierName.isEmpty() ? QStringLiteral("Unknown") : r.supplierName);
         }},
        {QStringLiteral("Product Name"),
         [](const StockItemModel &r) { return QVariant(r.productName); }},
        {QStringLiteral("Quantity"),
         [](const StockItemModel &r) { return QVariant(QString::number(r.currentStock)); }},
        {QStringLiteral("Unit Of Measurement"),
         [](const StockItemModel &r) { return QVariant(r.unit); }},
        {QStringLiteral("Action"), [](const StockItemModel &) { return QVariant(); },
         Qt::AlignCenter},
    };
}

// Both loads, together; done when both are.
QCoro::Task<> loadStockAndProducts(InventoryProvider &holder) {
    // A QCoro task starts running when it is called, so the products are already loading while the
    // next line waits for the stock. Awaiting both calls directly would run them one after the
    // other.
    QCoro::Task<> products = holder.fetchProducts();
    co_await holder.fetchStockList();
    // A task can be moved but not copied, hence the move. If the products finished first, this
    // wait ends at once.
    co_await std::move(products);
}

// Starts from the source the inventory lists share, with the stock store as the place the rows are
// read from, and changes how it loads.
RecordListSource<InventoryProvider, StockItemModel> stockSource() {
    auto source = InventoryLists::source<StockItemModel>(
        [](auto &holder) -> auto & { return holder.stockStore(); },
        &InventoryProvider::fetchStockList);
    // Assigned after source() has returned, so this loader is the one that stays. Without it a
    // reload would fetch the stock without the products.
    source.load = &loadStockAndProducts;
    return source;
}

// The size is put in by arg() before AppTheme::sheet() sees the text, so that sheet() has just the
// @ colour name left to resolve. Wrapping lets a long product name grow downwards in the dialog's
// fixed width.
QLabel *stockDialogLabel(const QString &text, const QString &name, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground; font-size: "
                                                        "%1px;")
                                             .arg(AppTheme::fontBody)));
    return label;
}

// "Used Quantity:" and its value in a 40-pixel box, at the right.
QWidget *stockDialogFigure(const QString &caption, qint64 value, const QString &name,
                           QWidget *parent) {
    auto *line = new QWidget(parent);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch stands before the caption and takes the spare width, which pushes the caption
    // and the box to the right edge.
    row->addStretch(1);
    row->addWidget(stockDialogLabel(caption, QString(), line));
    auto *box = new QLabel(QString::number(value), line);
    box->setObjectName(name);
    // A minimum and not a fixed width: the value 5 sits centred in 40 pixels, while a long number
    // widens the box.
    box->setMinimumWidth(40);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(AppTheme::sheet(
        QStringLiteral("border: 1px solid @cardBorder; padding: 4px 6px; border-radius: %1px;")
            .arg(AppTheme::radiusSmall)));
    row->addWidget(box);
    return line;
}

// A coroutine that outlives the click that started it. The row and the rectangle come by value, so
// they are kept in the coroutine while it waits; the page and the viewport come as QPointer
// because either can be destroyed while the menu is open.
QCoro::Task<> openStockMenu(QPointer<RecordListPage> page, QPointer<QWidget> viewport,
                            StockItemModel row, QRect button) {
    // The caller drops the returned task, so nobody could receive an exception; it ends here, and
    // the menu or dialog is simply not shown.
    try {
        PopupMenuItem view;
        view.value = QStringLiteral("view");
        view.text = QStringLiteral("View");
        view.icon = AppIcon::icon(QStringLiteral("eye"), AppTheme::primary, 16);
        PopupMenuOptions options;
        // Lines the menu's right edge up with the button's, just below it. With a button ending at
        // x = 700 and a minimum width of 160, the menu starts at x = 540. The coordinates are the
        // viewport's, which is also the widget given to showPopupMenu().
        options.offset = QPoint(button.right() - options.minWidth, button.bottom());
        QList<PopupMenuItem> items{view};
        const std::optional<QString> chosen =
            co_await showPopupMenu(viewport.data(), std::move(items), options);
        // The page has to be checked after the wait and before it is used as the dialog's context.
        // The menu has one entry, so a choice of whatever value means "View" and is not compared.
        if (!page || !chosen)
            co_return;
        // The dialog is built later, under the parent that showAppDialog() passes in, so the
        // builder carries its own copy of the row.
        std::function<QWidget *(QWidget *)> build = [row](QWidget *parent) -> QWidget * {
            return new StockItemDialog(row, parent);
        };
        co_await showAppDialog(page.data(), std::move(build));
    } catch (const std::exception &) {
    }
}

} // namespace

// Lays the dialog out from top to bottom. The reference to the row need not last longer than this
// constructor: the labels take their texts here and the print and PDF handlers hold copies.
StockItemDialog::StockItemDialog(const StockItemModel &row, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("stockItemDialog"));
    setFixedWidth(700);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 16, 20);
    column->setSpacing(10);
    auto *top = new QHBoxLayout;
    auto *title = stockDialogLabel(QStringLiteral("Quenmoor Garage"),
                                   QStringLiteral("stockDialogTitle"), this);
    // Replaces the style sheet set by stockDialogLabel() as a whole, so the colour has to be given
    // again next to the larger, bold font.
    title->setStyleSheet(AppTheme::sheet(
        QStringLiteral("color: @appBarForeground; font-size: %1px; font-weight: 700;")
            .arg(AppTheme::fontTitle)));
    top->addWidget(title, 1);
    // The dialog names the garage the settings name, read once if nothing has read them yet.
    QMetaObject::invokeMethod(
        this,
        [this, title] {
            // This runs from the event loop, after the constructor has returned. With no provider
            // root the title stays at the text given above.
            ProviderRoot *root = Providers::of(this);
            if (!root)
                return;
            GeneralSettingProvider &store = root->read<GeneralSettingProvider>();
            const auto showGarage = [title, &store] {
                // An empty name, such as one not filled in yet, falls back to the same text the
                // label started with.
                const QString name = DocumentIssuer::from(store.settings()).name;
                title->setText(name.isEmpty() ? QStringLiteral("Quenmoor Garage") : name);
            };
            // The title is the connection's context, so the connection goes when the label is
            // destroyed and a later settings change cannot reach a dead label.
            connect(&store, &ChangeNotifier::changed, title, showGarage);
            // Shows settings that were loaded before the dialog opened, for which no further
            // signal needs to come.
            showGarage();
            // Loads when there are no settings and no load is running. A load already under way is
            // left alone, and its result comes in through the connection above.
            if (!store.settings() && !store.isLoading())
                store.fetchSettings();
        },
        Qt::QueuedConnection);
    auto *closeIcon = new QToolButton(this);
    closeIcon->setObjectName(QStringLiteral("stockDialogCloseIcon"));
    closeIcon->setToolTip(QStringLiteral("Close"));
    closeIcon->setIcon(AppIcon::icon(QStringLiteral("x"), AppTheme::appBarForeground, 20));
    closeIcon->setAutoRaise(true);
    closeIcon->setIconSize(QSize(20, 20));
    closeIcon->setCursor(Qt::PointingHandCursor);
    // Leaves through Navigator, as the "Close" button at the bottom does, so both ways out take
    // the same path.
    connect(closeIcon, &QToolButton::clicked, this, [this] { Navigator::popFrom(this); });
    top->addWidget(closeIcon);
    column->addLayout(top);
    // Caption and value share one label: product number P-7 reads "Product Code : P-7", and the
    // object name finds that whole text.
    column->addWidget(stockDialogLabel(QStringLiteral("Product Code : ") + row.productNo,
                                       QStringLiteral("stockDialogCode"), this));
    column->addWidget(stockDialogLabel(QStringLiteral("Supplier Name : ") + row.supplierName,
                                       QStringLiteral("stockDialogSupplier"), this));
    column->addWidget(stockDialogLabel(QStringLiteral("Product Name : ") + row.productName,
                                       QStringLiteral("stockDialogName"), this));
    column->addWidget(stockDialogFigure(QStringLiteral("Used Quantity:"), row.usedQuantity,
                                        QStringLiteral("stockDialogUsed"), this));
    column->addWidget(stockDialogFigure(QStringLiteral("Current Stock:"), row.currentStock,
                                        QStringLiteral("stockDialogCurrent"), this));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The row's stock sheet, printed under its product number or saved as "<number>.pdf"; the
    // dialog stays open meanwhile.
    const auto sheetButton = [this, &buttons](const QString &icon, const QString &tip,
                                              const QString &name) {
        // The helper holds the button row by reference, so it may be called just within this
        // constructor. The buttons stand in the order of the calls: print, PDF, then "Close" after
        // the stretch.
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setIcon(AppIcon::icon(icon, AppTheme::primary, 22));
        button->setIconSize(QSize(22, 22));
        button->setCursor(Qt::PointingHandCursor);
        AppTheme::setButtonStyle(button, AppTheme::ButtonStyle::Icon);
        buttons->addWidget(button);
        return button;
    };
    QToolButton *print = sheetButton(QStringLiteral("printer"), QStringLiteral("Print"),
                                     QStringLiteral("stockDialogPrint"));
    QToolButton *share = sheetButton(QStringLiteral("file-text"), QStringLiteral("Save as PDF"),
                                     QStringLiteral("stockDialogPdf"));
    // The row is captured by value because the click comes long after the constructor's reference
    // is gone.
    connect(print, &QToolButton::clicked, this, [this, row] {
        DocumentActions::HandoutTexts texts{DocumentActions::printFailedText, QString(),
                                            QStringLiteral("StockItemDialog.print error:")};
        // The PDF is passed as a function, so making it is left to handOut() and opening the
        // dialog costs nothing for it. The product number goes along unchanged as the print title.
        DocumentActions::handOut(
            this, DocumentActions::Handout::Print,
            [row] { return PdfGenerator::generateStockPdf(row); }, row.productNo, std::move(texts));
    });
    connect(share, &QToolButton::clicked, this, [this, row] {
        DocumentActions::HandoutTexts texts{DocumentActions::downloadFailedText, QString(),
                                            QStringLiteral("StockItemDialog.share error:")};
        // Differs from printing in the last step and in the name: here the number becomes a file
        // name, so it passes through safeFileName(), with ".pdf" as the ending and "stock" as the
        // other name to use.
        DocumentActions::handOut(
            this, DocumentActions::Handout::Share,
            [row] { return PdfGenerator::generateStockPdf(row); },
            DocumentActions::safeFileName(row.productNo, QStringLiteral(".pdf"),
                                          QStringLiteral("stock")),
            std::move(texts));
    });
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("stockDialogClose"));
    AppTheme::setButtonStyle(close, AppTheme::ButtonStyle::Text);
    connect(close, &QPushButton::clicked, this, [this] { Navigator::popFrom(this); });
    buttons->addWidget(close);
    column->addLayout(buttons);
}

// The number and the product name are searched in either case. Supplier, unit and quantity are not
// added, so typing a supplier's name finds nothing by it.
void StockListScreen::search(const StockItemModel &row, SearchKey &key) {
    key.addAnyCase(row.productNo);
    key.addAnyCase(row.productName);
}

// Static, because the constructor needs the result for its base class before the screen itself
// exists. Each call builds a fresh kind.
RecordListKind StockListScreen::listKind() {
    RecordListKind k;
    k.route = Routes::stockList;
    k.title = QStringLiteral("Stock Inventory");
    k.pageName = QStringLiteral("stockListScreen");
    k.columnName = QStringLiteral("stockColumn");
    k.columnMargins = QMargins(0, 12, 0, 16);
    k.addPlacement = RecordListKind::AddPlacement::InHeader;
    k.addTooltip = QStringLiteral("Add Stock");
    k.cardTitle = QStringLiteral("Current Stock Levels");
    k.cardName = QStringLiteral("stockCard");
    // Both counts are ignored; the line under the card title stays the same however many rows
    // there are.
    k.cardSubtitle = [](int, int) {
        return QStringLiteral("Track garage spare parts, consumables and oil reserves");
    };
    k.loading = RecordListKind::Loading::CentredWhileEmpty;
    k.emptyText = QStringLiteral("No stock items recorded yet.");
    k.emptyIconName = QStringLiteral("package");
    // Names the provider and row type once, so that the source, the column getters and the search
    // below must agree on StockItemModel. The model factory leaves its provider argument unused
    // since the columns read nothing but the row.
    k.bindTable<InventoryProvider, StockItemModel>(
        stockSource(),
        [](QObject *parent, std::function<const InventoryProvider *()>) {
            return new StockTableModel(stockColumns(), parent);
        },
        &StockListScreen::search);
    // Two functions that belong together: the first builds the view, the second resizes it. The
    // cast in the second is valid because the first creates a StockTable, so a change of the
    // view's class has to be made in both.
    k.table = RecordListKind::Table{
        [](RecordListPage *page, QWidget *parent, QAbstractItemModel *rows) -> QAbstractItemView * {
            auto *table = new StockTable(rows, parent);
            QPointer<RecordListPage> owner(page);
            QObject::connect(table, &StockTable::menuRequested, page,
                             [owner, table](const QModelIndex &index, const QRect &button) {
                                 if (!owner)
                                     return;
                                 // The record is kept in a local because any_cast on its address
                                 // returns a pointer into it. A std::any that is empty or holds
                                 // another type gives null, and no menu opens.
                                 const std::any record = owner->recordAt(index);
                                 if (const auto *row = std::any_cast<StockItemModel>(&record))
                                     openStockMenu(owner, table->viewport(), *row, button);
                             });
            return table;
        },
        [](QAbstractItemView *table) { static_cast<StockTable *>(table)->fitHeight(); },
    };
    // "Add Stock": the purchase form; a saved purchase reloads the stock and the products.
    k.openForm = [](QWidget *page, std::optional<std::any>) {
        // The optional record is ignored and no purchase is passed on, so the button opens an
        // empty form.
        return PurchaseListScreen::showPurchaseForm(page, std::nullopt);
    };
    return k;
}

// The kind carries the whole difference from other list pages; the screen adds no state of its
// own.
StockListScreen::StockListScreen(QWidget *parent)
    : RecordListPage(listKind(), parent) {}
