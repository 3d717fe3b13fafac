/*
 * Edits the item lines of a form, as a table where that is wanted and there is width for it, else
 * as one card per line. The held lines are the source for the widgets: user edits are written to
 * their line, so all widgets can be deleted and built anew from the lines. Changing the number of
 * lines or the layout rebuilds everything, while new choices only refresh the dropdowns and
 * figures in place. Lines and widgets share one index, which the signal handlers rely on. Edits
 * are announced by linesChanged; productsWanted asks for a manufacturer's products, which
 * setLineProducts takes in.
 */
#include "records/forms/item_row_editor.h"

#include "core/app_theme.h"
#include "core/utils/money_sums.h"
#include "core/utils/money_text.h"
#include "records/forms/dropdown_choices.h"
#include "records/lists/record_list_parts.h"
#include "ui/app_dropdown.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "ui/field_validators.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString itemRequiredText = QStringLiteral("Req");
const QString itemQuantityText = QStringLiteral("Enter a whole number of at least 1");
const QString itemPriceText = QStringLiteral("Enter a price of at least 0");
constexpr int itemActionWidth = 60;
// The least a combo box takes beside its text: the style sheet's padding and the arrow.
constexpr int itemComboBeside = 100;
// Bounds the number reading of a quantity, so that the cast to qint64 in Line::quantity stays in
// range; the digits reading is bounded by its 15 digits instead.
constexpr double itemLargestQuantity = 1e9;

// A typed number; none when the text is not one.
std::optional<double> itemNumber(const QString &text) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// The boxed look of a read-only value, as tall as the inputs beside it.
void itemBoxValue(QLabel *value, bool bold) {
    value->setMinimumHeight(40);
    value->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QLabel { background: @neutralTint; border: 1px solid "
                                       "@cardBorder; border-radius: %1px; padding: 0 10px;"
                                       " color: @appBarForeground; font-weight: %2; }")
                            .arg(AppTheme::radius)
                            .arg(bold ? 700 : 400)));
}

// A read-only cell that looks like a field: a caption over a boxed value.
QWidget *itemReadOnlyCell(const QString &caption, QLabel *value, bool bold, QWidget *parent) {
    auto *cell = new QWidget(parent);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    // As a field's label stands over its input (FormField), so the captions of a line are level.
    column->setSpacing(4);
    auto *label = new QLabel(caption, cell);
    label->setObjectName(QStringLiteral("fieldLabel"));
    column->addWidget(label);
    // The label comes in as a child of the card; from here the cell owns it and deletes it along
    // with itself.
    value->setParent(cell);
    itemBoxValue(value, bold);
    column->addWidget(value);
    // Takes up the spare height when the row is taller than this cell, so that caption and box
    // stay at the top.
    column->addStretch(1);
    return cell;
}

// The width a combo box takes beside its text: its frame's padding, the arrow and the slack the
// eliding painter below keeps.
int besideText(QComboBox *combo) {
    // Polishing applies the combo's style, which the size hint and the edit field below are
    // measured with.
    combo->ensurePolished();
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = false;
    option.frame = true;
    // The combo has no settled width yet, so its edit field is measured in an assumed one of 400
    // px: a field of 280 px gives 400 - 280 + 4 = 124, while one of 370 px gives 34, which is
    // raised to 100.
    constexpr int probe = 400;
    option.rect = QRect(0, 0, probe, qMax(combo->sizeHint().height(), 1));
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    // A combo not yet under the window's style sheet measures without its padding and arrow.
    return qMax(probe - field.width() + 4, itemComboBeside);
}

// Paints a dropdown's chosen text or hint cut to its width with an ellipsis: a narrow table
// column would otherwise clip it mid-letter.
class ItemComboElider : public QObject {
public:
    using QObject::QObject;

protected:
    // Takes over the combo's whole painting: frame and arrow first, then the label with the
    // shortened text. Other events pass through untouched.
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *combo = qobject_cast<QComboBox *>(watched);
        if (!combo || event->type() != QEvent::Paint)
            return QObject::eventFilter(watched, event);
        QStylePainter painter(combo);
        QStyleOptionComboBox option;
        option.initFrom(combo);
        // initFrom fills in only what all widgets have, such as palette, rectangle and focus, so
        // what is particular to a combo box is set by hand from here on.
        option.editable = false;
        option.frame = true;
        option.subControls = QStyle::SC_All;
        if (combo->view() && combo->view()->isVisible())
            option.state |= QStyle::State_On;
        QString text = combo->currentText();
        // With nothing chosen the hint stands in for the text. The label is painted in the
        // ButtonText colour, so that role is given the placeholder's brush.
        if (combo->currentIndex() < 0) {
            text = combo->placeholderText();
            option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        }
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, combo);
        // The text is cut 2 px short of the edit field; qMax keeps the width from going negative
        // in a column squeezed to almost nothing.
        option.currentText =
            combo->fontMetrics().elidedText(text, Qt::ElideRight, qMax(0, field.width() - 2));
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
        // Returning true ends the event here; passed on, the combo's own paintEvent would draw the
        // uncut text over this.
        return true;
    }
};

// Keeps widgets as tall as an input they stand beside, whatever height the input's style gives
// it.
class ItemHeightFollower : public QObject {
public:
    // The input is the parent, so this object goes when its input goes; callers create it with new
    // and keep no pointer to it.
    ItemHeightFollower(QWidget *input, const QList<QWidget *> &followers)
        : QObject(input) {
        for (QWidget *follower : followers)
            m_followers.append(follower);
        input->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // The followers get their height when the layout first sizes the input and again on each
        // later resize. A fixed height also replaces the 40 px minimum set by itemBoxValue.
        if (event->type() == QEvent::Resize)
            for (const QPointer<QWidget> &follower : std::as_const(m_followers))
                if (follower)
                    follower->setFixedHeight(static_cast<QWidget *>(watched)->height());
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QPointer<QWidget>> m_followers; // siblings: any may go first when the table goes
};

} // namespace

// Tries the digits reading first and then the number reading, whatever the editor's options say,
// and falls back to 1 when both refuse the text. "12" gives 12; "2.0" and "1e3" fail as digits but
// give 2 and 1000 as numbers; "2.5" and an empty text give 1.
qint64 ItemRowEditor::Line::quantity() const {
    if (!quantityError(quantityText))
        return quantityText.trimmed().toLongLong();
    return quantityError(quantityText, true) ? 1 : qint64(*itemNumber(quantityText));
}

// A refused text counts as 0, so a caller that must tell it from a real price of 0 has to ask
// priceError or amount.
double ItemRowEditor::Line::price() const {
    return priceError(priceText) ? 0.0 : priceText.trimmed().toDouble();
}

// Two readings of the same text: as a number, "2.0" is a whole quantity; as digits, it is refused
// for its point. Both refuse "0", "-1", "2.5" and an empty text.
std::optional<QString> ItemRowEditor::quantityError(const QString &text, bool asNumber) {
    if (asNumber) {
        const std::optional<double> number = itemNumber(text);
        // A number equal to its truncated self is whole: 2.5 truncates to 2 and is refused. The
        // limit itself, 1e9, still passes.
        if (!number || *number < 1 || std::trunc(*number) != *number ||
            *number > itemLargestQuantity)
            return itemQuantityText;
        return std::nullopt;
    }
    // Up to 15 digits fit a qint64, so toLongLong below cannot overflow. Signs fail the pattern;
    // "000" matches it and is stopped by the comparison with 1.
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,15}$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch() || trimmed.toLongLong() < 1)
        return itemQuantityText;
    return std::nullopt;
}

// A price of 0 is accepted, but an empty text is not, since it does not read as a number.
std::optional<QString> ItemRowEditor::priceError(const QString &text) {
    bool ok = false;
    const double price = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(price) || price < 0 || FieldValidators::decimalsError(text))
        return itemPriceText;
    return std::nullopt;
}

std::optional<qint64> ItemRowEditor::Line::amount(bool asNumber) const {
    if (quantityError(quantityText, asNumber) || priceError(priceText))
        return std::nullopt;
    return MoneySums::lineAmount(double(quantity()), price());
}

// Reads the quantity by the same option as the field's validator, so that a text such as "2.0" is
// not refused by one and counted by the other.
QString ItemRowEditor::amountText(const Line &line) const {
    const std::optional<qint64> amount = line.amount(m_options.quantityAsNumber);
    return amount ? MoneySums::text(*amount) : noFigure;
}

ItemRowEditor::ItemRowEditor(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options)) {
    setObjectName(QStringLiteral("itemRowEditor"));
    // m_tableWanted keeps what the form asked for, while m_options.asTable from now on says which
    // layout is in use and is switched by resizeEvent.
    m_tableWanted = m_options.asTable;
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);
    // Owned by the editor and not by a table, so one elider serves every rebuild. It must exist
    // before rebuild() lays out a table, which installs it on the combo boxes.
    if (m_options.asTable)
        m_elider = new ItemComboElider(this);
    // The editor starts with one line, and setLines and removeLine never leave it with none.
    m_lines.append(m_options.blank);
    rebuild();
}

ItemRowEditor::~ItemRowEditor() = default;

// Switches between table and cards as the width crosses tableMinWidth; a width of exactly that
// still gets the table. An editor that was not asked for a table keeps its cards at any width, and
// a resize that changes no layout costs no rebuild.
void ItemRowEditor::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const bool table = m_tableWanted && width() >= tableMinWidth;
    if (table == m_options.asTable)
        return;
    // Set now and not in the queued rebuild, so that further resizes compare with the layout to
    // come. Until the rebuild runs, the old widgets stay and still match the lines by index.
    m_options.asTable = table;
    if (table && !m_elider)
        m_elider = new ItemComboElider(this);
    // Laid out anew from the held lines, after this resize has finished.
    QMetaObject::invokeMethod(this, &ItemRowEditor::rebuild, Qt::QueuedConnection);
}

// Refreshes the lines in place, so typed quantities, prices and warranties stay as they are. No
// linesChanged follows, since the choices are not part of the lines.
void ItemRowEditor::setChoices(Choices choices) {
    m_choices = std::move(choices);
    for (int index = 0; index < m_widgets.size(); ++index)
        showChoices(index);
}

// Replaces all lines; an empty list becomes one blank line, so a form without items still offers a
// line to fill in.
void ItemRowEditor::setLines(QList<Line> lines) {
    m_lines = std::move(lines);
    if (m_lines.isEmpty())
        m_lines.append(m_options.blank);
    rebuild();
    emit linesChanged();
}

void ItemRowEditor::addLine() {
    m_lines.append(m_options.blank);
    // The new line is not just appended to the layout: a full rebuild also enables the remove
    // button of a line that stood alone until now.
    rebuild();
    emit linesChanged();
}

void ItemRowEditor::removeLine(int index) {
    // The last remaining line cannot be removed. The index is checked again here because the call
    // from the button is queued and the lines may have changed since the click.
    if (m_lines.size() < 2 || index < 0 || index >= m_lines.size())
        return;
    m_lines.removeAt(index);
    rebuild();
    emit linesChanged();
}

// Checks the fields of all lines and returns whether they all passed. The conditions match those
// under which buildLine gives the dropdowns their validators.
bool ItemRowEditor::validate() {
    bool valid = true;
    for (int index = 0; index < m_widgets.size(); ++index) {
        const LineWidgets &line = m_widgets.at(index);
        // validate() stands left of && on purpose: the other way round, the first failing field
        // would keep the later ones from being checked and from showing their errors.
        if (m_options.manufacturerRequired)
            valid = line.manufacturer->validate() && valid;
        if (m_options.productRequired)
            valid = line.product->validate() && valid;
        valid = line.quantity->validate() && valid;
        if (line.price)
            valid = line.price->validate() && valid;
    }
    return valid;
}

// Takes the answer to productsWanted for one line. These products then come before the shared
// ones, in productItems and in productById; an empty answer leaves the shared list in use.
void ItemRowEditor::setLineProducts(int index, const QString &manufacturerId,
                                    QList<Product> products) {
    // An answer may come late: if the line has moved from manufacturer "7" to "9" in the meantime,
    // the products of "7" are dropped. The same check covers an index that now belongs to another
    // line.
    if (index < 0 || index >= m_lines.size() || m_lines.at(index).manufacturerId != manufacturerId)
        return;
    m_lines[index].lookedUp = std::move(products);
    showChoices(index);
}

// Lets the form's own text for a blank field, when it has one, take the place of the field's
// error; without one the error passes through as it is.
std::optional<QString> ItemRowEditor::checked(const QString &text,
                                              std::optional<QString> error) const {
    if (m_options.emptyText && text.trimmed().isEmpty())
        return m_options.emptyText;
    return error;
}

// Looks among the line's own products first and then among the shared ones. The pointer leads into
// one of those lists, so it must not be kept once either is replaced; null when the id is in
// neither.
const ItemRowEditor::Product *ItemRowEditor::productById(const Line &line) const {
    for (const QList<Product> *pool : {&line.lookedUp, &m_choices.products})
        for (const Product &product : *pool)
            if (product.id == line.productId)
                return &product;
    return nullptr;
}

QList<DropdownItem> ItemRowEditor::manufacturerItems(const Line &line) const {
    // A copy, so that what keep() does for this line's selection does not reach the list shared by
    // all lines.
    QList<DropdownItem> items = m_choices.manufacturers;
    DropdownChoices::keep(items, line.manufacturerId, m_options.selectedManufacturerText);
    return items;
}

// The products one line offers. With productsByManufacturer there are none until a manufacturer is
// chosen, and then only that manufacturer's; without it the whole pool is offered.
QList<DropdownItem> ItemRowEditor::productItems(const Line &line) const {
    QList<DropdownItem> items;
    if (m_options.productsByManufacturer && line.manufacturerId.isEmpty())
        return items;
    // The looked-up products replace the shared list and are not added to it. They still pass the
    // manufacturer filter below when that option is on.
    const QList<Product> &pool = line.lookedUp.isEmpty() ? m_choices.products : line.lookedUp;
    for (const Product &product : pool)
        if (!m_options.productsByManufacturer || product.manufacturerId == line.manufacturerId)
            items.append({product.id, product.text});
    DropdownChoices::keep(items, line.productId, m_options.selectedProductText);
    return items;
}

// Brings the dropdowns, stock and amount of one line in step with what the line holds. It leaves
// the quantity, price and warranty fields alone, so code that changes a price must also set its
// field. The widgets of the line must already be built.
void ItemRowEditor::showChoices(int index) {
    const Line &line = m_lines.at(index);
    const LineWidgets &widgets = m_widgets.at(index);
    const QList<DropdownItem> manufacturers = manufacturerItems(line);
    // This runs after every choice, so a list that has not changed is left alone. The value is set
    // after the items, since it refers to one of them.
    if (widgets.manufacturer->items() != manufacturers)
        widgets.manufacturer->setItems(manufacturers);
    widgets.manufacturer->setValue(
        line.manufacturerId.isEmpty() ? std::nullopt : std::optional<QString>(line.manufacturerId));
    const QList<DropdownItem> products = productItems(line);
    if (widgets.product->items() != products)
        widgets.product->setItems(products);
    // The same condition that makes productItems return no items: the dropdown is disabled and its
    // hint says what to do first.
    const bool waiting = m_options.productsByManufacturer && line.manufacturerId.isEmpty();
    widgets.product->setEnabled(!waiting);
    widgets.product->setHint(waiting ? QStringLiteral("Select Manufacturer First")
                                     : m_options.productHint);
    widgets.product->setValue(line.productId.isEmpty() ? std::nullopt
                                                       : std::optional<QString>(line.productId));
    if (widgets.stock)
        widgets.stock->setText(QString::number(line.currentStock));
    if (widgets.amount)
        widgets.amount->setText(amountText(line));
}

// Deletes all line widgets and builds them again from m_lines. The deletion is immediate, so this
// must not run inside a signal of a widget it deletes; the remove button and resizeEvent therefore
// queue their calls.
void ItemRowEditor::rebuild() {
    // takeAt hands the layout item over to the caller and leaves its widget alive, so both have to
    // be deleted here.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *widget = item->widget())
            delete widget;
        delete item;
    }
    // The stored pointers lead to the widgets just deleted; they go before anything can look them
    // up.
    m_widgets.clear();
    if (m_options.asTable) {
        m_column->addWidget(lineTable());
    } else {
        for (int index = 0; index < m_lines.size(); ++index) {
            // buildLine makes the fields children of this card, and lineCard finds the card again
            // as the parent of the manufacturer dropdown.
            auto *card = new QFrame(this);
            m_widgets.append(buildLine(index, card));
            m_column->addWidget(lineCard(m_widgets.last()));
        }
    }
    // Runs only once every line has its widgets, because the handlers and showChoices look them up
    // in m_widgets by index.
    for (int index = 0; index < m_lines.size(); ++index) {
        connectLine(index, m_widgets.at(index));
        showChoices(index);
    }
}

// Creates the widgets of one line as children of host without placing them, which lineCard or
// lineTable does. Widgets for options that are off stay null, and the layouts and handlers test
// for that. Nothing is connected yet, so filling in the texts does not reach the handlers.
ItemRowEditor::LineWidgets ItemRowEditor::buildLine(int index, QWidget *host) {
    const QString number = QString::number(index);
    // A table names its columns once in the header line; a card labels every field.
    const auto label = [this](const QString &text) { return m_options.asTable ? QString() : text; };
    LineWidgets widgets;
    const QString mark = m_options.manufacturerRequired ? QStringLiteral(" (*)") : QString();
    widgets.manufacturer = new AppDropdown(label(QStringLiteral("Manufacturer Name") + mark), host);
    widgets.manufacturer->setObjectName(QStringLiteral("itemManufacturer") + number);
    widgets.manufacturer->setHint(m_options.manufacturerHint);
    if (m_options.manufacturerRequired)
        widgets.manufacturer->setValidator([](const QString &value) -> std::optional<QString> {
            return value.isEmpty() ? std::optional<QString>(itemRequiredText) : std::nullopt;
        });
    widgets.product =
        new AppDropdown(label(QStringLiteral("Product Name") +
                              (m_options.productRequired ? QStringLiteral(" (*)") : QString())),
                        host);
    widgets.product->setObjectName(QStringLiteral("itemProduct") + number);
    if (m_options.productRequired)
        widgets.product->setValidator([](const QString &value) -> std::optional<QString> {
            return value.isEmpty() ? std::optional<QString>(itemRequiredText) : std::nullopt;
        });

    const Line &line = m_lines.at(index);
    if (m_options.withStock) {
        widgets.stock = new QLabel(host);
        widgets.stock->setObjectName(QStringLiteral("itemStock") + number);
    }
    widgets.quantity = new AppTextField(label(m_options.quantityLabel), host);
    widgets.quantity->setObjectName(QStringLiteral("itemQuantity") + number);
    widgets.quantity->setInputKind(m_options.quantityDigitsOnly ? AppTextField::InputKind::Digits
                                                                : AppTextField::InputKind::Decimal);
    widgets.quantity->setText(line.quantityText);
    // The validator reads its option when it runs and captures no line index, so it depends on the
    // field's text alone.
    widgets.quantity->setValidator([this](const QString &text) {
        return checked(text, quantityError(text, m_options.quantityAsNumber));
    });
    if (m_options.withPrice) {
        widgets.price = new AppTextField(label(QStringLiteral("Price (₹)")), host);
        widgets.price->setObjectName(QStringLiteral("itemPrice") + number);
        widgets.price->setInputKind(AppTextField::InputKind::Decimal);
        widgets.price->setText(line.priceText);
        widgets.price->setValidator([this](const QString &text) {
            // Asked first so that too many decimals show their own message; priceError refuses
            // them too, but would lead to the general price text.
            if (std::optional<QString> decimals = FieldValidators::decimalsError(text))
                return checked(text, decimals);
            return checked(text, priceError(text) ? std::optional<QString>(m_options.priceErrorText)
                                                  : std::nullopt);
        });
        // Price and amount come as a pair: the price handler in connectLine uses the amount label
        // without a null test.
        widgets.amount = new QLabel(host);
        widgets.amount->setObjectName(QStringLiteral("itemAmount") + number);
    }
    if (m_options.withWarranty) {
        widgets.warranty = new AppTextField(label(QStringLiteral("Warranty (Days)")), host);
        widgets.warranty->setObjectName(QStringLiteral("itemWarranty") + number);
        widgets.warranty->setHint(QStringLiteral("Enter warranty in days"));
        widgets.warranty->setText(line.warrantyText);
    }
    widgets.remove = new QToolButton(host);
    widgets.remove->setObjectName(QStringLiteral("itemRemove") + number);
    widgets.remove->setToolTip(QStringLiteral("Remove this item"));
    widgets.remove->setIcon(AppIcon::icon(QStringLiteral("trash-2"), AppTheme::error, 18));
    widgets.remove->setAutoRaise(true);
    widgets.remove->setIconSize(QSize(20, 20));
    widgets.remove->setCursor(Qt::PointingHandCursor);
    // Set once here and not updated later, which holds because every change in the number of lines
    // goes through rebuild().
    widgets.remove->setEnabled(m_lines.size() >= 2);
    return widgets;
}

// Lays out one line as two rows, the choices above and the figures below. It expects the fields to
// be still direct children of the card, since it takes the card from the manufacturer dropdown's
// parent.
QWidget *ItemRowEditor::lineCard(const LineWidgets &widgets) {
    QWidget *card = widgets.manufacturer->parentWidget();
    card->setObjectName(QStringLiteral("itemLine"));
    card->setStyleSheet(AppTheme::sheet(
        QStringLiteral("QFrame#itemLine { background: @fieldFillCool; border: 1px solid "
                       "@cardBorder; border-radius: %1px; }")
            .arg(AppTheme::radius)));
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(12, 10, 12, 10);
    rows->setSpacing(8);
    auto *choices = new QHBoxLayout;
    choices->setSpacing(12);
    auto *figures = new QHBoxLayout;
    figures->setSpacing(12);
    rows->addLayout(choices);
    rows->addLayout(figures);
    choices->addWidget(widgets.manufacturer, 1, Qt::AlignTop);
    choices->addWidget(widgets.product, 1, Qt::AlignTop);
    if (widgets.stock)
        figures->addWidget(
            itemReadOnlyCell(QStringLiteral("Current Stock"), widgets.stock, false, card), 1);
    figures->addWidget(widgets.quantity, 1, Qt::AlignTop);
    if (widgets.price) {
        figures->addWidget(widgets.price, 1, Qt::AlignTop);
        figures->addWidget(
            itemReadOnlyCell(QStringLiteral("Amount (₹)"), widgets.amount, true, card), 1);
    }
    if (widgets.warranty)
        figures->addWidget(widgets.warranty, 1, Qt::AlignTop);
    // The bin under an empty caption, so that it stands level with the inputs, not with the
    // middle of their captions and inputs.
    auto *bin = new QWidget(card);
    auto *binColumn = new QVBoxLayout(bin);
    binColumn->setContentsMargins(0, 0, 0, 0);
    binColumn->setSpacing(4);
    auto *binCaption = new QLabel(QStringLiteral(" "), bin);
    binCaption->setObjectName(QStringLiteral("fieldLabel"));
    binColumn->addWidget(binCaption);
    binColumn->addWidget(widgets.remove);
    binColumn->addStretch(1);
    figures->addWidget(bin, 0);
    // The read-only boxes and the bin as tall as the inputs beside them.
    QList<QWidget *> followers{widgets.remove};
    // Either label may be null, depending on withStock and withPrice.
    for (QLabel *box : {widgets.stock, widgets.amount})
        if (box)
            followers.append(box);
    new ItemHeightFollower(widgets.quantity->input(), followers);
    return card;
}

// Lays out all lines in one grid, so that columns line up across them: row 0 holds the headings
// and line n stands in row n + 1.
QWidget *ItemRowEditor::lineTable() {
    auto *table = new QWidget(this);
    table->setObjectName(QStringLiteral("itemTable"));
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    // The columns of one line: heading, width share (0 for the bin's fixed column).
    struct Column {
        QString heading;
        int stretch;
    };
    const QString mark = QStringLiteral(" (*)");
    QList<Column> columns{
        {QStringLiteral("Manufacturer Name") + (m_options.manufacturerRequired ? mark : QString()),
         2},
        {QStringLiteral("Product Name") + (m_options.productRequired ? mark : QString()), 2}};
    if (m_options.withStock)
        columns.append({QStringLiteral("Current Stock"), 1});
    columns.append({m_options.quantityLabel, 1});
    if (m_options.withPrice) {
        columns.append({QStringLiteral("Price (₹)"), 1});
        columns.append({QStringLiteral("Amount (₹)"), 1});
    }
    if (m_options.withWarranty)
        columns.append({QStringLiteral("Warranty (Days)"), 1});
    columns.append({QStringLiteral("Action"), 0});
    // The action column is the last one whatever the options leave out; its index marks the one
    // column with a fixed width.
    const int action = int(columns.size()) - 1;
    for (int column = 0; column < columns.size(); ++column) {
        auto *heading = new QLabel(columns.at(column).heading, table);
        heading->setObjectName(QStringLiteral("itemHeading") + QString::number(column));
        heading->setWordWrap(true);
        heading->setFont(RecordListParts::rowFont(AppTheme::cardTextPx, true));
        heading->setStyleSheet(AppTheme::sheet(QStringLiteral("color: @appBarForeground;")));
        // With stock, price and warranty all shown the shares are 2, 2, 1, 1, 1, 1, 1 and 0, so
        // each name column gets 2/9 of the shared width and each figure 1/9.
        grid->setColumnStretch(column, columns.at(column).stretch);
        if (column == action) {
            grid->setColumnMinimumWidth(column, itemActionWidth);
            heading->setFixedWidth(itemActionWidth);
            heading->setAlignment(Qt::AlignCenter);
        } else {
            // The stretch alone shares the width: no heading or input widens its column.
            heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
        grid->addWidget(heading, 0, column, Qt::AlignBottom);
    }
    for (int index = 0; index < m_lines.size(); ++index) {
        const LineWidgets widgets = buildLine(index, table);
        for (AppDropdown *dropdown : {widgets.manufacturer, widgets.product}) {
            // A long name ends in an ellipsis instead of widening the row; the hint shows whole,
            // its column never narrower than the hint and the arrow beside it.
            QComboBox *combo = dropdown->comboBox();
            // Sizes the combo by a minimum number of characters, 4 here, and not by its longest
            // item, so loading long names does not change its size hint.
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            combo->setMinimumContentsLength(4);
            // m_elider is set whenever a table is built: the constructor and resizeEvent both
            // create it before rebuild() runs with asTable on.
            combo->installEventFilter(m_elider);
            const int column = dropdown == widgets.manufacturer ? 0 : 1;
            const int hinted = combo->fontMetrics().horizontalAdvance(combo->placeholderText()) +
                               besideText(combo);
            // qMax carries the widest need over from the earlier lines. A hint of 120 px with 100
            // px beside it asks for at least 220 px in its column.
            grid->setColumnMinimumWidth(column, qMax(grid->columnMinimumWidth(column), hinted));
        }
        // The read-only boxes and the bin as tall as the inputs beside them.
        QList<QWidget *> followers{widgets.remove};
        for (QLabel *box : {widgets.stock, widgets.amount})
            if (box) {
                // In a card itemReadOnlyCell gives the boxes this look; here they stand in the
                // grid directly and the heading serves as their caption.
                itemBoxValue(box, box == widgets.amount);
                followers.append(box);
            }
        new ItemHeightFollower(widgets.quantity->input(), followers);
        // The order must match that of the headings above. Null cells are skipped without
        // advancing the column, just as their headings were left out: with neither stock nor
        // warranty, quantity falls in column 2 and the bin in column 5.
        const QList<QWidget *> cells{widgets.manufacturer, widgets.product, widgets.stock,
                                     widgets.quantity,     widgets.price,   widgets.amount,
                                     widgets.warranty,     widgets.remove};
        int column = 0;
        for (QWidget *cell : cells) {
            if (!cell)
                continue;
            if (cell == widgets.remove) {
                grid->addWidget(cell, index + 1, column, Qt::AlignHCenter | Qt::AlignTop);
            } else {
                // An ignored width and no minimum leave the sharing to the column stretches, so a
                // cell's own size hint cannot push the columns out of line with their headings.
                cell->setSizePolicy(QSizePolicy::Ignored, cell->sizePolicy().verticalPolicy());
                cell->setMinimumWidth(0);
                grid->addWidget(cell, index + 1, column, Qt::AlignTop);
            }
            ++column;
        }
        // Filled in here for the table, whereas rebuild() does it itself for cards; rebuild()
        // relies on one entry per line afterwards.
        m_widgets.append(widgets);
    }
    return table;
}

// Connects the widgets of one line to the line they edit. The handlers keep the index and not
// pointers to the line; it stays right because adding or removing a line rebuilds all widgets, and
// the old connections go with the old ones.
void ItemRowEditor::connectLine(int index, const LineWidgets &widgets) {
    connect(widgets.manufacturer, &AppDropdown::valueChanged, this,
            [this, index](std::optional<QString> value) {
                Line &changed = m_lines[index];
                const QString chosen = value.value_or(QString());
                // Setting the manufacturer the line already holds must not count as a change, or
                // it would wipe the product, stock and price below.
                if (chosen == changed.manufacturerId)
                    return;
                changed.manufacturerId = chosen;
                // These products belonged to the previous manufacturer; once cleared, the line
                // draws on the shared list until new ones arrive.
                changed.lookedUp.clear();
                // Another manufacturer's products: the product and its price go.
                if (m_options.productsByManufacturer || m_options.lookUpProducts) {
                    changed.productId.clear();
                    changed.currentStock = 0;
                    changed.priceText = m_options.clearedPriceText;
                    if (AppTextField *price = m_widgets.at(index).price)
                        price->setText(changed.priceText);
                }
                showChoices(index);
                emit linesChanged();
                // Emitted last, when the line already holds the new manufacturer, so a listener
                // may call setLineProducts at once and pass its check. Only the local copy of the
                // id is used after linesChanged, as a listener may replace the lines.
                if (m_options.lookUpProducts && !chosen.isEmpty())
                    emit productsWanted(index, chosen);
            });
    connect(widgets.product, &AppDropdown::valueChanged, this,
            [this, index](std::optional<QString> value) {
                Line &changed = m_lines[index];
                changed.productId = value.value_or(QString());
                // When the id is in neither list, or the choice was cleared, the line keeps its
                // stock and price.
                if (const Product *product = productById(changed)) {
                    changed.currentStock = product->stock;
                    // A product chosen before its manufacturer names the line's manufacturer.
                    if (changed.manufacturerId.isEmpty())
                        changed.manufacturerId = product->manufacturerId;
                    // The price exactly as held: a field rounded to cents would send a rounded
                    // price. A product without one leaves the typed price.
                    if (product->price) {
                        changed.priceText = MoneyText::plain(*product->price);
                        if (AppTextField *price = m_widgets.at(index).price)
                            price->setText(changed.priceText);
                    }
                }
                // Comes after the price has been written to the line, because it also works out
                // the amount from it.
                showChoices(index);
                emit linesChanged();
            });
    // Typing changes no choice, so only the amount label is worked out again; it shows noFigure
    // while the text is refused.
    connect(widgets.quantity, &AppTextField::textEdited, this, [this, index](const QString &text) {
        m_lines[index].quantityText = text;
        if (QLabel *amount = m_widgets.at(index).amount)
            amount->setText(amountText(m_lines.at(index)));
        emit linesChanged();
    });
    if (widgets.price)
        connect(widgets.price, &AppTextField::textEdited, this, [this, index](const QString &text) {
            m_lines[index].priceText = text;
            m_widgets.at(index).amount->setText(amountText(m_lines.at(index)));
            emit linesChanged();
        });
    if (widgets.warranty)
        connect(widgets.warranty, &AppTextField::textEdited, this,
                [this, index](const QString &text) {
                    m_lines[index].warrantyText = text;
                    emit linesChanged();
                });
    // Queued: the button's own click must not run inside the line it deletes.
    connect(widgets.remove, &QToolButton::clicked, this, [this, index] {
        QMetaObject::invokeMethod(
            this, [this, index] { removeLine(index); }, Qt::QueuedConnection);
    });
}
