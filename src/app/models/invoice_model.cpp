#include "models/invoice_model.h"

#include "core/utils/json_reader.h"
#include "core/utils/money_sums.h"
#include "models/billing_json.h"

#include <QDateTime>

using FieldTable::Write;

// ---- InvoiceModel -------------------------------------------------------------------------------
// Rows in the order the record is written; the lines go after `date` and the payment history
// last. The grand total, status, customer, vehicle, tax and nested values are read by hand.

const FieldTable::Table<InvoiceModel> &InvoiceModel::fields() {
    using M = InvoiceModel;
    static const FieldTable::Table<M> table{
        {&M::id, {"id"}, "id", Write::Always},
        {.member = &M::invoiceNumber,
         .readKeys = {"invoice_number", "invoiceNo"},
         .writeKey = "invoice_number",
         .write = Write::Always,
         .textOnly = true},
        {.member = &M::jobNumber,
         .readKeys = {"invoice_for", "job_card", "jobNo"},
         .writeKey = "invoice_for",
         .write = Write::Always,
         .textOnly = true},
        {&M::customerId, {"customer_id"}, "customer_id", Write::Always},
        {.member = &M::customerName,
         .readKeys = {"customer_name"},
         .writeKey = "customer_name",
         .write = Write::Always,
         .textOnly = true},
        {.member = &M::customerMobile,
         .readKeys = {"customer_mobile"},
         .writeKey = "customer_mobile",
         .write = Write::Always,
         .textOnly = true},
        {.member = &M::vehicleName,
         .readKeys = {"vehicle_name"},
         .writeKey = "vehicle_name",
         .write = Write::Always,
         .textOnly = true},
        {.member = &M::date,
         .readKeys = {"date"},
         .writeKey = "date",
         .write = Write::Always,
         .textOnly = true},
        {.member = {},
         .writeKey = "items",
         .sentValue = [](const M &r) -> std::optional<Json> {
             return InvoiceItem::linesJson(r.items);
         }},
        {.member = &M::totalAmount,
         .readKeys = {"total_amount", "subTotal"},
         .writeKey = "total_amount",
         .write = Write::Always,
         .amountOnly = true},
        {&M::taxAmount, {}, "tax_amount", Write::Always},
        {&M::grandTotal, {}, "grand_total", Write::Always},
        {.member = &M::paidAmount,
         .readKeys = {"paid_amount", "paidamount"},
         .writeKey = "paid_amount",
         .write = Write::Always,
         .amountOnly = true},
        {&M::paymentStatus, {}, "payment_status", Write::Always},
        {.member = &M::paymentMethod,
         .readKeys = {"payment_type", "paymentMethod"},
         .writeKey = "payment_type",
         .write = Write::Always,
         .textOnly = true},
        {&M::paymentNumber, {"payment_number", "paymentno"}, "payment_number"},
        {.member = &M::paymentStatusCode,
         .readKeys = {"payment_status_code"},
         .writeKey = "payment_status_code",
         .zeroFraction = true},
        {&M::branchId, {"branch_id"}, "branch_id"},
        {&M::branchName, {"branch_name"}, "branch_name"},
        {.member = &M::typeCode,
         .readKeys = {"type_code"},
         .writeKey = "type_code",
         .zeroFraction = true},
        {&M::type, {"type"}, "type"},
        {.member = &M::discount,
         .readKeys = {"discount"},
         .writeKey = "discount",
         .write = Write::Always,
         .amountOnly = true},
        {&M::pdfUrl, {"pdf_url"}, "pdf_url"},
        {&M::details, {"details", "Details"}, "details"},
        {.member = &M::jobCardId, .readKeys = {"jobcard_no"}, .zeroFraction = true},
        {.member = {},
         .writeKey = "payment_history",
         .sentValue =
             [](const M &r) {
                 return r.paymentHistory
                            ? std::optional<Json>(BillingJson::arrayOf(*r.paymentHistory))
                            : std::nullopt;
             }},
    };
    return table;
}

// ---- Bodies
// -------------------------------------------------------------------------------------- The server
// reads a new invoice and a change under keys of its own; the rows are in the order they are sent.

namespace {

using Sent = std::optional<Json>;
using JsonReader::toUtf8;

} // namespace

const FieldTable::Table<InvoiceModel> &InvoiceModel::createFields() {
    using M = InvoiceModel;
    static const FieldTable::Table<M> table{
        {&M::invoiceNumber, {}, "Invoice_Number", Write::Always},
        // The number of the payment made with the invoice (the record's, else "P" and the clock);
        // an invoice created without a payment carries no payment number.
        {.member = &M::paymentNumber,
         .writeKey = "paymentno",
         .sentValue = [](const M &r) -> Sent {
             if (r.statusSent().second <= 0)
                 return std::nullopt;
             if (r.paymentNumber && !r.paymentNumber->trimmed().isEmpty())
                 return toUtf8(*r.paymentNumber);
             return toUtf8(QStringLiteral("P") +
                           QString::number(QDateTime::currentMSecsSinceEpoch() % 1000000));
         }},
        {.member = &M::customerId,
         .writeKey = "Customer",
         .sentValue = [](const M &r) { return BillingJson::chosenId(r.customerId); },
         .missing = "Please select a customer"},
        {&M::jobNumber, {}, "Job_card", Write::Always},
        {&M::jobCardId, {}, "jobcard_no", Write::Always},
        {.member = &M::date,
         .writeKey = "Date",
         .sentValue = [](const M &r) -> Sent {
             return toUtf8(r.date.isEmpty() ? BillingJson::today() : r.date);
         }},
        {.member = &M::branchId,
         .writeKey = "branch",
         .sentValue = [](const M &r) { return BillingJson::chosenId(r.branchId); },
         .missing = "Please select a branch"},
        {&M::totalAmount, {}, "Total_Amount", Write::Always},
        {&M::discount, {}, "Discount", Write::Always},
        {&M::grandTotal, {}, "grandtotal", Write::Always},
        {.member = &M::paidAmount,
         .writeKey = "paidamount",
         .sentValue = [](const M &r) -> Sent { return r.statusSent().second; }},
        {.member = &M::paymentStatusCode,
         .writeKey = "Status",
         .sentValue = [](const M &r) -> Sent { return r.statusSent().first; }},
        {.member = &M::paymentMethod,
         .writeKey = "Payment_type",
         .sentValue = [](const M &r) -> Sent {
             return toUtf8(r.paymentMethod.isEmpty() ? QStringLiteral("Cash") : r.paymentMethod);
         }},
        {.member = &M::typeCode,
         .writeKey = "Invoice_type",
         .sentValue = [](const M &r) -> Sent { return r.typeCode.value_or(0); }},
        {.member = &M::details,
         .writeKey = "Details",
         .sentValue = [](const M &r) -> Sent {
             return BillingJson::textOr(r.details, QStringLiteral("Invoice generated from app"));
         }},
        // The chosen taxes, each as a whole-number id; no key while none is chosen.
        {.member = &M::id,
         .writeKey = "Tax",
         .sentValue = [](const M &r) -> Sent {
             if (!r.taxIds || r.taxIds->isEmpty())
                 return std::nullopt;
             Json taxes = Json::array();
             for (const QString &id : *r.taxIds)
                 if (const Sent tax = BillingJson::chosenId(id))
                     taxes.push_back(*tax);
             return taxes;
         }},
    };
    return table;
}

const FieldTable::Table<InvoiceModel> &InvoiceModel::updateFields() {
    using M = InvoiceModel;
    static const FieldTable::Table<M> table{
        {.member = &M::date, .writeKey = "Date", .write = Write::Always, .sentKeys = {"Date"}},
        {.member = &M::paymentMethod,
         .writeKey = "Payment_type",
         .write = Write::Always,
         .sentKeys = {"Payment_type"}},
        {.member = &M::paymentStatusCode,
         .writeKey = "Status",
         .sentKeys = {"Status"},
         .zeroFraction = true,
         .sentValue = [](const M &r) -> Sent { return r.statusSent().first; }},
        {.member = &M::paidAmount,
         .writeKey = "paidamount",
         .write = Write::Always,
         .sentKeys = {"paidamount"}},
        {.member = &M::details,
         .writeKey = "Details",
         .sentKeys = {"Details"},
         .sentValue = [](const M &r) -> Sent {
             return BillingJson::textOr(r.details, QStringLiteral("Updated Invoice"));
         }},
    };
    return table;
}

FieldTable::Body InvoiceModel::createBody() const {
    return FieldTable::body(*this, createFields());
}

Json InvoiceModel::updateBody() const {
    return *FieldTable::body(*this, updateFields()).json;
}

std::pair<qint64, double> InvoiceModel::statusSent() const {
    const QString status = paymentStatus.toLower();
    if (status.contains(QLatin1String("partially")))
        return {1, paidAmount};
    if (status == QLatin1String("paid") || status.contains(QLatin1String("full")))
        return {2, grandTotal};
    // A canceled invoice keeps what was paid on it.
    if (status.contains(QLatin1String("cancel")))
        return {3, paidAmount};
    // A status of the server's own ("On Hold") goes back as the code the record holds.
    if (!status.contains(QLatin1String("unpaid")) && paymentStatusCode)
        return {*paymentStatusCode, paidAmount};
    return {0, 0.0};
}

QString InvoiceModel::statusText(qint64 code) {
    switch (code) {
    case 1:
        return QStringLiteral("Partially Paid");
    case 2:
        return QStringLiteral("Paid");
    case 3:
        return QStringLiteral("Canceled");
    default:
        return QStringLiteral("Unpaid");
    }
}

// ---- Reading ------------------------------------------------------------------------------------

double InvoiceModel::dueAmount() const {
    return MoneySums::difference(grandTotal, paidAmount);
}

bool InvoiceModel::isCanceled() const {
    return paymentStatusCode == 3 ||
           paymentStatus.contains(QLatin1String("cancel"), Qt::CaseInsensitive);
}

bool InvoiceModel::takesPayment() const {
    return !isCanceled() && dueAmount() > 0;
}

double InvoiceModel::taxOf(double totalAmount, double grandTotal, double discountPercent) {
    const qint64 net = MoneySums::bill(totalAmount, discountPercent, {}).net;
    const qint64 tax = MoneySums::paise(grandTotal) - net;
    return tax > 0 ? MoneySums::rupees(tax) : 0.0;
}

double InvoiceModel::taxRowAmount(const Json &row) const {
    if (const std::optional<double> amount = BillingJson::amountAt(row, {"tax_amount"}))
        return *amount;
    const double base = totalAmount > 0 ? totalAmount : grandTotal;
    const qint64 net = MoneySums::bill(base, discount, {}).net;
    return MoneySums::rupees(
        MoneySums::percentOf(net, BillingJson::amountAt(row, {"tax_percent"}).value_or(0.0)));
}

std::optional<double> InvoiceModel::taxRowsSum() const {
    if (!taxes || taxes->isEmpty())
        return std::nullopt;
    qint64 sum = 0;
    for (const Json &tax : *taxes)
        sum += MoneySums::paise(taxRowAmount(tax));
    return MoneySums::rupees(sum);
}

std::optional<QString> InvoiceModel::newStatusRefusal(const QString &status) {
    if (!status.contains(QLatin1String("partial"), Qt::CaseInsensitive))
        return std::nullopt;
    return QStringLiteral("Record the part payment with Pay Now after saving");
}

QString InvoiceModel::derivedStatus(std::optional<qint64> code, double paid, double grand) {
    if (code == 2)
        return QStringLiteral("Paid");
    if (code == 1)
        return QStringLiteral("Partially Paid");
    if (code == 3)
        return QStringLiteral("Canceled");
    const qint64 paidPaise = MoneySums::paise(paid);
    const qint64 grandPaise = MoneySums::paise(grand);
    if (paidPaise >= grandPaise && grandPaise > 0)
        return QStringLiteral("Paid");
    if (paidPaise > 0)
        return QStringLiteral("Partially Paid");
    return QStringLiteral("Unpaid");
}

QString InvoiceModel::normalisedStatus(const QString &status) {
    const QString lower = status.toLower();
    if (lower == QLatin1String("full paid"))
        return QStringLiteral("Paid");
    if (lower == QLatin1String("partially paid"))
        return QStringLiteral("Partially Paid");
    return status;
}

InvoiceModel InvoiceModel::fromJson(const Json &json) {
    InvoiceModel r;
    const QString sentId = JsonReader::readText(json, {"id"});
    r.invoiceNumber = QStringLiteral("INV-") + sentId;
    r.paymentMethod = QStringLiteral("Cash");
    FieldTable::read(r, fields(), json);

    r.items = InvoiceItem::linesAt(json, {"items", "service_pros"});
    r.grandTotal =
        JsonReader::readStrictAmount(json, {"grand_total", "grandtotal"}).value_or(r.totalAmount);
    if (r.items.isEmpty() && r.totalAmount > 0) {
        InvoiceItem line;
        // Blank details name nothing: the line still says what it is for.
        line.description = BillingJson::stringAt(json, {"details"}).value_or(QString()).trimmed();
        if (line.description.isEmpty())
            line.description = QStringLiteral("Automotive Repair & Services");
        line.rate = r.totalAmount;
        line.amount = r.totalAmount;
        r.items.append(line);
    }

    const QString sentStatus =
        BillingJson::stringAt(json, {"payment_status", "status"}).value_or(QString());
    r.paymentStatus = sentStatus.isEmpty()
                          ? derivedStatus(r.paymentStatusCode, r.paidAmount, r.grandTotal)
                          : normalisedStatus(sentStatus);
    // Nothing due is settled from the start: a ₹0 invoice never waits for a payment of 0. Only a
    // record that states its grand total says so; one without amounts says nothing of it.
    const bool statesGrand = JsonReader::find(json, {"grand_total", "grandtotal"}) != nullptr;
    if (statesGrand && MoneySums::paise(r.grandTotal) <= 0 && r.paymentStatusCode != 3 &&
        r.paymentStatus.compare(QLatin1String("Canceled"), Qt::CaseInsensitive) != 0) {
        r.paymentStatus = QStringLiteral("Paid");
        r.paymentStatusCode = 2;
    }

    // A nested customer fills only what the flat keys left empty.
    r.customer = BillingJson::objectAt(json, "customer");
    if (r.customer) {
        if (r.customerName.isEmpty())
            r.customerName = BillingJson::stringAt(*r.customer, {"name"}).value_or(QString());
        if (r.customerMobile.isEmpty())
            r.customerMobile =
                BillingJson::stringAt(*r.customer, {"mobile_no"}).value_or(QString());
        if (r.customerId.isEmpty())
            r.customerId = JsonReader::readText(*r.customer, {"id"});
        r.customerEmail = BillingJson::stringAt(*r.customer, {"email"});
        r.customerAddress = BillingJson::stringAt(*r.customer, {"address"});
    }
    if (r.customerName.isEmpty())
        r.customerName = QStringLiteral("Valued Customer");

    r.vehicle = BillingJson::objectAt(json, "vehicle");
    if (r.vehicleName.isEmpty() && r.vehicle) {
        r.vehicleName = (JsonReader::readText(*r.vehicle, {"model_name"}) + QStringLiteral(" (") +
                         JsonReader::readText(*r.vehicle, {"number_plate"}) + QLatin1Char(')'))
                            .trimmed();
    }

    r.paymentHistory = BillingJson::objectListAt(json, "payment_history");
    if (!r.paymentHistory)
        r.paymentHistory = BillingJson::objectListAt(json, "payment_records");
    // A payment sets the invoice's method to its own type: the latest payment's, as the holder
    // shows it once the payment is taken.
    if (r.paymentHistory && !r.paymentHistory->isEmpty())
        if (const std::optional<QString> type =
                BillingJson::stringAt(r.paymentHistory->last(), {"payment_type"});
            type && !type->trimmed().isEmpty())
            r.paymentMethod = *type;

    r.garageDetails = BillingJson::objectAt(json, "garage_details");
    r.taxes = BillingJson::objectListAt(json, "taxes");
    // The tax the record's own rows add up to, where it has them.
    r.taxAmount = r.taxRowsSum().value_or(taxOf(r.totalAmount, r.grandTotal, r.discount));

    // Tax ids come as texts or numbers; anything else in the list is left out.
    if (const Json *tax = JsonReader::find(json, {"Tax"}); tax && tax->is_array()) {
        QStringList ids;
        for (const Json &id : *tax) {
            if (id.is_string() || id.is_number())
                ids.append(JsonReader::text(id));
        }
        r.taxIds = ids;
    }

    r.serviceDetails = BillingJson::objectAt(json, "service_details");
    if (!r.serviceDetails)
        r.serviceDetails = BillingJson::objectAt(json, "service");
    if (!r.serviceDetails)
        r.serviceDetails = BillingJson::objectAt(json, "jobcard_details");
    r.notes = BillingJson::objectListAt(json, "notes");
    return r;
}

Json InvoiceModel::toJson() const {
    return FieldTable::writeRecord(*this);
}

InvoiceModel InvoiceModel::copyWith(const Changes &changes) const {
    InvoiceModel copy = *this;
    BillingJson::takeIfSet(copy.id, changes.id);
    BillingJson::takeIfSet(copy.paidAmount, changes.paidAmount);
    BillingJson::takeIfSet(copy.paymentHistory, changes.paymentHistory);
    BillingJson::takeIfSet(copy.paymentMethod, changes.paymentMethod);
    BillingJson::takeIfSet(copy.paymentStatus, changes.paymentStatus);
    BillingJson::takeIfSet(copy.paymentStatusCode, changes.paymentStatusCode);
    return copy;
}

// ---- InvoiceMetadataModel -----------------------------------------------------------------------

InvoiceMetadataModel InvoiceMetadataModel::fromJson(const Json &json) {
    InvoiceMetadataModel m;
    m.nextInvoiceNo = JsonReader::readText(json, {"next_invoice_no"});
    m.customers = BillingJson::objectsAt(json, {"customers"}, "invoice metadata");
    m.completedServices = BillingJson::objectsAt(json, {"completed_services"}, "invoice metadata");
    m.metadataTaxes = BillingJson::objectsAt(json, {"taxes"}, "invoice metadata");
    m.branches = BillingJson::objectsAt(json, {"branches"}, "invoice metadata");
    m.paymentStatuses = BillingJson::objectsAt(json, {"payment_statuses"}, "invoice metadata");
    m.invoiceTypes = BillingJson::objectsAt(json, {"invoice_types", "type"}, "invoice metadata");
    return m;
}
