#pragma once

#include "ui/record_list_model.h"
#include "ui/record_row_delegate.h"
#include "ui/row_fonts.h"

#include <QFont>
#include <QString>

class ServiceModel;

// What one row of the service list shows.
struct ServiceRowView {
    QString id;
    QString jobNo;
    QString customerLine; // "Customer: ", the customer, " • " and the vehicle
    QString category;
    QString assigneeLine; // the mechanic, " • " and the service date
    QString type;         // the service type, lower-cased ("paid", "free", "repeat")
    bool canDelete = true;

    bool isFree() const { return type == QLatin1String("free"); }

    static ServiceRowView of(const ServiceModel &service);
    // The texts the search looks in, regardless of case: the job number, customer, vehicle,
    // number plate and repair category.
    static void search(const ServiceModel &service, SearchKey &key);
    // The type chips: 0 every service, 1 paid ones, 2 free ones ("Repeat" only under 0).
    static bool passesChip(const ServiceRowView &row, int chip);

    QString displayText() const { return jobNo; }
};

// Paints a service row: the 44-pixel tile (a free service's orange tile, any other the green
// wrench), the job number in bold over the customer and vehicle, then the repair category over
// the mechanic and date, each column cut with an ellipsis when narrow. Texts are laid out once
// per font and width (RowTextCache).
class ServiceRowDelegate : public RecordRowDelegate {
    Q_OBJECT
public:
    explicit ServiceRowDelegate(QObject *parent = nullptr);

protected:
    void paintContent(QPainter *painter, const QRect &rect, const QModelIndex &index,
                      const QStyleOptionViewItem &option) const override;

private:
    RowFonts m_fonts;
};
