#pragma once

#include "ui/record_list_model.h"
#include "ui/record_row_delegate.h"

#include "ui/row_fonts.h"

#include <QFont>
#include <QString>

class PurchaseModel;

// What one purchase row shows.
struct PurchaseRowView {
    QString id;
    QString number;
    QString date;     // "Date: " and the date
    QString supplier; // "Supplier Name: " and the name
    QString mobile;   // empty: no telephone line
    QString items;    // "2 item(s): Brake pad (x4), Oil filter (x1)"
    QString total;    // "₹" and the total to the nearest rupee
    QString status;
    bool canDelete = true;

    static PurchaseRowView of(const PurchaseModel &purchase);
    QString displayText() const { return number; }
};

// Paints a purchase row: a cart tile, the number in bold over its date, the supplier with the
// telephone and the items under it, and at the right the total over the payment status pill;
// the row frame adds the menu button.
class PurchaseRowDelegate : public RecordRowDelegate {
    Q_OBJECT
public:
    explicit PurchaseRowDelegate(QObject *parent = nullptr);

protected:
    void paintContent(QPainter *painter, const QRect &rect, const QModelIndex &index,
                      const QStyleOptionViewItem &option) const override;

private:
    RowFonts m_fonts; // plain text, bold number and total, status badge
};
