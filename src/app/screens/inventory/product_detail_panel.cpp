/*
 * Describes one product to the shared detail panel and opens that panel at the side of the window.
 * productDetailKind bundles a load, a header builder and the body of a single tab, and the
 * constructor passes the bundle to RecordDetailPanel. The product from the list travels by value
 * through show, the constructor and the load, where it also stands in when the fetch gives
 * nothing. The builders keep no state: they take a product and return fresh widgets, so a newly
 * loaded copy needs new widgets rather than an update of old ones.
 */
#include "screens/inventory/product_detail_panel.h"

#include "core/app_theme.h"
#include "core/utils/money_text.h"
#include "providers/inventory_provider.h"
#include "records/common/record_ui.h"
#include "screens/inventory/inventory_note_list.h"
#include "ui/app_icon.h"
#include "ui/navigator.h"
#include "ui/network_image_view.h"
#include "ui/providers.h"
#include "ui/side_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Plain text matters here because a product's name comes through this label: a name such as
// "<b>X</b>" shows as typed instead of being read as markup.
QLabel *productWhiteText(const QString &text, int pixels, bool bold, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppTheme::pixelFont(label->font(), pixels, bold ? QFont::Bold : QFont::Normal));
    label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @white;")));
    return label;
}

// The band is returned without a parent, so the caller has to place it. The panel is needed just
// for the close button.
QWidget *productHeader(const ProductModel &product, RecordDetailPanel *panel) {
    auto *band = new QWidget;
    band->setObjectName(QStringLiteral("productDetailHeader"));
    band->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget. A bare rule would cascade to the labels and the frame
    // inside the band.
    band->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QWidget#productDetailHeader { background: @headerBand; }")));
    auto *column = new QVBoxLayout(band);
    column->setContentsMargins(20, 14, 14, 20);
    column->setSpacing(12);
    auto *top = new QHBoxLayout;
    top->addWidget(
        productWhiteText(QStringLiteral("Product Details"), AppTheme::fontTitle, true, band), 1);
    auto *close = new QToolButton(band);
    close->setObjectName(QStringLiteral("productDetailClose"));
    close->setToolTip(QStringLiteral("Close"));
    close->setIcon(AppIcon::icon(QStringLiteral("x"), AppTheme::white, 20));
    close->setCursor(Qt::PointingHandCursor);
    close->setAutoRaise(true);
    // The panel is also the connection's context, so the connection ends with the panel and the
    // captured pointer is not used after that.
    QObject::connect(close, &QToolButton::clicked, panel, [panel] { Navigator::popFrom(panel); });
    top->addWidget(close);
    column->addLayout(top);

    auto *line = new QHBoxLayout;
    line->setSpacing(16);
    auto *frame = new QWidget(band);
    frame->setObjectName(QStringLiteral("productDetailFrame"));
    frame->setFixedSize(80, 80);
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QWidget#productDetailFrame { background: @white; border-radius: 8px; }")));
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(4, 4, 4, 4);
    // A missing, empty or blank image all come out as an empty string here and lead to the icon
    // tile.
    const QString image = product.image.value_or(QString()).trimmed();
    if (!image.isEmpty()) {
        auto *picture = new NetworkImageView(frame);
        picture->setObjectName(QStringLiteral("productDetailPicture"));
        picture->setCornerRadius(6);
        picture->setPlaceholderIcon(QStringLiteral("layout-grid"));
        picture->setSource(image);
        frameLayout->addWidget(picture);
    } else {
        auto *tile = new QLabel(frame);
        tile->setObjectName(QStringLiteral("productDetailIcon"));
        tile->setAlignment(Qt::AlignCenter);
        tile->setAttribute(Qt::WA_StyledBackground);
        tile->setStyleSheet(AppTheme::sheet(QStringLiteral(
            "QLabel#productDetailIcon { background: @headerBand; border-radius: 6px; }")));
        tile->setPixmap(AppIcon::pixmap(QStringLiteral("layout-grid"), AppTheme::white, 32));
        frameLayout->addWidget(tile);
    }
    line->addWidget(frame);
    auto *names = new QVBoxLayout;
    names->setSpacing(6);
    QLabel *name = productWhiteText(product.name, AppTheme::vehicleHeaderTitlePx, true, band);
    name->setObjectName(QStringLiteral("productDetailName"));
    name->setWordWrap(true);
    names->addWidget(name);
    QWidget *number = RecordUi::iconText(QStringLiteral("tag"), product.productNo, AppTheme::white,
                                         band, QStringLiteral("productDetailNumber"));
    // Left alignment keeps the number at its own width; without it the layout would stretch it
    // across the column.
    names->addWidget(number, 0, Qt::AlignLeft);
    // The frame has a fixed size, so this stretch gives the names the rest of the line, in which a
    // long name wraps.
    line->addLayout(names, 1);
    column->addLayout(line);
    return band;
}

// Returns the scroll area, while the content goes into its inner page. Both headings, the table
// and the notes are added to one column, so the order of the calls is the order on screen.
QWidget *productBody(const ProductModel &product) {
    RecordUi::ScrollingColumn page = RecordUi::scrollingColumn(AppTheme::sidePanelMargin, 14);
    page.scroll->setObjectName(QStringLiteral("productDetailBody"));
    const auto heading = [&page](const QString &text) {
        auto *label = new QLabel(text, page.page);
        label->setAlignment(Qt::AlignCenter);
        QFont font = AppTheme::pixelFont(label->font(), AppTheme::cardTitlePx, QFont::Bold);
        font.setUnderline(true);
        label->setFont(font);
        label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
        page.column->addWidget(label);
    };
    heading(QStringLiteral("Product Details"));

    auto *table = new QWidget(page.page);
    table->setObjectName(QStringLiteral("productDetailTable"));
    table->setAttribute(Qt::WA_StyledBackground);
    // One sheet on the table styles all its cells. They are told apart by the "cell" property
    // because each value has its own object name. The property is set as the label is made, before
    // the style is first applied; a later change would need the label to be polished again.
    table->setStyleSheet(AppTheme::sheet(QStringLiteral(
        "QWidget#productDetailTable { border: 1px solid @cardBorder; background: @white; }"
        " QLabel[cell=\"label\"] { color: @label; padding: 8px; border-bottom: 1px solid"
        " @cardBorder; border-right: 1px solid @cardBorder; }"
        " QLabel[cell=\"value\"] { color: @appBarForeground; font-weight: 600; padding: 8px;"
        " border-bottom: 1px solid @cardBorder; }")));
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Labels and values share the width about 2 to 3: a table 500 pixels wide gives them roughly
    // 200 and 300.
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    const QList<QPair<QString, QString>> rows = ProductDetailPanel::table(product);
    for (int i = 0; i < rows.size(); ++i) {
        auto *label = new QLabel(rows.at(i).first, table);
        label->setProperty("cell", QStringLiteral("label"));
        auto *value = new QLabel(rows.at(i).second, table);
        // The number is the row's place in table(), so a row put in the middle there shifts the
        // names of the rows below it.
        value->setObjectName(QStringLiteral("productInfo_%1").arg(i));
        value->setProperty("cell", QStringLiteral("value"));
        value->setTextFormat(Qt::PlainText);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(label, i, 0);
        grid->addWidget(value, i, 1);
    }
    page.column->addWidget(table);

    heading(QStringLiteral("Notes"));
    InventoryNoteList::Look look;
    look.emptyText = QStringLiteral("No notes available");
    look.bar = AppTheme::accent;
    page.column->addWidget(InventoryNoteList::blocks(product.notes, look, page.page));
    // Takes up the spare height, so that a short page stays at the top instead of spreading out.
    page.column->addStretch(1);
    return page.scroll;
}

} // namespace

// A missing optional value becomes an empty string and its row stays, so the number of rows and
// their order do not depend on the product.
QList<QPair<QString, QString>> ProductDetailPanel::table(const ProductModel &product) {
    return {
        {QStringLiteral("Purchase Date:"), product.productDate.value_or(QString())},
        {QStringLiteral("Manufacturer Name:"), product.manufacturer},
        {QStringLiteral("Price (₹):"), MoneyText::figures(product.purchasePrice)},
        {QStringLiteral("Selling Price (₹):"), MoneyText::figures(product.salePrice)},
        {QStringLiteral("Unit Of Measurement:"), product.unit},
        {QStringLiteral("Suppliers:"), product.supplierName.value_or(QString())},
        {QStringLiteral("Company Name:"), product.name},
        {QStringLiteral("Warranty:"), product.warranty.value_or(QString())},
    };
}

namespace {

RecordDetailKind<ProductModel> productDetailKind(const ProductModel &given) {
    RecordDetailKind<ProductModel> kind;
    kind.look.objectName = QStringLiteral("productDetailPanel");
    kind.look.loadWhenPlaced = true;
    kind.look.background = RecordDetailLook::Background::White;
    // The server's copy; the list's copy when none comes, so a failed load shows what was held.
    kind.load = [given](QString id, QWidget *panel) -> QCoro::Task<std::optional<ProductModel>> {
        // Without a provider root there is nothing to ask, and the product from the list is shown
        // as it is.
        ProviderRoot *root = Providers::of(panel);
        if (!root)
            co_return given;
        // The wait can outlast the panel, so nothing after it uses the panel or the root.
        std::optional<ProductModel> loaded =
            co_await root->read<InventoryProvider>().fetchProductDetail(std::move(id));
        co_return loaded ? loaded : std::optional<ProductModel>(given);
    };
    kind.header = [](const ProductModel &product, RecordDetailPanel *panel) {
        return productHeader(product, panel);
    };
    kind.bodyName = QStringLiteral("productDetailContent");
    // A single tab without a title. Its builder holds its own copy of the product, since it may
    // run after this call has returned.
    kind.tabs = [](const ProductModel &product, RecordDetailPanel *) {
        return QList<DetailTab>{{QString(), [product] { return productBody(product); }}};
    };
    return kind;
}

} // namespace

ProductDetailPanel::ProductDetailPanel(ProductModel product, QWidget *parent)
    : RecordDetailPanel(productDetailKind(product), product.id, product.name, parent) {}

void ProductDetailPanel::show(QWidget *context, const ProductModel &product) {
    SidePanelOptions options = RecordUi::panelOptions();
    // A window of exactly 800 pixels still counts as narrow and gets 720; at 801 the width is 550.
    options.width = [](int windowWidth) {
        return windowWidth > 800 ? 550 : int(windowWidth * 0.9);
    };
    showSidePanel(
        context,
        [product](QWidget *parent) -> QWidget * { return new ProductDetailPanel(product, parent); },
        std::move(options));
}
