#pragma once

#include "core/utils/json.h"
#include "models/invoice_item.h"
#include "records/store/field_table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// One invoice as the client knows it: read from the server's list, detail and write answers,
// built by the invoice form. Reading never fails: an amount sent as numeric text reads as that
// number, a text field holding another JSON kind counts as absent, and list elements that are not
// objects are left out. Nested maps are kept as the server sent them. An invoice with nothing
// due (a grand total of 0) reads as Paid unless it is canceled.
class InvoiceModel {
public:
    QString id; // a client-made record carries "INV-" and the epoch milliseconds
    QString invoiceNumber;
    QString jobNumber;
    QString customerId;
    QString customerName;
    QString customerMobile;
    std::optional<QString> customerEmail;   // from a nested customer object only
    std::optional<QString> customerAddress; // likewise
    QString vehicleName; // empty when the invoice names no vehicle (one made by hand)
    QString date;
    QList<InvoiceItem> items;
    double totalAmount = 0.0; // before discount and tax
    double taxAmount = 0.0;   // derived when reading: the tax rows' sum, else `taxOf`
    double grandTotal = 0.0;
    double paidAmount = 0.0;
    QString paymentStatus;
    QString paymentMethod;
    std::optional<QString> paymentNumber;
    std::optional<qint64> paymentStatusCode; // 0 unpaid, 1 partially paid, 2 paid, 3 canceled
    std::optional<QString> branchId;
    std::optional<QString> branchName;
    std::optional<qint64> typeCode; // 0 service, 1 sales, 2 part sale
    std::optional<QString> type;
    double discount = 0.0; // a percentage of the total
    std::optional<QStringList> taxIds;
    std::optional<qint64> jobCardId;
    std::optional<QString> pdfUrl;
    std::optional<QString> details;
    std::optional<QList<Json>> paymentHistory;
    std::optional<Json> garageDetails;
    std::optional<Json> customer;
    std::optional<Json> vehicle;
    std::optional<QList<Json>> taxes;
    std::optional<Json> serviceDetails;
    std::optional<QList<Json>> notes;

    // The values `copyWith` may replace; a value left none keeps the record's own.
    struct Changes {
        std::optional<QString> id = std::nullopt;
        std::optional<double> paidAmount = std::nullopt;
        std::optional<QList<Json>> paymentHistory = std::nullopt;
        std::optional<QString> paymentMethod = std::nullopt;
        std::optional<QString> paymentStatus = std::nullopt;
        std::optional<qint64> paymentStatusCode = std::nullopt;
    };

    static const FieldTable::Table<InvoiceModel> &fields();
    static InvoiceModel fromJson(const Json &json);
    // The server's key forms: the fifteen fixed keys from `id` to `payment_type`, the optional
    // ones when set, `discount` always, then `pdf_url`, `details` and `payment_history` when set.
    Json toJson() const;
    InvoiceModel copyWith(const Changes &changes) const;

    // The bodies the server takes for a new invoice and for a change of one, each a table of the
    // keys it reads: a new invoice is not sent without a customer and a branch (`missing` says
    // which). A change sent is read back into the held invoice by its table (`sentKeys`).
    static const FieldTable::Table<InvoiceModel> &createFields();
    static const FieldTable::Table<InvoiceModel> &updateFields();
    FieldTable::Body createBody() const;
    Json updateBody() const;
    // The payment status code and the paid amount a body sends for the status text: "partially"
    // 1 with the paid amount, "paid" or "full" 2 with the grand total, "cancel" 3 with the paid
    // amount, another text the record's own code (when it holds one) with the paid amount, else
    // 0 with 0.
    std::pair<qint64, double> statusSent() const;
    // The status words of a wire code.
    static QString statusText(qint64 code);
    // Why a new invoice cannot be saved with that status, shown beside it: Partially Paid names
    // money received, and the forms that make invoices take no paid amount (the part payment is
    // recorded with Pay Now once the invoice exists). None for any other status.
    static std::optional<QString> newStatusRefusal(const QString &status);

    // What is still to be paid.
    double dueAmount() const;
    // Canceled: its wire code 3, or the status words the server wrote.
    bool isCanceled() const;
    // Whether a payment can be taken on it: something is due and it is not canceled (the server
    // refuses any payment on a canceled invoice, so none is offered and no due line shown).
    bool takesPayment() const;

    // The tax in a grand total: the grand total less the total after its percentage discount, to
    // the paisa, never below 0 (total 1000, 10 %, grand 1062 gives 162).
    static double taxOf(double totalAmount, double grandTotal, double discountPercent);
    // A tax row's amount: the server's, else its rate of the net (the total less the discount)
    // to the paisa.
    double taxRowAmount(const Json &row) const;
    // The sum of the tax rows' amounts, to the paisa; none when the record has no tax rows.
    std::optional<double> taxRowsSum() const;
    // The status text of a record the server sent without one: from the code, else from the paid
    // and grand amounts ("Paid", "Partially Paid", "Canceled", "Unpaid").
    static QString derivedStatus(std::optional<qint64> code, double paid, double grand);
    // "Full Paid" as "Paid", "partially paid" as "Partially Paid"; anything else as sent.
    static QString normalisedStatus(const QString &status);

    bool operator==(const InvoiceModel &other) const = default;
};

// The choices of the invoice form, as the invoice metadata endpoint sends them.
class InvoiceMetadataModel {
public:
    QString nextInvoiceNo;
    QList<Json> customers;
    QList<Json> completedServices;
    QList<Json> metadataTaxes;
    QList<Json> branches;
    QList<Json> paymentStatuses;
    QList<Json> invoiceTypes;

    static InvoiceMetadataModel fromJson(const Json &json);

    bool operator==(const InvoiceMetadataModel &other) const = default;
};
