#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include "route_answers.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

class DocumentStore;
class RecordStore;

// The workshop area of the development server, in the shapes the program reads:
// - "/services": paged list (rows with the customer's, vehicle's and mechanic's names), detail
//   (`service`, `vehicle`, `customer`, `markers`, `images`, `notes`, `service_pros`,
//   `garage_info`), JSON or multipart create, update (also as a POST with `_method` "PUT") and
//   delete, each answering `success` true; "/services/metadata" made from the customers,
//   vehicles, employees, repair categories and general settings on each GET;
//   "/services/add-jobcard" opens the job card of a booked service;
// - "/jobcards": paged list, detail (`jobcard_details`, `customer`, `vehicle`, `assignee`, part
//   and labour lines), "/metadata", "/<id>/process" and "/<id>/create-invoice" (GET: the
//   invoice's prefill; POST: the invoice, which marks the job card invoiced);
// - "/gatepass/store", "/gatepass/list" (with `customer` and `vehicle` objects) and
//   "/gatepass/delete/<id>"; a pass marks its job card "Gate Pass Issued", and deleting it
//   returns the job card to the state it had before.
class WorkshopRoutes {
public:
    WorkshopRoutes(RecordStore &store, const DocumentStore &documents);

    using Answer = RouteAnswer;

    static bool owns(const QStringList &segments);
    // `verb` after any `_method` override; `fields` the request body's fields (file parts already
    // turned into addresses).
    Answer handle(const QByteArray &verb, const QStringList &segments, const QUrlQuery &query,
                  const Json &fields);

private:
    Answer services(const QByteArray &verb, const QStringList &segments, const QUrlQuery &query,
                    const Json &fields);
    Answer jobCards(const QByteArray &verb, const QStringList &segments, const QUrlQuery &query,
                    const Json &fields);
    Answer gatePasses(const QByteArray &verb, const QStringList &segments, const Json &fields);

    Answer serviceMetadata() const;
    Answer serviceDetail(const QString &id) const;
    Answer writeService(const std::optional<QString> &id, const Json &fields);
    Answer addJobCard(const Json &fields);
    Answer jobCardFromQuotation(const Json &quotation);
    Answer jobCardDetail(const QString &id) const;
    Answer invoicePrefill(const QString &id) const;
    Answer createInvoice(const QString &id, const Json &fields);
    Answer processJobCard(const QString &id, const Json &fields);
    Answer storeGatePass(const Json &fields);
    void releaseJobCard(const Json &gatePass);

    Json serviceRow(Json service) const;
    Json jobCardRow(Json jobCard) const;
    Json gatePassRow(Json gatePass) const;
    Json garageInfo() const;

    RecordStore &m_store;
    const DocumentStore &m_documents;
};
