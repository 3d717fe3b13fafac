#pragma once

#include "ui/record_list_model.h"
#include "ui/record_row_delegate.h"

#include <QFont>
#include <QString>
#include <QVariant>

class VehicleModel;

// What one row of the vehicle list shows.
struct VehicleRowView {
    enum Role {
        TitleRole = RecordListModelBase::FirstKindRole, // brand and model
        PlateRole,
        OwnerRole, // "Owner: " and the customer
        FuelRole,  // "Fuel: " and the fuel type
        TwoWheelerRole,
    };

    QString id;
    QString title;
    QString plate;
    QString owner;
    QString fuel;
    bool twoWheeler = false;
    bool canDelete = true;

    static VehicleRowView of(const VehicleModel &vehicle);
    // Whether the vehicle answers the search (`query` trimmed and lower-cased, never empty).
    static bool matches(const VehicleModel &vehicle, const QString &query);

    QVariant data(int role) const;
};

// Paints a vehicle row: the 44-pixel tile (two-wheeler on the orange tint, car on the blue one),
// the title in bold with the plate in a small grey chip after it, and under them the owner and
// the fuel side by side. Sizes are pixels.
class VehicleRowDelegate : public RecordRowDelegate {
    Q_OBJECT
public:
    explicit VehicleRowDelegate(QObject *parent = nullptr);

protected:
    void paintContent(QPainter *painter, const QRect &rect, const QModelIndex &index,
                      const QStyleOptionViewItem &option) const override;

private:
    QFont m_text;
    QFont m_bold;
    QFont m_chip;
};
