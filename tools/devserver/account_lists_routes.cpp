#include "accounts_routes.h"

#include "record_store.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString kTaxRateList = QStringLiteral("/tax-rates");
const QString kPaymentMethodList = QStringLiteral("/payment-methods");
const QString kReceiptInvoices = QStringLiteral("/invoices");
const QString kReceiptCustomers = QStringLiteral("/users/customers");

QString fieldText(const Json &fields, const char *key) {
    const auto it = fields.find(key);
    return it == fields.end() ? QString() : textOf(*it).trimmed();
}

// A stored record as the program reads it: the tax form's `taxrate` is kept as `taxname`.
std::optional<Json> taxRateOf(const Json &fields, QString *problem) {
    const QString name = fieldText(fields, "taxrate");
    const QString rate = fieldText(fields, "tax");
    bool ok = false;
    const double value = rate.toDouble(&ok);
    if (name.isEmpty()) {
        *problem = QStringLiteral("The tax name is required.");
        return std::nullopt;
    }
    if (!ok || !std::isfinite(value) || value < 0 || value > 100) {
        *problem = QStringLiteral("The tax rate must be a number from 0 to 100.");
        return std::nullopt;
    }
    Json record = Json::object();
    record["taxname"] = utf8(name);
    record["tax"] = utf8(rate);
    record["tax_number"] = utf8(fieldText(fields, "tax_number"));
    return record;
}

std::optional<Json> paymentMethodOf(const Json &fields, QString *problem) {
    const QString name = fieldText(fields, "payment");
    if (name.isEmpty()) {
        *problem = QStringLiteral("The payment type is required.");
        return std::nullopt;
    }
    return Json{{"payment", utf8(name)}};
}

QList<Json> inIdOrder(QList<Json> records) {
    std::stable_sort(records.begin(), records.end(), [](const Json &a, const Json &b) {
        return RecordStore::idText(a).toLongLong() < RecordStore::idText(b).toLongLong();
    });
    return records;
}

const char *const kSeedTaxRates = R"json([
  {"id": "1", "taxname": "GST 18%", "tax": "18", "tax_number": "27AAPFU0939F1ZV"},
  {"id": "2", "taxname": "GST 28%", "tax": "28", "tax_number": "27AAPFU0939F1ZV"},
  {"id": "3", "taxname": "GST 5%", "tax": "5"},
  {"id": "4", "taxname": "GST 12%", "tax": "12", "tax_number": "27AAPFU0939F1ZV"},
  {"id": "5", "taxname": "GST Exempt", "tax": "0"}
])json";

const char *const kSeedPaymentMethods = R"json([
  {"id": "1", "payment": "Cash"}, {"id": "2", "payment": "UPI"},
  {"id": "3", "payment": "Credit / Debit Card"}, {"id": "4", "payment": "Bank Transfer (NEFT)"}
])json";

} // namespace

// The masters and receipts of the accounts area.

void AccountsRoutes::keepLists(RecordStore &store) {
    for (const QString &collection : {kTaxRateList, kPaymentMethodList})
        store.ensureCollection(collection);
}

bool AccountsRoutes::ownsList(const QStringList &segments) {
    if (segments.isEmpty())
        return false;
    const QString &first = segments.constFirst();
    return first == QLatin1String("tax-rates") || first == QLatin1String("payment-methods") ||
           (segments.size() == 2 && first == QLatin1String("invoices") &&
            segments.at(1) == QLatin1String("payment"));
}

AccountsRoutes::Answer AccountsRoutes::lists(const QByteArray &verb, const QStringList &segments,
                                             const Json &fields) {
    const QString &first = segments.constFirst();
    if (first == QLatin1String("invoices")) {
        if (verb != "GET")
            return notAllowed();
        const Json list = payments();
        return ok("Success", &list);
    }
    const QString collection =
        first == QLatin1String("tax-rates") ? kTaxRateList : kPaymentMethodList;
    return master(collection, verb, segments.mid(1), fields);
}

AccountsRoutes::Answer AccountsRoutes::master(const QString &collection, const QByteArray &verb,
                                              const QStringList &rest, const Json &fields) {
    if (rest.size() > 1)
        return notFound();
    const std::optional<QString> id = rest.isEmpty() ? std::nullopt : std::optional(rest.first());
    if (id && !m_store.find(collection, *id))
        return notFound();
    if (verb == "GET") {
        if (id) {
            const Json record = *m_store.find(collection, *id);
            return ok(nullptr, &record);
        }
        Json list = Json::array();
        for (const Json &record : inIdOrder(m_store.list(collection)))
            list.push_back(record);
        return ok("Success", &list);
    }
    if (verb == "DELETE") {
        if (!id)
            return notAllowed();
        m_store.remove(collection, *id);
        return ok("Deleted successfully");
    }
    if (verb != "POST" && verb != "PUT" && verb != "PATCH")
        return notAllowed();
    QString problem;
    const std::optional<Json> record = collection == kTaxRateList
                                           ? taxRateOf(fields, &problem)
                                           : paymentMethodOf(fields, &problem);
    if (!record)
        return refused(422, problem.toUtf8().constData());
    if (!id) {
        const Json created = m_store.create(collection, *record);
        return ok("Created successfully", &created, 201);
    }
    const Json updated = *m_store.update(collection, *id, *record);
    return ok("Updated successfully", &updated);
}

Json AccountsRoutes::payments() const {
    QList<Json> receipts;
    for (const Json &invoice : m_store.list(kReceiptInvoices)) {
        const auto records = invoice.find("payment_records");
        if (records == invoice.end() || !records->is_array())
            continue;
        QString customer = fieldText(invoice, "customer_name");
        if (customer.isEmpty()) {
            if (const std::optional<Json> person =
                    m_store.find(kReceiptCustomers, fieldText(invoice, "customer_id"))) {
                customer = (fieldText(*person, "firstname") + QLatin1Char(' ') +
                            fieldText(*person, "lastname"))
                               .trimmed();
                if (customer.isEmpty())
                    customer = fieldText(*person, "name");
            }
        }
        const QString invoiceId = RecordStore::idText(invoice);
        for (const Json &payment : *records) {
            if (!payment.is_object())
                continue;
            Json receipt = Json::object();
            receipt["id"] = utf8(invoiceId + QLatin1Char('-') + fieldText(payment, "id"));
            receipt["invoice_number"] = invoice.value("invoice_number", Json(""));
            receipt["customer_name"] = utf8(customer);
            receipt["payment_date"] = payment.value("payment_date", Json(""));
            receipt["paid_amount"] = payment.value("amount", Json(0));
            receipt["payment_method"] = payment.value("payment_type", Json("Cash"));
            receipt["reference_number"] = payment.value("payment_number", Json(""));
            receipt["note"] = payment.value("note", Json(""));
            receipt["status"] = "Success";
            receipts.append(receipt);
        }
    }
    std::stable_sort(receipts.begin(), receipts.end(), [](const Json &a, const Json &b) {
        return fieldText(a, "payment_date") > fieldText(b, "payment_date");
    });
    Json list = Json::array();
    for (const Json &receipt : receipts)
        list.push_back(receipt);
    return list;
}

void AccountsRoutes::seedLists(RecordStore &store) {
    const std::pair<const QString *, const char *> seeds[] = {
        {&kTaxRateList, kSeedTaxRates}, {&kPaymentMethodList, kSeedPaymentMethods}};
    for (const auto &[collection, records] : seeds) {
        if (!store.list(*collection).isEmpty())
            continue;
        for (const Json &record : Json::parse(records))
            store.create(*collection, record, true);
    }
}
