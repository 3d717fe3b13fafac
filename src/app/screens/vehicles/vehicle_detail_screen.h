#pragma once

#include "core/utils/json.h"
#include "models/vehicle_model.h"
#include "records/detail/record_detail_panel.h"

#include <QString>
#include <QWidget>
#include <optional>

class VehicleProvider;

// One history row of a vehicle's detail, as its table shows it.
struct VehicleHistoryRow {
    QString id; // the job number's text, the table's row id
    QString jobNo;
    QString serviceType;
    QString date;
    QString title;
    QString charge;
    bool done = false;

    static VehicleHistoryRow fromJson(const Json &row);
};

// One vehicle as the server knows it, loaded by id through the vehicle holder when the screen is
// placed: a header with its picture, key facts and close icon, and the tabs "BASIC DETAILS",
// "DESCRIPTION" and "MAINTENANCE HISTORY". The list's view panel and the page of
// "/vehicle-detail"; read-only, loaded once.
//
// Object names for tests: "vehicleDetailScreen", "centredProgress", "panelTitle" ("Error"),
// "centredText" (the failure line), "vehicleHeaderTitle", "vehicleHeaderType",
// "vehicleHeaderDate", "vehicleHeaderOdometer", "vehicleDetailClose", "vehicleDetailTabs",
// "info_<label>" (the value of each label-over-value entry), "descriptionCard",
// "descriptionsEmpty", "historyEmpty", "historyTable".
class VehicleDetailScreen : public RecordDetailPanel {
    Q_OBJECT
public:
    explicit VehicleDetailScreen(VehicleModel vehicle, QWidget *parent = nullptr);
    ~VehicleDetailScreen() override;

    static RecordDetailKind<VehicleDetailDataModel> detailKind();

    // The "Color" entry: the payload's colour texts named from the catalogue colours of the
    // holder's metadata (by id or name), else as they are; "-" when there are none.
    static QString resolvedColors(const std::optional<VehicleDetailDataModel> &detail,
                                  const VehicleProvider *vehicles);
};
