#pragma once

#include "ui/record_list_model.h"
#include "ui/record_row_delegate.h"
#include "ui/row_fonts.h"

#include <QFont>
#include <QString>

class ServiceModel;

// What one service booking shows as a line of the user detail page's jobs tab.
struct ServiceLineRow {
    QString id;
    QString jobNo;
    QString serviceType; // "Free", "Paid" or "Repeat"
    QString status;
    QString subtitle; // vehicle, " • Customer: ", customer, " • Date: ", date
    QString charge;   // "₹" and the charge rounded to a whole number, without grouping
    bool canDelete = false;

    static ServiceLineRow of(const ServiceModel &service);

    QString displayText() const { return jobNo; }
};

// The bookings of the service holder, one row each, following the holder's list row by row.
class ServiceLineModel : public RecordListModel<ServiceModel, ServiceLineRow> {
    Q_OBJECT
public:
    explicit ServiceLineModel(QObject *parent = nullptr);
};

// Paints a service line: the 40-pixel wrench tile on the light-blue tint, the job number in bold
// with the service type's and the status's badges after it, the subtitle in grey under them, and
// the charge in bold at the right end. No check box and no buttons. Texts are laid out once per
// font and width (RowTextCache).
class ServiceLineDelegate : public RecordRowDelegate {
    Q_OBJECT
public:
    explicit ServiceLineDelegate(QObject *parent = nullptr);

protected:
    void paintContent(QPainter *painter, const QRect &rect, const QModelIndex &index,
                      const QStyleOptionViewItem &option) const override;

private:
    // Paints a status badge (dot and text on its tint) at `left`; gives its right edge.
    int paintBadge(QPainter *painter, int left, int centreY, int right, const QString &text) const;

    RowFonts m_fonts;
};
