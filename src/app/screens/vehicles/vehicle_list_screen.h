#pragma once

#include "models/vehicle_model.h"
#include "screens/vehicles/vehicle_row_delegate.h"
#include "ui/record_list_model.h"
#include "ui/record_row_delegate.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class AppTextField;
class DataTableCard;
class QLabel;
class RecordFilterProxy;
class RecordListView;
class RefreshableScrollArea;
class VehicleProvider;

// The register of customer vehicles ("/vehicle-list"): the vehicles VehicleProvider holds,
// filtered as the user types, painted by VehicleRowDelegate. Opening requests nothing; the view
// panel, the form panel (add, or edit after the vehicle's detail is asked for behind a modal
// spinner) and the delete confirmation open over the page. Only a form panel that closes with
// true reloads the list.
//
// Object names for tests: "searchField", "addButton", "vehicleCard", "recordListView" (its model
// gives each row's id, RowListModel<VehicleRowView>::rowOf its row), "progressSpinner",
// "emptyIcon", "centredText", "vehicleEditProgress" (the modal spinner).
class VehicleListScreen : public QWidget {
    Q_OBJECT
public:
    using RowsModel = RecordListModel<VehicleModel, VehicleRowView>;

    explicit VehicleListScreen(QWidget *parent = nullptr);
    ~VehicleListScreen() override;

    RefreshableScrollArea *scrollArea() const { return m_scroll; }
    RecordListView *listView() const { return m_view; }

    // The holder's list again (pull-to-refresh).
    QCoro::Task<> reload();

private:
    VehicleProvider *holder() const;
    void refresh();
    void updateStates();
    void activate(RecordRowDelegate::Part part, const QModelIndex &index);
    void showViewPanel(const VehicleModel &vehicle);
    QCoro::Task<> showFormPanel(std::optional<VehicleModel> vehicle);
    QCoro::Task<> editVehicle(VehicleModel vehicle);
    QCoro::Task<> confirmDelete(VehicleModel vehicle);

    QPointer<VehicleProvider> m_holder;
    RowsModel *m_model = nullptr;
    RecordFilterProxy *m_proxy = nullptr;
    RefreshableScrollArea *m_scroll = nullptr;
    AppTextField *m_searchField = nullptr;
    QWidget *m_spinnerRow = nullptr;
    DataTableCard *m_card = nullptr;
    QLabel *m_emptyIcon = nullptr;
    QLabel *m_emptyText = nullptr;
    RecordListView *m_view = nullptr;
};
