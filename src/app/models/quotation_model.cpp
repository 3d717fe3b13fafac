/*
 * Reads quotations from the server's JSON and writes them back as a record or as one of three
 * request bodies. One field table drives both the general read and the written record, and smaller
 * tables list the keys for a new quotation, a change and a job card. Reading runs in two passes:
 * the table fills the plain members, then `fromJson` fills what is still empty from the nested
 * customer and vehicle, and last from placeholder texts. That order matters, since each step tests
 * what the one before it left empty. The tables are function-local statics, built on first use and
 * shared by later calls.
 */
#include "models/quotation_model.h"

#include "core/utils/json_reader.h"
#include "models/billing_json.h"

using FieldTable::Write;

namespace {

// A text field of the table that takes JSON strings alone.
template <typename Member>
FieldTable::Field<QuotationModel> quotationText(Member member, FieldTable::KeyList keys,
                                                const char *writeKey, Write write) {
    return {.member = member,
            .readKeys = std::move(keys),
            .writeKey = writeKey,
            .write = write,
            .textOnly = true};
}

} // namespace

// ---- QuotationModel -----------------------------------------------------------------------------
// Rows in the order the record is written; the lines go after `date`, the taxes after
// `washbay_charge`. Names, vehicle, status and the nested values are read by hand.

const FieldTable::Table<QuotationModel> &QuotationModel::fields() {
    using Q = QuotationModel;
    // Rows with an empty key list, such as `status`, `vehicle_id` and `number_plate`, serve
    // writing alone; `fromJson` sets those members itself. The last two rows are the reverse: they
    // have read keys and no write key, so both amounts are read but stay out of the record.
    static const FieldTable::Table<Q> table{
        {&Q::id, {"id"}, "id", Write::Always},
        quotationText(&Q::quotationNo, {"quotation_no", "quotationNo"}, "quotation_no",
                      Write::Always),
        {&Q::customerId, {"customer_id"}, "customer_id", Write::Always},
        quotationText(&Q::customerName, {"customer_name"}, "customer_name", Write::Always),
        quotationText(&Q::vehicleName, {"vehicle_name"}, "vehicle_name", Write::Always),
        quotationText(&Q::date, {"date", "service_date"}, "date", Write::Always),
        {.member = {},
         .writeKey = "items",
         .sentValue = [](const Q &q) -> std::optional<Json> {
             // No single member backs this row, so the value is worked out from the whole
             // quotation at writing time. The reading side is the `linesAt` call in `fromJson`.
             return InvoiceItem::linesJson(q.items);
         }},
        {.member = &Q::grandTotal,
         .readKeys = {"grand_total", "price", "grandTotal"},
         .writeKey = "grand_total",
         .write = Write::Always,
         .amountOnly = true},
        {&Q::status, {}, "status", Write::Always},
        quotationText(&Q::jobNo, {"job_no", "jobNo"}, "job_no", Write::WhenPresent),
        {&Q::vehicleId, {}, "vehicle_id"},
        {&Q::numberPlate, {}, "number_plate"},
        {&Q::branchId, {"branch_id"}, "branch_id"},
        {&Q::branchName, {"branch_name"}, "branch_name"},
        quotationText(&Q::serviceCategory, {"service_category", "repair_cat"}, "service_category",
                      Write::WhenPresent),
        quotationText(&Q::serviceType, {"service_type"}, "service_type", Write::WhenPresent),
        {.member = &Q::charge,
         .readKeys = {"charge"},
         .writeKey = "charge",
         .write = Write::Always,
         .amountOnly = true},
        {.member = &Q::statusCode,
         .readKeys = {"status_code"},
         .writeKey = "status_code",
         .zeroFraction = true},
        {&Q::pdfUrl, {"pdf_url"}, "pdf_url"},
        quotationText(&Q::detail, {"detail", "details", "title"}, "detail", Write::WhenPresent),
        // The wash-bay charge and the taxes stand between the detail and the notes.
        {.member = &Q::washbayCharge,
         .readKeys = {"washbay_charge"},
         .writeKey = "washbay_charge",
         .sentValue =
             [](const Q &q) {
                 // A negative charge is treated like 0 and yields no value, so a reader of the
                 // record can't tell a charge of 0 from one that was not sent.
                 return q.washbayCharge > 0 ? std::optional<Json>(q.washbayCharge) : std::nullopt;
             },
         .amountOnly = true},
        {.member = {},
         .writeKey = "taxes",
         .sentValue =
             [](const Q &q) {
                 // Only an unset list yields no value. A list that is set but empty still gives
                 // one, which keeps "no taxes" apart from "taxes unknown".
                 return q.taxes ? std::optional<Json>(BillingJson::arrayOf(*q.taxes))
                                : std::nullopt;
             }},
        quotationText(&Q::internalNote, {"internal_note"}, "internal_note", Write::WhenPresent),
        quotationText(&Q::messageToCustomer, {"message_to_customer"}, "message_to_customer",
                      Write::WhenPresent),
        {.member = &Q::subtotal, .readKeys = {"subtotal"}, .amountOnly = true},
        {.member = &Q::totalTaxAmount, .readKeys = {"total_tax_amount"}, .amountOnly = true},
    };
    return table;
}

// ---- Bodies
// -------------------------------------------------------------------------------------- The server
// reads a new quotation, a change and a job card under keys of its own; the rows are in the order
// they are sent.

namespace {

using Sent = std::optional<Json>;
using JsonReader::toUtf8;

// The rows a new quotation and a change send alike: the work description as the title (a stand-in
// while it is blank), the kind of service, its category, the charge and the description.
template <typename Rows>
void addWorkRows(Rows &rows, const char *standInTitle, const char *standInDetails) {
    using Q = QuotationModel;
    rows.push_back({.member = &Q::detail,
                    .writeKey = "title",
                    .sentValue = [standInTitle](const Q &q) -> Sent {
                        return toUtf8(!q.detail || q.detail->trimmed().isEmpty()
                                          ? QString::fromLatin1(standInTitle)
                                          : *q.detail);
                    }});
    rows.push_back({.member = &Q::serviceType,
                    .writeKey = "service_type",
                    .sentKeys = {"service_type"},
                    .sentValue = [](const Q &q) -> Sent {
                        // Only an unset type becomes "paid"; one that is set but empty stays
                        // empty. The text is sent in lower case, so "Free" goes out as "free".
                        return toUtf8(q.serviceType.value_or(QStringLiteral("paid")).toLower());
                    }});
    // The category goes out as `repair_cat`, which the record table also accepts when reading,
    // after `service_category`.
    rows.push_back(
        {.member = &Q::serviceCategory,
         .writeKey = "repair_cat",
         .sentKeys = {"repair_cat"},
         .sentValue = [](const Q &q) {
             return Sent(BillingJson::textOr(q.serviceCategory, QStringLiteral("General Repair")));
         }});
    // A charge of 0 or less falls back to the grand total: charge 0 with a total of 450 sends 450,
    // charge 80 with the same total sends 80. A value is sent in either case.
    rows.push_back(
        {.member = &Q::charge,
         .writeKey = "charge",
         .sentKeys = {"charge"},
         .sentValue = [](const Q &q) -> Sent { return q.charge > 0 ? q.charge : q.grandTotal; }});
    rows.push_back({.member = &Q::detail,
                    .writeKey = "details",
                    .sentKeys = {"details"},
                    .sentValue = [standInDetails](const Q &q) {
                        return Sent(
                            BillingJson::textOr(q.detail, QString::fromLatin1(standInDetails)));
                    }});
}

} // namespace

const FieldTable::Table<QuotationModel> &QuotationModel::createFields() {
    using Q = QuotationModel;
    // The lambda runs once, on the first call, so that the shared rows can be appended before the
    // table becomes const.
    static const FieldTable::Table<Q> table = [] {
        // Customer, vehicle and branch carry a `missing` text because nothing can stand in for
        // them. The date has none, since an empty one is replaced by today's.
        FieldTable::Table<Q> rows{
            {.member = &Q::customerId,
             .writeKey = "Customername",
             .sentValue = [](const Q &q) { return BillingJson::chosenId(q.customerId); },
             .missing = "Please select a customer"},
            {.member = &Q::vehicleId,
             .writeKey = "vehicalname",
             .sentValue = [](const Q &q) { return BillingJson::chosenId(q.vehicleId); },
             .missing = "Please select a vehicle"},
            {.member = &Q::date,
             .writeKey = "date",
             .sentValue = [](const Q &q) -> Sent {
                 return toUtf8(q.date.isEmpty() ? BillingJson::today() : q.date);
             }},
            {.member = &Q::branchId,
             .writeKey = "branch",
             .sentValue = [](const Q &q) { return BillingJson::chosenId(q.branchId); },
             .missing = "Please select a branch"},
        };
        // Appended last, so `title`, `service_type`, `repair_cat`, `charge` and `details` follow
        // `branch` in the body.
        addWorkRows(rows, "Quotation Estimate", "Quotation created from mobile app");
        return rows;
    }();
    return table;
}

const FieldTable::Table<QuotationModel> &QuotationModel::updateFields() {
    using Q = QuotationModel;
    // Only the shared work rows are sent, so a change of customer, vehicle, date or branch in the
    // held quotation does not reach the server through this body.
    static const FieldTable::Table<Q> table = [] {
        FieldTable::Table<Q> rows;
        addWorkRows(rows, "Updated Quotation", "Updated details");
        return rows;
    }();
    return table;
}

const FieldTable::Table<QuotationModel> &QuotationModel::jobCardFields() {
    using Q = QuotationModel;
    // The read keys are empty because this table only sends. `job_no` and `vehi_id` are marked
    // `Always` although their members are optional.
    static const FieldTable::Table<Q> table{
        {&Q::id, {}, "service_id", Write::Always},
        {&Q::jobNo, {}, "job_no", Write::Always},
        {&Q::customerId, {}, "cust_id", Write::Always},
        {&Q::vehicleId, {}, "vehi_id", Write::Always},
    };
    return table;
}

// The whole `Body` is handed back, not just its JSON, because a required choice may be missing and
// the caller has to look before sending.
FieldTable::Body QuotationModel::createBody() const {
    return FieldTable::body(*this, createFields());
}

// The JSON is unwrapped without a check, which rests on no row of `updateFields` having a
// `missing` text. If such a row is added, return the whole `Body` as `createBody` does.
Json QuotationModel::updateBody() const {
    return *FieldTable::body(*this, updateFields()).json;
}

// Unwrapped under the same condition as `updateBody`: no row of `jobCardFields` may refuse the
// body.
Json QuotationModel::jobCardBody() const {
    return *FieldTable::body(*this, jobCardFields()).json;
}

// ---- Status -------------------------------------------------------------------------------------

std::optional<qint64> QuotationModel::codeOfStatus(const QString &status) {
    if (status == QLatin1String("Pending"))
        return 0;
    if (status == QLatin1String("Approved"))
        return 1;
    if (status == QLatin1String("Rejected"))
        return 2;
    // None instead of 0, so that an unknown text such as "Draft" is not taken for pending.
    return std::nullopt;
}

// An empty optional compares unequal to 1 and 2, so a missing code ends at "Pending" along with
// unknown ones. The mapping does not round-trip for those: 7 gives "Pending", which maps back to
// 0.
QString QuotationModel::statusOfCode(std::optional<qint64> code) {
    if (code == 1)
        return QStringLiteral("Approved");
    if (code == 2)
        return QStringLiteral("Rejected");
    return QStringLiteral("Pending");
}

QuotationModel QuotationModel::fromJson(const Json &json) {
    QuotationModel q;
    const QString sentId = JsonReader::readText(json, {"id"});
    // Set before the table read so that a number the server sends replaces it; after the read it
    // would overwrite that number. With id 42 and no number the result is "Q-42".
    q.quotationNo = QStringLiteral("Q-") + sentId;
    FieldTable::read(q, fields(), json);

    q.items = InvoiceItem::linesAt(json, {"service_pros", "items"});
    // A total without lines gets one line that carries it, so 450 becomes a line with rate 450 and
    // amount 450. This has to follow the table read, which supplies `grandTotal`; with a total of
    // 0 the list stays empty.
    if (q.items.isEmpty() && q.grandTotal > 0) {
        InvoiceItem line;
        line.description =
            BillingJson::stringAt(json, {"title"})
                .value_or(QStringLiteral("Quotation Estimate & Workshop Inspection"));
        line.rate = q.grandTotal;
        line.amount = q.grandTotal;
        q.items.append(line);
    }

    // The text and the code each fill in for the other when it is missing; both sent stay as sent.
    q.status = BillingJson::stringAt(json, {"status"}).value_or(QString());
    // Code 1 without a text gives "Approved", and "Rejected" without a code gives 2. When both are
    // missing the text becomes "Pending" but the code stays unset, because only one branch runs.
    if (q.status.isEmpty())
        q.status = statusOfCode(q.statusCode);
    else if (!q.statusCode)
        q.statusCode = codeOfStatus(q.status);

    q.customer = BillingJson::objectAt(json, "customer");
    q.vehicle = BillingJson::objectAt(json, "vehicle");
    // The nested customer only fills gaps; a name or id at the top level wins.
    if (q.customer) {
        if (q.customerName.isEmpty())
            q.customerName = BillingJson::stringAt(*q.customer, {"name"}).value_or(QString());
        if (q.customerId.isEmpty())
            q.customerId = JsonReader::readText(*q.customer, {"id"});
    }
    // The placeholder comes after the nested lookup. Set any earlier, it would make the name look
    // filled and the customer's real name would be skipped.
    if (q.customerName.isEmpty())
        q.customerName = QStringLiteral("Customer");

    q.numberPlate = BillingJson::stringAt(json, {"number_plate"});
    // Held in a local text first, so that `vehicleId` stays unset, not set to an empty text, when
    // neither place has an id.
    QString vehicleId = JsonReader::readText(json, {"vehicle_id"});
    if (q.vehicle) {
        if (q.vehicleName.isEmpty())
            q.vehicleName = BillingJson::stringAt(*q.vehicle, {"model_name"}).value_or(QString());
        if (!q.numberPlate)
            q.numberPlate = JsonReader::readOptionalText(*q.vehicle, {"number_plate"});
        if (vehicleId.isEmpty())
            vehicleId = JsonReader::readText(*q.vehicle, {"id"});
    }
    // Runs once the plate is settled, because the placeholder uses it: plate "AB12" gives "Vehicle
    // (AB12)".
    if (q.vehicleName.isEmpty()) {
        q.vehicleName = q.numberPlate
                            ? QStringLiteral("Vehicle (") + *q.numberPlate + QLatin1Char(')')
                            : QStringLiteral("Customer Vehicle");
    }
    if (!vehicleId.isEmpty())
        q.vehicleId = vehicleId;

    q.taxes = BillingJson::objectListAt(json, "taxes");
    q.garageDetails = BillingJson::objectAt(json, "garage_details");
    return q;
}

Json QuotationModel::toJson() const {
    return FieldTable::writeRecord(*this);
}

// Status and code are replaced independently, and neither is worked out from the other here. A
// caller that changes one and wants them to agree must pass both.
QuotationModel QuotationModel::copyWith(const Changes &changes) const {
    QuotationModel copy = *this;
    BillingJson::takeIfSet(copy.id, changes.id);
    BillingJson::takeIfSet(copy.status, changes.status);
    BillingJson::takeIfSet(copy.statusCode, changes.statusCode);
    return copy;
}

// ---- QuotationTax -------------------------------------------------------------------------------

const FieldTable::Table<QuotationTax> &QuotationTax::fields() {
    // Without read keys this row is for writing only, and the tax name is all that the stored
    // entry holds.
    static const FieldTable::Table<QuotationTax> table{
        {&QuotationTax::name, {}, "tax_name", FieldTable::Write::Always},
    };
    return table;
}

Json QuotationTax::toJson() const {
    return FieldTable::writeRecord(*this);
}

// ---- QuotationMetadataModel ---------------------------------------------------------------------

QuotationMetadataModel QuotationMetadataModel::fromJson(const Json &json) {
    QuotationMetadataModel m;
    m.nextQuotationNo = JsonReader::readText(json, {"next_quotation_no"});
    m.customers = BillingJson::objectsAt(json, {"customers"}, "customers");
    m.vehicles = BillingJson::objectsAt(json, {"vehicles"}, "vehicles");
    m.repairCategories = BillingJson::objectsAt(json, {"repair_categories"}, "repair_categories");
    m.taxes = BillingJson::objectsAt(json, {"taxes"}, "taxes");
    return m;
}
