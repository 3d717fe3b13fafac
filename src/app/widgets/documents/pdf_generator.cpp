/*
 * Turns invoices, quotations, stock rows and gate passes into document descriptions, and those
 * into PDF bytes. Invoices and quotations are first reduced to one common bill, which a single
 * routine lays out, so their differences live in the bill's fields and flags rather than in two
 * layouts. Stock rows and gate passes are described directly as boxes of labelled rows. Each
 * generate function describes first and renders last, and the describing step can be called on its
 * own. Amounts come from the records; the one money sum made for the layout itself is the due
 * amount.
 */
#include "widgets/documents/pdf_generator.h"

#include "core/app_theme.h"
#include "core/utils/money_sums.h"
#include "core/utils/money_text.h"
#include "models/invoice_model.h"
#include "models/jobcard_model.h"
#include "models/quotation_model.h"
#include "models/stock_item_model.h"
#include "records/documents/app_pdf_page_theme.h"
#include "records/documents/document_pdf.h"

namespace {

using Doc = DocumentDescription;

constexpr qreal sheetLabelWidth = 120; // the label column of a sheet's lines

// The one place where this file's text gets its defaults: body size, regular weight, black.
// Callers name only what differs.
Doc::Line ink(const QString &text, qreal size = AppPdfPageTheme::textSize, bool bold = false,
              const QColor &colour = AppTheme::black) {
    return Doc::styled(text, size, bold, colour);
}

// Takes the line by value and returns the changed copy, so calls can nest inside a list of lines.
// The space replaces what the line had; it does not add to it.
Doc::Line below(Doc::Line line, qreal space) {
    line.spaceAbove = space;
    return line;
}

// A sheet's box: a 1-point line-grey border around its lines, 16 points inside.
Doc::Block sheetBox(qreal radius, const QColor &fill, qreal spacing, std::vector<Doc::Block> rows) {
    Doc::BoxLook look;
    look.fill = fill;
    look.border = AppTheme::docLineGrey;
    look.borderWidth = 1;
    look.radius = radius;
    look.padding = 16;
    look.spacing = spacing;
    return Doc::custom(look, std::move(rows));
}

} // namespace

// Used by the item table and the totals, so a rate and a total read alike. The stock sheet's unit
// price calls the formatter itself and carries no "Rs. ".
QString PdfGenerator::money(double amount) {
    return QStringLiteral("Rs. ") + MoneyText::figures(amount);
}

// Shared by bills and gate passes. The two columns are built apart, so a long address lengthens
// the left one without touching the title, number and date at the right.
Doc::Block PdfGenerator::header(const QString &date, const QString &number, const QString &title,
                                const DocumentIssuer &issuer) {
    // An invoice says who issued it: the garage's own name, address and phone, each fixed text
    // standing only while the settings hold nothing for its place.
    QList<Doc::Line> garage{
        ink(issuer.name.isEmpty() ? QStringLiteral("GARAGE SYSTEM") : issuer.name, 24, true,
            AppTheme::docBlue)};
    // Gathered before any line is made, because the tag line depends on both fields: with a phone
    // but no address, the phone prints alone and the tag line stays out.
    QStringList details;
    if (!issuer.address.isEmpty())
        details.append(issuer.address);
    if (!issuer.phone.isEmpty())
        details.append(QStringLiteral("Phone: ") + issuer.phone);
    if (details.isEmpty())
        details.append(QStringLiteral("Expert Car & Bike Service"));
    for (const QString &detail : std::as_const(details))
        garage.append(below(ink(detail, 12, false, AppTheme::docGrey), garage.size() == 1 ? 4 : 0));
    return Doc::columns(std::move(garage), {ink(title, 28, true, AppTheme::docDarkGrey),
                                            below(ink(QStringLiteral("No: ") + number, 14), 8),
                                            below(ink(QStringLiteral("Date: ") + date, 14), 0)});
}

Doc::Block PdfGenerator::textRow(const QString &label, const QString &value) {
    return Doc::field(label, value, sheetLabelWidth);
}

// One heading and two boxes: what the product is, then its quantities and price on a filled
// ground. Empty fields still get their row, so the sheet has the same rows for each product.
Doc PdfGenerator::stockSheet(const StockItemModel &row) {
    Doc document;
    document.title = row.productNo;
    document.page = AppPdfPageTheme::singlePage();
    document.blocks.push_back(
        Doc::text({ink(QStringLiteral("STOCK DETAILS"), 24, true)}, Qt::AlignHCenter));
    document.blocks.push_back(Doc::gapOf(30));
    document.blocks.push_back(
        sheetBox(8, QColor(), 12,
                 {textRow(QStringLiteral("Product Code:"), row.productNo),
                  textRow(QStringLiteral("Supplier Name:"), row.supplierName),
                  textRow(QStringLiteral("Product Name:"), row.productName),
                  textRow(QStringLiteral("Product Type:"), row.productType)}));
    document.blocks.push_back(Doc::gapOf(30));
    // The space belongs to the unit, so both quantities read the same way: 5 with the unit "pcs"
    // prints as "5 pcs".
    const QString unit = QLatin1Char(' ') + row.unit;
    document.blocks.push_back(sheetBox(
        8, AppTheme::docFill, 12,
        {textRow(QStringLiteral("Used Quantity:"), QString::number(row.usedQuantity) + unit),
         textRow(QStringLiteral("Current Stock:"), QString::number(row.currentStock) + unit),
         textRow(QStringLiteral("Price / Unit:"), MoneyText::figures(row.price, 2))}));
    return document;
}

namespace {

// The item table: blue header, a thin line under each row, money at the right.
Doc::Block itemTable(const QList<PdfGenerator::BillLine> &items) {
    // Headers, cells, both alignment lists and the weights run in the same column order:
    // description, quantity, rate, amount. A column added or moved has to change in all five. With
    // no items the table still has its header.
    Doc::Table table;
    table.headers = QStringList{QStringLiteral("Description"), QStringLiteral("Qty"),
                                QStringLiteral("Rate"), QStringLiteral("Amount")};
    table.rows.reserve(items.size());
    for (const PdfGenerator::BillLine &item : items)
        table.rows.append(QStringList{item.description, QString::number(item.quantity),
                                      PdfGenerator::money(item.rate),
                                      PdfGenerator::money(item.amount)});
    Doc::TableLook &look = table.look;
    look.headerFill = AppTheme::docBlue;
    look.headerText = AppTheme::white;
    look.text = AppTheme::black;
    look.textSize = AppPdfPageTheme::textSize;
    look.insets = QMarginsF(4, 8, 4, 8);
    look.lines = Doc::TableLook::Lines::UnderRows;
    look.lineColour = AppTheme::docLineGrey;
    look.lineWidth = 0.5;
    // Headers of the number columns are centred, while their cells below sit at the right so that
    // the decimals line up.
    look.headerAlign = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter};
    look.cellAlign = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight};
    // The weights sum to 10 and the description holds 5 of them, as its text is the longest.
    look.weights = {5, 1, 2, 2};
    return Doc::tableOf(std::move(table));
}

// A light-grey divider with room above and below it.
void divider(std::vector<Doc::Block> &blocks) {
    // Appends exactly three blocks: gap, rule, gap. The bill's footer counts on that number when
    // it removes the upper gap, so a block added here would make it remove the wrong one.
    blocks.push_back(Doc::gapOf(8));
    Doc::Block rule = Doc::rule();
    rule.colour = AppTheme::docLightGrey;
    blocks.push_back(rule);
    blocks.push_back(Doc::gapOf(8));
}

// Label and figure share one size, weight and colour, so a row is stressed or coloured as a whole.
Doc::Block totalRow(const QString &label, double amount, bool bold = false, qreal size = 12,
                    const QColor &colour = AppTheme::black) {
    return Doc::pair(ink(label, size, bold, colour),
                     ink(PdfGenerator::money(amount), size, bold, colour));
}

// The totals, 250 points wide at the right: sub total, tax and discount when there are any, the
// grand total, what was paid and the due box, red while something is due and green once settled
// (a cancelled invoice has none: nothing is due on it).
Doc::Block totals(const PdfGenerator::Bill &bill) {
    std::vector<Doc::Block> rows;
    // A quotation skips this part and the two below, which leaves the grand total as its only row,
    // with no divider above it.
    if (!bill.isQuotation) {
        rows.push_back(totalRow(QStringLiteral("Sub Total:"), bill.subTotal));
        if (bill.tax > 0)
            rows.push_back(totalRow(QStringLiteral("Tax:"), bill.tax));
        // The discount prints as a positive figure, without a minus sign; its label alone says
        // that it is taken off.
        if (bill.discount > 0)
            rows.push_back(totalRow(QStringLiteral("Discount:"), bill.discount));
        divider(rows);
    }
    rows.push_back(totalRow(QStringLiteral("Grand Total:"), bill.grandTotal, true, 16));
    if (!bill.isQuotation) {
        rows.push_back(Doc::gapOf(4));
        rows.push_back(totalRow(QStringLiteral("Paid Amount:"), bill.paid));
    }
    // A cancelled invoice still shows its paid amount above; only the due box is dropped.
    if (!bill.isQuotation && !bill.cancelled) {
        rows.push_back(Doc::gapOf(4));
        // With 1500 billed and 1000 paid, 500 is due and the box is red. With 1500 paid the due is
        // 0, which is not above zero, so the box is green and still prints its figure.
        const double due = MoneySums::difference(bill.grandTotal, bill.paid);
        const bool owing = due > 0;
        Doc::BoxLook dueLook;
        dueLook.fill = owing ? AppTheme::docRedTint : AppTheme::docGreenTint;
        dueLook.radius = 4;
        dueLook.padding = 6;
        rows.push_back(
            Doc::custom(dueLook, {totalRow(QStringLiteral("Due Amount:"), due, true, 12,
                                           owing ? AppTheme::docRed : AppTheme::docGreen)}));
    }
    // The look stays at its defaults: this box only holds the rows together, so that width and
    // alignment apply to them as one column.
    Doc::BoxLook column;
    Doc::Block block = Doc::custom(column, std::move(rows));
    block.width = 250;
    block.align = Qt::AlignRight;
    return block;
}

// Customer at the left, vehicle and job at the right. The right column may end up empty, and is
// then still passed on, so the customer keeps the left side.
Doc::Block party(const PdfGenerator::Bill &bill) {
    QList<Doc::Line> left{ink(QStringLiteral("Billed To:"), 12, true, AppTheme::docMidGrey),
                          below(ink(bill.customerName, 16, true), 4)};
    // "N/A" is what a quotation's bill carries as its phone, so this test is what keeps the phone
    // line off quotations.
    if (!bill.phone.isEmpty() && bill.phone != QLatin1String("N/A"))
        left.append(below(ink(QStringLiteral("Phone: ") + bill.phone), 0));
    // A bill of no vehicle and no job (one made by hand) prints no vehicle block at all.
    QList<Doc::Line> right;
    // The heading needs only one of the two, so a bill with a job number but no vehicle name still
    // gets it.
    if (!bill.vehicleName.isEmpty() || !bill.jobLine.isEmpty())
        right.append(ink(QStringLiteral("Vehicle Details:"), 12, true, AppTheme::docMidGrey));
    if (!bill.vehicleName.isEmpty())
        right.append(below(ink(bill.vehicleName, 16, true), 4));
    // A size of 1 means that only the heading stands above, so the job line takes the 4 points the
    // vehicle name would have had. Under a vehicle name it follows with no extra space.
    if (!bill.jobLine.isEmpty())
        right.append(below(ink(bill.jobLine), right.size() == 1 ? 4 : 0));
    Doc::Block block = Doc::columns(std::move(left), std::move(right));
    block.centreVertically = true;
    return block;
}

} // namespace

// Blocks are pushed in reading order, and pages break only between them. The bill's number doubles
// as the document title, which the renderer writes into the PDF.
Doc PdfGenerator::billDocument(const Bill &bill) {
    Doc document;
    document.title = bill.number;
    document.page = AppPdfPageTheme::multiPage();
    document.blocks.push_back(header(bill.date, bill.number, bill.title, bill.issuer));
    document.blocks.push_back(Doc::gapOf(20));
    document.blocks.push_back(party(bill));
    document.blocks.push_back(Doc::gapOf(30));
    document.blocks.push_back(itemTable(bill.items));
    document.blocks.push_back(Doc::gapOf(20));
    // The totals, the gap and the footer are one block: a page's end never parts the closing
    // lines from the figures they close (nor the footer's divider from its lines).
    std::vector<Doc::Block> closing{totals(bill), Doc::gapOf(40)};
    // Closing now holds the totals and a gap of 40; this adds gap, rule, gap. Three from the end
    // is then the upper gap of 8, and removing it leaves totals, 40, rule, 8, ready for the
    // thank-you lines.
    divider(closing);
    // No room above the divider: the gap before the footer is its own.
    closing.erase(closing.end() - 3);
    closing.push_back(
        Doc::text({ink(QStringLiteral("Thank you for your business!"), 12, true, AppTheme::docBlue),
                   below(ink(QStringLiteral("If you have any questions about this document, "
                                            "please contact us."),
                             10, false, AppTheme::docGrey),
                         4)},
                  Qt::AlignHCenter));
    document.blocks.push_back(Doc::custom(Doc::BoxLook(), std::move(closing)));
    return document;
}

namespace {

// Both record kinds keep their items in the same type, so one conversion serves both. Amounts are
// copied as recorded, not worked out again from quantity and rate, and the order is kept.
QList<PdfGenerator::BillLine> billLines(const QList<InvoiceItem> &items) {
    QList<PdfGenerator::BillLine> lines;
    lines.reserve(items.size());
    for (const InvoiceItem &item : items)
        lines.append({item.description, item.quantity, item.rate, item.amount});
    return lines;
}

} // namespace

// Copies the record into the common bill. The quotation flag keeps its default of false, which is
// what brings in the sub total, paid amount and due rows.
PdfGenerator::Bill PdfGenerator::invoiceBill(const InvoiceModel &invoice,
                                             const DocumentIssuer &issuer) {
    Bill bill;
    bill.issuer = issuer;
    bill.title = QStringLiteral("INVOICE");
    bill.number = invoice.invoiceNumber;
    bill.date = invoice.date;
    // A job number of spaces alone counts as none. The test trims, but the number is printed as it
    // was recorded.
    if (!invoice.jobNumber.trimmed().isEmpty())
        bill.jobLine = QStringLiteral("Job No: ") + invoice.jobNumber;
    bill.phone = invoice.customerMobile;
    bill.customerName = invoice.customerName;
    bill.vehicleName = invoice.vehicleName;
    bill.items = billLines(invoice.items);
    // This total is also what the discount below is taken from: 2000 at 10 percent prints as
    // 200.00.
    bill.subTotal = invoice.totalAmount;
    // The tax the invoice's rows add up to (else what its grand total holds over the net).
    bill.tax = invoice.taxAmount;
    // The record's discount is the form's percentage: printed as the money it takes off, to the
    // paisa as the net was made.
    bill.discount =
        MoneySums::rupees(MoneySums::bill(invoice.totalAmount, invoice.discount, {}).discount);
    // Taken from the record rather than summed from the rows above, so the sheet shows the same
    // total as the stored invoice.
    bill.grandTotal = invoice.grandTotal;
    bill.paid = invoice.paidAmount;
    bill.cancelled = invoice.isCanceled();
    return bill;
}

QByteArray PdfGenerator::generateInvoicePdf(const InvoiceModel &invoice,
                                            const DocumentIssuer &issuer) {
    return DocumentPdf::render(billDocument(invoiceBill(invoice, issuer)));
}

// Tax, discount and paid keep their zero defaults, since the totals of a quotation print none of
// them.
PdfGenerator::Bill PdfGenerator::quotationBill(const QuotationModel &quotation,
                                               const DocumentIssuer &issuer) {
    Bill bill;
    bill.issuer = issuer;
    bill.title = QStringLiteral("QUOTATION");
    bill.number = quotation.quotationNo;
    bill.date = quotation.date;
    // The job number is optional here: it is read only once known to be set, and otherwise the job
    // line stays empty and is not printed.
    if (quotation.jobNo)
        bill.jobLine = QStringLiteral("Job No: ") + *quotation.jobNo;
    bill.phone = QStringLiteral("N/A");
    bill.customerName = quotation.customerName;
    bill.vehicleName = quotation.vehicleName;
    bill.items = billLines(quotation.items);
    // Filled to keep the bill complete; the totals do not read it while the quotation flag is set.
    bill.subTotal = quotation.grandTotal;
    bill.grandTotal = quotation.grandTotal;
    bill.isQuotation = true;
    return bill;
}

QByteArray PdfGenerator::generateQuotationPdf(const QuotationModel &quotation,
                                              const DocumentIssuer &issuer) {
    return DocumentPdf::render(billDocument(quotationBill(quotation, issuer)));
}

QByteArray PdfGenerator::generateStockPdf(const StockItemModel &row) {
    return DocumentPdf::render(stockSheet(row));
}

// Uses the same header as the bills, with the pass number in the bill number's place. The issue
// date therefore appears twice: in the header and among the box's rows.
Doc PdfGenerator::gatePassSheet(const GatePassModel &pass, const DocumentIssuer &issuer) {
    Doc document;
    document.title = pass.gatePassNo;
    document.page = AppPdfPageTheme::singlePage();
    document.blocks.push_back(
        header(pass.issuedDate, pass.gatePassNo, QStringLiteral("GATE PASS"), issuer));
    document.blocks.push_back(Doc::gapOf(30));
    // A pass without a mobile carries the workshop record's placeholder, printed as it stands.
    document.blocks.push_back(sheetBox(4, QColor(), 8,
                                       {textRow(QStringLiteral("Job No:"), pass.jobNo),
                                        textRow(QStringLiteral("Customer:"), pass.customerName),
                                        textRow(QStringLiteral("Mobile:"), pass.customerMobile),
                                        textRow(QStringLiteral("Vehicle:"), pass.vehicleName),
                                        textRow(QStringLiteral("Number Plate:"), pass.numberPlate),
                                        textRow(QStringLiteral("Issue Date:"), pass.issuedDate),
                                        textRow(QStringLiteral("Out Time:"), pass.outDateTime)}));
    // The blank strip above the captions; no line is drawn to sign on.
    document.blocks.push_back(Doc::gapOf(50));
    document.blocks.push_back(Doc::columns(
        {ink(QStringLiteral("Security Signature"), 12, false, AppTheme::docMidGrey)},
        {ink(QStringLiteral("Authorized Signature"), 12, false, AppTheme::docMidGrey)}));
    return document;
}

QByteArray PdfGenerator::generateGatePassPdf(const GatePassModel &pass,
                                             const DocumentIssuer &issuer) {
    return DocumentPdf::render(gatePassSheet(pass, issuer));
}
