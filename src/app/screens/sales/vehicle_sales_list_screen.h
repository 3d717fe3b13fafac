#pragma once

#include "models/vehicle_sale_model.h"
#include "screens/sales/vehicle_sale_card_delegate.h"
#include "ui/record_list_model.h"
#include "ui/record_row_delegate.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class AppTextField;
class QLabel;
class RecordFilterProxy;
class RecordListView;
class RefreshableScrollArea;
class SalesProvider;

// The vehicle sales ("/sales-list"): a summary band (the total of every held sale's price and
// their count), the search, and the sales SalesProvider holds as cards painted by
// VehicleSaleCardDelegate. Opening loads the sales and their metadata after the first frame;
// pull-to-refresh reloads the sales. View pushes "/sales-detail" and Edit "/sales-add" with the
// sale; Delete asks first and then tells the holder's real outcome.
//
// Object names for tests: "salesTotal", "salesCount", "searchField", "recordListView" (its model
// gives each card's id, RowListModel<VehicleSaleRowView>::rowOf its card), "centredText" (no sale
// listed).
class VehicleSalesListScreen : public QWidget {
    Q_OBJECT
public:
    using RowsModel = RecordListModel<VehicleSaleModel, VehicleSaleRowView>;

    explicit VehicleSalesListScreen(QWidget *parent = nullptr);
    ~VehicleSalesListScreen() override;

    RefreshableScrollArea *scrollArea() const { return m_scroll; }
    RecordListView *listView() const { return m_view; }

    // The holder's sales again (pull-to-refresh).
    QCoro::Task<> reload();

private:
    SalesProvider *holder() const;
    void refresh();
    void updateStates();
    void afterFirstFrame();
    void activate(RecordRowDelegate::Part part, const QModelIndex &index);
    void push(const QString &route, const VehicleSaleModel *sale);
    QCoro::Task<> confirmDelete(VehicleSaleModel sale);

    QPointer<SalesProvider> m_holder;
    RowsModel *m_model = nullptr;
    RecordFilterProxy *m_proxy = nullptr;
    RefreshableScrollArea *m_scroll = nullptr;
    AppTextField *m_searchField = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_emptyText = nullptr;
    RecordListView *m_view = nullptr;
    bool m_loadStarted = false;
};
