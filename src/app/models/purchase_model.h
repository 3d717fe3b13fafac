#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QList>
#include <QString>
#include <optional>

// One line of a purchase.
class PurchaseItem {
public:
    QString productId;
    QString name;
    qint64 qty = 1; // `qty`, else `quantity`; the first present key decides
    double price = 0.0;
    std::optional<QString> productNo;
    std::optional<QString> productTypeId; // the product type, that is the manufacturer
    std::optional<QString> manufacturerName;

    static const FieldTable::Table<PurchaseItem> &fields();
    static PurchaseItem fromJson(const Json &json);
    // product_id (a number when the id is a whole number), name, qty, price, total_amount.
    Json toJson() const;
};

// A purchase order from a supplier, with its lines and payment state. Never fails to read: a
// purchase whose `notes` is a text keeps it as its notes text, one whose `items` is not a list
// has no lines, and line entries that are not objects are left out.
class PurchaseModel {
public:
    QString id;
    QString purchaseNo;
    QString supplierId;
    QString supplierName;
    QString date;
    QList<PurchaseItem> items;
    double totalAmount = 0.0; // the sum of the lines when the server sends none
    double paidAmount = 0.0;
    QString paymentStatus = QStringLiteral("Unpaid");
    std::optional<QString> mobile;
    std::optional<QString> email;
    std::optional<QString> address; // the billing address
    std::optional<qint64> branchId;
    std::optional<Json> notes; // the server's note list, when `notes` is one
    std::optional<QString> notesText;

    static const FieldTable::Table<PurchaseModel> &fields();
    static PurchaseModel fromJson(const Json &json);
    // Exactly eleven keys: id, purchase_no, supplier_id, supplier_name, date, items,
    // total_amount, paid_amount, payment_status, mobile and email (null when none).
    Json toJson() const;

    // The server's status code 0, 1 or 2 as its words ("Unpaid", "Partially Paid", "Paid");
    // absent gives "Unpaid"; any other text stays as it is.
    static QString paymentStatusOf(const Json *status);
    // The lines' quantities times their prices, added in order.
    static double linesTotal(const QList<PurchaseItem> &items);
};
