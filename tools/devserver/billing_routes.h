#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include "route_answers.h"

class DocumentStore;
class RecordStore;

// Invoices and quotations on the development server. Records are stored under the keys the
// program reads; every answer fills in, from the other collections, the customer, vehicle, branch,
// taxes and job card a record names, so that invoices made elsewhere (a job card's invoice, a part
// sale's, the people seeds) show alike.
// - "/invoices": the list, newest first, paged ({"data": {"data": [...], "current_page", ...}});
//   POST of the invoice form's body (`Invoice_Number`, `Customer`, `branch`, `Total_Amount`,
//   `Discount`, `grandtotal`, `paidamount`, `Status`, `Payment_type`, `Invoice_type`, `Details`,
//   `Tax`, ...); an unknown customer or branch is refused (422);
// - "/invoices/{id}": the detail with `customer`, `vehicle`, `taxes`, `garage_details`,
//   `service_details` and `notes`; PUT of `Date`, `Payment_type`, `Status`, `paidamount`,
//   `Details`; DELETE answers `status`;
// - "/invoices/{id}/pay": POST of `amount`, `Payment_type`, `Date`, `note`, `paymentno` raises the
//   paid amount and the status and adds a payment record (an amount above what is due: 422);
// - "/invoices/{id}/payment-history": `grand_total`, `paid_amount` and `payment_records` beside
//   `status`;
// - "/invoices/metadata": built on every request (customers, completed job cards, taxes,
//   branches, statuses, types); "/invoices/templates" and POST "/invoices/templates/update"
//   `invoice_template`;
// - "/quotations" and "/quotations/{id}" likewise (the quotation form's `Customername`,
//   `vehicalname`, `branch`, `title`, `service_type`, `repair_cat`, `charge`, `details`; a new
//   quotation gets the next quotation and job numbers); "/quotations/metadata";
//   "/quotations/{id}/status-details"; POST "/quotations/{id}/status-save" `status` 0, 1 or 2.
class BillingRoutes {
public:
    BillingRoutes(RecordStore &store, const DocumentStore &documents);

    using Answer = RouteAnswer;

    static bool owns(const QStringList &segments);
    Answer handle(const QByteArray &verb, const QStringList &segments, const QUrlQuery &query,
                  const Json &fields);

    // A dozen invoices of every status and type, ten quotations in every state around today and
    // the 21 invoice templates, when none are held.
    static void seed(RecordStore &store);

    // The invoice template chosen, as held.
    const QString &selectedTemplate() const { return m_selectedTemplate; }

private:
    Answer invoices(const QByteArray &verb, const QStringList &rest, const QUrlQuery &query,
                    const Json &fields);
    Answer quotations(const QByteArray &verb, const QStringList &rest, const QUrlQuery &query,
                      const Json &fields);
    Answer templates(const QByteArray &verb, const QStringList &rest, const Json &fields);
    Answer pay(const QString &id, const Json &fields);
    Json invoiceView(Json invoice, bool detail) const;
    Json quotationView(Json quotation) const;
    Json invoiceMetadata() const;
    Json quotationMetadata() const;
    Json statusDetails(const Json &quotation) const;
    Json customerObject(const QString &id) const;
    Json vehicleObject(const QString &id) const;

    RecordStore &m_store;
    const DocumentStore &m_documents;
    QString m_selectedTemplate = QStringLiteral("serviceinvoicemodel");
};
