#pragma once

#include "ui/record_list_model.h"
#include "ui/record_row_delegate.h"
#include "ui/row_fonts.h"

#include <QFont>
#include <QString>

class SupplierModel;

// What one row of the supplier list shows.
struct SupplierRowView {
    QString id;
    QString company;
    QString initial; // of the company, upper-cased; "S" without one
    QString image;   // the picture's address when it begins with "http", else empty
    QString contact; // "Contact: " person " | " mobile
    QString reach;   // e-mail " • " address
    bool canDelete = true;

    static SupplierRowView of(const SupplierModel &supplier);
    // The company, the contact person and the e-mail, regardless of case.
    static void search(const SupplierModel &supplier, SearchKey &key);

    QString displayText() const { return company; }
};

// Paints a supplier row: the round avatar of radius 20 (the picture when the image cache holds
// it, else the company's initial in bold navy), the company in bold, and the contact and the
// e-mail with the address on the two lines under it.
class SupplierRowDelegate : public RecordRowDelegate {
    Q_OBJECT
public:
    explicit SupplierRowDelegate(QObject *parent = nullptr);

protected:
    void paintContent(QPainter *painter, const QRect &rect, const QModelIndex &index,
                      const QStyleOptionViewItem &option) const override;

private:
    RowFonts m_fonts;
};
