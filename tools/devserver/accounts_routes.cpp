#include "accounts_routes.h"

#include "money_json.h"
#include "record_store.h"

#include <QDate>
#include <QMap>
#include <QString>

#include <cmath>
#include <optional>

namespace {

const QString kIncome = QStringLiteral("/income");
const QString kExpense = QStringLiteral("/expense");
const QString kAccountsBranches = QStringLiteral("/branch");
const QString kAccountsMethods = QStringLiteral("/payment-methods");
const QString kAccountsInvoices = QStringLiteral("/invoices");

// A value's text: strings as they are, numbers in decimal, anything else empty.
QString accountsText(const Json &value) {
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    if (value.is_number())
        return QString::number(value.get<double>());
    return {};
}

QString accountsField(const Json &object, const char *key) {
    const auto it = object.find(key);
    return it == object.end() ? QString() : accountsText(*it);
}

// The value under `key`, or the first element of the one-item list the forms send there.
const Json *accountsValue(const Json &fields, const char *key) {
    const auto it = fields.find(key);
    if (it == fields.end() || it->is_null())
        return nullptr;
    if (it->is_array())
        return it->empty() ? nullptr : &it->front();
    return &*it;
}

std::optional<double> accountsAmount(const Json *value) {
    if (!value)
        return std::nullopt;
    if (value->is_number())
        return value->get<double>();
    bool ok = false;
    const double number = accountsText(*value).trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

QString statusName(const Json &value) {
    const QString text = accountsText(value).trimmed();
    if (text == QLatin1String("2"))
        return QStringLiteral("Paid");
    if (text == QLatin1String("1"))
        return QStringLiteral("Partial");
    if (text == QLatin1String("0"))
        return QStringLiteral("Unpaid");
    return text;
}

// Oldest first: each seed is stored as it comes and the list answers newest first.
const char *const kSeedIncomes = R"json([
  {"main_label": "Service bill - Maruti Swift", "customer_name": "Rahul Deshmukh", "amount": 4850, "payment_type": "UPI", "status": "Paid"},
  {"main_label": "Counter parts sale", "customer_name": "Sneha Kulkarni", "amount": 1200, "payment_type": "Cash", "status": "Paid"},
  {"main_label": "Scrap battery sale", "amount": 650, "payment_type": "Cash", "status": "Paid"},
  {"main_label": "Service bill - Royal Enfield Classic", "customer_name": "Arjun Patil", "amount": 3200, "payment_type": "Card", "status": "Paid"},
  {"main_label": "Wheel alignment", "customer_name": "Priya Nair", "amount": 900, "payment_type": "UPI", "status": "Paid"},
  {"main_label": "Service bill - Hyundai Creta", "customer_name": "Vikram Joshi", "amount": 7600, "payment_type": "Net Banking", "status": "Partial"},
  {"main_label": "Engine oil top-up", "customer_name": "Kavya Reddy", "amount": 850, "payment_type": "Cash", "status": "Paid"},
  {"main_label": "Denting and painting", "customer_name": "Suresh Gowda", "amount": 12500, "payment_type": "UPI", "status": "Paid"},
  {"main_label": "Service bill - Honda Activa", "customer_name": "Meera Iyer", "amount": 1450, "payment_type": "Cash", "status": "Paid"},
  {"main_label": "Scrap metal sale", "amount": 2300, "payment_type": "Cash", "status": "Paid"},
  {"main_label": "Service bill - Tata Nexon", "customer_name": "Aniket Shinde", "amount": 6900, "payment_type": "Card", "status": "Paid"},
  {"main_label": "Tyre replacement", "customer_name": "Rohan Kulkarni", "amount": 8400, "payment_type": "UPI", "status": "Unpaid"},
  {"main_label": "AC gas refill", "customer_name": "Deepa Hegde", "amount": 2200, "payment_type": "UPI", "status": "Paid"},
  {"main_label": "Service bill - Bajaj Pulsar", "customer_name": "Manoj Pawar", "amount": 1750, "payment_type": "Cash", "status": "Paid"},
  {"main_label": "Insurance claim settlement", "customer_name": "Nikhil Rao", "amount": 18500, "payment_type": "Net Banking", "status": "Paid"},
  {"main_label": "Counter parts sale", "customer_name": "Pooja Jadhav", "amount": 980, "payment_type": "Cash", "status": "Paid"},
  {"main_label": "Service bill - Mahindra XUV700", "customer_name": "Sanjay Bhat", "amount": 9800, "payment_type": "Card", "status": "Partial"},
  {"main_label": "Battery replacement", "customer_name": "Anjali Deshpande", "amount": 5600, "payment_type": "UPI", "status": "Paid"}
])json";

const char *const kSeedExpenses = R"json([
  {"main_label": "Electricity bill", "expense_entry": "MSEDCL bill", "amount": 4200, "payment_type": "Net Banking", "status": "Paid"},
  {"main_label": "Workshop rent", "expense_entry": "Rent - Pune Main", "amount": 12000, "payment_type": "Net Banking", "status": "Paid"},
  {"main_label": "Engine oil stock", "expense_entry": "Castrol distributor", "amount": 9600, "payment_type": "Net Banking", "status": "Paid"},
  {"main_label": "Tool maintenance", "expense_entry": "Air compressor service", "amount": 3200, "payment_type": "Cash", "status": "Paid"},
  {"main_label": "Staff tea and snacks", "expense_entry": "Canteen", "amount": 1450, "payment_type": "Cash", "status": "Paid"},
  {"main_label": "Water bill", "expense_entry": "PMC water charges", "amount": 900, "payment_type": "UPI", "status": "Paid"},
  {"main_label": "Electricity bill", "expense_entry": "MSEDCL bill", "amount": 3900, "payment_type": "Net Banking", "status": "Paid"},
  {"main_label": "Workshop rent", "expense_entry": "Rent - Pune Main", "amount": 12000, "payment_type": "Net Banking", "status": "Unpaid"},
  {"main_label": "Spare parts purchase", "expense_entry": "Bosch dealer, Bengaluru", "amount": 14400, "payment_type": "Net Banking", "status": "Partial"},
  {"main_label": "Internet bill", "expense_entry": "Broadband", "amount": 1180, "payment_type": "UPI", "status": "Paid"},
  {"main_label": "Cleaning supplies", "expense_entry": "Degreaser and cotton waste", "amount": 2100, "payment_type": "Cash", "status": "Paid"},
  {"main_label": "Electricity bill", "expense_entry": "MSEDCL bill", "amount": 4450, "payment_type": "Net Banking", "status": "Paid"},
  {"main_label": "Paint booth filters", "expense_entry": "Filter replacement", "amount": 5400, "payment_type": "UPI", "status": "Paid"},
  {"main_label": "Workshop rent", "expense_entry": "Rent - Pune Main", "amount": 12000, "payment_type": "Net Banking", "status": "Paid"}
])json";

} // namespace

AccountsRoutes::AccountsRoutes(RecordStore &store)
    : m_store(store) {
    keepLists(store);
}

bool AccountsRoutes::owns(const QStringList &segments) {
    return ownsList(segments) || ownsRegister(segments);
}

AccountsRoutes::Answer AccountsRoutes::handle(const QByteArray &verb, const QStringList &segments,
                                              const QUrlQuery &, const Json &fields) {
    return ownsList(segments) ? lists(verb, segments, fields) : registers(verb, segments, fields);
}

void AccountsRoutes::seed(RecordStore &store) {
    seedLists(store);
    seedRegisters(store);
}

bool AccountsRoutes::ownsRegister(const QStringList &segments) {
    if (segments.isEmpty())
        return false;
    const QString &first = segments.constFirst();
    return first == QLatin1String("income") || first == QLatin1String("expense") ||
           (first == QLatin1String("accounts") && segments.size() == 2);
}

AccountsRoutes::Answer AccountsRoutes::registers(const QByteArray &verb,
                                                 const QStringList &segments, const Json &fields) {
    const QString &first = segments.constFirst();
    if (first == QLatin1String("income"))
        return entries(verb, kIncome, segments, fields);
    if (first == QLatin1String("expense"))
        return entries(verb, kExpense, segments, fields);
    if (verb != "GET")
        return notAllowed();
    if (segments.at(1) == QLatin1String("summary")) {
        const Json data = summary();
        return ok("Success", &data);
    }
    if (segments.at(1) == QLatin1String("metadata")) {
        const Json data = metadata();
        return ok("Success", &data);
    }
    return refused(404, "Not found");
}

AccountsRoutes::Answer AccountsRoutes::entries(const QByteArray &verb, const QString &collection,
                                               const QStringList &segments, const Json &fields) {
    m_store.ensureCollection(collection);
    if (segments.size() == 1) {
        if (verb == "GET") {
            // Newest first: the store keeps them in the order they came.
            Json list = Json::array();
            const QList<Json> held = m_store.list(collection);
            for (auto it = held.crbegin(); it != held.crend(); ++it)
                list.push_back(*it);
            return ok("Success", &list);
        }
        if (verb != "POST")
            return notAllowed();
        const Json entry = stored(collection, fields, Json());
        if (!entry.is_object())
            return refused(422, entry.get<std::string>().c_str());
        const Json created = m_store.create(collection, entry);
        return ok("Saved successfully", &created);
    }
    if (segments.size() != 2)
        return refused(404, "Not found");
    const std::optional<Json> current = m_store.find(collection, segments.at(1));
    if (!current)
        return notFound();
    if (verb == "DELETE") {
        m_store.remove(collection, segments.at(1));
        return ok("Deleted successfully");
    }
    if (verb != "PUT" && verb != "POST")
        return notAllowed();
    const Json entry = stored(collection, fields, *current);
    if (!entry.is_object())
        return refused(422, entry.get<std::string>().c_str());
    const std::optional<Json> updated = m_store.update(collection, segments.at(1), entry);
    return ok("Updated successfully", &*updated);
}

// The entry as the readers read it; a text (the refusal's message) when the body cannot be
// stored.
Json AccountsRoutes::stored(const QString &collection, const Json &fields,
                            const Json &current) const {
    const bool income = collection == kIncome;
    Json entry = current.is_object() ? current : Json::object();
    const QString label = accountsField(fields, "main_label").trimmed();
    if (!label.isEmpty())
        entry["main_label"] = utf8(label);
    else if (!entry.contains("main_label"))
        return Json("The main label is required");

    const char *amountKey = income ? "income_entry" : "expense_entry";
    const Json *amountValue = fields.contains("amount") ? accountsValue(fields, "amount")
                              : fields.contains(amountKey) && fields.at(amountKey).is_array()
                                  ? accountsValue(fields, amountKey)
                                  : nullptr;
    if (amountValue) {
        const std::optional<double> amount = accountsAmount(amountValue);
        if (!amount)
            return Json("The amount must be a number");
        entry["amount"] = *amount;
    } else if (!entry.contains("amount")) {
        return Json("The amount is required");
    }

    if (income) {
        for (const char *key : {"invoice_no", "invoice"}) {
            const QString invoice = accountsField(fields, key).trimmed();
            if (fields.contains(key)) {
                entry["invoice_no"] = utf8(invoice);
                break;
            }
        }
        if (const Json *label = accountsValue(fields, "income_label"))
            entry["income_label"] = utf8(accountsText(*label));
        for (const char *key : {"customer_name", "customer_id"})
            if (fields.contains(key))
                entry[key] = fields.at(key);
    } else {
        const auto it = fields.find("expense_entry");
        if (it != fields.end() && it->is_string())
            entry["expense_entry"] = *it;
        else if (const Json *label = accountsValue(fields, "expense_label"))
            entry["expense_entry"] = utf8(accountsText(*label));
    }

    // A payment type's id (the forms) is stored as its name.
    if (const Json *payment = accountsValue(fields, "payment_type")) {
        QString name = accountsText(*payment);
        for (const Json &method : paymentMethods())
            if (accountsField(method, "id") == name)
                name = accountsField(method, "payment");
        entry["payment_type"] = utf8(name);
    } else if (!entry.contains("payment_type")) {
        entry["payment_type"] = "Cash";
    }
    if (const Json *status = accountsValue(fields, "status"))
        entry["status"] = utf8(statusName(*status));
    const QString date = accountsField(fields, "date").trimmed();
    if (!date.isEmpty())
        entry["date"] = utf8(date);
    else if (!entry.contains("date"))
        entry["date"] = utf8(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

    QString branch = accountsField(fields, "branch").trimmed();
    if (branch.isEmpty())
        branch = accountsField(fields, "branch_id").trimmed();
    if (!branch.isEmpty()) {
        entry["branch_id"] = utf8(branch);
        const std::optional<Json> held = m_store.find(kAccountsBranches, branch);
        entry["branch_name"] = held ? held->value("branch_name", Json()) : Json();
    }
    return entry;
}

Json AccountsRoutes::paymentMethods() const {
    Json methods = Json::array();
    for (const Json &method : m_store.list(kAccountsMethods))
        methods.push_back(
            Json{{"id", utf8(RecordStore::idText(method))},
                 {"payment", method.value("payment", method.value("name", Json("")))}});
    return methods;
}

Json AccountsRoutes::summary() const {
    // In paise, so that the totals are the sums of the entries as shown.
    Money::Paise income = 0;
    Money::Paise expense = 0;
    QMap<QString, QPair<Money::Paise, Money::Paise>> months; // "yyyy-MM": income, expense
    const auto paiseOf = [](const Json *value) { return value ? MoneyJson::paise(*value) : 0; };
    for (const Json &entry : m_store.list(kIncome)) {
        const Money::Paise amount = paiseOf(accountsValue(entry, "amount"));
        income += amount;
        months[accountsField(entry, "date").left(7)].first += amount;
    }
    for (const Json &entry : m_store.list(kExpense)) {
        const Money::Paise amount = paiseOf(accountsValue(entry, "amount"));
        expense += amount;
        months[accountsField(entry, "date").left(7)].second += amount;
    }
    Json breakdown = Json::array();
    for (auto it = months.cbegin(); it != months.cend(); ++it)
        breakdown.push_back(Json{{"month", utf8(it.key())},
                                 {"income", MoneyJson::number(it.value().first)},
                                 {"expense", MoneyJson::number(it.value().second)}});
    Json data = Json::object();
    data["total_income"] = MoneyJson::number(income);
    data["total_expense"] = MoneyJson::number(expense);
    data["net_profit"] = MoneyJson::number(income - expense);
    data["income_count"] = m_store.list(kIncome).size();
    data["expense_count"] = m_store.list(kExpense).size();
    data["monthly_breakdown"] = breakdown;
    return data;
}

Json AccountsRoutes::metadata() const {
    Json branches = Json::array();
    for (const Json &branch : m_store.list(kAccountsBranches))
        branches.push_back(Json{{"id", utf8(RecordStore::idText(branch))},
                                {"branch_name", branch.value("branch_name", Json(""))}});
    Json invoices = Json::array();
    for (const Json &invoice : m_store.list(kAccountsInvoices))
        if (const QString number = accountsField(invoice, "invoice_number"); !number.isEmpty())
            invoices.push_back(
                Json{{"id", utf8(RecordStore::idText(invoice))}, {"invoice_number", utf8(number)}});
    Json data = Json::object();
    data["branches"] = branches;
    data["payment_types"] = paymentMethods();
    data["invoices"] = invoices;
    return data;
}

void AccountsRoutes::seedRegisters(RecordStore &store) {
    const QDate today = QDate::currentDate();
    const auto seedList = [&store, today](const QString &collection, const char *seeds,
                                          int everyDays) {
        if (!store.list(collection).isEmpty())
            return;
        store.ensureCollection(collection);
        const Json list = Json::parse(seeds);
        int daysAgo = int(list.size()) * everyDays;
        int number = 1;
        for (Json entry : list) {
            entry["date"] = utf8(today.addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd")));
            entry["branch_id"] = number % 3 == 0 ? "2" : "1";
            entry["branch_name"] = number % 3 == 0 ? "Bengaluru East" : "Pune Main";
            if (collection == kIncome)
                entry["invoice_no"] =
                    utf8(QStringLiteral("RCPT-%1").arg(number, 4, 10, QLatin1Char('0')));
            store.create(collection, entry);
            daysAgo -= everyDays;
            ++number;
        }
    };
    // About three months back to today.
    seedList(kIncome, kSeedIncomes, 5);
    seedList(kExpense, kSeedExpenses, 6);
}
