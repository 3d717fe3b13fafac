#include "widgets/documents/pdf_generator.h"

#include "core/app_theme.h"
#include "models/jobcard_model.h"
#include "models/stock_item_model.h"
#include "widgets/documents/app_pdf_page_theme.h"
#include "widgets/documents/document_pdf.h"

namespace {

using Doc = DocumentDescription;

constexpr qreal sheetLabelWidth = 120; // the label column of a sheet's lines

Doc::Line ink(const QString &text, qreal size = AppPdfPageTheme::textSize, bool bold = false,
              const QColor &colour = AppTheme::black) {
    return Doc::styled(text, size, bold, colour);
}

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

QString PdfGenerator::money(double amount) {
    return QStringLiteral("Rs. ") + QString::number(amount, 'f', 2);
}

Doc::Block PdfGenerator::header(const QString &date, const QString &number, const QString &title) {
    return Doc::columns(
        {ink(QStringLiteral("GARAGE SYSTEM"), 24, true, AppTheme::docBlue),
         below(ink(QStringLiteral("Expert Car & Bike Service"), 12, false, AppTheme::docGrey), 4)},
        {ink(title, 28, true, AppTheme::docDarkGrey),
         below(ink(QStringLiteral("No: ") + number, 14), 8),
         below(ink(QStringLiteral("Date: ") + date, 14), 0)});
}

Doc::Block PdfGenerator::textRow(const QString &label, const QString &value) {
    return Doc::field(label, value, sheetLabelWidth);
}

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
    const QString unit = QLatin1Char(' ') + row.unit;
    document.blocks.push_back(sheetBox(
        8, AppTheme::docFill, 12,
        {textRow(QStringLiteral("Used Quantity:"), QString::number(row.usedQuantity) + unit),
         textRow(QStringLiteral("Current Stock:"), QString::number(row.currentStock) + unit),
         textRow(QStringLiteral("Price / Unit:"), QString::number(row.price, 'f', 2))}));
    return document;
}

QByteArray PdfGenerator::generateStockPdf(const StockItemModel &row) {
    return DocumentPdf::render(stockSheet(row));
}

Doc PdfGenerator::gatePassSheet(const GatePassModel &pass) {
    Doc document;
    document.title = pass.gatePassNo;
    document.page = AppPdfPageTheme::singlePage();
    document.blocks.push_back(
        header(pass.issuedDate, pass.gatePassNo, QStringLiteral("GATE PASS")));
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
    document.blocks.push_back(Doc::gapOf(50));
    document.blocks.push_back(Doc::columns(
        {ink(QStringLiteral("Security Signature"), 12, false, AppTheme::docMidGrey)},
        {ink(QStringLiteral("Authorized Signature"), 12, false, AppTheme::docMidGrey)}));
    return document;
}

QByteArray PdfGenerator::generateGatePassPdf(const GatePassModel &pass) {
    return DocumentPdf::render(gatePassSheet(pass));
}
