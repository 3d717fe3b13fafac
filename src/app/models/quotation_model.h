#pragma once

#include "core/utils/json.h"
#include "models/invoice_item.h"
#include "records/store/field_table.h"

#include <QList>
#include <QString>
#include <optional>

// One quotation (a cost estimate the customer approves or rejects before the work becomes a job
// card), as the server sends it in lists, details and write answers. Reading never fails: an
// amount sent as numeric text reads as that number, a text field holding another JSON kind counts
// as absent, and list elements that are not objects are left out.
class QuotationModel {
public:
    QString id;
    QString quotationNo;
    QString customerId;
    QString customerName;
    QString vehicleName;
    QString date;
    QList<InvoiceItem> items;
    double grandTotal = 0.0;
    QString status; // "Pending", "Approved", "Rejected" or any text the server sends
    std::optional<QString> jobNo;
    std::optional<QString> vehicleId;
    std::optional<QString> numberPlate;
    std::optional<QString> branchId;
    std::optional<QString> branchName;
    std::optional<QString> serviceCategory;
    std::optional<QString> serviceType;
    double charge = 0.0;
    std::optional<qint64> statusCode; // 0 pending, 1 approved, 2 rejected
    std::optional<QString> pdfUrl;
    std::optional<QString> detail; // the work description, also sent as the title
    double washbayCharge = 0.0;
    std::optional<QList<Json>> taxes;
    std::optional<QString> internalNote;
    std::optional<QString> messageToCustomer;
    std::optional<Json> garageDetails;
    std::optional<Json> customer;
    std::optional<Json> vehicle;
    double subtotal = 0.0;
    double totalTaxAmount = 0.0;

    // The values `copyWith` may replace; a value left none keeps the record's own.
    struct Changes {
        std::optional<QString> id = std::nullopt;
        std::optional<QString> status = std::nullopt;
        std::optional<qint64> statusCode = std::nullopt;
    };

    static const FieldTable::Table<QuotationModel> &fields();
    static QuotationModel fromJson(const Json &json);
    // `id` to `status` always, the optional texts when set, `charge` always, `washbay_charge` when
    // above 0; never the nested maps, `subtotal` or `total_tax_amount`.
    Json toJson() const;
    QuotationModel copyWith(const Changes &changes) const;

    // The bodies the server takes for a new quotation and for a change of one, each a table of
    // the keys it reads: a new quotation is not sent without a customer, a vehicle and a branch
    // (`missing` says which). A change sent is read back into the held quotation by its table
    // (`sentKeys`). A quotation turned into a job card is sent by its own table.
    static const FieldTable::Table<QuotationModel> &createFields();
    static const FieldTable::Table<QuotationModel> &updateFields();
    static const FieldTable::Table<QuotationModel> &jobCardFields();
    FieldTable::Body createBody() const;
    Json updateBody() const;
    Json jobCardBody() const;

    // "Pending" 0, "Approved" 1, "Rejected" 2 (exact letter case); none for any other text.
    static std::optional<qint64> codeOfStatus(const QString &status);
    // 1 "Approved", 2 "Rejected", anything else "Pending".
    static QString statusOfCode(std::optional<qint64> code);

    bool operator==(const QuotationModel &other) const = default;
};

// A tax the quotation form chose, as the quotation holds it until the server's copy replaces it
// (the add and update bodies send no taxes).
struct QuotationTax {
    QString name;

    static const FieldTable::Table<QuotationTax> &fields();
    Json toJson() const;
};

// The lists the quotation form offers, with the next quotation number.
class QuotationMetadataModel {
public:
    QString nextQuotationNo;
    QList<Json> customers;
    QList<Json> vehicles;
    QList<Json> repairCategories; // `id` and `repair_category_name`
    QList<Json> taxes;            // `id`, `taxname` and `tax`

    static QuotationMetadataModel fromJson(const Json &json);

    bool operator==(const QuotationMetadataModel &other) const = default;
};
