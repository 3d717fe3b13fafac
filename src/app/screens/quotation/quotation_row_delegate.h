#pragma once

#include "ui/record_list_model.h"
#include "ui/record_row_delegate.h"
#include "ui/row_fonts.h"

// Paints a quotation row: an orange quotation tile, the number in bold with its status pill and
// job tag, the customer and vehicle under it, the date and work cut to one line, and the amount
// at the right; the row frame adds "Create Job Card" and the action buttons after it.
class QuotationRowDelegate : public RecordRowDelegate {
    Q_OBJECT
public:
    explicit QuotationRowDelegate(QObject *parent = nullptr);

protected:
    void paintContent(QPainter *painter, const QRect &rect, const QModelIndex &index,
                      const QStyleOptionViewItem &option) const override;

private:
    RowFonts m_fonts; // plain text, bold number and amount, status pill and job tag
};
