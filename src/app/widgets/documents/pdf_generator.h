#pragma once

#include "records/documents/document_description.h"
#include "widgets/documents/document_issuer.h"

#include <QByteArray>
#include <QList>
#include <QString>

class GatePassModel;
class InvoiceModel;
class QuotationModel;
class StockItemModel;

// The generated documents: each is described on the shared document layer and written as A4 PDF
// bytes on `AppPdfPageTheme`. Nothing is kept between calls, no file is touched and no server is
// called; the caller prints or shares the bytes (`DocumentActions::handOut`).
class PdfGenerator {
public:
    // Money as the documents print it: "Rs. " and two decimals, no grouping ("Rs. -5.00").
    static QString money(double amount);

    // What the invoice and the quotation print, in the same five blocks: the header, the party,
    // the item table, the totals and the footer.
    struct BillLine {
        QString description;
        qint64 quantity = 0;
        double rate = 0;
        double amount = 0;
    };
    struct Bill {
        QString title; // "INVOICE", "QUOTATION"
        QString number;
        QString date;
        QString jobLine; // "Job No: …"; none printed when empty
        QString phone;   // none printed when empty or "N/A"
        QString customerName;
        QString vehicleName; // none printed when empty; no vehicle block without it or a job line
        QList<BillLine> items;
        double subTotal = 0;
        double tax = 0;
        double discount = 0; // as money
        double grandTotal = 0;
        double paid = 0;
        bool isQuotation = false; // the grand total alone
        bool cancelled = false;   // an invoice cancelled owes nothing: no due box
        DocumentIssuer issuer;    // the garage named in the header
    };
    static DocumentDescription billDocument(const Bill &bill);

    // The invoice: its lines, sub total, tax and discount as money (the record keeps the discount
    // as a percentage of the total), grand total, paid amount and the due box (none once it is
    // cancelled).
    static Bill invoiceBill(const InvoiceModel &invoice, const DocumentIssuer &issuer = {});
    static QByteArray generateInvoicePdf(const InvoiceModel &invoice,
                                         const DocumentIssuer &issuer = {});
    // The quotation: no phone, its job line only when it has a job number, the grand total alone.
    static Bill quotationBill(const QuotationModel &quotation, const DocumentIssuer &issuer = {});
    static QByteArray generateQuotationPdf(const QuotationModel &quotation,
                                           const DocumentIssuer &issuer = {});

    // The one-page stock sheet of a stock row: its product, supplier and type, then its used and
    // current stock and unit price in a grey box.
    static DocumentDescription stockSheet(const StockItemModel &row);
    static QByteArray generateStockPdf(const StockItemModel &row);

    // The one-page slip of a gate pass: the garage header with "GATE PASS", the pass's job,
    // customer, vehicle and times, and the two signature captions.
    static DocumentDescription gatePassSheet(const GatePassModel &pass,
                                             const DocumentIssuer &issuer = {});
    static QByteArray generateGatePassPdf(const GatePassModel &pass,
                                          const DocumentIssuer &issuer = {});

    // The issuing garage at the left: its name (else "GARAGE SYSTEM"), then its address and
    // "Phone: " line where it has them (else the tag line "Expert Car & Bike Service"); the
    // title, number and date at the right.
    static DocumentDescription::Block header(const QString &date, const QString &number,
                                             const QString &title,
                                             const DocumentIssuer &issuer = {});
    // One labelled line of a sheet: the label in its 120-point column, the value wrapping beside.
    static DocumentDescription::Block textRow(const QString &label, const QString &value);
};
