#pragma once

#include "core/utils/json.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class AppDropdown;
class AppForm;
class AppTextField;
class PartSaleItemModel;
class QGridLayout;
class QLabel;
class QToolButton;

// The lines of a part sale, one editable row each: manufacturer, product, quantity, price, the
// amount they make, warranty days and a remove button. Choosing a manufacturer clears the row's
// product and price and asks the server for that manufacturer's products (an answer for a
// manufacturer the row no longer has is dropped; none falls back to every product of the
// metadata); choosing a product takes its price. On submit a quantity must be a whole number of
// at least 1 and a price a number of at least 0, else a message shows under the field. A row
// cannot be removed while it is the only one. Its rows are widgets of their own: a sale holds a
// handful of lines, not a growing list.
//
// Object names for tests, one per row in row order: "partSaleManufacturer", "partSaleProduct",
// "partSaleQty", "partSalePrice", "partSaleAmount", "partSaleWarranty", "partSaleRemoveRow".
class PartSaleRowsEditor : public QWidget {
    Q_OBJECT
public:
    // The rows' checks join `form`.
    explicit PartSaleRowsEditor(AppForm *form, QWidget *parent = nullptr);
    ~PartSaleRowsEditor() override;

    // The metadata's manufacturers and products, at every notification of the holder.
    void setChoices(QList<Json> manufacturers, QList<Json> products);

    // Appends a row: empty (quantity 1, price 0), or from a line of an edited sale.
    void addRow();
    void addRow(const PartSaleItemModel &line);
    // Removes the row at `index` unless it is the only one.
    void removeRow(int index);
    int rowCount() const { return int(m_rows.size()); }
    // Every row has a product chosen (and there is a row).
    bool everyProductChosen() const;

    // The `products` of the body, one object per row in order: `tr_id` (for a line of the edited
    // sale, when `editing`), `product_id`, `Manufacturer_id`, `qty`, `price`, `total_price`,
    // `warranty`. Call after the checks passed.
    Json productsJson(bool editing) const;

    // The text the amount box shows: quantity times price with two decimals, an unreadable
    // quantity counting as 1 and an unreadable price as 0.
    static QString amountText(const QString &quantity, const QString &price);

private:
    struct Row;
    void buildHeader();
    void refreshChoices(Row &row);
    void onManufacturerChosen(Row *row, std::optional<QString> id);
    void onProductChosen(Row *row, std::optional<QString> id);
    QCoro::Task<> lookUpProducts(int serial, QString manufacturerId);
    void showAmount(Row &row);
    void relayout();
    Row *rowOf(int serial) const;

    QPointer<AppForm> m_form;
    QGridLayout *m_grid = nullptr;
    std::vector<std::unique_ptr<Row>> m_rows;
    QList<Json> m_manufacturers;
    QList<Json> m_products;
    int m_serials = 0;
};
