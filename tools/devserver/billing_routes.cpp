#include "billing_routes.h"

#include "documents.h"
#include "invoice_details.h"
#include "invoice_records.h"
#include "invoice_writes.h"
#include "list_paging.h"
#include "money_json.h"
#include "record_store.h"
#include "route_answers.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString kBillingInvoices = QStringLiteral("/invoices");
const QString kBillingQuotations = QStringLiteral("/quotations");
const QString kInvoiceTemplates = QStringLiteral("/invoice-templates");
const QString kBillingCustomers = QStringLiteral("/users/customers");
const QString kBillingVehicles = QStringLiteral("/vehicles");
const QString kBillingBranches = QStringLiteral("/branch");
const QString kBillingTaxes = QStringLiteral("/tax-rates");
const QString kBillingJobCards = QStringLiteral("/jobcards");

// A field's text; numbers in decimal, null and absent as empty.
QString billingText(const Json &object, const char *key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    if (it->is_number_float()) {
        const double number = it->get<double>();
        if (number == std::trunc(number) && std::fabs(number) < 1e15)
            return QString::number(qint64(number));
    }
    return textOf(*it);
}

double billingNumber(const Json &object, const char *key) {
    const auto it = object.find(key);
    if (it == object.end())
        return 0.0;
    if (it->is_number())
        return it->get<double>();
    bool ok = false;
    const double number = billingText(object, key).trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0.0;
}

// Amounts to the paisa, as a server keeps them: read from the decimal they were written as.
Money::Paise billingPaiseOf(const Json &object, const char *key) {
    const auto it = object.find(key);
    return it == object.end() ? 0 : MoneyJson::paise(*it);
}

QString billingDay(int offset) {
    return QDate::currentDate().addDays(offset).toString(Qt::ISODate);
}

// An invoice's `type` as the list's chips read it, and the kind as the invoice form offers it.
const char *const kInvoiceTypes[] = {"Service", "Sales", "Part Sale"};
const char *const kInvoiceKinds[] = {"Service Invoice", "Sales Invoice", "Sale Part Invoice"};

Json billingArray(const QList<Json> &records) {
    Json out = Json::array();
    for (const Json &record : records)
        out.push_back(record);
    return out;
}

// The list newest first, paged when the request names `per_page` or `page`.
Json listAnswerData(const QList<Json> &oldestFirst, const QUrlQuery &query, const RowView &view) {
    if (std::optional<Json> page = pageOfList(oldestFirst, query, ListOrder::NewestFirst, view))
        return *page;
    return wholeList(oldestFirst, ListOrder::NewestFirst, view);
}

QString billingPersonName(const Json &person) {
    const QString full =
        (billingText(person, "firstname") + QLatin1Char(' ') + billingText(person, "lastname"))
            .trimmed();
    return full.isEmpty() ? billingText(person, "name") : full;
}

QString billingVehicleModel(const Json &vehicle) {
    QString brand = billingText(vehicle, "vehicle_brand");
    if (brand.isEmpty())
        brand = billingText(vehicle, "brand_name");
    QString model = billingText(vehicle, "modelname");
    if (model.isEmpty())
        model = billingText(vehicle, "model_name");
    return (brand + QLatin1Char(' ') + model).trimmed();
}

// The next number of a series ("QUO-2026-0011"): one past the highest held under `key`.
QString billingNextNumber(const QList<Json> &records, const char *key, const QString &prefix) {
    qint64 highest = 0;
    for (const Json &record : records) {
        const QString number = billingText(record, key);
        if (number.startsWith(prefix))
            highest = std::max(highest, number.mid(prefix.size()).toLongLong());
    }
    return prefix + QStringLiteral("%1").arg(highest + 1, 4, 10, QLatin1Char('0'));
}

} // namespace

BillingRoutes::BillingRoutes(RecordStore &store, const DocumentStore &documents)
    : m_store(store)
    , m_documents(documents) {
    for (const QString &collection : {kBillingInvoices, kBillingQuotations, kInvoiceTemplates})
        m_store.ensureCollection(collection);
}

bool BillingRoutes::owns(const QStringList &segments) {
    return !segments.isEmpty() && (segments.constFirst() == QLatin1String("invoices") ||
                                   segments.constFirst() == QLatin1String("quotations"));
}

BillingRoutes::Answer BillingRoutes::handle(const QByteArray &verb, const QStringList &segments,
                                            const QUrlQuery &query, const Json &fields) {
    const QStringList rest = segments.mid(1);
    return segments.constFirst() == QLatin1String("invoices")
               ? invoices(verb, rest, query, fields)
               : quotations(verb, rest, query, fields);
}

// ---- Related records ----------------------------------------------------------------------------

Json BillingRoutes::customerObject(const QString &id) const {
    const std::optional<Json> person = m_store.find(kBillingCustomers, id);
    if (!person)
        return Json();
    return Json{{"id", utf8(id)},
                {"name", utf8(billingPersonName(*person))},
                {"lastname", person->value("lastname", Json())},
                {"mobile_no", person->value("mobile_no", Json())},
                {"email", person->value("email", Json())},
                {"address", person->value("address", Json())}};
}

Json BillingRoutes::vehicleObject(const QString &id) const {
    const std::optional<Json> vehicle = m_store.find(kBillingVehicles, id);
    if (!vehicle)
        return Json();
    return Json{{"id", utf8(id)},
                {"model_name", utf8(billingVehicleModel(*vehicle))},
                {"modelname", utf8(billingVehicleModel(*vehicle))},
                {"number_plate", vehicle->value("number_plate", Json())}};
}

// ---- Invoices -----------------------------------------------------------------------------------

Json BillingRoutes::invoiceView(Json invoice, bool detail) const {
    const Json customer = customerObject(billingText(invoice, "customer_id"));
    if (customer.is_object()) {
        invoice["customer"] = customer;
        if (billingText(invoice, "customer_name").isEmpty())
            invoice["customer_name"] = customer["name"];
        if (billingText(invoice, "customer_mobile").isEmpty())
            invoice["customer_mobile"] = customer["mobile_no"];
    }
    if (const std::optional<Json> vehicle =
            m_store.find(kBillingVehicles, billingText(invoice, "vehicle_id")))
        invoice["vehicle"] = InvoiceDetails::vehicle(m_store, *vehicle);
    if (billingText(invoice, "invoice_for").isEmpty() && invoice.contains("job_no"))
        invoice["invoice_for"] = invoice["job_no"];
    // Invoices made elsewhere carry their grand total alone.
    if (!invoice.contains("total_amount"))
        invoice["total_amount"] = billingNumber(invoice, "grand_total");
    const double grand = billingNumber(invoice, "grand_total");
    const double paid = billingNumber(invoice, "paid_amount");
    // An invoice with nothing due is paid, whatever a seed or an older write stored.
    const bool nothingDue = Money::paise(grand) <= 0 &&
                            billingText(invoice, "payment_status_code") != QLatin1String("3");
    if (!invoice.contains("payment_status_code") || nothingDue)
        invoice["payment_status_code"] = InvoiceRecords::paidState(grand, paid);
    if (nothingDue)
        invoice["payment_status"] = InvoiceRecords::statusText(2);
    if (billingText(invoice, "payment_status").isEmpty())
        invoice["payment_status"] =
            InvoiceRecords::statusText(billingText(invoice, "payment_status_code").toLongLong());
    if (const std::optional<Json> branch =
            m_store.find(kBillingBranches, billingText(invoice, "branch_id")))
        invoice["branch_name"] = branch->value("branch_name", Json());
    invoice["taxes"] = InvoiceRecords::issuedTaxes(invoice);
    if (!detail)
        return invoice;
    invoice["garage_details"] = garageDetails(m_documents);
    if (const std::optional<Json> jobCard = InvoiceRecords::jobCardOf(m_store, invoice))
        invoice["service_details"] = InvoiceDetails::serviceDetails(m_store, *jobCard);
    if (!invoice.contains("notes"))
        invoice["notes"] = Json::array();
    return invoice;
}

BillingRoutes::Answer BillingRoutes::invoices(const QByteArray &verb, const QStringList &rest,
                                              const QUrlQuery &query, const Json &fields) {
    if (rest.isEmpty()) {
        if (verb == "GET") {
            const Json data =
                listAnswerData(m_store.list(kBillingInvoices), query,
                               [this](const Json &invoice) { return invoiceView(invoice, false); });
            return ok("Success", &data);
        }
        if (verb != "POST")
            return notAllowed();
        const InvoiceWrites::Outcome made = InvoiceWrites::create(m_store, fields);
        if (made.refusal)
            return *made.refusal;
        const Json created = invoiceView(made.invoice, true);
        return ok("Invoice created successfully", &created, 201);
    }
    const QString first = rest.at(0);
    if (first == QLatin1String("metadata") && rest.size() == 1) {
        if (verb != "GET")
            return notAllowed();
        const Json data = invoiceMetadata();
        return ok("Success", &data);
    }
    if (first == QLatin1String("templates"))
        return templates(verb, rest.mid(1), fields);
    const std::optional<Json> held = m_store.find(kBillingInvoices, first);
    if (!held)
        return refused(404, "Invoice not found");
    if (rest.size() == 2 && rest.at(1) == QLatin1String("pay"))
        return verb == "POST" ? pay(first, fields) : notAllowed();
    if (rest.size() == 2 && rest.at(1) == QLatin1String("payment-history")) {
        if (verb != "GET")
            return notAllowed();
        Json body = Json::object();
        body["status"] = true;
        body["message"] = "Success";
        body["invoice_number"] = held->value("invoice_number", Json());
        body["grand_total"] = billingNumber(*held, "grand_total");
        body["paid_amount"] = billingNumber(*held, "paid_amount");
        body["payment_records"] = held->value("payment_records", Json::array());
        return {200, body};
    }
    if (rest.size() != 1)
        return notFound();
    if (verb == "GET") {
        const Json shown = invoiceView(*held, true);
        return ok("Success", &shown);
    }
    if (verb == "DELETE") {
        InvoiceWrites::remove(m_store, first);
        return ok("Invoice deleted successfully");
    }
    if (verb != "PUT" && verb != "PATCH")
        return notAllowed();
    const InvoiceWrites::Outcome changed = InvoiceWrites::update(m_store, first, fields);
    if (changed.refusal)
        return *changed.refusal;
    const Json updated = invoiceView(changed.invoice, true);
    return ok("Invoice updated successfully", &updated);
}

BillingRoutes::Answer BillingRoutes::pay(const QString &id, const Json &fields) {
    const Json invoice = *m_store.find(kBillingInvoices, id);
    const Money::Paise amountPaise = billingPaiseOf(fields, "amount");
    const double amount = Money::number(amountPaise);
    const Money::Paise grand = billingPaiseOf(invoice, "grand_total");
    const Money::Paise paid = Money::paise(InvoiceRecords::paidOf(invoice));
    if (!(amountPaise > 0))
        return refused(422, "The amount must be greater than 0.");
    if (billingText(invoice, "payment_status_code") == QLatin1String("3"))
        return refused(422, "A canceled invoice takes no payment.");
    if (paid + amountPaise > grand && grand > 0)
        return refused(422, "The amount is more than the due amount.");
    QString number = billingText(fields, "paymentno").trimmed();
    if (InvoiceRecords::paymentNumberTaken(m_store, number))
        return refused(422, utf8(InvoiceRecords::paymentNumberTakenText(number)).c_str());
    if (number.isEmpty())
        number =
            InvoiceRecords::freshPaymentNumber(m_store, billingText(invoice, "invoice_number"));
    // The payment's method becomes the invoice's, as the program shows it after a payment.
    Json paidInvoice = invoice;
    InvoiceRecords::addPayment(
        paidInvoice, number, amount, fields.value("Payment_type", Json("Cash")),
        fields.value("Date", Json(utf8(billingDay(0)))), billingText(fields, "note"));
    m_store.update(kBillingInvoices, id, paidInvoice);
    const Json payment = paidInvoice.at("payment_records").back();
    return ok("Payment recorded successfully", &payment);
}

Json BillingRoutes::invoiceMetadata() const {
    Json customers = Json::array();
    for (const Json &person : m_store.list(kBillingCustomers))
        customers.push_back(Json{{"id", utf8(RecordStore::idText(person))},
                                 {"name", utf8(billingPersonName(person))},
                                 {"mobile_no", person.value("mobile_no", Json())}});
    // Job cards whose work is done and that have no invoice yet.
    Json completed = Json::array();
    for (const Json &jobCard : m_store.list(kBillingJobCards)) {
        if (billingText(jobCard, "done_status_code") != QLatin1String("1") ||
            jobCard.value("has_invoice", false) == true)
            continue;
        completed.push_back(Json{{"id", utf8(RecordStore::idText(jobCard))},
                                 {"job_no", jobCard.value("job_no", Json())},
                                 {"customer_id", jobCard.value("customer_id", Json())},
                                 {"customer_name", jobCard.value("customer_name", Json())},
                                 {"vehicle_id", jobCard.value("vehicle_id", Json())},
                                 {"charge", jobCard.value("charge", Json(0))}});
    }
    Json branches = Json::array();
    for (const Json &branch : m_store.list(kBillingBranches))
        branches.push_back(Json{{"id", utf8(RecordStore::idText(branch))},
                                {"branch_name", branch.value("branch_name", Json(""))}});
    Json statuses = Json::array();
    for (int code = 0; code < 4; ++code)
        statuses.push_back(Json{{"id", code},
                                {"name", InvoiceRecords::statusText(code)},
                                {"label", InvoiceRecords::statusText(code)}});
    Json types = Json::array();
    for (int code = 0; code < 3; ++code)
        types.push_back(Json{{"id", code},
                             {"code", code},
                             {"label", kInvoiceKinds[code]},
                             {"name", kInvoiceTypes[code]}});
    Json data = Json::object();
    data["next_invoice_no"] =
        utf8(billingNextNumber(m_store.list(kBillingInvoices), "invoice_number",
                               QStringLiteral("INV-%1-").arg(QDate::currentDate().year())));
    data["customers"] = customers;
    data["completed_services"] = completed;
    data["taxes"] = billingArray(m_store.list(kBillingTaxes));
    data["branches"] = branches;
    data["payment_statuses"] = statuses;
    data["invoice_types"] = types;
    return data;
}

BillingRoutes::Answer BillingRoutes::templates(const QByteArray &verb, const QStringList &rest,
                                               const Json &fields) {
    if (rest.isEmpty()) {
        if (verb != "GET")
            return notAllowed();
        Json list = Json::array();
        for (const Json &layout : m_store.list(kInvoiceTemplates))
            list.push_back(Json{{"id", utf8(RecordStore::idText(layout))},
                                {"name", layout.value("name", Json(""))},
                                {"image_url", layout.value("image", Json())}});
        const Json data =
            Json{{"selected_template", utf8(m_selectedTemplate)}, {"templates", list}};
        return ok("Success", &data);
    }
    if (rest.size() != 1 || rest.at(0) != QLatin1String("update"))
        return notFound();
    if (verb != "POST")
        return notAllowed();
    const QString chosen = billingText(fields, "invoice_template");
    if (!m_store.find(kInvoiceTemplates, chosen))
        return refused(422, "The selected template is invalid.");
    m_selectedTemplate = chosen;
    Answer answer = ok("Invoice template updated successfully");
    answer.body["code"] = 200;
    return answer;
}

// ---- Quotations ---------------------------------------------------------------------------------

Json BillingRoutes::quotationView(Json quotation) const {
    const Json customer = customerObject(billingText(quotation, "customer_id"));
    if (customer.is_object()) {
        quotation["customer"] = customer;
        quotation["customer_name"] = customer["name"];
    }
    const Json vehicle = vehicleObject(billingText(quotation, "vehicle_id"));
    if (vehicle.is_object()) {
        quotation["vehicle"] = vehicle;
        quotation["vehicle_name"] = vehicle["model_name"];
        quotation["number_plate"] = vehicle["number_plate"];
    }
    if (const std::optional<Json> branch =
            m_store.find(kBillingBranches, billingText(quotation, "branch_id")))
        quotation["branch_name"] = branch->value("branch_name", Json());
    if (const std::optional<Json> profile = m_documents.get(kGeneralSettingsDocument))
        quotation["garage_details"] = *profile;
    return quotation;
}

// The status page joins "name" and "lastname": the customer's first name goes under "name".
Json quotationCustomer(Json customer) {
    if (customer.is_object() && customer["lastname"].is_string()) {
        const QString full = billingText(customer, "name");
        const QString last = billingText(customer, "lastname");
        if (full.endsWith(QLatin1Char(' ') + last))
            customer["name"] = utf8(full.left(full.size() - last.size() - 1));
    }
    return customer;
}

Json BillingRoutes::statusDetails(const Json &quotation) const {
    const Json vehicle = vehicleObject(billingText(quotation, "vehicle_id"));
    const Json customer = customerObject(billingText(quotation, "customer_id"));
    Json data = Json::object();
    data["vehical"] = vehicle.is_object() ? Json{{"modelname", vehicle["modelname"]},
                                                 {"number_plate", vehicle["number_plate"]}}
                                          : Json();
    Json service = Json::object();
    for (const char *key : {"service_category", "service_type", "detail", "charge", "job_no"})
        service[key] = quotation.value(key, Json());
    data["tbl_services"] = service;
    data["customer"] = quotationCustomer(customer);
    data["status"] = quotation.value("status", Json("Pending"));
    if (const std::optional<Json> profile = m_documents.get(kGeneralSettingsDocument))
        data["logo"] = Json{{"system_name", profile->value("system_name", Json())},
                            {"email", profile->value("email", Json())},
                            {"phone_number", profile->value("phone_number", Json())},
                            {"address", profile->value("address", Json())}};
    return data;
}

BillingRoutes::Answer BillingRoutes::quotations(const QByteArray &verb, const QStringList &rest,
                                                const QUrlQuery &query, const Json &fields) {
    const auto write = [this, &fields](Json quotation) {
        const QString title = billingText(fields, "title");
        const double charge = Money::number(billingPaiseOf(fields, "charge"));
        quotation["detail"] = fields.value("details", Json(utf8(title)));
        quotation["service_type"] = fields.value("service_type", Json("paid"));
        quotation["service_category"] = fields.value("repair_cat", Json("General Repair"));
        quotation["charge"] = charge;
        quotation["grand_total"] = charge;
        quotation["items"] = Json::array(
            {Json{{"description", utf8(title)}, {"qty", 1}, {"rate", charge}, {"amount", charge}}});
        return quotation;
    };
    if (rest.isEmpty()) {
        if (verb == "GET") {
            const Json data =
                listAnswerData(m_store.list(kBillingQuotations), query,
                               [this](const Json &quotation) { return quotationView(quotation); });
            return ok("Success", &data);
        }
        if (verb != "POST")
            return notAllowed();
        const QString customer = billingText(fields, "Customername");
        const QString vehicle = billingText(fields, "vehicalname");
        if (!m_store.find(kBillingCustomers, customer))
            return refused(422, "The selected customer is invalid.");
        if (!m_store.find(kBillingVehicles, vehicle))
            return refused(422, "The selected vehicle is invalid.");
        const int year = QDate::currentDate().year();
        const QList<Json> held = m_store.list(kBillingQuotations);
        Json quotation = Json::object();
        quotation["quotation_no"] =
            utf8(billingNextNumber(held, "quotation_no", QStringLiteral("QUO-%1-").arg(year)));
        quotation["job_no"] =
            utf8(billingNextNumber(held, "job_no", QStringLiteral("QJOB-%1-").arg(year)));
        quotation["customer_id"] = utf8(customer);
        quotation["vehicle_id"] = utf8(vehicle);
        quotation["branch_id"] = utf8(billingText(fields, "branch"));
        quotation["date"] = fields.value("date", Json(utf8(billingDay(0))));
        quotation["status"] = "Pending";
        quotation["status_code"] = 0;
        const Json created = quotationView(m_store.create(kBillingQuotations, write(quotation)));
        return ok("Quotation created successfully", &created, 201);
    }
    const QString first = rest.at(0);
    if (first == QLatin1String("metadata") && rest.size() == 1) {
        if (verb != "GET")
            return notAllowed();
        const Json data = quotationMetadata();
        return ok("Success", &data);
    }
    const std::optional<Json> held = m_store.find(kBillingQuotations, first);
    if (!held)
        return refused(404, "Quotation not found");
    if (rest.size() == 2 && rest.at(1) == QLatin1String("status-details")) {
        if (verb != "GET")
            return notAllowed();
        const Json data = statusDetails(*held);
        return ok("Success", &data);
    }
    if (rest.size() == 2 && rest.at(1) == QLatin1String("status-save")) {
        if (verb != "POST")
            return notAllowed();
        const QString code = billingText(fields, "status");
        if (code != QLatin1String("0") && code != QLatin1String("1") && code != QLatin1String("2"))
            return refused(422, "The status must be 0, 1 or 2.");
        const char *const words[] = {"Pending", "Approved", "Rejected"};
        m_store.update(kBillingQuotations, first,
                       Json{{"status_code", code.toInt()}, {"status", words[code.toInt()]}});
        return ok("Quotation status updated successfully");
    }
    if (rest.size() != 1)
        return notFound();
    if (verb == "GET") {
        const Json shown = quotationView(*held);
        return ok("Success", &shown);
    }
    if (verb == "DELETE") {
        m_store.remove(kBillingQuotations, first);
        return ok("Quotation deleted successfully");
    }
    if (verb != "PUT" && verb != "PATCH")
        return notAllowed();
    const Json updated =
        quotationView(*m_store.update(kBillingQuotations, first, write(Json::object())));
    return ok("Quotation updated successfully", &updated);
}

Json BillingRoutes::quotationMetadata() const {
    Json customers = Json::array();
    for (const Json &person : m_store.list(kBillingCustomers))
        customers.push_back(Json{{"id", utf8(RecordStore::idText(person))},
                                 {"name", utf8(billingPersonName(person))}});
    Json vehicles = Json::array();
    for (const Json &vehicle : m_store.list(kBillingVehicles))
        vehicles.push_back(Json{{"id", utf8(RecordStore::idText(vehicle))},
                                {"customer_id", vehicle.value("customer_id", Json())},
                                {"name", utf8(billingVehicleModel(vehicle))},
                                {"model_name", utf8(billingVehicleModel(vehicle))},
                                {"number_plate", vehicle.value("number_plate", Json())}});
    Json categories = Json::array();
    int id = 0;
    for (const char *name : {"General Repair", "Periodic Maintenance", "Brake Overhaul",
                             "Engine Diagnostics", "Electrical & AC Repair", "Denting & Painting"})
        categories.push_back(Json{{"id", ++id}, {"repair_category_name", name}});
    Json data = Json::object();
    data["next_quotation_no"] =
        utf8(billingNextNumber(m_store.list(kBillingQuotations), "quotation_no",
                               QStringLiteral("QUO-%1-").arg(QDate::currentDate().year())));
    data["customers"] = customers;
    data["vehicles"] = vehicles;
    data["repair_categories"] = categories;
    data["taxes"] = billingArray(m_store.list(kBillingTaxes));
    return data;
}

// ---- Seeds --------------------------------------------------------------------------------------

namespace {

// One seeded invoice: who, what, when and how far it is paid.
struct SeedInvoice {
    const char *customer;
    const char *vehicle;
    const char *branch;
    const char *jobNo;
    int type;
    int status;
    int daysAgo;
    double discount;
    const char *taxId; // one of the seeded tax rates, or empty
    double taxRate;
    const char *lines; // JSON list of {description, qty, rate}
    const char *method;
};

const SeedInvoice kSeedInvoices[] = {
    {"1", "1", "1", "JC-1001", 0, 2, 40, 0, "1", 18,
     R"j([{"description": "Periodic service", "qty": 1, "rate": 2500},
         {"description": "Engine oil 5W-30", "qty": 4, "rate": 450}])j",
     "UPI"},
    {"3", "2", "2", "JC-1002", 0, 1, 35, 5, "1", 18,
     R"j([{"description": "Brake pads (front)", "qty": 1, "rate": 3200},
         {"description": "Labour", "qty": 2, "rate": 600}])j",
     "Cash"},
    {"2", "5", "1", "JC-1003", 0, 0, 30, 0, "3", 5,
     R"j([{"description": "AC gas refill", "qty": 1, "rate": 1800}])j", "Credit Card"},
    {"1", "4", "1", "", 1, 2, 28, 0, "2", 28,
     R"j([{"description": "Helmet (ISI)", "qty": 1, "rate": 2200},
         {"description": "Riding gloves", "qty": 1, "rate": 900}])j",
     "Cash"},
    {"3", "3", "2", "JC-1004", 0, 3, 25, 0, "", 0,
     R"j([{"description": "Chain sprocket kit", "qty": 1, "rate": 2600}])j", "Cash"},
    {"2", "6", "1", "", 2, 2, 21, 0, "3", 5,
     R"j([{"description": "Spark plug", "qty": 2, "rate": 250},
         {"description": "Air filter", "qty": 1, "rate": 390}])j",
     "UPI"},
    {"3", "7", "2", "JC-1005", 0, 1, 18, 10, "1", 18,
     R"j([{"description": "Suspension overhaul", "qty": 1, "rate": 7800},
         {"description": "Wheel alignment", "qty": 1, "rate": 900}])j",
     "Bank Transfer"},
    {"1", "9", "1", "", 1, 0, 14, 0, "2", 28,
     R"j([{"description": "Alloy wheel set", "qty": 1, "rate": 24000}])j", "Debit Card"},
    {"2", "10", "1", "JC-1006", 0, 2, 10, 0, "1", 18,
     R"j([{"description": "Clutch plate", "qty": 1, "rate": 5400},
         {"description": "Labour", "qty": 3, "rate": 600}])j",
     "UPI"},
    {"3", "8", "2", "", 2, 1, 7, 0, "3", 5,
     R"j([{"description": "Battery 65Ah", "qty": 1, "rate": 6800}])j", "Cash"},
    {"1", "1", "1", "JC-1007", 0, 0, 3, 0, "1", 18,
     R"j([{"description": "Denting and painting (door)", "qty": 1, "rate": 6500}])j", "Cash"},
    {"2", "5", "1", "", 1, 3, 1, 0, "", 0,
     R"j([{"description": "Seat covers", "qty": 1, "rate": 3500}])j", "Credit Card"},
    // A counter sale whose tax ends in half a paisa: 5 % of 84.50 is 4.225, billed as 4.23.
    {"1", "4", "1", "", 1, 0, 0, 0, "3", 5,
     R"j([{"description": "Brake fluid DOT 4 (250 ml)", "qty": 1, "rate": 84.50}])j", "UPI"},
};

// One seeded quotation.
struct SeedQuotation {
    const char *customer;
    const char *vehicle;
    const char *branch;
    int status;
    int dayOffset;
    const char *category;
    const char *serviceType;
    const char *title;
    double charge;
};

const SeedQuotation kSeedQuotations[] = {
    {"1", "1", "1", 0, -12, "Periodic Maintenance", "paid", "40,000 km service", 6200},
    {"3", "2", "2", 1, -10, "Brake Overhaul", "paid", "Brake discs and pads", 9800},
    {"2", "5", "1", 2, -9, "Engine Diagnostics", "paid", "Engine misfire check", 1500},
    {"3", "3", "2", 0, -7, "General Repair", "free", "Free service (warranty)", 0},
    {"1", "4", "1", 1, -5, "General Repair", "paid", "Clutch cable and levers", 1350},
    {"2", "6", "1", 0, -3, "Periodic Maintenance", "paid", "Scooter service", 1100},
    {"3", "7", "2", 2, -2, "Denting & Painting", "paid", "Bumper repaint", 7400},
    {"3", "8", "2", 1, -1, "Electrical & AC Repair", "paid", "AC compressor", 18500},
    {"1", "9", "1", 0, 0, "Brake Overhaul", "paid", "Rear drum service", 2300},
    {"2", "10", "1", 0, 2, "Engine Diagnostics", "paid", "Turbo whistle check", 2800},
};

} // namespace

void BillingRoutes::seed(RecordStore &store) {
    store.ensureCollection(kInvoiceTemplates);
    if (store.list(kInvoiceTemplates).isEmpty()) {
        store.create(kInvoiceTemplates,
                     Json{{"id", "serviceinvoicemodel"}, {"name", "Default Template"}}, true);
        for (int n = 1; n <= 20; ++n)
            store.create(kInvoiceTemplates,
                         Json{{"id", utf8(QStringLiteral("invoice_%1").arg(n))},
                              {"name", utf8(QStringLiteral("Invoice Format %1").arg(n))}},
                         true);
    }

    const QList<Json> held = store.list(kBillingInvoices);
    // Invoices seeded elsewhere carry no lines; these do.
    const bool invoicesSeeded = std::any_of(held.cbegin(), held.cend(), [](const Json &invoice) {
        return invoice.contains("items") && invoice.contains("type_code");
    });
    if (!invoicesSeeded) {
        store.ensureCollection(kBillingInvoices);
        int number = 1;
        for (const SeedInvoice &spec : kSeedInvoices) {
            Json invoice = Json::object();
            invoice["invoice_number"] = utf8(QStringLiteral("INV-%1-%2")
                                                 .arg(QDate::currentDate().year())
                                                 .arg(number++, 4, 10, QLatin1Char('0')));
            invoice["invoice_for"] = spec.jobNo;
            invoice["customer_id"] = spec.customer;
            invoice["vehicle_id"] = spec.vehicle;
            invoice["branch_id"] = spec.branch;
            invoice["date"] = utf8(billingDay(-spec.daysAgo));
            Json items = Json::array();
            for (Json line : Json::parse(spec.lines)) {
                line["amount"] = MoneyJson::number(
                    Money::times(billingPaiseOf(line, "rate"), MoneyJson::decimal(line["qty"])));
                items.push_back(line);
            }
            invoice["items"] = items;
            invoice["discount"] = spec.discount;
            invoice["total_amount"] = InvoiceRecords::linesTotal(items);
            invoice["Tax"] = *spec.taxId ? Json::array({spec.taxId}) : Json::array();
            // The tax rates are seeded after the invoices: the seed names its rate.
            const Money::Bill bill =
                Money::bill(Money::paise(InvoiceRecords::linesTotal(items)),
                            Money::decimal(double(spec.discount)).value_or(Money::Decimal{}),
                            {Money::decimal(double(spec.taxRate)).value_or(Money::Decimal{})});
            const double grand = Money::number(bill.grand);
            invoice["grand_total"] = grand;
            invoice["paid_amount"] = 0.0;
            invoice["payment_status_code"] = spec.status;
            invoice["payment_status"] = InvoiceRecords::statusText(spec.status);
            invoice["payment_type"] = spec.method;
            invoice["type_code"] = spec.type;
            invoice["type"] = kInvoiceTypes[spec.type];
            invoice["details"] = spec.type == 0 ? "Workshop service" : "Counter sale";
            invoice["payment_records"] = Json::array();
            // Paid in full, or an advance of about two fifths, on the day of the invoice.
            const double paid =
                spec.status == 2 ? grand
                : spec.status == 1
                    ? Money::number(Money::wholeRupees(Money::percentOf(bill.grand, {40, 0})))
                    : 0.0;
            if (paid > 0)
                InvoiceRecords::addPayment(invoice, QStringLiteral("PAY-%1").arg(number), paid,
                                           Json(spec.method), invoice["date"],
                                           spec.status == 2 ? QStringLiteral("Paid in full")
                                                            : QStringLiteral("Advance"));
            invoice["notes"] = Json::array();
            store.create(kBillingInvoices, invoice);
        }
    }

    const QList<Json> quotations = store.list(kBillingQuotations);
    const bool quotationsSeeded =
        std::any_of(quotations.cbegin(), quotations.cend(),
                    [](const Json &quotation) { return quotation.contains("status_code"); });
    if (quotationsSeeded)
        return;
    store.ensureCollection(kBillingQuotations);
    const char *const words[] = {"Pending", "Approved", "Rejected"};
    const int year = QDate::currentDate().year();
    int number = 1;
    for (const SeedQuotation &spec : kSeedQuotations) {
        Json quotation = Json::object();
        quotation["quotation_no"] =
            utf8(QStringLiteral("QUO-%1-%2").arg(year).arg(number, 4, 10, QLatin1Char('0')));
        quotation["job_no"] =
            utf8(QStringLiteral("QJOB-%1-%2").arg(year).arg(number, 4, 10, QLatin1Char('0')));
        ++number;
        quotation["customer_id"] = spec.customer;
        quotation["vehicle_id"] = spec.vehicle;
        quotation["branch_id"] = spec.branch;
        quotation["date"] = utf8(billingDay(spec.dayOffset));
        quotation["status"] = words[spec.status];
        quotation["status_code"] = spec.status;
        quotation["service_category"] = spec.category;
        quotation["service_type"] = spec.serviceType;
        quotation["detail"] = spec.title;
        quotation["charge"] = spec.charge;
        quotation["grand_total"] = spec.charge;
        quotation["items"] = Json::array({Json{{"description", spec.title},
                                               {"qty", 1},
                                               {"rate", spec.charge},
                                               {"amount", spec.charge}}});
        store.create(kBillingQuotations, quotation);
    }
}
