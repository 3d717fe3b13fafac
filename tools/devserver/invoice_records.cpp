#include "invoice_records.h"

#include "record_store.h"
#include "route_answers.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kRecordsInvoices = QStringLiteral("/invoices");
const QString kRecordsTaxes = QStringLiteral("/tax-rates");

// The first present, non-null value of the keys.
const Json *recordsFirstOf(const Json &object, std::initializer_list<const char *> keys) {
    for (const char *key : keys) {
        const auto it = object.find(key);
        if (it != object.end() && !it->is_null())
            return &*it;
    }
    return nullptr;
}

QString recordsTextAt(const Json &object, std::initializer_list<const char *> keys) {
    const Json *value = recordsFirstOf(object, keys);
    return value ? textOf(*value) : QString();
}

double recordsAmountAt(const Json &object, std::initializer_list<const char *> keys) {
    const Json *value = recordsFirstOf(object, keys);
    return value ? InvoiceRecords::amountOf(*value) : 0.0;
}

Json recordsLine(const QString &description, qint64 quantity, double rate) {
    return Json{{"description", utf8(description)},
                {"qty", quantity},
                {"rate", InvoiceRecords::paise(rate)},
                {"amount", InvoiceRecords::paise(double(quantity) * rate)}};
}

Json recordsPartLine(const Json &line) {
    const Json *quantity = recordsFirstOf(line, {"quantity", "qty"});
    const qint64 count =
        std::max<qint64>(1, qint64(quantity ? InvoiceRecords::amountOf(*quantity) : 1));
    Json out =
        recordsLine(recordsTextAt(line, {"product_name", "productName", "service_name", "name"}),
                    count, recordsAmountAt(line, {"price", "unitPrice", "unit_price", "charge"}));
    if (const Json *product = recordsFirstOf(line, {"product_id", "productId"}))
        out["product_id"] = utf8(textOf(*product));
    return out;
}

Json recordsLabourLine(const Json &line) {
    return recordsLine(recordsTextAt(line, {"description", "service_name", "comment"}), 1,
                       recordsAmountAt(line, {"charge", "total_price", "price"}));
}

bool recordsHoldsNumber(const Json &record, const char *key, const QString &number) {
    const auto it = record.find(key);
    return it != record.end() && !it->is_null() &&
           textOf(*it).trimmed().compare(number, Qt::CaseInsensitive) == 0;
}

} // namespace

namespace InvoiceRecords {

double paise(double amount) {
    return std::round(amount * 100.0) / 100.0;
}

double amountOf(const Json &value) {
    if (value.is_number())
        return value.get<double>();
    if (!value.is_string())
        return 0.0;
    bool ok = false;
    const double number = textOf(value).trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0.0;
}

Json jobCardLines(const Json &jobCard) {
    Json lines = Json::array();
    for (const char *key : {"products", "partsUsed"}) {
        const auto it = jobCard.find(key);
        if (it == jobCard.end() || !it->is_array())
            continue;
        for (const Json &line : *it) {
            if (line.is_object())
                lines.push_back(recordsPartLine(line));
        }
        break;
    }
    if (const auto it = jobCard.find("laborItems"); it != jobCard.end() && it->is_array()) {
        for (const Json &line : *it) {
            if (line.is_object())
                lines.push_back(recordsLabourLine(line));
        }
    }
    for (const char *key : {"service_details", "service_detail"}) {
        const auto it = jobCard.find(key);
        if (it == jobCard.end() || !it->is_array())
            continue;
        for (const Json &line : *it) {
            if (!line.is_object())
                continue;
            const QString type = recordsTextAt(line, {"type"}).toLower();
            const bool part = type == QLatin1String("part") || type == QLatin1String("product");
            lines.push_back(part ? recordsPartLine(line) : recordsLabourLine(line));
        }
        break;
    }
    const double charge = recordsAmountAt(jobCard, {"charge"});
    if (lines.empty() && charge > 0) {
        QString title = recordsTextAt(jobCard, {"title"});
        if (title.isEmpty())
            title = QStringLiteral("Workshop General Labor & Diagnostic");
        lines.push_back(recordsLine(title, 1, charge));
    }
    return lines;
}

double linesTotal(const Json &lines) {
    double total = 0;
    if (lines.is_array()) {
        for (const Json &line : lines)
            total += recordsAmountAt(line, {"amount"});
    }
    return paise(total);
}

Json taxIds(const Json &sent) {
    Json ids = Json::array();
    const auto add = [&ids](const Json &id) {
        const QString text = textOf(id).trimmed();
        if (!text.isEmpty() && (id.is_string() || id.is_number()))
            ids.push_back(utf8(text));
    };
    if (sent.is_array()) {
        for (const Json &id : sent)
            add(id);
    } else {
        add(sent);
    }
    return ids;
}

Json appliedTaxes(const RecordStore &store, const Json &invoice) {
    const double total = recordsAmountAt(invoice, {"total_amount"});
    const double discounted = total - total * recordsAmountAt(invoice, {"discount"}) / 100.0;
    Json taxes = Json::array();
    const auto ids = invoice.find("Tax");
    if (ids == invoice.end() || !ids->is_array())
        return taxes;
    for (const Json &id : *ids) {
        const std::optional<Json> rate = store.find(kRecordsTaxes, textOf(id));
        if (!rate)
            continue;
        const Json *percent = recordsFirstOf(*rate, {"tax", "tax_percent", "rate"});
        Json tax = Json::object();
        tax["id"] = utf8(RecordStore::idText(*rate));
        tax["tax_name"] = utf8(recordsTextAt(*rate, {"taxname", "tax_name", "name"}));
        tax["tax_percent"] = percent ? *percent : Json(0);
        tax["tax_amount"] = paise(discounted * (percent ? amountOf(*percent) : 0.0) / 100.0);
        taxes.push_back(tax);
    }
    return taxes;
}

bool invoiceNumberTaken(const RecordStore &store, const QString &number, const QString &exceptId) {
    const QString wanted = number.trimmed();
    if (wanted.isEmpty())
        return false;
    const QList<Json> invoices = store.list(kRecordsInvoices);
    return std::any_of(invoices.cbegin(), invoices.cend(), [&](const Json &invoice) {
        return RecordStore::idText(invoice) != exceptId &&
               recordsHoldsNumber(invoice, "invoice_number", wanted);
    });
}

bool paymentNumberTaken(const RecordStore &store, const QString &number) {
    const QString wanted = number.trimmed();
    if (wanted.isEmpty())
        return false;
    for (const Json &invoice : store.list(kRecordsInvoices)) {
        if (recordsHoldsNumber(invoice, "payment_number", wanted))
            return true;
        const auto records = invoice.find("payment_records");
        if (records == invoice.end() || !records->is_array())
            continue;
        for (const Json &payment : *records) {
            if (payment.is_object() && recordsHoldsNumber(payment, "payment_number", wanted))
                return true;
        }
    }
    return false;
}

QString invoiceNumberTakenText(const QString &number) {
    return QStringLiteral("The invoice number %1 has already been taken.").arg(number.trimmed());
}

QString paymentNumberTakenText(const QString &number) {
    return QStringLiteral("The payment number %1 has already been taken.").arg(number.trimmed());
}

} // namespace InvoiceRecords
