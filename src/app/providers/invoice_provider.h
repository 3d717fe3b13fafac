#pragma once

#include "core/utils/json.h"
#include "models/invoice_model.h"
#include "models/invoice_template_model.h"
#include "records/store/record_store.h"
#include "records/store/write_outcome.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// The invoices (a `RecordStore`), the invoice form's metadata and the invoice templates with the
// chosen one. Made on first lookup, it starts the list load (silent) and then the metadata load.
//
// Outcomes tell the truth. A create shows the invoice at once under a local id ("INV-" and the
// clock's milliseconds), the server's record replaces it, a confirmed answer without a record
// keeps it and reloads the list; an update shows the sent fields at once and the server's record
// replaces them; a delete takes the invoice out at once. A saved create reads the metadata again
// (its next number). A refused or failed write puts the list
// back as it was (a deleted invoice at its old place) and answers not done with the server's
// message, and its description becomes `error`. A create or update without a customer or branch
// id sends nothing. A payment is sent first and applied to the listed invoice only once the
// server took it. Ids made here are never sent.
class InvoiceProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit InvoiceProvider(QObject *parent = nullptr);
    ~InvoiceProvider() override;

    const QList<InvoiceModel> &invoices() const { return m_invoices.records(); }
    RecordStore<InvoiceModel> &invoiceStore() { return m_invoices; }
    const RecordStore<InvoiceModel> &invoiceStore() const { return m_invoices; }
    const InvoiceMetadataModel &metadata() const { return m_metadata; }
    bool isLoading() const { return m_invoices.loading(); }
    // The last failure of a list load, create, update, delete or payment (the failure's text form,
    // "ApiException: [code] message").
    const std::optional<QString> &error() const { return m_error; }

    const QList<GarageInvoiceTemplateModel> &templates() const { return m_templates; }
    const std::optional<QString> &selectedTemplateId() const { return m_selectedTemplateId; }
    bool isLoadingTemplates() const { return m_loadingTemplates; }
    bool isUpdatingTemplate() const { return m_updatingTemplateId.has_value(); }
    const std::optional<QString> &updatingTemplateId() const { return m_updatingTemplateId; }
    const std::optional<QString> &templateError() const { return m_templateError; }
    // The chosen template, when it is among `templates`.
    std::optional<GarageInvoiceTemplateModel> selectedTemplate() const;

    // Replaces the list with the server's; a failure keeps it and sets `error`. Unless `silent`,
    // clears `error` and shows the loading flag. Never throws.
    QCoro::Task<> fetchInvoices(bool silent = false);
    // The server's record, which also replaces the listed one; else the listed one, or none.
    QCoro::Task<std::optional<InvoiceModel>> getInvoiceDetail(QString id);
    QCoro::Task<WriteOutcome> addInvoice(InvoiceModel invoice);
    // The invoice of a job card, made by the job card's own step from the dialog's body; one whose
    // outcome is unknown is looked for by its number before it is sent again.
    QCoro::Task<WriteOutcome> addJobCardInvoice(QString jobCardId, Json body);
    QCoro::Task<WriteOutcome> updateInvoice(QString id, InvoiceModel invoice);
    QCoro::Task<WriteOutcome> deleteInvoice(QString id);
    // The server's metadata replaces the held one; a failure keeps it. Notifies at its end. Of
    // reads that overlap, the one started last decides: an older answer arriving later is dropped.
    QCoro::Task<> fetchMetadata();
    // The server's templates, else the 21 built-in ones (the first "Default Template", chosen when
    // the server named none).
    QCoro::Task<> fetchTemplates();
    // Done when the answer's `status` is true or its `code` is 200; only then is the id chosen.
    QCoro::Task<WriteOutcome> updateSelectedTemplate(QString templateId);
    // Sends the payment (all values as text); once the server took it, the listed invoice gets the
    // new paid amount, its status ("Paid" or "Partially Paid") and a history row dated `date`. A
    // payment whose answer did not come in time is looked for by its number in the invoice's
    // history before it is sent again; found, it is not sent twice and the list is read again.
    // A payment of that number found with another amount or type answers `unsure`, nothing
    // sent, saying what was recorded ("Payment P310501 of ₹100.00 was recorded"): the user keeps
    // it (`keepRecordedPayment`) or records another under a new number.
    QCoro::Task<WriteOutcome> recordPayment(QString invoiceId, QString date, QString note,
                                            QString paymentNumber, QString paymentType,
                                            double amount);
    // The payment found stays as the server recorded it; the list is read again for its figures.
    WriteOutcome keepRecordedPayment(const QString &paymentNumber);
    // A payment number given up for a new one: nothing more is looked for under it.
    void settlePayment(const QString &paymentNumber);
    // The server's whole answer; none on failure (logged).
    QCoro::Task<std::optional<Json>> getPaymentHistory(QString invoiceId);

    // The built-in templates: the default on the preview host, then "invoice_1" to "invoice_20"
    // on the API host.
    static QList<GarageInvoiceTemplateModel> builtInTemplates();

private:
    RecordStore<InvoiceModel>::Rules invoiceRules();
    // Money received on the invoice changed on the server (a payment, a delete): the holders of
    // the receipts and reports hear it, and those of the part sales for a part sale's invoice.
    static void tellMoneyMoved(const InvoiceModel &invoice);
    // The payment's request, run to its outcome; `unspoken` is set when the server took it
    // without a body.
    static QCoro::Task<WriteOutcome> sentPayment(QString invoiceId, Json body,
                                                 std::shared_ptr<bool> unspoken);
    // What a payment was sent with, to tell the one found by its number apart.
    struct SentPayment {
        double amount = 0.0;
        QString type;
    };
    // Whether the invoice's payment history holds the payment number with the values sent (found),
    // with others (unsure, `recorded` its amount) or not at all; none when it gave no list.
    static QCoro::Task<std::optional<UnsettledWrites::Sighting>>
    historyHolds(QString invoiceId, QString number, SentPayment asked,
                 std::shared_ptr<std::optional<double>> recorded);

    RecordStore<InvoiceModel> m_invoices;
    UnsettledWrites m_unsettledPayments;
    InvoiceMetadataModel m_metadata;
    int m_metadataReads = 0;
    std::optional<QString> m_error;
    QList<GarageInvoiceTemplateModel> m_templates;
    std::optional<QString> m_selectedTemplateId;
    bool m_loadingTemplates = false;
    std::optional<QString> m_updatingTemplateId;
    std::optional<QString> m_templateError;
};
