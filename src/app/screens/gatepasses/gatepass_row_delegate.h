#pragma once

#include "ui/record_row_delegate.h"
#include "ui/row_fonts.h"
#include "ui/search_index.h"

#include <QFont>
#include <QString>

class GatePassModel;

// What one row of the gate-pass list shows.
struct GatePassRowView {
    QString id;
    QString passNo;
    QString jobNo;
    QString vehicleLine; // vehicle (plate) • customer
    QString outLine;     // Out Time: … • Checked By: …
    bool canDelete = true;

    static GatePassRowView of(const GatePassModel &pass);
    // The pass number, job number, customer, vehicle and plate, regardless of case.
    static void search(const GatePassModel &pass, SearchKey &key);

    QString displayText() const { return passNo; }
};

// Paints a gate-pass row: a green badge, the pass number in bold with the job number in a chip,
// the vehicle line and the out-time line in grey.
class GatePassRowDelegate : public RecordRowDelegate {
    Q_OBJECT
public:
    explicit GatePassRowDelegate(QObject *parent = nullptr);

protected:
    void paintContent(QPainter *painter, const QRect &rect, const QModelIndex &index,
                      const QStyleOptionViewItem &option) const override;

private:
    RowFonts m_fonts;
};
