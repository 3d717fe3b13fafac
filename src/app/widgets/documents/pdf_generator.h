#pragma once

#include "widgets/documents/document_description.h"

#include <QByteArray>
#include <QString>

class GatePassModel;
class StockItemModel;

// The generated documents: each is described on the shared document layer and written as A4 PDF
// bytes on `AppPdfPageTheme`. Nothing is kept between calls, no file is touched and no server is
// called; the caller prints or shares the bytes (`DocumentActions::handOut`).
class PdfGenerator {
public:
    // Money as the documents print it: "Rs. " and two decimals, no grouping ("Rs. -5.00").
    static QString money(double amount);

    // The one-page stock sheet of a stock row: its product, supplier and type, then its used and
    // current stock and unit price in a grey box.
    static DocumentDescription stockSheet(const StockItemModel &row);
    static QByteArray generateStockPdf(const StockItemModel &row);

    // The one-page slip of a gate pass: the garage header with "GATE PASS", the pass's job,
    // customer, vehicle and times, and the two signature captions.
    static DocumentDescription gatePassSheet(const GatePassModel &pass);
    static QByteArray generateGatePassPdf(const GatePassModel &pass);

    // The garage's name and tag line at the left, the title, number and date at the right.
    static DocumentDescription::Block header(const QString &date, const QString &number,
                                             const QString &title);
    // One labelled line of a sheet: the label in its 120-point column, the value wrapping beside.
    static DocumentDescription::Block textRow(const QString &label, const QString &value);
};
