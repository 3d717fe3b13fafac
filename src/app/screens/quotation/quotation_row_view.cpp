/*
 * Flattens a quotation into ready-made texts, so that painting and filtering a row need no further
 * look at the model. The search key is built from the model itself, while the chips test the
 * lowercased status and the code stored in the row.
 */
#include "screens/quotation/quotation_row_view.h"

#include "core/utils/money_text.h"
#include "models/quotation_model.h"
#include "ui/search_index.h"

#include <QStringList>

QuotationRowView QuotationRowView::of(const QuotationModel &quotation) {
    QuotationRowView row;
    row.id = quotation.id;
    row.number = quotation.quotationNo;
    row.status = quotation.status;
    row.statusLower = quotation.status.toLower();
    row.statusCode = quotation.statusCode;
    row.jobNo = quotation.jobNo.value_or(QString());
    row.parties = quotation.customerName + QStringLiteral(" \u2022 ") + quotation.vehicleName;
    QStringList lines;
    for (const InvoiceItem &item : quotation.items)
        lines << item.description;
    // The fallback depends on whether there are items, not on their texts: two items without a
    // description give ", " and not "Service estimate".
    const QString work = !quotation.items.isEmpty()
                             ? lines.join(QStringLiteral(", "))
                             : quotation.detail.value_or(QStringLiteral("Service estimate"));
    row.summary = QStringLiteral("Date: ") + quotation.date + QStringLiteral(" \u2022 ") + work;
    row.amount = MoneyText::rupees(quotation.grandTotal, 2);
    return row;
}

void QuotationRowView::search(const QuotationModel &quotation, SearchKey &key) {
    key.addAnyCase(quotation.quotationNo);
    key.addAnyCase(quotation.customerName);
    key.addAnyCase(quotation.vehicleName);
    if (quotation.jobNo)
        key.addAnyCase(*quotation.jobNo);
}

bool QuotationRowView::passesChip(const QuotationRowView &row, int chip) {
    switch (chip) {
    case 1:
        // Text or code is enough, so a row with the text "approved" and code 0 passes both this
        // chip and the next. A missing code equals no number, not even 0.
        return row.statusLower == QLatin1String("pending") ||
               row.statusLower == QLatin1String("sent") || row.statusCode == 0;
    case 2:
        return row.statusLower == QLatin1String("approved") || row.statusCode == 1;
    case 3:
        return row.statusLower == QLatin1String("rejected") || row.statusCode == 2;
    default:
        return true;
    }
}
