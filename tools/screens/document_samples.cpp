/*
 * Fills the record models with fixed sample values and turns them into PDFs through PdfGenerator
 * and DocumentPdf. write() renders a set of documents and saves them to a folder, while measure()
 * renders two large ones in memory and prints their cost without saving them. Both draw on the
 * same builders, whose values depend on nothing but the count passed in, so repeated runs feed the
 * generators equal data.
 */
#include "document_samples.h"

#include "core/utils/money_sums.h"
#include "models/invoice_model.h"
#include "models/jobcard_model.h"
#include "models/quotation_model.h"
#include "models/stock_item_model.h"
#include "records/documents/document_pdf.h"
#include "records/documents/export_helper.h"
#include "screens/accounts/invoice_payment_receipt.h"
#include "widgets/documents/pdf_generator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>

#include <cstdio>
#include <functional>

namespace {

// Eight columns, in the order in which serviceRows() fills its cells; a column added, removed or
// moved here needs the same change there.
const QStringList serviceHeaders{"#",
                                 "Job No.",
                                 "Customer Name",
                                 "Date",
                                 "Vehicle Name",
                                 "Service Type",
                                 "Paid Amount (\u20B9)",
                                 "Assign To"};

// Customers, vehicles and services have five entries each and advance together, so row 6 repeats
// the names of row 1. Dates wrap after 28 rows to stay valid, and amounts repeat after nine: i = 8
// gives 850 + 125.5 * 8 = 1854.00, i = 9 gives 850.00 again. A count of 0 gives an empty list.
QList<QStringList> serviceRows(int count) {
    static const QStringList customers{"Meera Nair", "Arjun Pillai", "Farah Sheikh",
                                       "Rohan Deshpande", "Kavya Iyer"};
    static const QStringList vehicles{"Maruti Swift", "Honda City", "Royal Enfield Classic 350",
                                      "Hyundai Creta", "TVS Apache RTR 160"};
    static const QStringList services{"General Service", "Oil Change", "Brake Overhaul",
                                      "Clutch Plate Replacement and Adjustment", "Free"};
    QList<QStringList> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(QStringList{QString::number(i + 1), QStringLiteral("JOB-%1").arg(1040 + i),
                                customers.at(i % customers.size()),
                                QStringLiteral("2026-12-%1").arg(1 + i % 28, 2, 10, QChar('0')),
                                vehicles.at(i % vehicles.size()), services.at(i % services.size()),
                                QString::number(850.0 + 125.5 * (i % 9), 'f', 2),
                                QStringLiteral("Ravi")});
    return rows;
}

StockItemModel sampleStock() {
    StockItemModel row;
    row.productNo = QStringLiteral("PR12345");
    row.productName = QStringLiteral("Brake pad set, front, ceramic, with wear sensor and fitting "
                                     "kit for Maruti Swift and Dzire (2018 onwards)");
    row.productType = QStringLiteral("Spare Part");
    row.supplierName = QStringLiteral("Brindlecott Auto Components Pvt. Ltd.");
    row.usedQuantity = 3;
    row.currentStock = 12;
    row.unit = QStringLiteral("Pcs");
    row.price = 1450.5;
    return row;
}

GatePassModel sampleGatePass() {
    GatePassModel pass;
    pass.gatePassNo = QStringLiteral("GP-00231");
    pass.jobNo = QStringLiteral("JOB-1042");
    pass.customerName = QStringLiteral("Meera Nair");
    pass.vehicleName = QStringLiteral("Maruti Swift VXI");
    pass.numberPlate = QStringLiteral("KL07 CD 4521");
    pass.issuedDate = QStringLiteral("2026-12-13");
    pass.outDateTime = QStringLiteral("2026-12-13 18:05");
    return pass; // no mobile: the record's placeholder
}

// Lines cycle through five descriptions, three quantities and seven rates, so the combinations
// vary in a long document. For i = 4 the quantity is 2 and the rate 350 + 120.25 * 4 = 831.00,
// which makes the amount 1662.00.
QList<InvoiceItem> sampleLines(int count) {
    static const QStringList work{
        "General service labour", "Engine oil 5W-30 (3.5 L)", "Oil filter",
        "Front brake pads, ceramic, with wear sensor and fitting kit", "Wheel alignment"};
    QList<InvoiceItem> items;
    for (int i = 0; i < count; ++i) {
        InvoiceItem item;
        item.description = work.at(i % work.size());
        item.quantity = 1 + i % 3;
        item.rate = 350.0 + 120.25 * (i % 7);
        item.amount = item.rate * double(item.quantity);
        items.append(item);
    }
    return items;
}

// The total is summed from the generated lines, so it stays right for any count: six lines come to
// 8288.50 before discount and tax.
InvoiceModel sampleInvoice(int lines) {
    InvoiceModel invoice;
    invoice.invoiceNumber = QStringLiteral("INV-2026-0412");
    invoice.date = QStringLiteral("2026-12-13");
    invoice.jobNumber = QStringLiteral("JOB-1042");
    invoice.customerName = QStringLiteral("Meera Nair");
    invoice.customerMobile = QStringLiteral("+91 98470 12345");
    invoice.vehicleName = QStringLiteral("Maruti Swift VXI (KL07 CD 4521)");
    invoice.items = sampleLines(lines);
    for (const InvoiceItem &item : invoice.items)
        invoice.totalAmount += item.amount;
    invoice.discount = 10; // per cent
    // The 10 per cent must be the same in the discount field, in bill() and in taxOf(), or the
    // printed figures will not add up. The grand total comes first because the tax is worked out
    // from it.
    invoice.grandTotal = MoneySums::rupees(MoneySums::bill(invoice.totalAmount, 10, {9, 9}).grand);
    invoice.taxAmount = InvoiceModel::taxOf(invoice.totalAmount, invoice.grandTotal, 10);
    invoice.paidAmount = 2000;
    return invoice;
}

// A counter sale whose tax ends in half a paisa: 5 % of 84.50 is 4.225, billed as 4.23.
InvoiceModel halfPaisaInvoice() {
    InvoiceModel invoice;
    invoice.invoiceNumber = QStringLiteral("INV-2026-0413");
    invoice.date = QStringLiteral("2026-12-13");
    invoice.customerName = QStringLiteral("Aarav Sharma");
    invoice.customerMobile = QStringLiteral("+91 98765 00001");
    InvoiceItem fluid;
    fluid.description = QStringLiteral("Brake fluid DOT 4 (250 ml)");
    fluid.quantity = 1;
    fluid.rate = 84.5;
    fluid.amount = 84.5;
    invoice.items = {fluid};
    invoice.totalAmount = 84.5;
    invoice.grandTotal = MoneySums::rupees(MoneySums::bill(invoice.totalAmount, 0, {5}).grand);
    // The tax is derived from the rounded grand total instead of being multiplied out again here,
    // so the half paisa is rounded in one place.
    invoice.taxAmount = InvoiceModel::taxOf(invoice.totalAmount, invoice.grandTotal, 0);
    return invoice;
}

// Uses the first four sample lines, which sum to 350.00 + 940.50 + 1771.50 + 710.75 = 3772.75. No
// discount or tax goes into this grand total.
QuotationModel sampleQuotation() {
    QuotationModel quotation;
    quotation.quotationNo = QStringLiteral("QT-0087");
    quotation.date = QStringLiteral("2026-12-13");
    quotation.jobNo = QStringLiteral("JOB-1042");
    quotation.customerName = QStringLiteral("Meera Nair");
    quotation.vehicleName = QStringLiteral("Maruti Swift VXI (KL07 CD 4521)");
    quotation.items = sampleLines(4);
    for (const InvoiceItem &item : quotation.items)
        quotation.grandTotal += item.amount;
    return quotation;
}

// Invoice number, customer, date and the 2000 paid agree with sampleInvoice(), so the receipt and
// the invoice read as one case; change them together.
PaymentTransactionModel samplePayment() {
    PaymentTransactionModel payment;
    payment.id = QStringLiteral("412-2");
    payment.invoiceNumber = QStringLiteral("INV-2026-0412");
    payment.customerName = QStringLiteral("Meera Nair");
    payment.paymentDate = QStringLiteral("2026-12-13");
    payment.paidAmount = 2000;
    payment.paymentMethod = QStringLiteral("UPI");
    payment.referenceNumber = QStringLiteral("UPI-634512987");
    payment.note = QStringLiteral("Advance against the brake overhaul");
    return payment;
}

// An existing file is replaced. The result is false when the file cannot be opened or when write()
// takes fewer bytes than it was given.
bool save(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Reads the highest resident memory this process has reached so far, which Linux reports as a line
// such as "VmHWM:   51200 kB"; dropping the six characters of the label and taking the first word
// leaves 51200. Where that file or line does not exist the result is -1.
long long peakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The memory figure is how far this build raised the process's peak, not what it allocated: a
// build that fits under an earlier peak prints +0. It is also +0 where the peak cannot be read,
// since both readings are then -1. The PDF size is rounded down to whole KiB.
void timed(const char *what, const std::function<QByteArray()> &build) {
    const long long before = peakKilobytes();
    QElapsedTimer timer;
    timer.start();
    const QByteArray bytes = build();
    const qint64 ms = timer.elapsed();
    std::printf("%s: %lld ms, %lld KiB PDF, peak memory +%lld KiB\n", what,
                static_cast<long long>(ms), static_cast<long long>(bytes.size() / 1024),
                peakKilobytes() - before);
}

} // namespace

namespace DocumentSamples {

QStringList write(const QString &folder) {
    QDir().mkpath(folder);
    // The list is built completely before the loop below starts, so every PDF is rendered and held
    // in memory before the first file is written.
    const QList<std::pair<QString, QByteArray>> samples{
        {QStringLiteral("invoice.pdf"), PdfGenerator::generateInvoicePdf(sampleInvoice(6))},
        {QStringLiteral("invoice-long.pdf"), PdfGenerator::generateInvoicePdf(sampleInvoice(45))},
        {QStringLiteral("invoice-half-paisa.pdf"),
         PdfGenerator::generateInvoicePdf(halfPaisaInvoice())},
        {QStringLiteral("quotation.pdf"), PdfGenerator::generateQuotationPdf(sampleQuotation())},
        {QStringLiteral("stock-sheet.pdf"), PdfGenerator::generateStockPdf(sampleStock())},
        {QStringLiteral("gate-pass.pdf"), PdfGenerator::generateGatePassPdf(sampleGatePass())},
        {QStringLiteral("payment-receipt.pdf"),
         DocumentPdf::render(InvoicePaymentReceipt::describe(samplePayment()))},
        {QStringLiteral("service-report.pdf"),
         DocumentPdf::render(ExportHelper::reportDocument(QStringLiteral("Service Report"),
                                                          serviceHeaders, serviceRows(60)))},
    };
    QStringList written;
    // A document that cannot be saved is left out of the result and the rest are still tried; the
    // caller sees a failure only as a shorter list.
    for (const auto &[name, bytes] : samples) {
        const QString path = QDir(folder).filePath(name);
        if (save(path, bytes))
            written << path;
    }
    return written;
}

// The order affects the memory figures: the report shows only what it needs beyond the peak the
// invoice has already set.
void measure() {
    timed("invoice of 1,000 lines",
          [] { return PdfGenerator::generateInvoicePdf(sampleInvoice(1000)); });
    timed("report of 5,000 rows", [] {
        return DocumentPdf::render(ExportHelper::reportDocument(QStringLiteral("Service Report"),
                                                                serviceHeaders, serviceRows(5000)));
    });
}

} // namespace DocumentSamples
