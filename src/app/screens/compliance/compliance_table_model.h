#pragma once

#include "models/report_model.h"
#include "ui/record_table_model.h"

#include <QString>
#include <functional>

// The tax table's columns over the records the overview shows: the vehicle (name, with its plate
// under it), the owner, the three taxes and their total, each rounded to whole rupees, and the
// action menu. Beside the display texts it gives the plate and whether a row's create still runs.
class ComplianceTableModel : public RecordTableModel<ComplianceModel> {
public:
    enum Column {
        VehicleColumn,
        OwnerColumn,
        RtoTaxColumn,
        PlateTaxColumn,
        MunicipalTaxColumn,
        TotalTaxColumn,
        ActionColumn,
    };
    enum Role {
        PlateRole = RecordListModelBase::FirstKindRole, // the vehicle cell's second line
        ProvisionalRole, // true while the record's create runs: no actions
    };

    // `isProvisional` tells the rows whose create is still running.
    explicit ComplianceTableModel(std::function<bool(const QString &id)> isProvisional,
                                  QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;

    // "General Fleet" for a record without an owner.
    static QString ownerText(const ComplianceModel &record);

private:
    std::function<bool(const QString &id)> m_isProvisional;
};
