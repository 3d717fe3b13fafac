#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// An inventory product (a spare part, consumable or oil) as the server describes it. A plain value:
// a change is a new record made by `copyWith`. Text fields take the value's text form; the first
// key present wins, even when empty. Whole numbers (the stock, the ids) also read when written
// with a zero fraction (12.0, "12.00"); a real fraction is unreadable and gives way to the next
// key or the default.
class ProductModel {
public:
    QString id;
    QString productNo;
    QString name;
    QString category = QStringLiteral("Parts"); // the product type's (manufacturer's) name
    QString unit = QStringLiteral("Pcs");       // the unit's name
    QString manufacturer;
    double purchasePrice = 0.0;
    double salePrice = 0.0; // the purchase price when the server sends none
    qint64 stockQuantity = 0;
    std::optional<QString> warranty;
    std::optional<QString> image;
    std::optional<qint64> branchId;
    std::optional<QString> branchName;
    std::optional<qint64> productTypeId;
    std::optional<qint64> unitId;
    std::optional<qint64> supplierId;
    std::optional<QString> supplierName;
    std::optional<qint64> colorId;
    std::optional<QString> colorName;
    std::optional<double> discount;
    std::optional<double> margin;
    std::optional<QString> productDate;
    std::optional<Json> notes; // the server's note list, when `notes` is one
    std::optional<QString> notesText;
    std::optional<QStringList> taxIds;

    static const FieldTable::Table<ProductModel> &fields();
    // Any object reads; anything else gives the defaults. Never throws.
    static ProductModel fromJson(const Json &json);
    // id, product_no, name, category, unit, manufacturer, price, selling_price, stock_quantity,
    // then image, color_id, discount and margin when set.
    Json toJson() const;

    // The same product with a new stock level and, where given, new texts and prices. The colour
    // name, date, notes and taxes are left out until the list is read again.
    ProductModel copyWith(qint64 newStockQuantity,
                          const std::optional<QString> &newName = std::nullopt,
                          const std::optional<QString> &newCategory = std::nullopt,
                          const std::optional<QString> &newUnit = std::nullopt,
                          std::optional<double> newPurchasePrice = std::nullopt,
                          std::optional<double> newSalePrice = std::nullopt) const;
};

// The catalogue entries the product and purchase forms offer. Ids are whole numbers (0 when
// absent or unreadable); texts are empty when absent.
class MetadataTypeItem {
public:
    qint64 id = 0;
    QString type; // the product type's (manufacturer's) name

    static const FieldTable::Table<MetadataTypeItem> &fields();
    // The body that adds the entry to its catalogue.
    static const FieldTable::Table<MetadataTypeItem> &sentFields();
    static MetadataTypeItem fromJson(const Json &json);
};

class MetadataUnitItem {
public:
    qint64 id = 0;
    QString name;

    static const FieldTable::Table<MetadataUnitItem> &fields();
    // The body that adds the entry to its catalogue.
    static const FieldTable::Table<MetadataUnitItem> &sentFields();
    static MetadataUnitItem fromJson(const Json &json);
};

class MetadataColorItem {
public:
    qint64 id = 0;
    QString color;

    static const FieldTable::Table<MetadataColorItem> &fields();
    // The body that adds the entry to its catalogue.
    static const FieldTable::Table<MetadataColorItem> &sentFields();
    static MetadataColorItem fromJson(const Json &json);
};

class MetadataSupplierItem {
public:
    qint64 id = 0;
    QString name;
    QString companyName;

    static const FieldTable::Table<MetadataSupplierItem> &fields();
    static MetadataSupplierItem fromJson(const Json &json);
};

// The option lists of GET "/inventory/products/metadata".
class ProductMetadataModel {
public:
    QList<MetadataTypeItem> productTypes;
    QList<MetadataUnitItem> units;
    QList<MetadataColorItem> colors;
    QList<MetadataSupplierItem> suppliers;

    // Reads `data` when it is an object, else the reply itself; each list from the first present
    // of its two keys (`product_types` / `product_type`, `units` / `unit`, `colors` / `color`,
    // `suppliers` / `supplier`) through `_toList`. Throws std::runtime_error when an entry is not
    // an object, so that a caller keeps the catalogues it had.
    static ProductMetadataModel fromJson(const Json &reply);

    // A list as it is; an object as the list of its values in order; anything else empty.
    static Json _toList(const Json &value);
};
