#include "screens/vehicles/vehicle_form_stand_in.h"

#include "core/app_theme.h"
#include "ui/navigator.h"
#include "widgets/record_ui.h"

#include <QLabel>
#include <QVBoxLayout>

VehicleFormStandIn::VehicleFormStandIn(std::optional<VehicleModel> vehicle, QWidget *parent)
    : QWidget(parent)
    , m_vehicle(std::move(vehicle)) {
    setObjectName(QStringLiteral("vehicleFormStandIn"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(RecordUi::panelTopBar(
        m_vehicle ? QStringLiteral("Edit Vehicle") : QStringLiteral("Add Vehicle"),
        [this] { Navigator::popFrom(this); }, this));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 24, 24, 24);
    body->setSpacing(12);
    QLabel *notice =
        RecordUi::centredText(QStringLiteral("The vehicle form is not available yet."), this);
    body->addWidget(notice);
    auto *shown = new QLabel(m_vehicle ? m_vehicle->displayName() : QString(), this);
    shown->setObjectName(QStringLiteral("standInVehicle"));
    shown->setAlignment(Qt::AlignCenter);
    shown->setWordWrap(true);
    body->addWidget(shown);
    body->addStretch(1);
    column->addLayout(body, 1);
}
