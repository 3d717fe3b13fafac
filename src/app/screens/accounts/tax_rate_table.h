#pragma once

#include "models/tax_rate_model.h"
#include "records/lists/menu_table_view.h"
#include "ui/record_table_model.h"

#include <QString>

// The tax rates' table: a tick, name, the rate in its shortest decimal form with at least one
// decimal ("18.0", "7.5"), the tax number ("-" for none) and the row's menu (Edit, Delete). The
// ticked rows live as long as the page; nothing acts on them yet.
class TaxRateTableModel : public RecordTableModel<TaxRateModel> {
public:
    enum Column { TickColumn, NameColumn, RateColumn, NumberColumn, ActionColumn };
    explicit TaxRateTableModel(QObject *parent = nullptr);

    // 18 gives "18.0", 7.5 gives "7.5", 0.1 gives "0.1".
    static QString rateText(double rate);
};

// Rows 52 pixels tall, each with its tick and its menu button, the header's tick box over the
// ticks (HeaderTick); a row still waiting for its reload (saved
// without the server's record) offers none.
class TaxRateTable : public MenuTableView {
    Q_OBJECT
public:
    TaxRateTable(QAbstractItemModel *rows, QWidget *parent = nullptr);

protected:
    bool offersMenu(const QModelIndex &index) const override;
};
