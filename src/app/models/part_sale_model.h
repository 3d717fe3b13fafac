#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QList>
#include <QString>
#include <optional>

// One line of a counter sale of parts. Reading never fails: a number sent as text reads as the
// number, any other odd value takes the field's default.
class PartSaleItemModel {
public:
    QString id;
    QString productId;
    QString productName = QStringLiteral("Spare Part");
    qint64 qty = 1;
    double price = 0;
    double totalPrice = 0;
    std::optional<QString> manufacturerId;
    std::optional<QString> warranty;

    static const FieldTable::Table<PartSaleItemModel> &fields();
    static PartSaleItemModel fromJson(const Json &json);
    // `tr_id` (only for a line the server made), `product_id`, `qty`, `price`, `total_price`,
    // `Manufacturer_id` and `warranty` (each only when set).
    Json toJson() const;

    bool operator==(const PartSaleItemModel &other) const = default;
};

// A counter sale of parts (oils, batteries, spares) outside any job card. The customer, salesman
// and branch come from an object of their own when the server sends one, else from flat keys.
// Reading never fails: a number sent as text reads as the number, a value of another kind takes
// the field's default, and list elements that are not objects are left out.
class PartSaleModel {
public:
    QString id;
    QString billNo;
    QString date = QStringLiteral("Today");
    std::optional<QString> customerId;
    QString customerName = QStringLiteral("Walk-in Customer");
    std::optional<QString> customerMobile;
    std::optional<QString> customerEmail;
    std::optional<QString> salesmanId;
    std::optional<QString> salesmanName;
    std::optional<QString> branchId;
    std::optional<QString> branchName;
    qint64 itemCount = 1;
    double totalAmount = 0;
    QString paymentMode = QStringLiteral("Cash");
    bool hasInvoice = false;
    std::optional<QString> invoiceNumber;
    // The money received on its invoice (`paid_amount`), which goes with the sale when it is
    // deleted; the server's, never written.
    double paidAmount = 0;
    QString status = QStringLiteral("Completed");
    QList<PartSaleItemModel> items;

    static const FieldTable::Table<PartSaleModel> &fields();
    static PartSaleModel fromJson(const Json &json);
    // `id`, `bill_no`, `date`, `customer_id`, `customer_name`, `customer_mobile`, `salesman_id`,
    // `branch_id`, `item_count`, `total_amount`, `payment`, `status`, `items`; the optional ids
    // and the mobile only when set. E-mail, names of salesman and branch, and the invoice are the
    // server's and never written.
    Json toJson() const;

    // The sale with each given value in place of its own; everything else, lines included, kept.
    PartSaleModel copyWith(std::optional<QString> customerName = std::nullopt,
                           std::optional<QString> date = std::nullopt,
                           std::optional<QString> paymentMode = std::nullopt,
                           std::optional<double> totalAmount = std::nullopt) const;

    // The payment state the list shows, from the server's `payment_status`: 2 or "Paid" is
    // "Paid", 1 or "Partially Paid" is "Partially Paid", 0 or "Unpaid" is "Unpaid"; none, and
    // anything else, "Completed".
    static QString statusOf(const Json *paymentStatus);

    bool operator==(const PartSaleModel &other) const = default;
};

// The choices of the part sale form: the next bill number and the customers, salesmen, products,
// manufacturers and branches, each a list of the server's objects (anything else is left out).
class PartSaleMetadataModel {
public:
    QString nextBillNo = QStringLiteral("SP000001");
    QList<Json> customers;
    QList<Json> employees;
    QList<Json> products;
    QList<Json> manufacturers;
    QList<Json> branches;

    // From the `data` object of the metadata answer.
    static PartSaleMetadataModel fromJson(const Json &data);
};
