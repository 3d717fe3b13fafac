#pragma once

#include "ui/record_list_model.h"
#include "ui/record_row_delegate.h"

#include <QFont>
#include <QString>
#include <QStringList>

class VehicleSaleModel;

// What one sale card shows.
struct VehicleSaleRowView {
    // The label and value lines, in the card's order.
    enum Line {
        CustomerLine,
        RegistrationLine,
        PriceLine,
        DownPaymentLine,
        BalanceLine,
        PaymentLine,
        CouponsLine,
    };
    // The labels of the card's lines, top to bottom (CustomerLine to CouponsLine).
    static const QStringList &lineLabels();

    QString id;
    QString title;    // vehicle name
    QString subtitle; // bill number " • " sale date
    QString status;
    QStringList values; // one per line label
    bool canDelete = true;

    static VehicleSaleRowView of(const VehicleSaleModel &sale);
    // Whether the sale answers the search (`query` lower-cased): bill number, buyer, vehicle name
    // or registration number.
    static bool matches(const VehicleSaleModel &sale, const QString &query);

    QString displayText() const { return title; }
};

// Paints a sale as a card: the vehicle name in bold over the bill number and date, the status
// pill at the right, a divider, the label and value lines (labels in a 140-pixel column), and
// under a further divider the View, Edit and Delete buttons at the bottom right. Cards stand
// 12 pixels apart on the page background.
//
// Other cards of this shape (a title, a subtitle, a status and label and value lines) use it with
// their own labels: the row's `values` follow them.
class VehicleSaleCardDelegate : public RecordRowDelegate {
    Q_OBJECT
public:
    explicit VehicleSaleCardDelegate(QObject *parent = nullptr);
    VehicleSaleCardDelegate(QStringList lineLabels, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

protected:
    void paintContent(QPainter *painter, const QRect &rect, const QModelIndex &index,
                      const QStyleOptionViewItem &option) const override;

private:
    int headerHeight() const;
    int lineHeight() const;

    QStringList m_labels;
    QFont m_title;
    QFont m_text;
    QFont m_value;
    QFont m_badge;
};
