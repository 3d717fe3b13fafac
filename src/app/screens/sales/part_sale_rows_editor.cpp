/*
 * Edits the lines of a part sale as a grid, with a heading row on top and one grid row per line. A
 * Row keeps the chosen ids and points to its widgets; the ids are what counts, and refreshChoices
 * makes the dropdowns follow them. Choosing a manufacturer clears the product and starts a lookup
 * for that row, whose answer is accepted only if the row still waits for it. Choosing a product
 * fills in its price. The quantity and price checks are registered with the form, so adding and
 * removing rows must keep both in step. productsJson finally turns the rows into the request's
 * lines.
 */
#include "screens/sales/part_sale_rows_editor.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include "core/utils/money_text.h"
#include "models/part_sale_model.h"
#include "services/api/sales_service.h"
#include "ui/app_dropdown.h"
#include "ui/app_form.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/dropdown_item.h"
#include "widgets/record_list_parts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSet>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

constexpr int partRowActionWidth = 60;

// A number typed in a row; none when the text is not one.
std::optional<double> partRowNumber(const QString &text) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// The choices of metadata maps: the id as text, the label from the first of the keys; maps
// without an id and repeated ids are left out; a chosen id they lack is added as `selected`.
QList<DropdownItem> partRowChoices(const QList<Json> &items, JsonReader::Keys keys,
                                   const std::optional<QString> &chosen, const QString &selected) {
    // The list keeps the order of the maps, and of two maps with the same id the first one gives
    // the label.
    QList<DropdownItem> choices;
    QSet<QString> taken;
    for (const Json &item : items) {
        const QString id = JsonReader::readText(item, {"id"});
        if (id.isEmpty() || taken.contains(id))
            continue;
        taken.insert(id);
        choices.append(DropdownItem{id, JsonReader::readText(item, keys)});
    }
    // Keeps a saved line's choice visible when its record is not in the list; without this entry
    // the dropdown would have nothing to show for the id.
    if (chosen && !chosen->isEmpty() && !taken.contains(*chosen))
        choices.append(DropdownItem{*chosen, selected});
    return choices;
}

QLabel *partRowHeading(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("partSaleColumnTitle"));
    label->setWordWrap(true);
    label->setFont(RecordListParts::rowFont(AppTheme::cardTextPx, true));
    label->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
    return label;
}

// Turns an empty id into no id, so that a missing one has a single form in the rows.
std::optional<QString> partRowIdOf(const std::optional<QString> &value) {
    return value && !value->isEmpty() ? value : std::nullopt;
}

// A chosen id as the server's whole number; 0 when none or unreadable.
Json partRowWhole(const std::optional<QString> &id) {
    // `ok` stays false when there is no id, so that case and a text such as "12a" both end as 0; "
    // 42 " gives 42.
    bool ok = false;
    const qint64 number = id ? id->trimmed().toLongLong(&ok) : 0;
    return ok ? number : 0;
}

} // namespace

// The editor owns the rows through m_rows, while the widgets are children of the editor.
// Destroying a Row therefore does not delete its widgets; removeRow does that itself.
struct PartSaleRowsEditor::Row {
    std::optional<QString> id;
    std::optional<QString> manufacturerId;
    std::optional<QString> productId;
    // The products of the chosen manufacturer. While empty, the row offers the editor's shared
    // list instead.
    QList<Json> productOptions;
    int serial = 0; // names the row to answers that arrive later
    int lookup = 0; // the newest product lookup of this row
    AppDropdown *manufacturer = nullptr;
    AppDropdown *product = nullptr;
    AppTextField *qty = nullptr;
    AppTextField *price = nullptr;
    QLabel *amount = nullptr;
    AppTextField *warranty = nullptr;
    QToolButton *remove = nullptr;

    // In grid order: the position here is the column, and must match the titles in buildHeader,
    // the stretches and the action column's index 6.
    QList<QWidget *> widgets() const {
        return {manufacturer, product, qty, price, amount, warranty, remove};
    }
};

PartSaleRowsEditor::PartSaleRowsEditor(AppForm *form, QWidget *parent)
    : QWidget(parent)
    , m_form(form) {
    setObjectName(QStringLiteral("partSaleRows"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(8);
    // Manufacturer and product take twice the width of each of the next four.
    const int stretches[] = {2, 2, 1, 1, 1, 1};
    // The stretches add up to 8, so manufacturer and product get a quarter of the shared width
    // each and the other four an eighth.
    for (int column = 0; column < int(std::size(stretches)); ++column)
        m_grid->setColumnStretch(column, stretches[column]);
    // The action column has no stretch, so it keeps to its own width while the others share the
    // rest.
    m_grid->setColumnMinimumWidth(6, partRowActionWidth);
    buildHeader();
}

// The child widgets are deleted by QWidget's destructor, which runs after this body, so the field
// pointers are still valid here.
PartSaleRowsEditor::~PartSaleRowsEditor() {
    // The form outlives no row's checks.
    if (m_form)
        for (const auto &row : m_rows)
            for (AppTextField *field : {row->qty, row->price})
                m_form->removeField(field);
}

void PartSaleRowsEditor::buildHeader() {
    const QStringList titles{QStringLiteral("Manufacturer Name"),
                             QStringLiteral("Product Name"),
                             QStringLiteral("Quantity"),
                             QStringLiteral("Price (₹)"),
                             QStringLiteral("Amount (₹)"),
                             QStringLiteral("Warranty (Days)"),
                             QStringLiteral("Action")};
    for (int column = 0; column < titles.size(); ++column) {
        // Ignoring the title's own width leaves the column to its stretch, so headings line up
        // with the inputs below; a long title wraps.
        QLabel *heading = partRowHeading(titles.at(column), this);
        if (column < 6)
            heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_grid->addWidget(heading, 0, column, column == 6 ? Qt::AlignCenter : Qt::Alignment());
    }
}

// May be called before or after rows are added: rows already there are refreshed, so their ids get
// proper labels once the lists arrive.
void PartSaleRowsEditor::setChoices(QList<Json> manufacturers, QList<Json> products) {
    m_manufacturers = std::move(manufacturers);
    m_products = std::move(products);
    for (const auto &row : m_rows)
        refreshChoices(*row);
}

void PartSaleRowsEditor::refreshChoices(Row &row) {
    const QList<DropdownItem> makers =
        partRowChoices(m_manufacturers, {"manufacturer_name", "name", "type"}, row.manufacturerId,
                       QStringLiteral("Selected Mfg"));
    // Replaced only when changed, so that an open menu is not disturbed.
    if (row.manufacturer->items() != makers)
        row.manufacturer->setItems(makers);
    // Set after the items, so that the value can be found among them. The same order holds for the
    // product below.
    row.manufacturer->setValue(row.manufacturerId);
    // A row without products of its own falls back to the shared list, also when its lookup
    // brought none.
    const QList<DropdownItem> products =
        partRowChoices(row.productOptions.isEmpty() ? m_products : row.productOptions, {"name"},
                       row.productId, QStringLiteral("Selected Product"));
    if (row.product->items() != products)
        row.product->setItems(products);
    row.product->setValue(row.productId);
}

void PartSaleRowsEditor::addRow() {
    auto row = std::make_unique<Row>();
    // Serials count up and are not reused after a removal, so a late answer cannot reach a newer
    // row.
    row->serial = ++m_serials;
    // This pointer stays valid after the row is moved into m_rows, and when the vector grows,
    // because just the unique_ptr moves and not the Row. The handlers below rely on that.
    Row *shown = row.get();
    shown->manufacturer = new AppDropdown(this);
    shown->manufacturer->setObjectName(QStringLiteral("partSaleManufacturer"));
    shown->manufacturer->setHint(QStringLiteral("-Select Manufacturing Nam"));
    shown->product = new AppDropdown(this);
    shown->product->setObjectName(QStringLiteral("partSaleProduct"));
    shown->product->setHint(QStringLiteral("--Select Product"));
    // Long names end in an ellipsis rather than widening the row past the page.
    for (AppDropdown *dropdown : {shown->manufacturer, shown->product}) {
        dropdown->comboBox()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        dropdown->comboBox()->setMinimumContentsLength(4);
        dropdown->setMinimumWidth(0);
    }
    const auto numberField = [this](const char *name, const QString &text) {
        auto *field = new AppTextField(this);
        field->setObjectName(QString::fromLatin1(name));
        field->setInputKind(AppTextField::InputKind::Decimal);
        field->setText(text);
        field->setMinimumWidth(0);
        return field;
    };
    shown->qty = numberField("partSaleQty", QStringLiteral("1"));
    shown->qty->setValidator([](const QString &text) -> std::optional<QString> {
        const std::optional<double> number = partRowNumber(text);
        if (text.trimmed().isEmpty())
            return QStringLiteral("Required");
        // "1" and "2.0" pass; "0", "2.5" and "2000000000" do not. The upper limit also keeps the
        // later conversion to a whole number in range.
        if (!number || *number < 1 || std::trunc(*number) != *number || *number > 1e9)
            return QStringLiteral("Enter a whole number of at least 1");
        return std::nullopt;
    });
    shown->price = numberField("partSalePrice", QStringLiteral("0"));
    shown->price->setValidator([](const QString &text) -> std::optional<QString> {
        const std::optional<double> number = partRowNumber(text);
        if (text.trimmed().isEmpty())
            return QStringLiteral("Required");
        // Zero is accepted, unlike for the quantity.
        if (!number || *number < 0)
            return QStringLiteral("Enter a price of 0 or more");
        return std::nullopt;
    });
    shown->amount = new QLabel(this);
    shown->amount->setObjectName(QStringLiteral("partSaleAmount"));
    // As tall as the inputs beside it.
    shown->amount->setFixedHeight(50);
    shown->amount->setMinimumWidth(0);
    shown->amount->setContentsMargins(10, 0, 10, 0);
    shown->amount->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QLabel#partSaleAmount { background: @neutralTint; color: "
                       "@appBarForeground; border: 1px solid @cardBorder; border-radius: 6px; }")));
    // Free text: it has no check, is not registered with the form and is sent as typed.
    shown->warranty = new AppTextField(this);
    shown->warranty->setObjectName(QStringLiteral("partSaleWarranty"));
    shown->warranty->setHint(QStringLiteral("Enter warranty in days"));
    shown->warranty->setMinimumWidth(0);
    shown->remove = new QToolButton(this);
    shown->remove->setObjectName(QStringLiteral("partSaleRemoveRow"));
    shown->remove->setToolTip(QStringLiteral("Remove row"));
    shown->remove->setCursor(Qt::PointingHandCursor);
    shown->remove->setAutoRaise(true);
    shown->remove->setIcon(AppIcon::icon(QStringLiteral("trash-2"), AppTheme::error, 18));

    connect(shown->manufacturer, &AppDropdown::valueChanged, this,
            [this, shown](std::optional<QString> id) { onManufacturerChosen(shown, id); });
    connect(shown->product, &AppDropdown::valueChanged, this,
            [this, shown](std::optional<QString> id) { onProductChosen(shown, id); });
    for (AppTextField *field : {shown->qty, shown->price})
        connect(field, &AppTextField::textChanged, this, [this, shown] { showAmount(*shown); });
    // The index is looked up at the click, because removing an earlier row shifts the ones after
    // it.
    connect(shown->remove, &QToolButton::clicked, this, [this, shown] {
        for (int index = 0; index < rowCount(); ++index)
            if (m_rows[size_t(index)].get() == shown) {
                removeRow(index);
                return;
            }
    });
    // These are the fields with checks. What is added here must be taken out again in removeRow
    // and in the destructor.
    if (m_form) {
        m_form->addField(shown->qty);
        m_form->addField(shown->price);
    }
    // The columns share the card's width by their stretch; no input's own width widens the card
    // past a narrow page.
    for (QWidget *widget : shown->widgets())
        if (widget != shown->remove)
            widget->setSizePolicy(QSizePolicy::Ignored, widget->sizePolicy().verticalPolicy());
    // The row must be in m_rows before relayout, which places only the rows it finds there.
    m_rows.push_back(std::move(row));
    refreshChoices(*shown);
    showAmount(*shown);
    relayout();
}

// Starts from an empty row and fills in a saved line. The ids are set before refreshChoices, so a
// product or manufacturer missing from the lists still gets an entry.
void PartSaleRowsEditor::addRow(const PartSaleItemModel &line) {
    addRow();
    Row &row = *m_rows.back();
    row.id = partRowIdOf(line.id);
    row.manufacturerId = partRowIdOf(line.manufacturerId);
    row.productId = partRowIdOf(line.productId);
    row.qty->setText(QString::number(line.qty));
    row.price->setText(QString::number(line.price, 'f', 2));
    row.warranty->setText(line.warranty.value_or(QString()));
    refreshChoices(row);
}

// The last remaining row cannot be removed, so a sale keeps at least one line to fill in. An index
// out of range is ignored.
void PartSaleRowsEditor::removeRow(int index) {
    if (rowCount() < 2 || index < 0 || index >= rowCount())
        return;
    // Moved out before the erase, so the Row lives to the end of this method and its widgets can
    // still be reached.
    std::unique_ptr<Row> row = std::move(m_rows[size_t(index)]);
    m_rows.erase(m_rows.begin() + index);
    // Done before the widgets go, or the form would keep pointers to deleted fields.
    if (m_form) {
        m_form->removeField(row->qty);
        m_form->removeField(row->price);
    }
    for (QWidget *widget : row->widgets()) {
        m_grid->removeWidget(widget);
        // Deletion is deferred because this can run inside the clicked signal of the row's own
        // remove button.
        widget->deleteLater();
    }
    relayout();
}

// Grid row 0 holds the headings, so row `index` goes to `index + 1`. Adding a widget the grid
// already holds moves it, which is how the rows below a removed one close the gap.
void PartSaleRowsEditor::relayout() {
    for (int index = 0; index < rowCount(); ++index) {
        const QList<QWidget *> widgets = m_rows[size_t(index)]->widgets();
        for (int column = 0; column < widgets.size(); ++column)
            m_grid->addWidget(widgets.at(column), index + 1, column,
                              column == 6 ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignTop);
    }
}

// Gives null when the row has been removed since its serial was noted.
PartSaleRowsEditor::Row *PartSaleRowsEditor::rowOf(int serial) const {
    for (const auto &row : m_rows)
        if (row->serial == serial)
            return row.get();
    return nullptr;
}

// The check for no rows is needed because all_of is true for an empty range.
bool PartSaleRowsEditor::everyProductChosen() const {
    return !m_rows.empty() && std::all_of(m_rows.cbegin(), m_rows.cend(), [](const auto &row) {
        return row->productId && !row->productId->isEmpty();
    });
}

// An unreadable quantity counts as 1 and an unreadable price as 0, as in productsJson. "3" and
// "12.5" give "37.50".
QString PartSaleRowsEditor::amountText(const QString &quantity, const QString &price) {
    return MoneyText::figures(
        partRowNumber(quantity).value_or(1.0) * partRowNumber(price).value_or(0.0), 2);
}

void PartSaleRowsEditor::showAmount(Row &row) {
    row.amount->setText(amountText(row.qty->text(), row.price->text()));
}

void PartSaleRowsEditor::onManufacturerChosen(Row *row, std::optional<QString> id) {
    // Choosing the same manufacturer again changes nothing, so the product and price already
    // entered stay.
    if (!id || id == row->manufacturerId)
        return;
    row->manufacturerId = id;
    // The old product, its options and its price belonged to the former manufacturer. An emptied
    // price fails its check until a product or a typed price fills it.
    row->productId.reset();
    row->productOptions.clear();
    row->price->setText(QString());
    refreshChoices(*row);
    // The serial is passed and not the pointer, since the row may be gone when the answer arrives.
    lookUpProducts(row->serial, *id);
}

// The id is taken by value because the coroutine outlives its caller's variables while it waits.
QCoro::Task<> PartSaleRowsEditor::lookUpProducts(int serial, QString manufacturerId) {
    QPointer<PartSaleRowsEditor> self(this);
    // The count marks the newest request. If a second choice raises it to 2, the answer holding
    // ticket 1 is dropped. The row surely exists here, as nothing has been awaited yet.
    const int ticket = ++rowOf(serial)->lookup;
    QList<Json> products;
    try {
        products = co_await SalesService::instance().getProductsByManufacturer(manufacturerId);
    } catch (const std::exception &) {
        // The service answers every failure with no products.
    }
    // A closed page, a removed row, a newer lookup or another manufacturer: the answer is late.
    if (!self)
        co_return;
    // Looked up again after the wait; a pointer taken before it could belong to a removed row.
    Row *row = rowOf(serial);
    if (!row || row->lookup != ticket || row->manufacturerId != manufacturerId)
        co_return;
    // After a failure or an empty answer this is empty, and refreshChoices offers the shared list.
    row->productOptions = std::move(products);
    refreshChoices(*row);
}

void PartSaleRowsEditor::onProductChosen(Row *row, std::optional<QString> id) {
    if (!id)
        return;
    row->productId = id;
    // The same choice of list as in refreshChoices, so the product is searched for among those the
    // dropdown offers.
    const QList<Json> &shown = row->productOptions.isEmpty() ? m_products : row->productOptions;
    for (const Json &product : shown) {
        if (JsonReader::readText(product, {"id"}) != *id)
            continue;
        // A product without a price leaves the row's price as it stands.
        if (const Json *price = JsonReader::find(product, {"price"}))
            row->price->setText(JsonReader::text(*price));
        break;
    }
}

// Builds one object per row, in the order shown. It does not check the rows: a missing product is
// sent as 0, so everyProductChosen and the form's checks belong before it.
Json PartSaleRowsEditor::productsJson(bool editing) const {
    Json products = Json::array();
    for (const auto &row : m_rows) {
        Json line = Json::object();
        // Rows added while editing have no id and go without "tr_id", which sets them apart from
        // the saved lines.
        if (editing && row->id) {
            bool whole = false;
            const qint64 number = row->id->toLongLong(&whole);
            // An id that is not a whole number is sent as its text instead of being lost.
            line["tr_id"] = whole ? Json(number) : Json(JsonReader::toUtf8(*row->id));
        }
        // Cut to a whole number before it is used, so "qty" and "total_price" rest on the same
        // quantity: 3 at 12.5 gives 37.5.
        const double quantity = std::trunc(partRowNumber(row->qty->text()).value_or(1.0));
        const double price = partRowNumber(row->price->text()).value_or(0.0);
        line["product_id"] = partRowWhole(row->productId);
        line["Manufacturer_id"] = partRowWhole(row->manufacturerId);
        line["qty"] = qint64(quantity);
        line["price"] = price;
        line["total_price"] = quantity * price;
        line["warranty"] = JsonReader::toUtf8(row->warranty->text());
        products.push_back(std::move(line));
    }
    return products;
}
