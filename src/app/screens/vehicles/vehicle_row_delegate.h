#pragma once

#include "ui/record_list_model.h"
#include "ui/record_row_delegate.h"
#include "ui/row_fonts.h"

#include <QFont>
#include <QString>

class VehicleModel;

// What one row of the vehicle list shows.
struct VehicleRowView {
    QString id;
    QString title; // brand and model
    QString plate;
    QString owner; // "Owner: " and the customer
    QString fuel;  // "Fuel: " and the fuel type
    bool twoWheeler = false;
    bool canDelete = true;

    static VehicleRowView of(const VehicleModel &vehicle);
    // The texts the search looks in, regardless of case: the brand, model and plate, the
    // customer, the chassis and the engine numbers.
    static void search(const VehicleModel &vehicle, SearchKey &key);

    QString displayText() const { return title; }
};

// Paints a vehicle row: the 44-pixel tile (two-wheeler on the orange tint, car on the blue one),
// the title in bold with the plate in a small grey chip after it, and under them the owner and
// the fuel side by side, all read from the row's VehicleRowView. Sizes are pixels. Texts are laid
// out once per font and width (RowTextCache): painting a row again shapes nothing.
class VehicleRowDelegate : public RecordRowDelegate {
    Q_OBJECT
public:
    explicit VehicleRowDelegate(QObject *parent = nullptr);

protected:
    void paintContent(QPainter *painter, const QRect &rect, const QModelIndex &index,
                      const QStyleOptionViewItem &option) const override;

private:
    RowFonts m_fonts;
};
