#include "widgets/item_row_editor.h"

#include "core/app_theme.h"
#include "core/utils/money_text.h"
#include "ui/app_dropdown.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "widgets/dropdown_choices.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString itemRequiredText = QStringLiteral("Req");
const QString itemQuantityText = QStringLiteral("Enter a whole number of at least 1");
const QString itemPriceText = QStringLiteral("Enter a price of at least 0");

// A read-only cell that looks like a field: a caption over a boxed value.
QWidget *itemReadOnlyCell(const QString &caption, QLabel *value, bool bold, QWidget *parent) {
    auto *cell = new QWidget(parent);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *label = new QLabel(caption, cell);
    label->setStyleSheet(AppTheme::sheet(
        QStringLiteral("color: @label; font-size: %1px;").arg(AppTheme::fontSmall)));
    column->addWidget(label);
    value->setParent(cell);
    value->setMinimumHeight(40);
    value->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QLabel { background: @neutralTint; border: 1px solid "
                                       "@cardBorder; border-radius: %1px; padding: 0 10px;"
                                       " color: @appBarForeground; font-weight: %2; }")
                            .arg(AppTheme::radius)
                            .arg(bold ? 700 : 400)));
    column->addWidget(value);
    column->addStretch(1);
    return cell;
}

} // namespace

qint64 ItemRowEditor::Line::quantity() const {
    return quantityError(quantityText) ? 1 : quantityText.trimmed().toLongLong();
}

double ItemRowEditor::Line::price() const {
    return priceError(priceText) ? 0.0 : priceText.trimmed().toDouble();
}

std::optional<QString> ItemRowEditor::quantityError(const QString &text) {
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,15}$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch() || trimmed.toLongLong() < 1)
        return itemQuantityText;
    return std::nullopt;
}

std::optional<QString> ItemRowEditor::priceError(const QString &text) {
    bool ok = false;
    const double price = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(price) || price < 0)
        return itemPriceText;
    return std::nullopt;
}

QString ItemRowEditor::amountText(const Line &line) {
    const double amount = quantityError(line.quantityText) || priceError(line.priceText)
                              ? 0.0
                              : double(line.quantity()) * line.price();
    return QString::number(amount, 'f', 2);
}

ItemRowEditor::ItemRowEditor(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options)) {
    setObjectName(QStringLiteral("itemRowEditor"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);
    m_lines.append(m_options.blank);
    rebuild();
}

ItemRowEditor::~ItemRowEditor() = default;

void ItemRowEditor::setChoices(Choices choices) {
    m_choices = std::move(choices);
    for (int index = 0; index < m_widgets.size(); ++index)
        showChoices(index);
}

void ItemRowEditor::setLines(QList<Line> lines) {
    m_lines = std::move(lines);
    if (m_lines.isEmpty())
        m_lines.append(m_options.blank);
    rebuild();
    emit linesChanged();
}

void ItemRowEditor::addLine() {
    m_lines.append(m_options.blank);
    rebuild();
    emit linesChanged();
}

void ItemRowEditor::removeLine(int index) {
    if (m_lines.size() < 2 || index < 0 || index >= m_lines.size())
        return;
    m_lines.removeAt(index);
    rebuild();
    emit linesChanged();
}

bool ItemRowEditor::validate() {
    bool valid = true;
    for (int index = 0; index < m_widgets.size(); ++index) {
        const LineWidgets &line = m_widgets.at(index);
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

void ItemRowEditor::setLineProducts(int index, const QString &manufacturerId,
                                    QList<Product> products) {
    if (index < 0 || index >= m_lines.size() || m_lines.at(index).manufacturerId != manufacturerId)
        return;
    m_lines[index].lookedUp = std::move(products);
    showChoices(index);
}

std::optional<QString>
ItemRowEditor::checked(const QString &text,
                       std::optional<QString> (*check)(const QString &)) const {
    if (m_options.emptyText && text.trimmed().isEmpty())
        return m_options.emptyText;
    return check(text);
}

const ItemRowEditor::Product *ItemRowEditor::productById(const Line &line) const {
    for (const QList<Product> *pool : {&line.lookedUp, &m_choices.products})
        for (const Product &product : *pool)
            if (product.id == line.productId)
                return &product;
    return nullptr;
}

QList<DropdownItem> ItemRowEditor::manufacturerItems(const Line &line) const {
    QList<DropdownItem> items = m_choices.manufacturers;
    DropdownChoices::keep(items, line.manufacturerId, m_options.selectedManufacturerText);
    return items;
}

QList<DropdownItem> ItemRowEditor::productItems(const Line &line) const {
    QList<DropdownItem> items;
    if (m_options.productsByManufacturer && line.manufacturerId.isEmpty())
        return items;
    const QList<Product> &pool = line.lookedUp.isEmpty() ? m_choices.products : line.lookedUp;
    for (const Product &product : pool)
        if (!m_options.productsByManufacturer || product.manufacturerId == line.manufacturerId)
            items.append({product.id, product.text});
    DropdownChoices::keep(items, line.productId, m_options.selectedProductText);
    return items;
}

void ItemRowEditor::showChoices(int index) {
    const Line &line = m_lines.at(index);
    const LineWidgets &widgets = m_widgets.at(index);
    const QList<DropdownItem> manufacturers = manufacturerItems(line);
    if (widgets.manufacturer->items() != manufacturers)
        widgets.manufacturer->setItems(manufacturers);
    widgets.manufacturer->setValue(
        line.manufacturerId.isEmpty() ? std::nullopt : std::optional<QString>(line.manufacturerId));
    const QList<DropdownItem> products = productItems(line);
    if (widgets.product->items() != products)
        widgets.product->setItems(products);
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

void ItemRowEditor::rebuild() {
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *widget = item->widget())
            delete widget;
        delete item;
    }
    m_widgets.clear();
    for (int index = 0; index < m_lines.size(); ++index) {
        m_column->addWidget(buildLine(index));
        showChoices(index);
    }
}

QWidget *ItemRowEditor::buildLine(int index) {
    const QString number = QString::number(index);
    auto *card = new QFrame(this);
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

    LineWidgets widgets;
    const QString mark = m_options.manufacturerRequired ? QStringLiteral(" (*)") : QString();
    widgets.manufacturer = new AppDropdown(QStringLiteral("Manufacturer Name") + mark, card);
    widgets.manufacturer->setObjectName(QStringLiteral("itemManufacturer") + number);
    widgets.manufacturer->setHint(m_options.manufacturerHint);
    if (m_options.manufacturerRequired)
        widgets.manufacturer->setValidator([](const QString &value) -> std::optional<QString> {
            return value.isEmpty() ? std::optional<QString>(itemRequiredText) : std::nullopt;
        });
    widgets.product =
        new AppDropdown(QStringLiteral("Product Name") +
                            (m_options.productRequired ? QStringLiteral(" (*)") : QString()),
                        card);
    widgets.product->setObjectName(QStringLiteral("itemProduct") + number);
    if (m_options.productRequired)
        widgets.product->setValidator([](const QString &value) -> std::optional<QString> {
            return value.isEmpty() ? std::optional<QString>(itemRequiredText) : std::nullopt;
        });
    choices->addWidget(widgets.manufacturer, 1, Qt::AlignTop);
    choices->addWidget(widgets.product, 1, Qt::AlignTop);

    const Line &line = m_lines.at(index);
    if (m_options.withStock) {
        widgets.stock = new QLabel(card);
        widgets.stock->setObjectName(QStringLiteral("itemStock") + number);
        figures->addWidget(
            itemReadOnlyCell(QStringLiteral("Current Stock"), widgets.stock, false, card), 1);
    }
    widgets.quantity = new AppTextField(m_options.quantityLabel, card);
    widgets.quantity->setObjectName(QStringLiteral("itemQuantity") + number);
    widgets.quantity->setInputKind(m_options.quantityDigitsOnly ? AppTextField::InputKind::Digits
                                                                : AppTextField::InputKind::Decimal);
    widgets.quantity->setText(line.quantityText);
    widgets.quantity->setValidator(
        [this](const QString &text) { return checked(text, &ItemRowEditor::quantityError); });
    figures->addWidget(widgets.quantity, 1, Qt::AlignTop);
    if (m_options.withPrice) {
        widgets.price = new AppTextField(QStringLiteral("Price (₹)"), card);
        widgets.price->setObjectName(QStringLiteral("itemPrice") + number);
        widgets.price->setInputKind(AppTextField::InputKind::Decimal);
        widgets.price->setText(line.priceText);
        widgets.price->setValidator(
            [this](const QString &text) { return checked(text, &ItemRowEditor::priceError); });
        figures->addWidget(widgets.price, 1, Qt::AlignTop);
        widgets.amount = new QLabel(card);
        widgets.amount->setObjectName(QStringLiteral("itemAmount") + number);
        figures->addWidget(
            itemReadOnlyCell(QStringLiteral("Amount (₹)"), widgets.amount, true, card), 1);
    }
    if (m_options.withWarranty) {
        widgets.warranty = new AppTextField(QStringLiteral("Warranty (Days)"), card);
        widgets.warranty->setObjectName(QStringLiteral("itemWarranty") + number);
        widgets.warranty->setHint(QStringLiteral("Enter warranty in days"));
        widgets.warranty->setText(line.warrantyText);
        figures->addWidget(widgets.warranty, 1, Qt::AlignTop);
    }
    widgets.remove = new QToolButton(card);
    widgets.remove->setObjectName(QStringLiteral("itemRemove") + number);
    widgets.remove->setToolTip(QStringLiteral("Remove this item"));
    widgets.remove->setIcon(AppIcon::icon(QStringLiteral("trash-2"), AppTheme::error, 18));
    widgets.remove->setAutoRaise(true);
    widgets.remove->setIconSize(QSize(20, 20));
    widgets.remove->setCursor(Qt::PointingHandCursor);
    widgets.remove->setEnabled(m_lines.size() >= 2);
    figures->addWidget(widgets.remove, 0, Qt::AlignVCenter);

    connect(widgets.manufacturer, &AppDropdown::valueChanged, this,
            [this, index](std::optional<QString> value) {
                Line &changed = m_lines[index];
                const QString chosen = value.value_or(QString());
                if (chosen == changed.manufacturerId)
                    return;
                changed.manufacturerId = chosen;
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
                if (m_options.lookUpProducts && !chosen.isEmpty())
                    emit productsWanted(index, chosen);
            });
    connect(widgets.product, &AppDropdown::valueChanged, this,
            [this, index](std::optional<QString> value) {
                Line &changed = m_lines[index];
                changed.productId = value.value_or(QString());
                if (const Product *product = productById(changed)) {
                    changed.currentStock = product->stock;
                    // The price exactly as held: a field rounded to cents would send a rounded
                    // price. A product without one leaves the typed price.
                    if (product->price) {
                        changed.priceText = MoneyText::plain(*product->price);
                        if (AppTextField *price = m_widgets.at(index).price)
                            price->setText(changed.priceText);
                    }
                }
                showChoices(index);
                emit linesChanged();
            });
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
    // Queued: the button's own click must not run inside the card it deletes.
    connect(widgets.remove, &QToolButton::clicked, this, [this, index] {
        QMetaObject::invokeMethod(
            this, [this, index] { removeLine(index); }, Qt::QueuedConnection);
    });
    m_widgets.append(widgets);
    return card;
}
