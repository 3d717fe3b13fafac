#pragma once

#include "models/report_model.h"
#include "ui/record_table_model.h"

#include <QString>
#include <functional>

// The tax table's columns over the records the overview shows: the vehicle (name, with its plate
// under it), the owner, the three taxes and their total, each rounded to whole rupees, and the
// action menu. Its delegate reads the row's record (`recordOf`, for the plate under the name) and
// whether the row's create still runs (`isProvisional`).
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
    // `isProvisional` tells the rows whose create is still running.
    explicit ComplianceTableModel(std::function<bool(const QString &id)> isProvisional,
                                  QObject *parent = nullptr);

    // Whether the create of the index's row still runs (it offers no actions yet); false for an
    // index of no tax table.
    static bool isProvisional(const QModelIndex &index);

    // "General Fleet" for a record without an owner.
    static QString ownerText(const ComplianceModel &record);

private:
    std::function<bool(const QString &id)> m_isProvisional;
};
