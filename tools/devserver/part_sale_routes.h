#pragma once

#include <QMap>
#include <optional>

#include <QByteArray>
#include <QStringList>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

class RecordStore;

// Counter sales of parts on the development server:
// - "/sales-part": the sales, newest first ({"status": true, "data": [...]}); a POST of the part
//   sale form's body (`bill_no`, `date`, `cus_name`, `salesmanname`, `branch`, `products`) is
//   stored in the form the list reads: customer, salesman and branch objects with their names,
//   lines with product names, the total, "Paid" and, when sent with `create_invoice`, an invoice
//   number and a part-sale invoice (type 2) in "/invoices"; a sale without products
//   is refused (422);
// - "/sales-part/{id}": PUT replaces the sale from the form's body (lines sent with `tr_id` keep
//   their ids), DELETE removes it;
// - "/sales-part/metadata": built on every request from the customers, employees, branches,
//   manufacturers and products, so that edits there show at once;
// - "/sales-part/products-by-manufacturer/{id}": that manufacturer's products.
class PartSaleRoutes {
public:
    explicit PartSaleRoutes(RecordStore &store);

    struct Answer {
        int status = 200;
        Json body;
    };

    static bool owns(const QStringList &segments);
    Answer handle(const QByteArray &verb, const QStringList &segments, const QUrlQuery &query,
                  const Json &fields);

    // Six sales of the last weeks, in three payment states, when none are held.
    static void seed(RecordStore &store);

private:
    Json metadata() const;
    Json stored(const Json &fields, const Json &current) const;
    // Moves the stock by what a sale takes (`taken`, units per product), or refuses when a
    // product has fewer units in stock.
    std::optional<QString> takeStock(const QMap<QString, qint64> &taken);

    RecordStore &m_store;
};
