/*
 * Holds the vehicle sales and the part sales in one record store each and turns form input into
 * writes on them. The rules built here tell a store how to list, write, reload and name its rows.
 * An add or update hands the store the JSON body to send and the model to show. For a part sale
 * that model is worked out from the body by partSaleOf, which takes names from the metadata loaded
 * by fetchPartSalesMetadata. The totals are counted in paise from the stores' records and
 * journals.
 */
#include "providers/sales_provider.h"

#include "core/utils/log_categories.h"
#include "core/utils/money_sums.h"
#include "services/api/record_news.h"
#include "services/api/sales_service.h"

#include "core/utils/json_reader.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

void salesLogLine(const char *label, const QString &text) {
    qCDebug(lcVehicles).noquote().nospace() << QLatin1String(label) + text;
}

// The reload rule keeps a bare pointer to the holder, so these rules must not outlive it; they go
// into a store that is the holder's own member.
RecordStore<VehicleSaleModel>::Rules vehicleSaleRules(SalesProvider *holder) {
    auto rules = RecordStore<VehicleSaleModel>::Rules::optimistic(
        SalesService::vehicleSales(),
        WriteTexts::logging(
            &lcVehicles,
            "SalesProvider.addVehicleSale error: ", "SalesProvider.updateVehicleSale error: ",
            "SalesProvider.deleteVehicleSale error: ", WriteTexts::Logged::AddsAndDescribed));
    rules.list = [](RecordStore<VehicleSaleModel>::PageSink onPage) {
        return SalesService::instance().getVehicleSales(std::move(onPage));
    };
    rules.newLocalId = [](const RecordStore<VehicleSaleModel> &store) {
        // Counting starts one past the number of rows, which may be in use after a deletion: with
        // VS-001 and VS-003 held, the first try is VS-003 and the loop moves on to VS-004. The
        // "00" is fixed text and no padding, so with twelve rows held the first try is VS-0013.
        qsizetype number = store.records().size() + 1;
        QString id;
        do {
            id = QStringLiteral("VS-00") + QString::number(number++);
        } while (store.indexOf(id) >= 0 || store.isPending(id));
        return id;
    };
    // The sale as the form sent it stays; the server's copy is not shown.
    rules.showUpdateReply = false;
    rules.reload = [holder] { holder->fetchVehicleSales(); };
    return rules;
}

void logPartSaleLine(const char *label, const QString &text) {
    qCDebug(lcInventory).noquote().nospace() << QLatin1String(label) + text;
}

// "PS-" and the clock's milliseconds, moved on past any id still in use.
QString newPartSaleId(const RecordStore<PartSaleModel> &store) {
    qint64 number = QDateTime::currentMSecsSinceEpoch();
    QString id;
    do {
        id = QStringLiteral("PS-") + QString::number(number++);
    } while (store.indexOf(id) >= 0 || store.isPending(id));
    return id;
}

RecordStore<PartSaleModel>::Rules partSaleRules(SalesProvider *holder) {
    auto rules = RecordStore<PartSaleModel>::Rules::optimistic(
        SalesService::partSales(),
        WriteTexts::logging(
            &lcInventory,
            "SalesProvider.addPartSale error: ", "SalesProvider.updatePartSale error: ",
            "SalesProvider.deletePartSale error: ", WriteTexts::Logged::AddsAndDescribed));
    rules.list = [](RecordStore<PartSaleModel>::PageSink onPage) {
        return SalesService::instance().getPartSales(std::move(onPage));
    };
    rules.add = [](Json body, FileEntries) {
        return SalesService::instance().createPartSale(std::move(body));
    };
    rules.update = [](QString id, Json body, FileEntries) {
        return SalesService::instance().updatePartSale(std::move(id), std::move(body));
    };
    rules.remove = [](QString id) {
        return SalesService::instance().deletePartSale(std::move(id));
    };
    rules.newLocalId = &newPartSaleId;
    rules.reload = [holder] { holder->fetchPartSales(); };
    // A sale carries the bill number the form gives: a create whose outcome is unknown is looked
    // for by it among the sales made since (a sale confirmed without its record stays trusted).
    rules.sentContent = [](const Json &body) {
        // Trimmed here and in heldContent alike, since the two are compared: " B-12 " as sent has
        // to match "B-12" as held.
        return JsonReader::readText(body, {"bill_no"}).trimmed();
    };
    rules.heldContent = [](const PartSaleModel &sale) { return sale.billNo.trimmed(); };
    return rules;
}

// The label of the metadata item with this id ("id" read as text), from the first of `keys`.
std::optional<QString> partSaleLabelOf(const QList<Json> &items, const QString &id,
                                       JsonReader::Keys keys) {
    for (const Json &item : items)
        if (JsonReader::readText(item, {"id"}) == id) {
            const QString label = JsonReader::readText(item, keys);
            return label.isEmpty() ? std::nullopt : std::optional<QString>(label);
        }
    return std::nullopt;
}

} // namespace

// The figures are built from the stores' records and journals, so both stores must be declared
// before them in the class: members are constructed in order of declaration, whatever the order
// here.
SalesProvider::SalesProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_vehicleSales(this, RecordNews::telling(vehicleSaleRules(this),
                                               RecordNews::Records::VehicleSales, this))
    , m_partSales(this,
                  RecordNews::telling(partSaleRules(this), RecordNews::Records::PartSales, this))
    , m_vehicleSaleFigures(m_vehicleSales.records(), m_vehicleSales.state().journal())
    , m_partSaleFigures(m_partSales.records(), m_partSales.state().journal()) {
    // A part sale's payment state is its invoice's: paid on or deleted there, the sales follow.
    RecordNews::follow(this, {RecordNews::Records::PartSales}, [this] { fetchPartSales(); });
}

void SalesProvider::VehicleSaleFigures::count(const VehicleSaleModel &sale, int sign) {
    // A sign of -1 takes off what 1 added: a price of 1250.50 counts as 125050 paise, and the same
    // sale with -1 brings the sum back.
    paise += sign * MoneySums::paise(sale.price);
}

double SalesProvider::totalVehicleSalesAmount() const {
    return MoneySums::rupees(m_vehicleSaleFigures.figures().paise);
}

QString SalesProvider::newVehicleSaleId() const {
    return m_vehicleSales.newLocalId();
}

// ---- Loads ------------------------------------------------------------------------------------

QCoro::Task<> SalesProvider::fetchVehicleSales() {
    if (const std::optional<QString> failure = co_await m_vehicleSales.load())
        salesLogLine("SalesProvider.fetchVehicleSales error: ", *failure);
}

QCoro::Task<> SalesProvider::fetchVehicleSalesMetadata() {
    QPointer<SalesProvider> self(this);
    std::optional<VehicleSaleMetadataModel> metadata;
    try {
        metadata = co_await SalesService::instance().getVehicleSalesMetadata();
    } catch (...) {
        // The service wrote its line.
    }
    if (self && metadata)
        notifyListeners();
}

// ---- Vehicle-sale writes ----------------------------------------------------------------------

QCoro::Task<WriteOutcome> SalesProvider::addVehicleSale(VehicleSaleModel sale) {
    // The server gives the id; a local one never travels.
    Json body = sale.toJson();
    body.erase("id");
    // The body had to be made first, because the sale itself is given away here as the row to
    // show.
    return m_vehicleSales.add(std::move(body), {}, std::move(sale));
}

QCoro::Task<WriteOutcome> SalesProvider::updateVehicleSale(QString id, VehicleSaleModel sale) {
    Json body = sale.toJson();
    return m_vehicleSales.update(std::move(id), std::move(body), {}, std::move(sale));
}

QCoro::Task<WriteOutcome> SalesProvider::deleteVehicleSale(QString id) {
    return m_vehicleSales.remove(std::move(id));
}

// ---- Part sales -------------------------------------------------------------------------------

void SalesProvider::PartSaleFigures::count(const PartSaleModel &sale, int sign) {
    paise += sign * MoneySums::paise(sale.totalAmount);
}

double SalesProvider::totalPartSalesAmount() const {
    return MoneySums::rupees(m_partSaleFigures.figures().paise);
}

QCoro::Task<> SalesProvider::fetchPartSales() {
    if (const std::optional<QString> failure = co_await m_partSales.load())
        logPartSaleLine("SalesProvider.fetchPartSales error: ", *failure);
}

QCoro::Task<> SalesProvider::fetchPartSalesMetadata() {
    QPointer<SalesProvider> self(this);
    // Stays empty when the call throws, so an exception and an answer without metadata take the
    // same path below.
    std::optional<PartSaleMetadataModel> metadata;
    try {
        metadata = co_await SalesService::instance().getPartSalesMetadata();
    } catch (...) {
        // The service wrote its line.
    }
    if (!self)
        co_return;
    if (!metadata) {
        // With no choices held the forms say so beside them, with a retry; held ones stay.
        if (!m_partSaleMetadata && !m_partSaleMetadataFailed) {
            m_partSaleMetadataFailed = true;
            notifyListeners();
        }
        co_return;
    }
    m_partSaleMetadataFailed = false;
    m_partSaleMetadata = std::move(metadata);
    notifyListeners();
}

// Lays the body over a base sale: a new one for an add, the held one for an update. What the body
// leaves out stays as in the base. Two steps depend on order: customer_name comes after cus_name
// and total_amount after products, so that a value given outright wins over one looked up or
// summed.
PartSaleModel SalesProvider::partSaleOf(const Json &body, PartSaleModel sale) const {
    static const PartSaleMetadataModel noChoices;
    const PartSaleMetadataModel &choices = m_partSaleMetadata ? *m_partSaleMetadata : noChoices;
    // Text of spaces alone counts as not given, so a blank value in the body keeps the base's
    // value and cannot clear it.
    const auto textAt = [&body](const char *key) {
        std::optional<QString> text = JsonReader::readOptionalText(body, {key});
        if (text)
            *text = text->trimmed();
        return text && !text->isEmpty() ? text : std::nullopt;
    };

    if (const std::optional<QString> bill = textAt("bill_no"))
        sale.billNo = *bill;
    if (const std::optional<QString> date = textAt("date"))
        sale.date = *date;
    // Acts only on a change of customer, since the old mobile and email would then belong to
    // someone else. Going from "4" to "9" with no "9" among the choices shows "Customer 9", unless
    // customer_name below gives a name.
    if (const std::optional<QString> customer = textAt("cus_name");
        customer && customer != sale.customerId) {
        sale.customerId = customer;
        sale.customerName = partSaleLabelOf(choices.customers, *customer, {"name"})
                                .value_or(QStringLiteral("Customer ") + *customer);
        sale.customerMobile.reset();
        sale.customerEmail.reset();
    }
    if (const std::optional<QString> name = textAt("customer_name"))
        sale.customerName = *name;
    if (const std::optional<QString> salesman = textAt("salesmanname");
        salesman && salesman != sale.salesmanId) {
        sale.salesmanId = salesman;
        sale.salesmanName = partSaleLabelOf(choices.employees, *salesman, {"name"});
    }
    if (const std::optional<QString> branch = textAt("branch"); branch && branch != sale.branchId) {
        sale.branchId = branch;
        sale.branchName = partSaleLabelOf(choices.branches, *branch, {"branch_name", "name"});
    }
    if (const std::optional<QString> payment = textAt("payment"))
        sale.paymentMode = *payment;

    // Without a products array the lines, count and total stay as they are. An empty array is
    // different: it clears the lines and sets both figures to 0.
    if (const Json *products = JsonReader::find(body, {"products"});
        products && products->is_array()) {
        QList<PartSaleItemModel> lines;
        qint64 count = 0;
        double total = 0;
        for (const Json &product : *products) {
            if (!product.is_object())
                continue;
            PartSaleItemModel line;
            line.id = JsonReader::readText(product, {"tr_id"});
            line.productId = JsonReader::readText(product, {"product_id"});
            // A line kept from the sale keeps its name; a new one takes the product's.
            const auto kept = std::find_if(sale.items.cbegin(), sale.items.cend(),
                                           [&line](const PartSaleItemModel &held) {
                                               // Both ids must match: a line that kept its tr_id
                                               // but changed its product must not keep the old
                                               // product's name.
                                               return !line.id.isEmpty() && held.id == line.id &&
                                                      held.productId == line.productId;
                                           });
            if (kept != sale.items.cend())
                line.productName = kept->productName;
            else
                line.productName =
                    JsonReader::readOptionalText(product, {"part_name", "product_name"})
                        .value_or(partSaleLabelOf(choices.products, line.productId, {"name"})
                                      .value_or(line.productName));
            const Json *qty = JsonReader::find(product, {"qty"});
            // A fraction is cut, so 2.9 counts as 2; a missing quantity, or one that is not a JSON
            // number, counts as 1.
            line.qty = qty && qty->is_number() ? qint64(std::trunc(qty->get<double>())) : 1;
            line.price = JsonReader::readDouble(product, {"price"});
            // A total_price given in the body is taken as it is, even if it differs from quantity
            // times price. Otherwise 3 at 99.50 gives 298.50.
            line.totalPrice = JsonReader::readOptionalDouble(product, {"total_price"})
                                  .value_or(MoneySums::rupees(
                                      MoneySums::lineAmount(double(line.qty), line.price)));
            line.manufacturerId = JsonReader::readOptionalText(product, {"Manufacturer_id"});
            line.warranty = JsonReader::readOptionalText(product, {"warranty"});
            // Adds up pieces, not lines: lines of 2 and 3 give an itemCount of 5.
            count += line.qty;
            total = MoneySums::sum({total, line.totalPrice});
            lines.append(std::move(line));
        }
        // Replaced only now, because the loop looks up kept names in the old sale.items.
        sale.items = std::move(lines);
        sale.itemCount = count;
        sale.totalAmount = total;
    }
    // Read last: if the lines add up to 500 and total_amount says 450, the sale shows 450.
    if (const std::optional<double> total = JsonReader::readOptionalDouble(body, {"total_amount"}))
        sale.totalAmount = *total;
    return sale;
}

// ---- Part-sale writes -------------------------------------------------------------------------

QCoro::Task<WriteOutcome> SalesProvider::addPartSale(Json body) {
    PartSaleModel shown;
    // A bill number the server will replace: "BILL-" and the clock's last six digits.
    shown.billNo =
        QStringLiteral("BILL-") + QString::number(QDateTime::currentMSecsSinceEpoch()).mid(7);
    shown.status = QStringLiteral("Paid");
    // partSaleOf keeps the base's lines when the body has no products array, so the base must have
    // none.
    shown.items.clear();
    // The values above are defaults: a bill_no in the body replaces the number made here, while
    // the status stays, as partSaleOf does not set it.
    shown = partSaleOf(body, std::move(shown));
    shown.id = m_partSales.newLocalId();
    QPointer<SalesProvider> self(this);
    QCoro::Task<WriteOutcome> write = m_partSales.add(std::move(body), {}, std::move(shown));
    const WriteOutcome outcome = co_await std::move(write);
    // Its bill number taken, or refused (taken meanwhile, say): the next one is the server's.
    if (self && !outcome.unknown && !outcome.unsure)
        fetchPartSalesMetadata();
    co_return outcome;
}

QCoro::Task<WriteOutcome> SalesProvider::updatePartSale(QString id, Json body) {
    std::optional<PartSaleModel> shown;
    // The held sale is copied before the wait, as the pointer may not survive changes to the list.
    // With no such row, shown stays empty.
    if (const PartSaleModel *held = m_partSales.find(id))
        shown = partSaleOf(body, *held);
    QPointer<SalesProvider> self(this);
    // shown and id are moved into the store below, so copies are kept for the comparison after the
    // wait.
    const std::optional<PartSaleModel> sent = shown;
    const QString key = id;
    const WriteOutcome outcome =
        co_await m_partSales.update(std::move(id), std::move(body), {}, std::move(shown));
    if (!self || !outcome.ok)
        co_return outcome;
    // Saved, but the server sent no sale back: the list says what it holds now.
    const PartSaleModel *now = m_partSales.find(key);
    // A row equal to what was sent suggests that the reply added nothing, and a missing row cannot
    // be compared; both call for a fresh list. An id that is not the server's starts no reload.
    if (m_partSales.isServerId(key) && (!now || (sent && *now == *sent)))
        fetchPartSales();
    co_return outcome;
}

QCoro::Task<WriteOutcome> SalesProvider::deletePartSale(QString id) {
    // Looked up before the removal, which takes the row away; what crosses the wait is a plain
    // bool and no pointer.
    const PartSaleModel *listed = m_partSales.find(id);
    // Rounded to whole paise, so 0.004 counts as nothing received and 0.01 as a payment.
    const bool received = listed && std::llround(listed->paidAmount * 100.0) > 0;
    const WriteOutcome outcome = co_await m_partSales.remove(std::move(id));
    // Its invoice went with it, and the payments on that: the receipts and reports follow.
    if (outcome.ok && received)
        RecordNews::tell(RecordNews::Records::Payments);
    co_return outcome;
}
