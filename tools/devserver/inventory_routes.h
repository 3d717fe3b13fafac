#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include "route_answers.h"

#include <nlohmann/json.hpp>

#include <optional>

using Json = nlohmann::ordered_json;

class DocumentStore;
class RecordStore;

// The inventory area of the development server:
// - "/inventory/products", "/inventory/suppliers", "/inventory/purchases": paged lists under
//   their own key ({"data": {"products": [...], "current_page", "last_page", ...}}), details,
//   writes in the program's request keys (multipart text fields or JSON, `_method` honoured)
//   stored with the display names their ids point to, and deletes;
// - "/inventory/products/metadata": built on every request from "/manufacturers", "/units",
//   "/vehicles/colors" and the suppliers, so that catalogue edits show at once;
// - a purchase's lines are in its products' stock: made, it adds their units, edited the
//   difference, deleted it takes them back (refused when they are no longer in stock);
// - "/inventory/stock": one row per product (its own stock id); "/inventory/stock/manage" sets a
//   product's stock;
// - "/purchases/{id}/pay" records a payment (paid amount and payment status follow) and
//   "/purchases/{id}/payments" answers {purchase, payments}.
// "/units" and "/manufacturers" are ordinary collections; this only seeds them.
class InventoryRoutes {
public:
    InventoryRoutes(RecordStore &store, const DocumentStore &documents);

    using Answer = RouteAnswer;

    static bool owns(const QStringList &segments);
    // `verb` after any `_method` override; `fields` the request body's fields (file parts already
    // turned into addresses).
    Answer handle(const QByteArray &verb, const QStringList &segments, const QUrlQuery &query,
                  const Json &fields);

    // Manufacturers, units, tax rates, four suppliers, a dozen products and three purchases in
    // three payment states with their payments, into collections that hold nothing yet.
    static void seed(RecordStore &store);

private:
    Answer records(const QByteArray &verb, const QString &kind, const QStringList &rest,
                   const QUrlQuery &query, const Json &fields);
    Answer stock(const QByteArray &verb, const QStringList &rest, const QUrlQuery &query,
                 const Json &fields);
    Answer purchasePayments(const QByteArray &verb, const QStringList &rest, const Json &fields);
    Json metadata() const;
    Json stored(const QString &kind, const Json &fields, const Json &current) const;
    Json storedProduct(const Json &fields, const Json &current) const;
    Json storedSupplier(const Json &fields, const Json &current) const;
    Json storedPurchase(const Json &fields, const Json &current) const;
    std::optional<Answer> purchaseStock(const Json &before, const Json &after);
    QString nameIn(const QString &collection, const QString &id, const char *key) const;

    RecordStore &m_store;
    const DocumentStore &m_documents;
};
