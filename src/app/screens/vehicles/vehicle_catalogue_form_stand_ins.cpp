// STAND-IN: the catalogue forms' places, until the forms themselves are built.
#include "screens/vehicles/vehicle_brand_form_screen.h"
#include "screens/vehicles/vehicle_color_form_screen.h"
#include "screens/vehicles/vehicle_model_form_screen.h"
#include "screens/vehicles/vehicle_type_form_screen.h"

#include "ui/navigator.h"
#include "widgets/record_ui.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Gives the form its whole content: a top bar with the title and a notice below it. Call it once
// per form, as a widget accepts only one layout.
void buildStandIn(QWidget *form, const QString &title) {
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    // Closing pops the form without handing back a result, so the opener is not told of a save.
    column->addWidget(RecordUi::panelTopBar(
        title, [form] { Navigator::popFrom(form); }, form));
    // The stretch of 1 gives the notice the height left under the bar.
    column->addWidget(
        RecordUi::centredText(QStringLiteral("This form is not available yet."), form), 1);
}

} // namespace

VehicleTypeFormScreen::VehicleTypeFormScreen(std::optional<VehicleTypeModel> type, QWidget *parent)
    : QWidget(parent) {
    // Only the presence of a record matters here: it picks the title, and none of its fields is
    // read or kept.
    buildStandIn(this,
                 type ? QStringLiteral("Edit Vehicle Type") : QStringLiteral("Add Vehicle Type"));
}

VehicleBrandFormScreen::VehicleBrandFormScreen(std::optional<VehicleBrand> brand, QWidget *parent)
    : QWidget(parent) {
    buildStandIn(this, brand ? QStringLiteral("Edit Vehicle Brand")
                             : QStringLiteral("Add Vehicle Brand"));
}

VehicleModelFormScreen::VehicleModelFormScreen(std::optional<VehicleModelItem> model,
                                               QWidget *parent)
    : QWidget(parent) {
    buildStandIn(this, model ? QStringLiteral("Edit Vehicle Model")
                             : QStringLiteral("Add Vehicle Model"));
}

VehicleColorFormScreen::VehicleColorFormScreen(std::optional<VehicleColor> color, QWidget *parent)
    : QWidget(parent) {
    // The adding title matches the add button's tooltip in the colour list.
    buildStandIn(this,
                 color ? QStringLiteral("Edit Vehicle Color") : QStringLiteral("Add Paint Color"));
}
