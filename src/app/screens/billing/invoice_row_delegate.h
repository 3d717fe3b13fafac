#pragma once

#include "ui/record_list_model.h"
#include "ui/record_row_delegate.h"
#include "ui/row_fonts.h"

#include <QString>
#include <optional>

class InvoiceModel;
class SearchKey;

// What one invoice row shows and what its chips judge it by.
struct InvoiceRowView {
    QString id;
    QString number;
    QString status;    // the payment status as the badge shows it
    QString jobNumber; // empty: no job tag
    QString party;     // "customer • vehicle"
    QString facts;     // "Date: … • Method: … • Paid: ₹…"
    // The facts shorter and shorter, each whole: the labels dropped ("2026-12-01 • UPI • Paid:
    // ₹500"), then the date ("UPI • Paid: ₹500"), then all but the amount paid ("Paid: ₹500"). A
    // row shows the longest that fits.
    QStringList shorterFacts;
    QString total; // "₹" and the grand total in whole rupees
    QString due;   // "Due: ₹…", empty when nothing is due
    bool payable = false;
    std::optional<qint64> statusCode;
    std::optional<qint64> typeCode;
    QString type;
    bool canDelete = true;

    static InvoiceRowView of(const InvoiceModel &invoice);
    // The invoice number, customer, job number and vehicle, regardless of case.
    static void search(const InvoiceModel &invoice, SearchKey &key);
    QString displayText() const { return number; }

    // The type chips ("All", "Service", "Sales", "Part Sale") and the status chips ("All",
    // "Paid", "Partially Paid", "Unpaid", "Canceled"): a code or the text may place a row.
    static bool typePasses(const InvoiceRowView &row, int chip);
    static bool statusPasses(const InvoiceRowView &row, int chip);
};

// Paints an invoice row: a receipt tile, the number with its status badge and job tag, the
// customer and vehicle, the date, method and paid amount; then, between the row frame's Pay Now
// and its other buttons, the grand total over the amount due.
class InvoiceRowDelegate : public RecordRowDelegate {
    Q_OBJECT
public:
    explicit InvoiceRowDelegate(QObject *parent = nullptr);

protected:
    void paintContent(QPainter *painter, const QRect &rect, const QModelIndex &index,
                      const QStyleOptionViewItem &option) const override;
    void paintAside(QPainter *painter, const QRect &amount,
                    const QModelIndex &index) const override;

private:
    RowFonts m_fonts; // plain text, bold number and total, badge and tag
};
