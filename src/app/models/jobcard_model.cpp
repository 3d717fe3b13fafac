/*
 * Reads job cards, their part and labour lines, gate passes and the job card metadata from JSON,
 * and writes all but the metadata back. A record's reader runs its field table first and then,
 * where needed, settles by hand the values that have several sources or a fallback. Order matters
 * in the job card reader: nested objects are kept before names are taken from them, placeholders
 * come after all sources, and lines are gathered before a bare charge may stand in for them.
 * Totals are worked out from the lines in whole paise and turned into rupees at the end.
 */
#include "models/jobcard_model.h"

#include "core/utils/json_reader.h"
#include "core/utils/money_sums.h"

#include <cmath>
#include <stdexcept>

using FieldTable::Write;
using JsonReader::toUtf8;

namespace {

// Returns a copy of the object under `key`, or none when it holds another JSON kind, so callers
// can read nested keys without a type check of their own.
std::optional<Json> jobCardObjectAt(const Json &json, const char *key) {
    const Json *value = JsonReader::find(json, {key});
    return value && value->is_object() ? std::optional<Json>(*value) : std::nullopt;
}

// An empty object counts as absent here, so "invoice": {} is no sign of an invoice and "gatepass":
// {} no gate pass.
std::optional<Json> nonEmptyObjectAt(const Json &json, const char *key) {
    std::optional<Json> object = jobCardObjectAt(json, key);
    return object && !object->empty() ? object : std::nullopt;
}

// The nested object under `key` with only the keys given; none when it is not an object.
std::optional<Json> jobCardKeptAt(const Json &json, const char *key, JsonReader::Keys keys) {
    const Json *value = JsonReader::find(json, {key});
    if (!value || !value->is_object())
        return std::nullopt;
    return JsonReader::keptKeys(*value, keys);
}

// Fills `text` from the nested object's first present key while it is empty.
void fillFrom(QString &text, const std::optional<Json> &object, JsonReader::Keys keys) {
    // A value already read wins over the nested one, which makes the order of calls the order of
    // preference.
    if (text.isEmpty() && object)
        text = JsonReader::readText(*object, keys);
}

// The lines as the list the server reads.
template <typename Line> std::optional<Json> linesOf(const QList<Line> &lines) {
    // No lines give an empty array rather than none. The optional return type is the one the
    // table's `sentValue` works with.
    Json list = Json::array();
    for (const Line &line : lines)
        list.push_back(line.toJson());
    return list;
}

} // namespace

// ---- Lines --------------------------------------------------------------------------------------

const FieldTable::Table<JobCardPartItem> &JobCardPartItem::fields() {
    using P = JobCardPartItem;
    // `quantity` has no read keys because `fromJson` parses it with a lower limit. `total` has no
    // member: it is worked out when writing and a total sent by the server is not read.
    static const FieldTable::Table<P> table{
        {&P::productId, {"product_id", "productId"}, "product_id", Write::Always},
        {&P::productName,
         {"product_name", "productName", "service_name", "name"},
         "product_name",
         Write::Always},
        {&P::quantity, {}, "quantity", Write::Always},
        {&P::unitPrice,
         {"price", "unitPrice", "unit_price", "charge"},
         "unit_price",
         Write::Always},
        {.member = {},
         .writeKey = "total",
         .sentValue = [](const P &p) -> std::optional<Json> { return p.total(); }},
    };
    return table;
}

JobCardPartItem JobCardPartItem::fromJson(const Json &json) {
    JobCardPartItem item = FieldTable::readRecord<JobCardPartItem>(json);
    const Json *quantity = JsonReader::find(json, {"quantity", "qty"});
    const std::optional<qint64> parsed =
        quantity ? JsonReader::tryParseInt(*quantity) : std::nullopt;
    // A quantity below 1, unreadable or absent becomes 1, so a line is never counted as zero or
    // negative: "3" gives 3, while 0 and -2 give 1.
    item.quantity = parsed && *parsed >= 1 ? *parsed : 1;
    return item;
}

Json JobCardPartItem::toJson() const {
    return FieldTable::writeRecord(*this);
}

const FieldTable::Table<JobCardLaborItem> &JobCardLaborItem::fields() {
    using L = JobCardLaborItem;
    // "service_name" is a read key here and in the part table, so an entry of `service_details`
    // finds its text whichever kind of line it is sorted into.
    static const FieldTable::Table<L> table{
        {&L::description, {"description", "service_name", "comment"}, "description", Write::Always},
        {&L::charge, {"charge", "total_price", "price"}, "charge", Write::Always},
    };
    return table;
}

JobCardLaborItem JobCardLaborItem::fromJson(const Json &json) {
    return FieldTable::readRecord<JobCardLaborItem>(json);
}

Json JobCardLaborItem::toJson() const {
    return FieldTable::writeRecord(*this);
}

// ---- JobCardModel -------------------------------------------------------------------------------
// The table reads the plain keys and writes the whole form in the order the server sends it, the
// lines, charge and invoice flag among them; names, dates of `jobcard_details`, lines, charge, done
// status, invoice and gate pass are read by hand below.

const FieldTable::Table<JobCardModel> &JobCardModel::fields() {
    using J = JobCardModel;
    // Entries with empty read keys are filled by `fromJson`. Those with an empty `member` only
    // compute a value to send, and `branchName` names no write key. A new field that needs a
    // fallback belongs in both places: its write key here, its reading below.
    static const FieldTable::Table<J> table{
        {&J::id, {"id"}, "id", Write::Always},
        {&J::jobNo, {"job_no", "jobNo"}, "job_no", Write::Always},
        {&J::customerId, {"customer_id"}, "customer_id", Write::Always},
        {&J::customerName, {}, "customer_name", Write::Always},
        {&J::customerMobile, {"customer_mobile"}, "customer_mobile", Write::Always},
        {&J::vehicleId, {"vehicle_id"}, "vehicle_id", Write::Always},
        {&J::vehicleName, {}, "vehicle_name", Write::Always},
        {&J::numberPlate, {"number_plate"}, "number_plate", Write::Always},
        {&J::inDate, {"service_date", "inDate"}, "in_date", Write::Always},
        {&J::outDate, {"outDate"}, "out_date", Write::Always},
        {&J::assignedTo, {}, "assigned_to", Write::Always},
        {&J::status, {}, "status", Write::Always},
        {.member = {},
         .writeKey = "parts_used",
         .sentValue = [](const J &c) { return linesOf(c.partsUsed); }},
        {.member = {},
         .writeKey = "labor_items",
         .sentValue = [](const J &c) { return linesOf(c.laborItems); }},
        {&J::observationNotes,
         {"observationNotes", "observation_notes"},
         "observation_notes",
         Write::Always},
        {&J::serviceType, {"service_type"}, "service_type"},
        {.member = {},
         .writeKey = "charge",
         .sentValue =
             [](const J &c) { return c.charge ? std::optional<Json>(*c.charge) : std::nullopt; }},
        {&J::doneStatusCode, {}, "done_status_code"},
        {.member = {},
         .writeKey = "has_invoice",
         .sentValue = [](const J &c) -> std::optional<Json> { return c.hasInvoice; }},
        {&J::branchId, {"branch_id"}, "branch_id"},
        {.member = &J::branchName, .readKeys = {"branch_name"}, .textOnly = true},
        {&J::upcomingServiceDate, {"upcoming_service_date"}, "upcoming_service_date"},
        {&J::kmsRun, {}, "kms_run"},
        {&J::nextKmsRun, {}, "next_kms"},
        {&J::couponNo, {}, "coupan_no"},
    };
    return table;
}

JobCardModel JobCardModel::fromJson(const Json &json) {
    // This must come first: the steps below fill what the table left empty or replace what it
    // read, and a later table pass would undo them.
    JobCardModel c = FieldTable::readRecord<JobCardModel>(json);
    // Of the nested people and vehicle, only what the job card's pages read is kept: a server that
    // nests whole records would otherwise cost kilobytes per held job card.
    c.customer = jobCardKeptAt(json, "customer", {"id", "name", "mobile_no", "address", "email"});
    c.vehicle = jobCardKeptAt(
        json, "vehicle",
        {"id", "model_name", "model", "name", "number_plate", "engineno", "chassisno"});
    c.assignee = jobCardKeptAt(json, "assignee", {"id", "name"});

    // The flat key wins, then the nested customer's name, then the placeholder. `c.customer` holds
    // only the keys kept above, so a key read from it here must also be in that list or it is
    // never found.
    c.customerName = JsonReader::readText(json, {"customer_name"});
    fillFrom(c.customerName, c.customer, {"name"});
    fillFrom(c.customerMobile, c.customer, {"mobile_no"});
    fillFrom(c.customerId, c.customer, {"id"});
    if (c.customerName.isEmpty())
        c.customerName = QStringLiteral("Valued Customer");

    c.vehicleName = JsonReader::readText(json, {"vehicle_name"});
    fillFrom(c.vehicleName, c.vehicle, {"model_name", "model", "name"});
    fillFrom(c.numberPlate, c.vehicle, {"number_plate"});
    fillFrom(c.vehicleId, c.vehicle, {"id"});
    // The number plate has to be settled before this point, since it goes into the placeholder:
    // plate "AB12" without a vehicle name gives "Vehicle (AB12)".
    if (c.vehicleName.isEmpty())
        c.vehicleName = c.numberPlate.isEmpty()
                            ? QStringLiteral("Workshop Vehicle")
                            : QStringLiteral("Vehicle (") + c.numberPlate + QLatin1Char(')');

    c.assignedTo = JsonReader::readText(json, {"assignee_name", "assignedTo"});
    fillFrom(c.assignedTo, c.assignee, {"name"});
    // Recorded before the placeholder goes in; afterwards a real technician's name could not be
    // told from the default one.
    c.assigneeNamed = !c.assignedTo.isEmpty();
    if (c.assignedTo.isEmpty())
        c.assignedTo = QStringLiteral("Senior Technician");

    const Json *done = JsonReader::find(json, {"done_status_code", "done_status"});
    c.status = JsonReader::readText(json, {"status"});
    // A status text that was sent wins. Without one, the integer 1 reads as "Completed" and
    // anything else, a missing code included, as "In Progress".
    if (c.status.isEmpty())
        c.status = done && done->is_number_integer() && done->get<qint64>() == 1
                       ? QStringLiteral("Completed")
                       : QStringLiteral("In Progress");
    if (done)
        c.doneStatusCode = JsonReader::tryParseInt(*done);

    // Dates found in `jobcard_details` replace those the table read from the top level; a date
    // missing there leaves the table's value. The kilometre readings and the coupon number are
    // read from this object only, so they stay as they were when it is absent.
    if (const std::optional<Json> details = jobCardObjectAt(json, "jobcard_details")) {
        if (const Json *in = JsonReader::find(*details, {"in_date"}))
            c.inDate = JsonReader::text(*in);
        if (const Json *out = JsonReader::find(*details, {"out_date"}))
            c.outDate = JsonReader::text(*out);
        if (const Json *next = JsonReader::find(*details, {"next_date"}))
            c.upcomingServiceDate = JsonReader::text(*next);
        c.kmsRun = JsonReader::readOptionalText(*details, {"kms_run"});
        c.nextKmsRun = JsonReader::readOptionalText(*details, {"next_kms_run"});
        c.couponNo = JsonReader::readOptionalText(*details, {"coupan_no"});
    }

    // Lines come from up to three lists, appended in this order: products, labour, then the mixed
    // `service_details`. Entries that are not objects are skipped, so one bad entry does not lose
    // the job card.
    if (const Json *parts = JsonReader::find(json, {"products", "partsUsed"});
        parts && parts->is_array()) {
        for (const Json &line : *parts) {
            if (line.is_object())
                c.partsUsed.append(JobCardPartItem::fromJson(line));
        }
    }
    if (const Json *labour = JsonReader::find(json, {"laborItems"}); labour && labour->is_array()) {
        for (const Json &line : *labour) {
            if (line.is_object())
                c.laborItems.append(JobCardLaborItem::fromJson(line));
        }
    }
    if (const Json *lines = JsonReader::find(json, {"service_details", "service_detail"});
        lines && lines->is_array()) {
        for (const Json &line : *lines) {
            if (!line.is_object())
                continue;
            // The type is compared in lower case, so "Part" and "PRODUCT" are parts. Any other
            // type, or none, makes a labour line, so the entry's money still counts in the totals.
            const QString type = JsonReader::readText(line, {"type"}).toLower();
            if (type == QLatin1String("part") || type == QLatin1String("product"))
                c.partsUsed.append(JobCardPartItem::fromJson(line));
            else
                c.laborItems.append(JobCardLaborItem::fromJson(line));
        }
    }

    if (const Json *charge = JsonReader::find(json, {"charge"}))
        c.charge = JsonReader::tryParseReal(*charge);
    // A job card with a charge but no lines gets one labour line for it, so pages and totals that
    // work from lines show the amount: charge 500 gives one line of 500 and a labour cost of 500.
    // This has to follow all three lists, or the charge would be added beside real lines. Zero,
    // negative and unreadable charges add nothing.
    if (c.laborItems.isEmpty() && c.partsUsed.isEmpty() && c.charge && *c.charge > 0) {
        JobCardLaborItem line;
        line.description = JsonReader::readText(
            json, {"title"}, QStringLiteral("Workshop General Labor & Diagnostic"));
        line.charge = *c.charge;
        c.laborItems.append(line);
    }

    // Tests whether the key was sent, not whether its text is empty. Id 42 without a job number
    // gives "J-42"; the id comes from the table read above.
    if (!JsonReader::find(json, {"job_no", "jobNo"}))
        c.jobNo = QStringLiteral("J-") + c.id;

    const Json *hasInvoice = JsonReader::find(json, {"has_invoice"});
    // True, 1 and "1" all count as yes, and each value is fetched only after its type check
    // because a fetch of the wrong kind throws. A non-empty invoice object or a `sales_id` is
    // enough by itself, even when `has_invoice` says false.
    c.hasInvoice =
        (hasInvoice &&
         ((hasInvoice->is_boolean() && hasInvoice->get<bool>()) ||
          (hasInvoice->is_number() && hasInvoice->get<double>() == 1.0) ||
          (hasInvoice->is_string() && hasInvoice->get_ref<const std::string &>() == "1"))) ||
        nonEmptyObjectAt(json, "invoice") || JsonReader::find(json, {"sales_id"});
    // Kept even when empty, unlike in the test above, so `hasInvoice` and not the presence of
    // `invoice` tells whether there is one.
    c.invoice = jobCardObjectAt(json, "invoice");

    // Three sources in order: "gatepass", "gate_pass", then a bare number.
    c.gatePass = nonEmptyObjectAt(json, "gatepass");
    if (!c.gatePass)
        c.gatePass = nonEmptyObjectAt(json, "gate_pass");
    if (!c.gatePass) {
        if (const Json *number = JsonReader::find(json, {"gatepass_no"});
            number && !JsonReader::text(*number).isEmpty())
            c.gatePass = Json{{"gatepass_no", *number}};
    }

    // Both charge lists are kept whole, as sent. Only the array itself is checked, so code that
    // walks them must test each entry's kind.
    if (const Json *list = JsonReader::find(json, {"observation_charges"});
        list && list->is_array())
        c.observationCharges = *list;
    if (const Json *list = JsonReader::find(json, {"other_charges"}); list && list->is_array())
        c.otherCharges = *list;
    return c;
}

Json JobCardModel::toJson() const {
    return FieldTable::writeRecord(*this);
}

double JobCardPartItem::total() const {
    // The line amount is worked out in paise and then turned into rupees, so 3 at 33.35 gives
    // 10005 paise and 100.05.
    return MoneySums::rupees(MoneySums::lineAmount(double(quantity), unitPrice));
}

// Adds in whole paise, since sums of doubles drift: 0.1 + 0.2 is not exactly 0.3, but 10 + 20
// paise is 30. Each line is already at paisa precision through its own `total`, so the sum agrees
// with the line totals shown. No lines give 0.
double JobCardModel::totalPartsCost() const {
    qint64 total = 0;
    for (const JobCardPartItem &line : partsUsed)
        total += MoneySums::paise(line.total());
    return MoneySums::rupees(total);
}

double JobCardModel::totalLaborCost() const {
    qint64 total = 0;
    // Each charge is turned into paise before it is added, so the sum matches lines shown to the
    // paisa.
    for (const JobCardLaborItem &line : laborItems)
        total += MoneySums::paise(line.charge);
    return MoneySums::rupees(total);
}

// The charge is a fallback and is not added to the lines: parts 300 and labour 200 with a charge
// of 450 give 500. It counts only when the lines come to nothing, and without a charge the result
// is 0.
double JobCardModel::grandTotal() const {
    const double lines = MoneySums::sum({totalPartsCost(), totalLaborCost()});
    if (lines > 0)
        return lines;
    return charge.value_or(0);
}

// ---- JobCardMetadataModel -----------------------------------------------------------------------

namespace {

// Stricter than the job card's own lists: a missing key or a value that is not an array gives an
// empty list, but an entry that is not an object throws, with the key named in the message.
QList<Json> objectsAt(const Json &json, const char *key) {
    QList<Json> entries;
    const Json *list = JsonReader::find(json, {key});
    if (!list || !list->is_array())
        return entries;
    for (const Json &entry : *list) {
        if (!entry.is_object())
            throw std::runtime_error(std::string("The job-card metadata's ") + key +
                                     " holds an entry that is not an object");
        entries.append(entry);
    }
    return entries;
}

} // namespace

// An exception from `objectsAt` passes through to the caller, so a model that is returned has
// object entries only. The next numbers are optional and stay none when not sent.
JobCardMetadataModel JobCardMetadataModel::fromJson(const Json &json) {
    JobCardMetadataModel m;
    m.nextJobCardNo = JsonReader::readOptionalText(json, {"next_jobcard_no"});
    m.nextGatePassNo = JsonReader::readOptionalText(json, {"next_gatepass_no"});
    m.customers = objectsAt(json, "customers");
    m.employees = objectsAt(json, "employees");
    m.products = objectsAt(json, "products");
    m.branches = objectsAt(json, "branches");
    return m;
}

// ---- GatePassModel ------------------------------------------------------------------------------

const QString GatePassModel::placeholderMobile = QStringLiteral("N/A");

const FieldTable::Table<GatePassModel> &GatePassModel::fields() {
    using G = GatePassModel;
    // The names, mobile, plate and security user have no read keys because `fromJson` chooses
    // among nested and flat forms. The job number is read from several keys but written as
    // "jobcard_id".
    static const FieldTable::Table<G> table{
        {&G::id, {"id"}, "id", Write::Always},
        {&G::gatePassNo, {"gatepass_no", "gatePassNo"}, "gatepass_no", Write::Always},
        {&G::jobNo, {"job_no", "jobNo", "jobcard_id"}, "jobcard_id", Write::Always},
        {&G::customerName, {}, "customer_name", Write::Always},
        {&G::customerMobile, {}, "customer_mobile", Write::Always},
        {&G::vehicleName, {}, "vehicle_name", Write::Always},
        {&G::numberPlate, {}, "number_plate", Write::Always},
        {&G::issuedDate, {"issuedDate"}, "issued_date", Write::Always},
        {&G::outDateTime,
         {"out_date", "service_out_date", "outDateTime"},
         "service_out_date",
         Write::Always},
        {&G::securityCheckedBy, {}, "security_checked_by", Write::Always},
        {&G::pdfUrl, {"pdf_url"}, "pdf_url"},
        {&G::customerId, {"customer_id"}, "customer_id"},
        {&G::vehicleId, {"vehicle_id"}, "vehicle_id"},
    };
    return table;
}

GatePassModel GatePassModel::fromJson(const Json &json) {
    GatePassModel g = FieldTable::readRecord<GatePassModel>(json);
    // As with job numbers, only a key that was not sent is made up from the id: id 9 gives "GP-9".
    if (!JsonReader::find(json, {"gatepass_no", "gatePassNo"}))
        g.gatePassNo = QStringLiteral("GP-") + g.id;

    // A nested customer decides alone: when it lacks a mobile number the placeholder is used and
    // the flat keys are not consulted. Without the object, the flat name must be present for the
    // flat mobile to be read. With neither, both fields keep the model's initial values.
    if (const std::optional<Json> customer = jobCardObjectAt(json, "customer")) {
        g.customerName = JsonReader::readText(*customer, {"name"}, QStringLiteral("Customer"));
        g.customerMobile =
            JsonReader::readText(*customer, {"mobile_no", "mobile"}, placeholderMobile);
    } else if (JsonReader::find(json, {"customer_name", "customerName"})) {
        g.customerName = JsonReader::readText(json, {"customer_name", "customerName"});
        g.customerMobile =
            JsonReader::readText(json, {"customer_mobile", "customerMobile"}, placeholderMobile);
    }

    // Same rule as for the customer: the nested vehicle first, the flat keys only without it, and
    // "N/A" for a plate that was not sent.
    if (const std::optional<Json> vehicle = jobCardObjectAt(json, "vehicle")) {
        g.vehicleName =
            JsonReader::readText(*vehicle, {"model", "name"}, QStringLiteral("Vehicle"));
        g.numberPlate = JsonReader::readText(*vehicle, {"number_plate"}, QStringLiteral("N/A"));
    } else if (JsonReader::find(json, {"vehicle_name", "vehicleName"})) {
        g.vehicleName = JsonReader::readText(json, {"vehicle_name", "vehicleName"});
        g.numberPlate =
            JsonReader::readText(json, {"number_plate", "numberPlate"}, QStringLiteral("N/A"));
    }

    // `created_at` replaces an issue date the table read. The first ten characters of a
    // year-month-day timestamp are its date; a shorter text is kept whole.
    if (const Json *created = JsonReader::find(json, {"created_at"}))
        g.issuedDate = JsonReader::text(*created).left(10);

    // The nested user wins over the flat name, and both paths end in the same default, so a pass
    // without a named checker still has a text to show.
    if (const std::optional<Json> security = jobCardObjectAt(json, "security_user"))
        g.securityCheckedBy =
            JsonReader::readText(*security, {"name"}, QStringLiteral("Workshop Security"));
    else
        g.securityCheckedBy =
            JsonReader::readText(json, {"security_checked_by", "securityCheckedBy"},
                                 QStringLiteral("Workshop Security"));
    return g;
}

Json GatePassModel::toJson() const {
    return FieldTable::writeRecord(*this);
}
