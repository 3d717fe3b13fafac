#pragma once

#include "models/part_sale_model.h"
#include "ui/record_table_model.h"

#include <QString>
#include <functional>

// The part sales table's columns: bill number, customer, amount (two decimals, no sign), payment
// mode, date as held, status (painted as a pill) and the action menu. Its delegate reads whether
// a row's create still runs (`isProvisional`).
class PartSaleTableModel : public RecordTableModel<PartSaleModel> {
public:
    enum Column {
        BillColumn,
        CustomerColumn,
        AmountColumn,
        PaymentColumn,
        DateColumn,
        StatusColumn,
        ActionColumn,
    };
    explicit PartSaleTableModel(std::function<bool(const QString &id)> isProvisional,
                                QObject *parent = nullptr);

    // Whether the create of the index's row still runs; false for an index of no such table.
    static bool isProvisional(const QModelIndex &index);

private:
    std::function<bool(const QString &id)> m_isProvisional;
};
